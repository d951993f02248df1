// Animator state machine: transitions on triggers, bools and exit times, normalized time, speed,
// Play by name and hash, and animation events reaching the object's components.
#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dv::Animator;

// Idle loops; "attack" plays Attack once, back to Idle at its end; Walk while "isWalking";
// Dead from anywhere on "die" and holds; Reload leaves at 0.5 only once "reloaded" is set.
constexpr const char* kController = R"(<AnimatorController name="Test">
  <Parameters>
    <Trigger name="attack"/> <Trigger name="die"/>
    <Bool name="isWalking"/> <Bool name="reloaded"/>
    <Float name="aim" default="0.5"/> <Int name="variant" default="2"/>
  </Parameters>
  <Layer name="Base Layer" default="Idle">
    <State name="Idle" length="1" loop="true">
      <Event time="0" function="OnStartIdle"/>
      <Transition to="Attack"> <Condition parameter="attack"/> </Transition>
      <Transition to="Walk"> <Condition parameter="isWalking" mode="true"/> </Transition>
    </State>
    <State name="Walk" length="0.5" loop="true">
      <Transition to="Idle"> <Condition parameter="isWalking" mode="false"/> </Transition>
    </State>
    <State name="Attack" length="0.5">
      <Event time="0.5" function="OnLaunchArrow" string="arrow" int="3"/>
      <Transition to="Idle" exitTime="1"/>
    </State>
    <State name="Reload" length="1">
      <Transition to="Idle" exitTime="0.5"> <Condition parameter="reloaded"/> </Transition>
    </State>
    <State name="Dead" length="0.5"/>
    <AnyState> <Transition to="Dead"> <Condition parameter="die"/> </Transition> </AnyState>
  </Layer>
</AnimatorController>)";

// Sits on the same object as the animator and writes down the events that reach it, so tests can
// compare both their order and their number.
class EventLog : public dv::Component, public dv::AnimationEventReceiver {
public:
    std::vector<std::string> calls;
    std::vector<int64_t> frames;
    // When set, the handler switches this animator off from inside the event call, the moment at
    // which an animator is most easily caught in mid-update. Null leaves it running.
    Animator* disableOn = nullptr;
    bool OnAnimationEvent(const dv::AnimationEvent& e) override {
        // False tells the animator that nobody here took the event. Other names must be refused,
        // or the test for the missing receiver would get no warning.
        if (e.functionName != "OnStartIdle" && e.functionName != "OnLaunchArrow") return false;
        // The string parameter is joined on with a colon, as in "OnLaunchArrow:arrow"; an event
        // without one is logged by its bare name.
        calls.push_back(e.functionName + (e.stringParameter.empty() ? "" : ":" + e.stringParameter));
        frames.push_back(dv::Time::FrameCount());
        if (disableOn) disableOn->SetEnabled(false);
        return true;
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    // The object is created in the running engine's active scene, so the controller takes effect
    // at once and tests may read the state before the first frame. If the controller does not
    // parse, the failed ASSERT keeps the test body from running.
    void SetUp() override {
        std::string error;
        controller = dv::AnimatorController::Parse(kController, "Test.xml", error);
        ASSERT_TRUE(controller) << error;
        go = engine.ActiveScene().CreateGameObject("bow");
        events = go->AddComponent<EventLog>();
        animator = go->AddComponent<Animator>();
        animator->SetController(controller);
    }
    // Advances n frames of dt seconds. With the default of 0.1 s, ten frames make one second,
    // which the expected times below build on.
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
    std::string State() const { return animator->GetCurrentStateInfo().name; }
    // Time in the state as a share of its length: 0.1 s into the 0.5 s "Dead" is 0.2. It goes on
    // past 1.
    float Time() const { return animator->GetCurrentStateInfo().normalizedTime; }

    dv::Engine engine;
    std::shared_ptr<const dv::AnimatorController> controller;
    // The scene owns the object and its components; these pointers only borrow them and are good
    // as long as the engine keeps that scene.
    dv::GameObject* go = nullptr;
    EventLog* events = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithTheDefaultParameters) {
    EXPECT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("aim"), 0.5f);
    EXPECT_EQ(animator->GetInteger("variant"), 2);
    EXPECT_FALSE(animator->GetBool("isWalking"));
}

TEST_F(AnimatorTest, ATriggerPlaysItsStateOnceAndIsUsedUp) {
    animator->SetTrigger("attack");
    Frames(1);
    EXPECT_EQ(State(), "Attack");
    // Attack ends after 0.5 s; the trigger was consumed, so Idle stays.
    Frames(10);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, AnExitTimeLeavesExactlyThereAndCarriesTheRestOfTheFrameOver) {
    animator->Play("Attack");
    Frames(3, 0.2); // 0.6 s: Attack (0.5 s) ends 0.1 s into the third frame
    EXPECT_EQ(State(), "Idle");
    // The 0.1 s left over is spent in Idle, which is 1 s long, so it reads 0.1. Dropping the
    // remainder would give 0 and make chained states drift with the frame rate.
    EXPECT_NEAR(Time(), 0.1f, 1e-4f);
}

// The exit time is the earliest moment to leave, not the only one: the state stays past 0.5 while
// the condition fails, then goes in the first frame after it holds, without waiting for another
// pass.
TEST_F(AnimatorTest, AnExitTimeWithAConditionWaitsForIt) {
    animator->Play("Reload");
    Frames(8); // 0.8 s: past the exit time but not reloaded
    EXPECT_EQ(State(), "Reload");
    animator->SetBool("reloaded", true);
    Frames(1);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, ABoolParameterSwitchesBothWays) {
    animator->SetBool("isWalking", true);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Walk"));
    animator->SetBool("isWalking", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, AnyStateTransitionWinsFromEveryState) {
    animator->Play("Walk");
    // Walk has no transition on "die" of its own, so only the AnyState one can bring the change.
    animator->SetTrigger("die");
    Frames(1);
    EXPECT_EQ(State(), "Dead");
    animator->SetTrigger("die"); // not again into itself
    Frames(1);
    // Two frames in a 0.5 s state make 0.2 / 0.5 = 0.4. Had the second trigger entered Dead again,
    // the time would have started over and read less.
    EXPECT_NEAR(Time(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, NormalizedTimePassesOneAtTheEndOfANonLoopingStateAndKeepsCounting) {
    animator->Play("Dead");
    Frames(4);
    EXPECT_NEAR(Time(), 0.8f, 1e-4f);
    Frames(1);
    // Five steps of 0.1 s may add up to slightly under 0.5, hence the small allowance below 1.
    EXPECT_GE(Time(), 1.0f - 1e-5f);
    Frames(3);
    // Eight frames are 0.8 s, and 0.8 / 0.5 = 1.6. The time is not held at 1, so code that waits
    // for an ending must test for "at least 1", not for equality.
    EXPECT_NEAR(Time(), 1.6f, 1e-4f);
    EXPECT_EQ(State(), "Dead");
    EXPECT_FALSE(animator->GetCurrentStateInfo().loop);
}

TEST_F(AnimatorTest, ALoopingStateCountsItsPasses) {
    Frames(25);
    // The whole part counts finished passes and the fraction is the place in the current one: 2.5
    // s of a 1 s state is halfway through the third.
    EXPECT_NEAR(Time(), 2.5f, 1e-3f);
    EXPECT_TRUE(animator->GetCurrentStateInfo().loop);
}

TEST_F(AnimatorTest, SpeedScalesPlaybackAndZeroFreezesIt) {
    animator->speed = 0;
    Frames(5);
    EXPECT_FLOAT_EQ(Time(), 0.0f);
    animator->speed = 2;
    Frames(2);
    // Two frames at double speed play 0.4 s of the 1 s Idle. The five frozen frames have added
    // nothing.
    EXPECT_NEAR(Time(), 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, NormalModeStandsStillAtTimeScaleZeroAndUnscaledModeGoesOn) {
    dv::Time::SetTimeScale(0);
    Frames(3);
    EXPECT_FLOAT_EQ(Time(), 0.0f);
    animator->updateMode = dv::AnimatorUpdateMode::UnscaledTime;
    Frames(3);
    // Only the three frames after the switch count. Those spent at time scale zero are not made up
    // for.
    EXPECT_NEAR(Time(), 0.3f, 1e-4f);
    // The time scale is set through a static call, so it goes back to 1 for whatever runs next.
    dv::Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, PlayByNameOrHashJumpsAtOnceAndAnUnknownNameChangesNothing) {
    // The arguments are state, layer and normalized start time. The jump shows at once, with no
    // frame in between.
    animator->Play("Walk", 0, 0.25f);
    EXPECT_EQ(State(), "Walk");
    EXPECT_FLOAT_EQ(Time(), 0.25f);
    animator->Play(Animator::StringToHash("Attack"));
    EXPECT_EQ(State(), "Attack");
    // A state answers to the hash of its bare name, as above, and to that of its layer and name
    // joined by a dot.
    animator->Play(Animator::StringToHash("Base Layer.Dead"));
    EXPECT_EQ(State(), "Dead");

    LogCapture log;
    // Misspelt on purpose: an unknown name must leave the current state alone and say so in the
    // log.
    animator->Play("Atack");
    EXPECT_EQ(State(), "Dead");
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "Atack"), 1);
}

TEST_F(AnimatorTest, UnknownParametersAndWrongKindsWarnOnceAndReadAsDefaults) {
    LogCapture log;
    animator->SetBool("isRunning", true);
    // The same call again, to show that a repeated mistake is not logged a second time.
    animator->SetBool("isRunning", true);
    // "isWalking" is a bool, so a float write is refused and the value stays false.
    animator->SetFloat("isWalking", 1);
    EXPECT_FALSE(animator->GetBool("isRunning"));
    EXPECT_FALSE(animator->GetBool("isWalking"));
    // Counted after the read as well, so two writes and one read of the unknown name share a
    // single warning.
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "isRunning"), 1);
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "isWalking", "another kind"), 1);
}

TEST_F(AnimatorTest, StateInfoCarriesStableNameHashes) {
    const dv::AnimatorStateInfo info = animator->GetCurrentStateInfo();
    // The short hash covers the state's name only and the full one "layer.state", so equal names
    // in different layers can still be told apart.
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Idle"));
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base Layer.Idle"));
    EXPECT_TRUE(info.IsName("Idle"));
    EXPECT_TRUE(info.IsName("Base Layer.Idle"));
    EXPECT_FALSE(info.IsName("Walk"));
    EXPECT_FLOAT_EQ(info.length, 1.0f);
}

TEST(AnimatorHash, IsThe32BitFnv1aOfTheNameInEveryRun) {
    struct Case {
        const char* name;
        uint32_t hash;
    };
    // Known FNV-1a values. For "a" the start value 0x811C9DC5 is xored with the byte 0x61 and
    // multiplied by the prime 0x01000193, which leaves 0xE40C292C in 32 bits. A changed hash would
    // break each place that stores one.
    const Case cases[] = {{"", 0x811C9DC5u}, {"a", 0xE40C292Cu}, {"foobar", 0xBF9CF968u}};
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(Animator::StringToHash(c.name)), c.hash) << c.name;
    // Case counts: names are hashed byte by byte, without folding.
    EXPECT_NE(Animator::StringToHash("Idle"), Animator::StringToHash("idle"));
}

TEST_F(AnimatorTest, EventsFireWhenTheirTimeIsPassedOncePerPass) {
    Frames(1); // entering Idle at 0 fires OnStartIdle
    EXPECT_EQ(events->calls, (std::vector<std::string>{"OnStartIdle"}));
    // Eleven frames are 1.1 s, so the loop has wrapped once and the event at 0 fires a second
    // time.
    Frames(10); // Idle's second pass starts at 1.0
    EXPECT_EQ(events->calls.size(), 2u);
    events->calls.clear();

    animator->SetTrigger("attack");
    Frames(10); // Attack: launch at 0.5 (0.25 s), then back in Idle
    // Attack lasts 0.5 s and launches halfway, at 0.25 s. Idle then fires its event on entry, and
    // the 0.5 s that remain are too short for another pass, so there are exactly two calls in this
    // order.
    EXPECT_EQ(events->calls, (std::vector<std::string>{"OnLaunchArrow:arrow", "OnStartIdle"}));
}

TEST_F(AnimatorTest, AnEventThatDisablesTheAnimatorStopsItThere) {
    animator->Play("Attack");
    events->disableOn = animator;
    Frames(10);
    // Ten frames would be enough to finish Attack and enter Idle. That OnStartIdle is missing
    // shows that playback ended at the event that switched the animator off.
    EXPECT_EQ(events->calls, (std::vector<std::string>{"OnLaunchArrow:arrow"}));
    EXPECT_FALSE(animator->Enabled());
}

TEST_F(AnimatorTest, AnEventNoComponentTakesWarnsOnce) {
    std::string error;
    auto lonely = dv::AnimatorController::Parse(R"(<AnimatorController><Layer>
        <State name="S" length="0.2" loop="true"><Event time="0.5" function="Nobody"/></State>
      </Layer></AnimatorController>)",
                                                "Lonely.xml", error);
    ASSERT_TRUE(lonely) << error;
    animator->SetController(lonely);
    LogCapture log;
    Frames(10);
    // One second of a 0.2 s loop reaches the event about five times, yet a single warning is
    // logged. Without that limit a missing receiver would flood the log.
    EXPECT_EQ(log.Count(dv::LogLevel::Warning, "Nobody"), 1);
}

TEST_F(AnimatorTest, ADisabledAnimatorStandsStillAndStartsOverWhenEnabledAgain) {
    animator->Play("Walk");
    animator->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(State(), "Walk");
    // No time passes while disabled, though the state can still be read.
    EXPECT_FLOAT_EQ(Time(), 0.0f);
    animator->SetEnabled(true);
    // Enabling starts over in the default state straight away, before any frame.
    EXPECT_EQ(State(), "Idle");

    // With this set, the state survives being switched off and on, so the same steps end in Walk
    // instead of Idle.
    animator->keepStateOnDisable = true;
    animator->Play("Walk");
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    EXPECT_EQ(State(), "Walk");
}

TEST_F(AnimatorTest, AClonedObjectAnimatesOnItsOwnFromTheDefaultState) {
    animator->Play("Dead");
    dv::GameObject* copy = dv::GameObject::Instantiate(*go);
    auto* other = copy->GetComponent<Animator>();
    ASSERT_NE(other, nullptr);
    // The clone shares the controller but not the progress: it is copied from an object in Dead
    // and still begins in Idle.
    EXPECT_EQ(other->GetCurrentStateInfo().name, "Idle");
    Frames(2);
    EXPECT_NEAR(other->GetCurrentStateInfo().normalizedTime, 0.2f, 1e-4f);
    // The same two frames mean 0.2 / 1 for the clone's Idle and 0.2 / 0.5 = 0.4 for the original's
    // Dead, so neither advances the other.
    EXPECT_NEAR(Time(), 0.4f, 1e-4f);
}

} // namespace

// Timed routines: each wait kind, time scale, and the rules that stop them.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dv::Engine;
using dv::GameObject;

// Each routine writes to the log as it passes a wait, so a test can compare both what ran and in
// which order.
class Runner : public dv::Component {
public:
    std::vector<std::string> log;
    bool flag = false;

    // The tag is taken by value: the coroutine frame keeps its own copy, which is still there
    // after the wait, when the caller's temporary is gone.
    dv::Routine Seconds(double s, std::string tag) {
        log.push_back(tag + ":begin");
        co_await dv::WaitForSeconds(s);
        log.push_back(tag + ":end");
    }
    dv::Routine Realtime(double s) {
        co_await dv::WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    dv::Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await dv::WaitNextFrame();
            // The frame count is read after the wait, so the entry names the frame that resumed
            // the routine, not the one that began the wait.
            log.push_back("frame" + std::to_string(dv::Time::FrameCount()));
        }
    }
    dv::Routine Until() {
        co_await dv::WaitUntil([this] { return flag; });
        log.push_back("until");
    }
    dv::Routine EndOfFrame() {
        co_await dv::WaitForEndOfFrame();
        log.push_back("eof");
    }
    dv::Routine Child() {
        co_await dv::WaitNextFrame();
        log.push_back("child");
    }
    dv::Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    // The reference is kept across the waits, so the vector must outlive the routine.
    dv::Routine Counting(int id, int frames, std::vector<int>& out) {
        for (int i = 0; i < frames; ++i) {
            co_await dv::WaitNextFrame();
            out.push_back(id);
        }
    }
    dv::Routine Throws() {
        // Waiting first makes the exception come out of a later engine step instead of out of
        // StartRoutine.
        co_await dv::WaitNextFrame();
        throw std::runtime_error("boom");
    }
    void LateUpdate() override {
        // Off by default, so that tests comparing the whole log see only routine entries.
        if (lateMark) log.push_back("late");
    }
    bool lateMark = false;
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = engine.ActiveScene().CreateGameObject("runner");
        r = go->AddComponent<Runner>();
    }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i)
            engine.Step(dt);
    }
    Engine engine;
    GameObject* go = nullptr;
    Runner* r = nullptr;
};

TEST_F(RoutineTest, ARoutineRunsAtOnceUntilItsFirstWait) {
    r->StartRoutine(r->Seconds(1, "a"));
    EXPECT_EQ(r->log, (std::vector<std::string>{"a:begin"}));
}

// Five frames of 0.1 s pass 0.3 s of real time but add nothing to scaled time. Once the scale is 1
// again, two frames give 0.2 s and the third reaches 0.3 s.
TEST_F(RoutineTest, ScaledSecondsStandStillAtTimeScaleZeroWhileRealSecondsGoOn) {
    dv::Time::SetTimeScale(0);
    r->StartRoutine(r->Seconds(0.3, "s"));
    r->StartRoutine(r->Realtime(0.3));
    Frames(5);
    EXPECT_EQ(r->log, (std::vector<std::string>{"s:begin", "real"}));
    dv::Time::SetTimeScale(1);
    Frames(2);
    EXPECT_EQ(r->log.back(), "real");
    Frames(1);
    EXPECT_EQ(r->log.back(), "s:end");
}

// Ten additions of 0.1 in double give just under 1.0, so a plain comparison with the sum would
// resume one frame late.
TEST_F(RoutineTest, ScaledSecondsResumeOnTheFirstFrameThatReachesTheTime) {
    // 0.1 s frames: 1.0 s must be reached after exactly ten frames despite float sums.
    r->StartRoutine(r->Seconds(1.0, "s"));
    Frames(9);
    EXPECT_EQ(r->log.size(), 1u);
    Frames(1);
    EXPECT_EQ(r->log.back(), "s:end");
}

TEST_F(RoutineTest, NextFrameNeverResumesInTheFrameTheWaitBegan) {
    r->StartRoutine(r->Frames(3)); // started before frame 1
    Frames(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"frame1", "frame2", "frame3"}));
}

// The flag is set between two steps, and the very next step must notice it.
TEST_F(RoutineTest, WaitUntilIsCheckedEveryFrame) {
    r->StartRoutine(r->Until());
    Frames(3);
    EXPECT_TRUE(r->log.empty());
    r->flag = true;
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"until"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    r->lateMark = true;
    r->StartRoutine(r->EndOfFrame());
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"late", "eof"}));
}

// One step must yield both entries: the parent goes on in the frame its child finishes, without a
// further frame of delay.
TEST_F(RoutineTest, NestedRoutinesRunAsOneAndFinish) {
    auto h = r->StartRoutine(r->Parent());
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"child", "parent"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, StopByHandleStopsOnlyThatRoutine) {
    auto a = r->StartRoutine(r->Seconds(0.2, "a"));
    r->StartRoutine(r->Seconds(0.2, "b"));
    r->StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    // Three frames make 0.3 s, past both 0.2 s waits, so a missing "a:end" can only come from the
    // stop.
    Frames(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"a:begin", "b:begin", "b:end"}));
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesButDisablingTheComponentDoesNot) {
    r->StartRoutine(r->Seconds(0.2, "kept"));
    r->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(r->log.back(), "kept:end");

    // The component is still disabled here, and the "lost:begin" entry shows that a routine can be
    // started on it all the same.
    auto h = r->StartRoutine(r->Seconds(0.2, "lost"));
    go->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Activating the object again must not bring the stopped routine back, even after its 0.2 s
    // have passed.
    go->SetActive(true);
    Frames(3);
    EXPECT_EQ(r->log.back(), "lost:begin");
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    go->SetActive(false);
    auto h = r->StartRoutine(r->Seconds(0.1, "x"));
    EXPECT_FALSE(h.IsRunning());
    // Calling Seconds only creates the routine. Its body starts in StartRoutine, so a refused
    // start leaves not even "x:begin".
    EXPECT_TRUE(r->log.empty());
}

TEST_F(RoutineTest, AMemberRoutineStartedOnAnotherComponentDiesWithItsOwnComponent) {
    auto* hostObject = engine.ActiveScene().CreateGameObject("host");
    auto* host = hostObject->AddComponent<Runner>();
    auto h = host->StartRoutine(r->Seconds(0.2, "borrowed")); // runs on host, belongs to r
    // The routine's body uses the log of r, which is gone after this line; resuming it on the host
    // would write to a destroyed component. From here on the test may read only the handle and the
    // host.
    GameObject::DestroyImmediate(go);
    Frames(3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(host->log.empty());
}

// The reverse of the borrowed case: the component owning the body lives on, so its log can be read
// to show that nothing ran after the host went.
TEST_F(RoutineTest, DestroyingTheHostStopsRoutinesItRuns) {
    auto* hostObject = engine.ActiveScene().CreateGameObject("host");
    auto* host = hostObject->AddComponent<Runner>();
    auto h = host->StartRoutine(r->Seconds(0.2, "hosted"));
    GameObject::DestroyImmediate(hostObject);
    EXPECT_FALSE(h.IsRunning());
    Frames(3);
    EXPECT_EQ(r->log, (std::vector<std::string>{"hosted:begin"}));
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineAndTheGameGoesOn) {
    dv::Log::SetStderr(false);
    auto h = r->StartRoutine(r->Throws());
    // The first frame throws; the second shows that the engine can still step afterwards.
    Frames(2);
    dv::Log::SetStderr(true);
    EXPECT_FALSE(h.IsRunning());
    r->StartRoutine(r->Frames(1));
    Frames(1);
    EXPECT_EQ(r->log.size(), 1u);
}

// The counter goes up after the deactivation, which shows whether the code between the stop and
// the next wait still ran.
class SelfStopper : public dv::Component {
public:
    int after = 0;
    dv::Routine Loop() {
        while (true) {
            co_await dv::WaitNextFrame();
            GetGameObject().SetActive(false); // stops this very routine while it runs
            ++after;
        }
    }
};

// Frame 1 deactivates the object and still counts to 1, then the routine ends at its wait.
// Destroying its coroutine frame while it was running would pull the locals from under it.
TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectStopsAtItsNextWait) {
    auto* s = engine.ActiveScene().CreateGameObject("self")->AddComponent<SelfStopper>();
    auto h = s->StartRoutine(s->Loop());
    Frames(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_FALSE(h.IsRunning());
}

// The expected list is 0 to 299 three times over, 900 entries, so a skipped, doubled or reordered
// resume shows up. The two extra frames would reveal a routine that resumes too often, and the
// active count must then have dropped to zero.
TEST_F(RoutineTest, HundredsWaitingAtOnceResumeOnceAFrameInTheOrderTheyStarted) {
    constexpr int kCount = 300, kFrames = 3;
    std::vector<int> resumed, expected;
    for (int id = 0; id < kCount; ++id)
        r->StartRoutine(r->Counting(id, kFrames, resumed));
    for (int frame = 0; frame < kFrames; ++frame)
        for (int id = 0; id < kCount; ++id)
            expected.push_back(id);
    Frames(kFrames + 2);
    EXPECT_EQ(resumed, expected);
    EXPECT_EQ(engine.Routines().ActiveCount(), 0u);
}

} // namespace

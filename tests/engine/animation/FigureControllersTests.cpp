// The shipped figures' controllers as the game plays them: a peaceful villager sits, sleeps and
// gets up into "Going" on its triggers; blows fall back to the stance between blows; a
// first-person weapon walks, runs, swings and is fixed by its flags and trigger. Every state shows
// a clip its model has.
#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedModel.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

namespace {

class FigureControllers : public ::testing::Test {
protected:
    // Null means that the template is missing or has no animator. ASSERT cannot be used in a
    // function that returns a value, so this notes the failure and leaves it to the caller to
    // stop.
    dv::Animator* Make(const char* path) {
        dv::GameObject* go = dv::Templates::Instantiate(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<dv::Animator>() : nullptr;
    }
    // Runs s seconds as frames of 0.05 s: 0.1 gives 2 frames and 2.5 gives 50. Adding one half
    // rounds to the nearest count, where plain truncation could lose a frame to float error.
    void Seconds(float s) {
        for (int i = 0; i < int(s * 20 + 0.5f); ++i)
            engine.Step(0.05);
    }
    static std::string State(const dv::Animator* a) { return a->GetCurrentStateInfo().name; }
    dv::Engine engine;
};

TEST_F(FigureControllers, AVillagerSitsAndSleepsUntilItsTriggerThenGetsUpIntoGoing) {
    dv::Animator* a = Make("Figures/Villager");
    ASSERT_NE(a, nullptr);
    // The state to start in, the one it must settle into and stay in, and the trigger that ends
    // it.
    struct Case {
        const char* start;
        const char* holding;
        const char* trigger;
    } cases[] = {{"StartSitting", "Sitting", "endSitting"}, {"StartSleeping", "Sleeping", "endSleeping"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // Puts the villager back on its feet, so each case begins from the same state whatever the
        // one before left.
        a->Play("Going");
        Seconds(0.5f);
        a->Play(c.start);
        // Long enough for the sitting or lying down to finish and lead on into the holding state
        // by itself.
        Seconds(2.5f);
        EXPECT_EQ(State(a), c.holding);
        Seconds(10);
        EXPECT_EQ(State(a), c.holding) << "holds until told";
        a->SetTrigger(c.trigger);
        Seconds(0.1f);
        // Checks only that it has left. Getting up takes a while, and "Going" is expected after
        // the further 2.5 s.
        EXPECT_NE(State(a), c.holding);
        Seconds(2.5f);
        EXPECT_EQ(State(a), "Going");
    }
    // A trigger set while still sitting down is kept for when it sits.
    a->Play("StartSitting");
    a->SetTrigger("endSitting");
    // Covers sitting down and getting up again. A trigger dropped outside the holding state would
    // leave the villager seated here.
    Seconds(4);
    EXPECT_EQ(State(a), "Going");
}

TEST_F(FigureControllers, BlowsFallBackToTheStanceAndAHitFlinchesBackToStanding) {
    for (const char* path : {"Figures/Raider", "Figures/Wolf"}) {
        SCOPED_TRACE(path);
        dv::Animator* a = Make(path);
        ASSERT_NE(a, nullptr);
        // The wolf's blow is a state called "Attack", the raider's is "Attack1"; the rest of the
        // test is the same for both.
        a->Play(std::string(path) == "Figures/Wolf" ? "Attack" : "Attack1");
        Seconds(1);
        // After a blow the figure waits in its fighting stance. A hit, below, ends in "Stay"
        // instead, so the two ways back must not be mixed up.
        EXPECT_EQ(State(a), "BeforeAttack");
        a->SetTrigger("hit");
        Seconds(0.1f);
        EXPECT_EQ(State(a), "Hit");
        Seconds(1);
        EXPECT_EQ(State(a), "Stay");
    }
}

TEST_F(FigureControllers, AWeaponWalksRunsSwingsAndIsFixedByItsFlagsAndTrigger) {
    // The controllers of swung, stabbing, fired and drawn weapons.
    for (const char* path : {"Animation/Weapons/Melee", "Animation/Weapons/Stab", "Animation/Weapons/Gun",
                             "Animation/Weapons/Bow"}) {
        SCOPED_TRACE(path);
        // A bare object without a model: the state machine runs on the lengths in the controller
        // alone, so no weapon template is needed.
        auto* a = engine.ActiveScene().CreateGameObject(path)->AddComponent<dv::Animator>();
        a->SetController(dv::AnimatorController::Get(path));
        ASSERT_NE(a->Controller(), nullptr);
        EXPECT_EQ(State(a), "Idle");
        a->SetBool("isWalking", true);
        Seconds(0.1f);
        EXPECT_EQ(State(a), "Walk");
        a->SetBool("isWalking", false);
        // Both flags change before the next frame, as when a player goes straight from walking to
        // running.
        a->SetBool("isRunning", true);
        Seconds(0.1f);
        EXPECT_EQ(State(a), "Run");
        a->SetTrigger("attack");
        Seconds(0.1f);
        EXPECT_EQ(State(a), "Attack");
        // Cleared while the swing still plays, so that its end leads to Idle; with the flag left
        // on, the weapon would be expected to run again.
        a->SetBool("isRunning", false);
        Seconds(1.5f);
        EXPECT_EQ(State(a), "Idle");
        // "Fix" is entered directly, and the test is that it finds its own way back to Idle.
        a->Play("Fix");
        Seconds(1.5f);
        EXPECT_EQ(State(a), "Idle");
    }
}

TEST_F(FigureControllers, EveryStateOfEveryFigureHasItsClip) {
    // Counts the figures really checked, because templates without a skinned renderer are passed
    // over below.
    int figures = 0;
    for (const std::string& folder : {std::string("Figures"), std::string("Figures/Weapons")})
        for (const std::string& path : dv::Templates::List(folder)) {
            // Looks at the template itself and makes no copy, hence the const pointer: nothing
            // here may change what later copies are made from.
            const dv::GameObject* figure = dv::Templates::Get(path);
            ASSERT_NE(figure, nullptr) << path;
            const auto* renderer = figure->GetComponent<dv::SkinnedMeshRenderer>();
            if (!renderer) continue;
            ++figures;
            const auto model = renderer->GetModel();
            const auto controller =
                dv::AnimatorController::Get(figure->GetComponent<dv::Animator>()->controllerAsset.Path());
            ASSERT_TRUE(model && controller) << path;
            // Only the first layer is compared with the model's clips.
            for (const dv::AnimatorState& s : controller->Layers()[0].states) {
                const dv::AnimationClip* clip = model->FindClip(s.clip);
                EXPECT_TRUE(clip) << path << ": " << s.name;
                if (clip) {
                    // The animator keeps time by the length in the controller, so it must agree
                    // with the clip to 0.01 s; otherwise a state would leave before its clip ends
                    // or outlast it. A clip exported anew with another length needs its state
                    // updated too.
                    EXPECT_NEAR(clip->length, s.length, 0.01f) << path << ": " << s.name;
                }
            }
        }
    // A lower bound, so new figures can be added freely, while an empty or misplaced folder cannot
    // pass as "nothing wrong".
    EXPECT_GE(figures, 20);
}

} // namespace

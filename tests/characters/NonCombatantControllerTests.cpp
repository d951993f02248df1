/*
 * Follows peaceful characters through their routine: walk to a point, turn to its facing, stay for
 * a drawn time, get up, choose another point. Each test builds its character in code with its
 * points, optionally sets it in the middle of a stay as a save would, then runs frames and moves
 * the game clock to end the stay. Two signs tell the stages apart: gotPoint is true during the
 * stay, and the navigation agent is enabled only while it walks. Dialog, collider, shadow and
 * visibility are checked against these stages and against the story phase.
 */
#include "CharacterScene.h"

#include "characters/NonCombatantController.h"
#include "characters/NonCombatantPoint.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Templates.h"
#include "text/DialogFile.h"

#include <set>

namespace DuskvaneTest {

using Duskvane::DateTime;
using Duskvane::NonCombatantController;
using Duskvane::NonCombatantPoint;
using Action = NonCombatantPoint::TypeActionOnPoint;
using Phase = Duskvane::StoryManager::StoryPhase;

/// A peaceful character built in code the way its template builds it: a top object named by its id
/// with the routine points beside the character's own object, which carries the agent, the
/// animator, the sound source, a dialog collider and a blob shadow.
class NonCombatantTest : public CharacterScene {
protected:
    // A routine point to build: its world position, the yaw in degrees the character turns to
    // there, and what it does during the stay.
    struct Place {
        dv::Vector3 at;
        float yaw;
        Action action;
    };

    /// With `figure`, the figure of that template stands in the character's object and plays its
    /// animations, as in the game.
    NonCombatantController* Villager(const std::vector<Place>& places,
                                     const std::function<void(NonCombatantController&)>& before = {},
                                     const char* figure = nullptr) {
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* root = scene.CreateGameObject("noncombatants_vilage_regular_1");
        root->SetActive(false); // its fields are set before it wakes, as a template's are
        dv::GameObject* body = scene.CreateGameObject("Character", &root->GetTransform());
        // The character starts at the origin, so a point placed there is reached without a walk;
        // the hook below may still move it.
        body->GetTransform().SetPosition({0, 0, 0});
        auto* agent = body->AddComponent<dv::NavMeshAgent>();
        agent->speed = 1.5f;
        agent->stoppingDistance = 0.3f;
        dv::Animator* anim = nullptr;
        if (figure) {
            dv::GameObject* posed = dv::Templates::Instantiate(figure, &body->GetTransform());
            // A figure that cannot be made leaves the animator null; a test that asks for a figure
            // has to check this before it reads a state.
            anim = posed ? posed->GetComponent<dv::Animator>() : nullptr;
        } else {
            anim = body->AddComponent<dv::Animator>();
            anim->SetController(dv::AnimatorController::Get("Animation/Figures/Person"));
        }
        body->AddComponent<dv::AudioSource>();
        dv::GameObject* talk = scene.CreateGameObject("DialogCollider", &body->GetTransform());
        // The look test casts its ray against layer 14 alone, so the collider must be on it to be
        // found.
        talk->SetLayer(14);
        auto* collider = talk->AddComponent<dv::CapsuleCollider>();
        collider->isTrigger = true;
        collider->radius = 0.35f; // upright, as every template has it
        collider->height = 1.8f;
        // The centre is at half the height of 1.8, so the capsule starts at the feet and ends at
        // 1.8: a look at 1.6 meets it, one at 2.0 passes over.
        collider->center = {0, 0.9f, 0};
        dv::GameObject* drawn = scene.CreateGameObject("Figure", &body->GetTransform());
        drawn->AddComponent<dv::MeshRenderer>();
        dv::GameObject* shadow = scene.CreateGameObject("Shadow", &body->GetTransform());
        shadow->AddComponent<dv::MeshRenderer>();

        auto* npc = body->AddComponent<NonCombatantController>();
        npc->dialogSchemaName = "noncombatants_vilage_regular_1";
        npc->dialogNameKey = "noncombatants_vilage_regular_1";
        npc->dialogCollider = collider;
        npc->animator = anim;
        npc->projectorShadow = shadow;
        // One disabled phase for each villager built here; the tests enter it to switch the
        // character off and go on to a later one to switch it back on.
        npc->disablePhases = {int(Phase::AfterPlanting)};
        for (size_t i = 0; i < places.size(); ++i) {
            dv::GameObject* p = scene.CreateGameObject("Point" + std::to_string(i), &root->GetTransform());
            p->GetTransform().SetPosition(places[i].at);
            p->GetTransform().SetRotation(dv::Quaternion::Euler(0, places[i].yaw, 0));
            // Gives the point a visible marker, so that a test can see it hidden once the routine
            // starts.
            p->AddComponent<dv::MeshRenderer>();
            auto* point = p->AddComponent<NonCombatantPoint>();
            point->actionOnPoint = places[i].action;
            npc->points.push_back(point);
        }
        // Runs after the fields and points are set and before waking, so a test can overwrite
        // them, and the character starts from a restored stay as if it were loaded from a save.
        if (before) before(*npc);
        root->SetActive(true);
        return npc;
    }

    DateTime Now() const { return clock->GameTime(); }
    void SetNow(DateTime t) { clock->SetGameTimeWithoutNotify(t); }
    /// Frames until it stands on its point doing the point's action.
    bool UntilOnPoint(NonCombatantController& npc, int limit = 3000) {
        return FramesUntil([&] { return npc.gotPoint; }, limit);
    }
    /// Ends the stay: the clock jumps past the point's end, as a night's sleep does.
    void EndStay(NonCombatantController& npc) { SetNow(npc.endPointDate.AddSeconds(1)); }
    static std::string Playing(const NonCombatantController& npc) {
        return npc.animator->GetCurrentStateInfo(0).name;
    }
    // True while it walks. It is off on the point and stays off while the character gets up, so it
    // turns true later than gotPoint turns false.
    static bool AgentOn(const NonCombatantController& npc) {
        return npc.GetGameObject().GetComponent<dv::NavMeshAgent>()->Enabled();
    }
    float DistanceTo(const NonCombatantController& npc, int index) const {
        return dv::Vector3::Distance(npc.GetTransform().Position(),
                                     npc.points[size_t(index)]->GetTransform().Position());
    }
};

TEST_F(NonCombatantTest, ItWalksToItsPointTurnsToItsFacingAndStaysHalfAnHourToAnHour) {
    // Either point may be chosen first, so the checks below look up the facing and the animation
    // by the index that was reached.
    NonCombatantController* npc =
        Villager({{{6, 0, 0}, 90, Action::Staying}, {{-6, 0, 4}, 0, Action::Sitting}});
    Frames(1);
    EXPECT_FALSE(npc->points[0]->GetGameObject().GetComponent<dv::MeshRenderer>()->Enabled())
        << "the point's marker is hidden";
    ASSERT_GE(npc->currentPointIndex, 0);
    EXPECT_FALSE(npc->gotPoint);
    EXPECT_EQ(Playing(*npc), "Going");
    EXPECT_TRUE(AgentOn(*npc));
    // Read before the walk begins, so the stay measured below also holds any clock time that
    // passes on the way; the upper bound leaves one second for it.
    const DateTime arrivedAt = Now();
    ASSERT_TRUE(UntilOnPoint(*npc));
    const int at = npc->currentPointIndex;
    EXPECT_FALSE(AgentOn(*npc));
    EXPECT_LT(DistanceTo(*npc, at), 0.05f) << "it steps onto the point while it turns";
    const float facing = npc->points[size_t(at)]->GetTransform().EulerAngles().y;
    EXPECT_NEAR(npc->GetTransform().EulerAngles().y, facing, 0.5f);
    // On arrival a sitter is still lowering itself, so the state is the transition and not yet the
    // sitting loop.
    EXPECT_EQ(Playing(*npc), at == 0 ? "Stay" : "StartSitting");
    const int64_t stay = npc->endPointDate.SecondsSince(arrivedAt);
    EXPECT_GE(stay, 30 * 60);
    EXPECT_LE(stay, 60 * 60 + 1);
}

TEST_F(NonCombatantTest, WithTwoOrMorePointsItNeverChoosesTheSamePointTwiceInARow) {
    NonCombatantController* npc = Villager(
        {{{6, 0, 0}, 0, Action::Staying}, {{-6, 0, 0}, 0, Action::Staying}, {{0, 0, 7}, 0, Action::Staying}});
    std::vector<int> visited;
    for (int stay = 0; stay < 8; ++stay) {
        ASSERT_TRUE(UntilOnPoint(*npc)) << "stay " << stay;
        visited.push_back(npc->currentPointIndex);
        EndStay(*npc);
        // Waits until it has left. Otherwise the next UntilOnPoint would see the old gotPoint,
        // return at once and record the same stay twice.
        ASSERT_TRUE(FramesUntil([&] { return !npc->gotPoint; }, 100));
    }
    for (size_t i = 1; i < visited.size(); ++i)
        EXPECT_NE(visited[i], visited[i - 1]) << "stay " << i;
    EXPECT_EQ(std::set<int>(visited.begin(), visited.end()).size(), 3u) << "it gets round all of them";
}

// The rule against repeating a point must give way here: leaving out the current point would leave
// nothing to choose from.
TEST_F(NonCombatantTest, WithASinglePointItChoosesThatPointAgainAndGoesBackToIt) {
    NonCombatantController* npc = Villager({{{5, 0, 3}, 0, Action::Staying}});
    ASSERT_TRUE(UntilOnPoint(*npc));
    EndStay(*npc);
    ASSERT_TRUE(FramesUntil([&] { return !npc->gotPoint; }, 100));
    EXPECT_EQ(npc->currentPointIndex, 0);
    ASSERT_TRUE(UntilOnPoint(*npc, 400)) << "it settles on the same point again";
    EXPECT_EQ(npc->currentPointIndex, 0);
    // EndStay put the clock past the old end, so an end later than now proves that a new stay was
    // drawn.
    EXPECT_GT(npc->endPointDate, Now());
}

TEST_F(NonCombatantTest, AStayRestoredFromASaveResumesAtOnceAndEndsWhenItsSavedTimePasses) {
    const DateTime leaves = Now().AddSeconds(10 * 60);
    NonCombatantController* npc = Villager(
        {{{6, 0, 0}, 0, Action::Staying}, {{-6, 0, 4}, 0, Action::Sitting}}, [&](NonCombatantController& n) {
            // Placed on the point it is restored to, with the stay marked as running, so no walk
            // comes first and the saved end time has to be used as it is.
            n.GetTransform().SetPosition({-6, 0, 4});
            n.gotPoint = true;
            n.currentPointIndex = 1;
            n.endPointDate = leaves;
        });
    Frames(2);
    EXPECT_TRUE(npc->gotPoint);
    EXPECT_EQ(npc->currentPointIndex, 1);
    EXPECT_EQ(npc->endPointDate, leaves) << "the saved end is kept, not drawn again";
    EXPECT_EQ(Playing(*npc), "StartSitting");
    EXPECT_FALSE(AgentOn(*npc));

    // The clock is set a minute short of the end, and only 1.2 s of frames follow, to show that
    // the restored end is not taken as already over.
    SetNow(leaves.AddSeconds(-60));
    Frames(60);
    EXPECT_TRUE(npc->gotPoint) << "a minute before its time it still sits";
    // Reaching the end time exactly is enough; the stay does not need a second more.
    SetNow(leaves);
    ASSERT_TRUE(FramesUntil([&] { return !npc->gotPoint; }, 30));
    // With two points and no repeats, the only choice after point 1 is point 0.
    EXPECT_EQ(npc->currentPointIndex, 0);
}

TEST_F(NonCombatantTest, ItWaitsForTheGetUpAnimationBeforeItWalksOn) {
    struct Case {
        const char* name;
        Action action;
        const char* getUp; ///< the state it plays after its stay, before "Going"
    } cases[] = {{"sitting", Action::Sitting, "EndSitting"}, {"sleeping", Action::Sleeping, "EndSleeping"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NonCombatantController* npc = Villager({{{0, 0, 0}, 0, c.action}, {{6, 0, 0}, 0, Action::Staying}},
                                               [&](NonCombatantController& n) {
                                                   // Starts in the middle of its stay on the first
                                                   // point, which spares the walk there; the second
                                                   // point gives it somewhere to go afterwards.
                                                   n.gotPoint = true;
                                                   n.currentPointIndex = 0;
                                                   n.endPointDate = Now().AddSeconds(3600);
                                               });
        // Three seconds, so that it has finished sitting or lying down. Ending the stay sooner
        // would test a change out of the transition instead.
        Frames(150); // well into the sitting or lying loop
        EndStay(*npc);
        ASSERT_TRUE(FramesUntil([&] { return Playing(*npc) == c.getUp; }, 60));
        const dv::Vector3 before = npc->GetTransform().Position();
        int gettingUp = 0;
        // Counts frames until the agent is enabled again. The limit of 200, four seconds, keeps a
        // character that does not get up from hanging the test; the checks after the loop then
        // fail.
        for (; !AgentOn(*npc) && gettingUp < 200; ++gettingUp) {
            ASSERT_EQ(npc->GetTransform().Position(), before) << "it does not move while it gets up";
            Frames(1);
        }
        EXPECT_TRUE(AgentOn(*npc));
        EXPECT_EQ(Playing(*npc), "Going");
        // A second is 50 frames here, so an agent enabled as soon as the stay ends would fail
        // this.
        EXPECT_GE(gettingUp * frame, 1.0f) << "the get-up animation runs over a second";
        // Destroys the top object, which takes the character and its points with it, so the next
        // row starts with a single villager.
        dv::GameObject::DestroyImmediate(&npc->GetTransform().Parent()->GetGameObject());
        Frames(1);
    }
}

TEST_F(NonCombatantTest, ItTalksWalkingStandingOrSittingButNotAsleep) {
    // The schema needs a variant in the story's table, or the phrase read below would be empty for
    // each row.
    story->NonCombatantsDialogesPhases["noncombatants_vilage_regular_1"] = 0;
    // Talking depends on the action and the stage together: the same bed leaves it able to talk on
    // the way there and unable once it lies in it.
    struct Case {
        const char* name;
        Action action;
        bool onPoint;
        bool talks;
    } cases[] = {
        {"walking to a bed", Action::Sleeping, false, true},
        {"standing", Action::Staying, true, true},
        {"sitting", Action::Sitting, true, true},
        {"asleep", Action::Sleeping, true, false},
    };
    for (const Case& c : cases) {
        NonCombatantController* npc = Villager({{{0, 0, 0}, 0, c.action}}, [&](NonCombatantController& n) {
            n.gotPoint = c.onPoint;
            n.currentPointIndex = 0;
            n.endPointDate = Now().AddSeconds(3600);
        });
        Frames(1);
        EXPECT_EQ(npc->CapableDialog(), c.talks) << c.name;
        // True for the sleeper as well, and its phrase can still be read: sleep is reported by
        // CapableDialog alone.
        ASSERT_TRUE(npc->IsDialogPhases()) << c.name;
        EXPECT_EQ(npc->GetDialogPhrase(Duskvane::DialogFile::firstPhraseId).ID, "1.1") << c.name;
        dv::GameObject::DestroyImmediate(&npc->GetTransform().Parent()->GetGameObject());
        Frames(1);
    }
}

TEST_F(NonCombatantTest, ItsDialogColliderFollowsItsPoseSoThatALookFindsItStandingSittingOrAsleep) {
    // Looks along +x across its place at the origin, where it faces +z.
    struct Look {
        float height, along; ///< over its feet, and ahead of it
        bool finds;
    };
    // For each pose, heights that must meet the collider and heights that must miss it. The misses
    // matter as much: a collider left upright would still be found at 1.6 over a sitter or a
    // sleeper. The sleeper is also tried 0.6 ahead and 0.6 behind, so the shape has to lie along
    // the body.
    struct Case {
        const char* name;
        Action action;
        const char* state; ///< the pose it settles into
        std::vector<Look> looks;
    } cases[] = {
        {"standing", Action::Staying, "Stay", {{1.6f, 0, true}, {1.0f, 0, true}, {2.0f, 0, false}}},
        {"sitting", Action::Sitting, "Sitting", {{0.6f, 0, true}, {0.6f, 0.7f, true}, {1.6f, 0, false}}},
        {"asleep",
         Action::Sleeping,
         "Sleeping",
         {{0.25f, 0, true}, {0.25f, -0.6f, true}, {0.25f, 0.6f, true}, {1.0f, 0, false}, {1.6f, 0, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NonCombatantController* npc = Villager(
            {{{0, 0, 0}, 0, c.action}},
            [&](NonCombatantController& n) {
                n.gotPoint = true;
                n.currentPointIndex = 0;
                n.endPointDate = Now().AddSeconds(3600);
            },
            "Figures/VillagerWoman");
        ASSERT_NE(npc->animator.Get(), nullptr);
        // Waits for the settled pose and not the transition before it, because the heights in the
        // table belong to the loop state.
        ASSERT_TRUE(FramesUntil([&] { return Playing(*npc) == c.state; }, 400));
        Frames(30); // settled, and fitted since
        // The ray starts 3 to the side and is 6 long, so it crosses the character's place and ends
        // 3 beyond it. The collider is a trigger, which is why the query has to ask for triggers
        // to be hit.
        for (const Look& look : c.looks)
            EXPECT_EQ(dv::Physics::Raycast({-3, look.height, look.along}, dv::Vector3::right(), 6, 1u << 14,
                                           dv::QueryTriggerInteraction::Collide),
                      look.finds)
                << "looking " << look.height << " high, " << look.along << " ahead";
        dv::GameObject::DestroyImmediate(&npc->GetTransform().Parent()->GetGameObject());
        Frames(1);
    }
}

TEST_F(NonCombatantTest, ItSpeaksTheVariantTheStoryGivesItsSchemaAndNothingWithoutOne) {
    NonCombatantController* npc = Villager({{{0, 0, 0}, 0, Action::Staying}});
    Frames(1);
    ASSERT_TRUE(npc->IsDialogPhases());
    // A schema counts as having dialog before the story names a variant; the missing entry shows
    // only as a phrase with an empty ID.
    EXPECT_EQ(npc->GetDialogPhrase("1.1").ID, "") << "no entry in the story's table: no variant";
    // Each variant answers to the same phrase ID, so the texts are collected in a set: five
    // different entries prove that five variants were read and not one of them five times.
    std::set<std::string> texts;
    for (int variant = 0; variant <= 4; ++variant) {
        story->NonCombatantsDialogesPhases["noncombatants_vilage_regular_1"] = variant;
        const auto phrase = npc->GetDialogPhrase("1.1");
        EXPECT_EQ(phrase.ID, "1.1") << variant;
        texts.insert(phrase.NPCPhrase);
    }
    EXPECT_EQ(texts.size(), 5u) << "each variant says something of its own";
    EXPECT_EQ(npc->TradingSchemaName(), "noncombatants_vilage_regular_1");
}

TEST_F(NonCombatantTest, InItsDisabledPhasesItIsUnseenSilentAndOutOfReachButKeepsItsRoutine) {
    NonCombatantController* npc =
        Villager({{{8, 0, 0}, 0, Action::Staying}, {{-8, 0, 0}, 0, Action::Staying}});
    Frames(1);
    dv::GameObject& body = npc->GetGameObject();
    // True only if each renderer under the character is enabled. Inactive children are included,
    // so the shadow's renderer is checked even while its object is switched off.
    auto shown = [&] {
        for (dv::Renderer* r : body.GetComponentsInChildren<dv::Renderer>(true))
            if (!r->Enabled()) return false;
        return true;
    };
    ASSERT_TRUE(shown());
    EXPECT_TRUE(npc->dialogCollider->Enabled());
    EXPECT_TRUE(npc->projectorShadow->ActiveSelf());

    // The phase change acts at once: the checks that follow run before any frame.
    story->SetCurrentPhase(Phase::AfterPlanting);
    EXPECT_FALSE(npc->IsSwitchedOn());
    for (dv::Renderer* r : body.GetComponentsInChildren<dv::Renderer>(true))
        EXPECT_FALSE(r->Enabled()) << r->GetGameObject().Name();
    EXPECT_FALSE(npc->dialogCollider->Enabled());
    EXPECT_FALSE(npc->projectorShadow->ActiveSelf());
    EXPECT_TRUE(body.GetComponent<dv::AudioSource>()->mute);
    const dv::Vector3 from = npc->GetTransform().Position();
    // The points are 8 away and the agent walks at 1.5 a second, so after these two seconds it is
    // still on its way and its position must have changed.
    Frames(100);
    EXPECT_NE(npc->GetTransform().Position(), from) << "its routine goes on unseen";

    // This phase is not in the disabled list, so the same parts have to come back, the sound
    // included.
    story->SetCurrentPhase(Phase::CommandantAfterPlanting);
    EXPECT_TRUE(npc->IsSwitchedOn());
    EXPECT_TRUE(shown());
    EXPECT_TRUE(npc->dialogCollider->Enabled());
    EXPECT_TRUE(npc->projectorShadow->ActiveSelf());
    EXPECT_FALSE(body.GetComponent<dv::AudioSource>()->mute);
}

TEST_F(NonCombatantTest, ItsShadowIsHiddenWhileItSleepsAndStaysHiddenWhenSwitchedBackOn) {
    NonCombatantController* npc = Villager(
        {{{0, 0, 0}, 0, Action::Sleeping}, {{6, 0, 0}, 0, Action::Staying}}, [&](NonCombatantController& n) {
            n.gotPoint = true;
            n.currentPointIndex = 0;
            n.endPointDate = Now().AddSeconds(3600);
        });
    Frames(1);
    EXPECT_FALSE(npc->projectorShadow->ActiveSelf());
    // Switched off and on again with no frame between. Switching on must look at the current
    // action before it shows the shadow, or the sleeper would get it back here.
    story->SetCurrentPhase(Phase::AfterPlanting);
    story->SetCurrentPhase(Phase::CommandantAfterPlanting);
    EXPECT_FALSE(npc->projectorShadow->ActiveSelf()) << "still asleep";
    EndStay(*npc);
    // The shadow returns as soon as the stay ends, while it is still getting up, and does not wait
    // for the walk to start.
    ASSERT_TRUE(FramesUntil([&] { return !npc->gotPoint; }, 30));
    EXPECT_TRUE(npc->projectorShadow->ActiveSelf()) << "up again";
}

} // namespace DuskvaneTest

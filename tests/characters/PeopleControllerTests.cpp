/*
 * Checks when a person can be talked to. The tests spawn one by its id and step a frame before
 * asking, since the dialog is there only after the first run. The answer then rests on two things
 * together: whether there are dialog phrases, and whether the current state allows talk.
 */
#include "CharacterScene.h"

#include "characters/ai/DeadState.h"
#include "characters/ai/GuardingState.h"
#include "characters/ai/PeopleAttackAfterIdleState.h"
#include "characters/ai/PeopleIdleState.h"
#include "characters/ai/PeopleTargetConvergenceState.h"
#include "text/DialogFile.h"

namespace DuskvaneTest {

using Duskvane::PeopleController;
using namespace Duskvane::AI;

class PeopleControllerTest : public CharacterScene {
protected:
    PeopleController* Spawn(const std::string& id) {
        // Null comes back both when nothing is spawned and when the object has no
        // PeopleController, so callers assert on it first.
        dv::GameObject* go =
            spawner->SpawnSingleCharacter(id, {0, 0, 0}, {}, nullptr, {}, nullptr, {},
                                          dv::Quaternion::identity(), 0, nullptr, -1, false, 0, -1);
        return go ? go->GetComponent<PeopleController>() : nullptr;
    }
};

TEST_F(PeopleControllerTest, APersonTalksOnlyWhileAtRestOrOnGuard) {
    MovePlayer({0, 0, 200}); // its own steps do not change the state under test
    PeopleController* trader = Spawn("npc_people_trader");
    ASSERT_NE(trader, nullptr);
    Frames(1);
    ASSERT_TRUE(trader->IsDialogPhases()) << "its dialog file is read when it first runs";
    EXPECT_EQ(trader->GetDialogPhrase(Duskvane::DialogFile::firstPhraseId).ID, "1.1");
    // An unknown id still gives a phrase, one with an empty ID.
    EXPECT_EQ(trader->GetDialogPhrase("no such phrase").ID, "");
    EXPECT_EQ(trader->TradingSchemaName(), "npc_people_trader");
    struct Case {
        const char* name;
        std::shared_ptr<State> state;
        bool talks;
    } cases[] = {
        {"idle", std::make_shared<PeopleIdleState>(), true},
        {"guarding", std::make_shared<GuardingState>(), true},
        {"chasing", std::make_shared<PeopleTargetConvergenceState>(), false},
        {"striking", std::make_shared<PeopleAttackAfterIdleState>(), false},
        {"dead", std::make_shared<DeadState>(), false},
    };
    for (const Case& c : cases) {
        // No frame runs between setting the state and asking, so the state cannot move on by
        // itself and change the answer.
        trader->SetCurrentState(c.state);
        EXPECT_EQ(trader->CapableDialog(), c.talks) << c.name;
    }
}

TEST_F(PeopleControllerTest, APersonWithoutADialogFileNeverTalks) {
    PeopleController* raider = Spawn("npc_people_enemy_cave_1");
    ASSERT_NE(raider, nullptr);
    Frames(1);
    EXPECT_FALSE(raider->IsDialogPhases());
    EXPECT_FALSE(raider->CapableDialog());
    // The trader's first phrase has this ID; without a dialog it gives the same empty phrase as an
    // unknown one.
    EXPECT_EQ(raider->GetDialogPhrase("1.1").ID, "");
}

TEST_F(PeopleControllerTest, APersonRestoredAsACorpseEntersTheDeadStateOnItsFirstStep) {
    // The idle state passed in must give way to the corpse flag, the only true here: one frame
    // later the state is DeadState.
    dv::GameObject* go = spawner->SpawnSingleCharacter(
        "npc_people_enemy_cave_1", {0, 0, 0}, {}, nullptr, {}, std::make_shared<PeopleIdleState>(), {},
        dv::Quaternion::identity(), 0, nullptr, -1, true, 0, 0);
    auto* body = go->GetComponent<PeopleController>();
    Frames(1);
    EXPECT_EQ(StateOf(*body), "DeadState");
    EXPECT_FALSE(body->CapableDialog());
}

} // namespace DuskvaneTest

/*
 * Blocks the player's movement from Start until the component is disabled. A routine turns him
 * towards the commandant one frame later, while Update keeps the help up until a dialog is seen
 * and halts the commandant at his guard point. The flags make the help and the commandant's lookup
 * happen once each.
 */
#include "story/chapter1/BlockPlayerInCave.h"

#include "characters/PeopleController.h"
#include "characters/ai/GuardingState.h"
#include "core/GameDisplay.h"
#include "engine/core/Transform.h"
#include "player/MoveControl.h"
#include "story/StoryScript.h"

namespace Duskvane {

void BlockPlayerInCave::Start() {
    StoryScript::PointMinimap(std::nullopt);
    if (MoveControl* move = MoveControl::Instance()) move->SetBlockingMove(true);
    StartRoutine(TurnAfterAFrame());
}

dv::Routine BlockPlayerInCave::TurnAfterAFrame() {
    co_await dv::WaitNextFrame();
    if (PeopleController* person = StoryScript::FindPerson(commandantName))
        StoryScript::TurnPlayerTowards(person->GetGameObject().GetTransform().Position());
}

void BlockPlayerInCave::Update() {
    if (!dialogSeen) {
        if (!helpShown) {
            StoryScript::ShowHelp("help3");
            helpShown = true;
        }
        // The first visible dialog hides the help for good: dialogSeen is not cleared again, so
        // closing the dialog does not bring it back.
        if (const GameDisplay* display = dv::Managers::Find<GameDisplay>();
            display && display->IsDialogVisible()) {
            dialogSeen = true;
            StoryScript::HideAllHelp();
        }
    }
    if (!lookedUp) {
        commandant = StoryScript::FindPerson(commandantName);
        lookedUp = true;
    }
    PeopleController* person = commandant.Get();
    // The guard point is dropped only once he is in the guarding state and has reached it;
    // dropping it earlier would cut his walk short.
    if (person && person->PointToGuardPosition() &&
        dynamic_cast<AI::GuardingState*>(person->CurrentState()) && person->DoneGuardTargetPosition())
        person->ResetPointToGuard(); // he stays where he stands
}

void BlockPlayerInCave::OnDisable() {
    if (MoveControl* move = dv::Managers::Find<MoveControl>()) move->SetBlockingMove(false);
}

} // namespace Duskvane

#include "story/chapter1/CommandantAfterPlanting.h"

#include "characters/PeopleController.h"
#include "engine/core/Transform.h"
#include "story/StoryScript.h"

namespace Duskvane {

void CommandantAfterPlanting::Start() {
    StoryScript::CloseAllExits();
}

void CommandantAfterPlanting::Update() {
    PeopleController* commandant = StoryScript::FindPerson(commandantName);
    if (commandant && !found) {
        commandant->NowDialogPhase = 2;
        found = true;
    }
    // One frame after the first run the player turns to face him.
    if (++framesSinceStart == 2 && commandant)
        StoryScript::TurnPlayerTowards(commandant->GetGameObject().GetTransform().Position());
}

} // namespace Duskvane

/*
 * Places the trader, moves the guard's dialog on and advances the story, all in one pass at Start;
 * without a story manager only the last step is skipped.
 */
#include "story/chapter1/SpawnTrader.h"

#include "story/StoryManager.h"
#include "story/StoryScript.h"

namespace Duskvane {

void SpawnTrader::Start() {
    // One position serves as spawn point and guard post.
    StoryScript::SpawnCharacter({.id = traderName,
                                 .position = traderPos,
                                 .guarding = true,
                                 .guardPosition = traderPos,
                                 .guardRotation = traderRot,
                                 .money = -1});
    StoryScript::SetDialogPhase(gateSecurityName, 3);
    if (StoryManager* story = StoryManager::Instance())
        story->SetCurrentPhase(StoryManager::StoryPhase::FindingTrader);
}

} // namespace Duskvane

/*
 * Spawns the commandant at one spot with his guard point at another, so that he has a way to walk,
 * then hands the story on to BlockPlayerInCave and switches its own object off.
 */
#include "story/chapter1/CaveSpawn.h"

#include "story/StoryManager.h"
#include "story/StoryScript.h"

namespace Duskvane {

void CaveSpawn::Start() {
    StoryScript::SpawnCharacter({.id = "npc_people_comendant",
                                 .position = {-14.67f, 1.45f, 10.73f},
                                 .guarding = true,
                                 .guardPosition = {0.78f, 0.2f, -11.18f},
                                 .guardRotation = {0, -180, 0}});
    if (StoryManager* story = StoryManager::Instance())
        story->SetCurrentPhase(StoryManager::StoryPhase::BlockPlayerInCave);
    GetGameObject().SetActive(false);
}

} // namespace Duskvane

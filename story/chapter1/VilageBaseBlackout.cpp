/*
 * Guides the player to this object with a minimap mark and a help text, then, on his first entry
 * into the trigger, plays the blackout and sends him to the cave.
 */
#include "story/chapter1/VilageBaseBlackout.h"

#include "engine/animation/Animator.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "story/StoryManager.h"
#include "story/StoryScript.h"

namespace Duskvane {

void VilageBaseBlackout::Start() {
    StoryScript::PointMinimap(GetGameObject().GetTransform().Position());
    help = StartRoutine(StoryScript::HelpSequence({StoryScript::HelpStep{"help21", 15.0f}}));
}

void VilageBaseBlackout::OnTriggerEnter(dv::Collider& other) {
    if (entered || other.GetGameObject().Layer() != dv::Layers::NameToLayer("Player")) return;
    entered = true;
    // The help step is given 15 seconds, so a quick player would otherwise carry it into the
    // blackout.
    StopRoutine(help);
    StartRoutine(AfterBlackout());
}

dv::Routine VilageBaseBlackout::AfterBlackout() {
    if (dv::GameObject* effect = blackoutEffect.Get()) effect->SetActive(true);
    while (true) {
        dv::GameObject* effect = blackoutEffect.Get();
        auto* animator = effect ? effect->GetComponent<dv::Animator>() : nullptr;
        // A missing effect or animator ends the wait at once, so the journey still takes place.
        if (!animator || animator->GetCurrentStateInfo().IsName("End")) break;
        co_await dv::WaitNextFrame();
    }
    // Set before the travel, so SpawnNPCInCave is already the current phase when the move begins.
    if (StoryManager* story = StoryManager::Instance())
        story->SetCurrentPhase(StoryManager::StoryPhase::SpawnNPCInCave);
    StoryScript::Travel("l5_cave", 0);
}

} // namespace Duskvane

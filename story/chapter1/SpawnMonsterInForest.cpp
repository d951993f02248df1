/*
 * Does its whole work in Start: it spawns the wolf, hands the wolf's controller to the next
 * phase's behaviour, saves, and switches its own object off.
 */
#include "story/chapter1/SpawnMonsterInForest.h"

#include "characters/NPCSpawner.h"
#include "story/StoryScript.h"
#include "story/chapter1/AfterWolfInForestDead.h"

namespace Duskvane {

void SpawnMonsterInForest::Start() {
    dv::GameObject* wolf = nullptr;
    if (NPCSpawner* spawner = NPCSpawner::Instance()) {
        wolf = spawner->SpawnSingleCharacter(WolfInForestName, {131.132f, 0.68f, 307.43f}, {0, 0, 0}, nullptr,
                                             DateTime{}, nullptr, {0, 0, 0}, dv::Quaternion::identity(), 0,
                                             nullptr, -1, std::nullopt, 0, -1);
    }
    if (dv::GameObject* next = afterWoldInForestDead.Get()) {
        // Both the next behaviour and a spawned wolf are needed; without either, WolfController
        // keeps the value it had.
        if (auto* after = next->GetComponent<AfterWolfInForestDead>(); after && wolf)
            after->WolfController = wolf->GetComponent<NPCController>();
    }
    StoryScript::NamedSave(saveName);
    GetGameObject().SetActive(false);
}

} // namespace Duskvane

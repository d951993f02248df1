/*
 * Makes characters from templates and puts them under the spawner's own transform.
 * SpawnSingleCharacter does the setup in a fixed order: the object and its name, then state, guard
 * point, money and dialog phase for a PeopleController, then health or death, zone, aggression and
 * corpse items. SpawnContinueNPC runs the same setup for another location, switches the result off
 * and files it in the list that ContinuesFor picks. The object's name doubles as the character's
 * id, and both SetDialogPhase and GetEnemyPositions depend on that.
 */
#include "characters/NPCSpawner.h"
#include "world/LocationRequests.h"

#include "characters/PeopleController.h"
#include "characters/ai/ConvergenceGuardingState.h"
#include "characters/ai/GuardingState.h"
#include "characters/ai/PeopleAttackAfterGuardingState.h"
#include "characters/ai/PeopleIdleState.h"
#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/scene/Templates.h"

#include <algorithm>

namespace Duskvane {

namespace {
// dynamic_cast gives null for a null state, so the answer is then false; states derived from these
// three classes count as well.
bool KeepsGuardPoint(const AI::State* state) {
    return dynamic_cast<const AI::GuardingState*>(state) ||
           dynamic_cast<const AI::ConvergenceGuardingState*>(state) ||
           dynamic_cast<const AI::PeopleAttackAfterGuardingState*>(state);
}
} // namespace

void NPCSpawner::Awake() {
    LocationRequests::OnDialogPhaseRequested().Add(this, &NPCSpawner::SetDialogPhase);
}

void NPCSpawner::SetDialogPhase(const std::string& characterId, int phase) {
    // The search by name works because SpawnSingleCharacter renames each instance to its id. An
    // object without a PeopleController is passed over without a log entry.
    if (dv::GameObject* character = dv::GameObject::Find(characterId))
        if (auto* person = character->GetComponentInChildren<PeopleController>(true))
            person->NowDialogPhase = phase;
}

dv::GameObject* NPCSpawner::SpawnSingleCharacter(const std::string& characterName,
                                                 const dv::Vector3& position, const dv::Vector3& rotation,
                                                 const std::vector<SerializedItem>* corpseItems,
                                                 DateTime timeOfDead, std::shared_ptr<AI::State> peopleState,
                                                 const dv::Vector3& guardPosition,
                                                 const dv::Quaternion& guardRotation, int dialogPhase,
                                                 NPCController::DeadHandler deadNPCInArea, int spawnZoneIndex,
                                                 std::optional<bool> aggression, int money, int health) {
    const std::string path = "NPC/" + characterName;
    if (!dv::Templates::Find(path)) {
        dv::Log::Error("[NPCSpawner] no character template '", path, "'; nothing spawned");
        return nullptr;
    }
    dv::GameObject* character =
        dv::Templates::Instantiate(path, position, dv::Quaternion::Euler(rotation), &GetTransform());
    if (!character) return nullptr;
    character->SetName(characterName);
    NPCController* npc = character->GetComponent<NPCController>();
    if (!npc) {
        dv::Log::Error("[NPCSpawner] template '", path, "' has no NPCController; nothing spawned");
        dv::GameObject::DestroyImmediate(character);
        return nullptr;
    }
    if (auto* person = dynamic_cast<PeopleController*>(npc)) {
        // The default must be in place before the guard check reads the state, and that check must
        // come before std::move empties peopleState.
        if (!peopleState) peopleState = std::make_shared<AI::PeopleIdleState>();
        if (KeepsGuardPoint(peopleState.get())) {
            person->SetPointToGuard(guardPosition);
            person->SetPointToGuardRotation(guardRotation);
        }
        person->SetCurrentState(std::move(peopleState));
        person->SetMoney(money);
        person->NowDialogPhase = dialogPhase;
    }
    // -1 leaves the template's health alone, a value such as 35 goes straight into the field, and
    // 0 also runs SetAsDead. That happens before a zone handler is added below, so the handler
    // passed in does not hear of this death.
    if (health != -1) {
        if (health <= 0) {
            npc->health = 0;
            npc->SetAsDead();
        } else {
            npc->health = health;
        }
    }
    // SetAsDead records a time of death itself, so the caller's date has to be written after it. A
    // corpse made with health 0 gets neither the zone's handler nor its index.
    if (health == 0)
        npc->SetTimeOfDead(timeOfDead);
    else if (deadNPCInArea)
        npc->AddDeadEventFromSpawnArea(std::move(deadNPCInArea), spawnZoneIndex);
    // This tests whether a value was given, not the value: an optional holding false makes the
    // character peaceful, while an empty one leaves the choice to CalculateAggresion.
    if (aggression)
        npc->Aggresion = *aggression;
    else
        npc->CalculateAggresion();
    // Null leaves the character's current corpse items as they are; an empty list replaces them
    // with nothing.
    if (corpseItems) npc->SetCorpseItemsCurrent(*corpseItems);
    return character;
}

void NPCSpawner::SpawnContinueNPC(const std::string& locationName, const std::string& characterName,
                                  const dv::Vector3& position, const dv::Vector3& rotation, int health,
                                  const std::vector<SerializedItem>* corpseItems, DateTime timeOfDead,
                                  std::shared_ptr<AI::State> peopleState, const dv::Vector3& guardPosition,
                                  const dv::Quaternion& guardRotation, int dialogPhase,
                                  NPCController::DeadHandler deadNPCInArea, int spawnZoneIndex,
                                  std::optional<bool> aggression, int money) {
    // The logged text says that a character must not be created this way for the scene the player
    // is in, and that SpawnSingleCharacter is to be used instead.
    if (locationName == GetGameObject().GetScene().Name()) {
        dv::Log::Error("Персонаж не должен создаваться для той же сцены, на которой сейчас находится игрок. "
                       "Необходимо использовать SpawnSingleCharacter.");
        return;
    }
    // Health comes last here, after money, but fifth in this method's own parameters. Both are
    // int, so swapping them would still compile.
    dv::GameObject* character = SpawnSingleCharacter(
        characterName, position, rotation, corpseItems, timeOfDead, std::move(peopleState), guardPosition,
        guardRotation, dialogPhase, std::move(deadNPCInArea), spawnZoneIndex, aggression, money, health);
    if (!character) return;
    character->SetActive(false);
    if (auto* list = ContinuesFor(locationName)) list->emplace_back(character);
}

std::vector<dv::Handle<dv::GameObject>>* NPCSpawner::ContinuesFor(const std::string& locationName) {
    if (locationName == "l1_vilage") return &continuesOnVilage;
    if (locationName == "l2_forest") return &continuesOnForest;
    if (locationName == "l3_swamp") return &continuesOnSwamp;
    if (locationName == "l4_sawmill") return &continuesOnSawmill;
    if (locationName == "l5_cave") return &continuesOnCave;
    return nullptr;
}

std::vector<dv::Transform*> NPCSpawner::GetEnemyPositions(const dv::Vector3& npcPos,
                                                          const std::vector<std::string>& enemyID,
                                                          float maxDistance) const {
    std::vector<dv::Transform*> found;
    const auto listed = [&](const std::string& id) {
        return std::find(enemyID.begin(), enemyID.end(), id) != enemyID.end();
    };
    // The player is measured from the parent of the GameManager's transform, the player's root,
    // and is skipped while there is no manager or it has no parent.
    if (listed("player")) {
        GameManager* manager = GameManager::Instance();
        dv::Transform* player = manager ? manager->GetTransform().Parent() : nullptr;
        if (player && dv::Vector3::Distance(player->Position(), npcPos) <= maxDistance)
            found.push_back(player);
    }
    for (NPCController* npc : GetGameObject().GetScene().FindObjectsOfType<NPCController>()) {
        // Corpses stay in the scene as NPCControllers, so the health test keeps them from being
        // chosen as targets. The distance limit is inclusive: at maxDistance 10, a character
        // exactly 10 away is found.
        if (npc->Health() <= 0 || !listed(npc->Id())) continue;
        if (dv::Vector3::Distance(npc->GetTransform().Position(), npcPos) <= maxDistance)
            found.push_back(&npc->GetTransform());
    }
    return found;
}

} // namespace Duskvane

// The one way fighting characters enter a location (one spawner per game scene): from their
// template "NPC/<id>", with health, first state, guard point, dialog phase, aggression, money,
// corpse items and zone; and the characters a story step sends ahead to another location, kept
// switched off under the spawner until the next save stores them there.
#pragma once

#include "characters/NPCController.h"
#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Managers.h"
#include "items/SerializedItem.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dv {
class GameObject;
class Transform;
} // namespace dv

namespace Duskvane {

namespace AI {
class State;
}

class NPCSpawner : public MyBehaviour {
public:
    static NPCSpawner* Instance() { return dv::Managers::Get<NPCSpawner>(); }

    /// Answers the locations' requests for a person's dialog phase while this scene runs.
    void Awake() override;
    /// The person with the id talks from `phase` on; nothing when nobody of that id is here.
    void SetDialogPhase(const std::string& characterId, int phase);

    /// The character made from "NPC/" + characterName, named characterName, under the spawner; null
    /// (logged) when there is no such template. health -1 keeps the template's, 0 makes a corpse
    /// dated timeOfDead; peopleState null starts a person idle; aggression empty rolls it.
    dv::GameObject* SpawnSingleCharacter(const std::string& characterName, const dv::Vector3& position,
                                         const dv::Vector3& rotation,
                                         const std::vector<SerializedItem>* corpseItems, DateTime timeOfDead,
                                         std::shared_ptr<AI::State> peopleState,
                                         const dv::Vector3& guardPosition,
                                         const dv::Quaternion& guardRotation, int dialogPhase,
                                         NPCController::DeadHandler deadNPCInArea, int spawnZoneIndex,
                                         std::optional<bool> aggression, int money, int health);

    /// A character for another location: made switched off and kept in that location's list. Refused
    /// (logged) for the location now loaded.
    void SpawnContinueNPC(const std::string& locationName, const std::string& characterName,
                          const dv::Vector3& position, const dv::Vector3& rotation, int health,
                          const std::vector<SerializedItem>* corpseItems, DateTime timeOfDead,
                          std::shared_ptr<AI::State> peopleState, const dv::Vector3& guardPosition,
                          const dv::Quaternion& guardRotation, int dialogPhase,
                          NPCController::DeadHandler deadNPCInArea, int spawnZoneIndex,
                          std::optional<bool> aggression, int money);

    /// The player (first, when "player" is listed) and every active living character whose id is
    /// listed, within maxDistance of npcPos.
    std::vector<dv::Transform*> GetEnemyPositions(const dv::Vector3& npcPos,
                                                  const std::vector<std::string>& enemyID,
                                                  float maxDistance) const;

    /// The list of the characters kept for a location; null for a name that is not a location.
    std::vector<dv::Handle<dv::GameObject>>* ContinuesFor(const std::string& locationName);

    std::vector<dv::Handle<dv::GameObject>> continuesOnVilage, continuesOnForest, continuesOnSawmill,
        continuesOnSwamp, continuesOnCave;
};

} // namespace Duskvane

// An area that keeps a number of random characters alive, replacing each that dies by a new one
// placed out of the player's sight; empty during the story phases it excludes. Its marker's x and z
// scale are its diameter.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <vector>

namespace Duskvane {

class NPCController;

class SpawnZone : public MyBehaviour {
public:
    static constexpr float distanceToPlayerNoSpawn = 75;

    int UniqueAreaIndex = 0;
    /// Living characters of the zone plus spawns under way.
    int CountAlreadySpawned = 0;
    std::vector<dv::TemplateRef> spawnedNPC; ///< "NPC/<id>" templates; one is picked per spawn
    int maxNPCSpawned = 0;
    std::vector<int> exclusionPhases; ///< story phase numbers during which the zone is empty

    /// A random navigation mesh point of the zone; none without a mesh.
    std::optional<dv::Vector3> RandomPosition() const;
    bool InExclusion() const;
    /// A random point of the zone more than distanceToPlayerNoSpawn from the player, raised 1 unit.
    std::optional<dv::Vector3> newNPCPosition() const;
    /// Destroys every character of the zone, corpses too, and forgets the count.
    void RemoveAllInThisArea();
    /// The zone's death handler: a place is free again.
    void npc_CheckDead(NPCController& sender);

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<SpawnZone>& b);

private:
    dv::Routine SpawnRoutine();
    dv::Routine FirstFrameCheck();
    void OnPhaseChanged();

    dv::Handle<dv::Transform> player;
    uint64_t phaseToken = 0;
    bool cannotSpawn = false; ///< no spawner or no kinds: the zone stays as it is
};

} // namespace Duskvane

// Phases 11 to 16: the commandant's word, the patrol met in the camp, the monsters of the forest
// fought beside it, and the survivors back in the camp.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

#include <string>
#include <vector>

namespace Duskvane {

class PeopleController;

/// Phase 11: talk to the commandant, come to the camp.
class DialogWithComendant : public dv::ComponentT<DialogWithComendant, MyBehaviour> {
public:
    dv::Handle<dv::GameObject> targetExceptVillage; ///< scene data outside the village

    void Start() override;
    static void Reflect(dv::TypeBuilder<DialogWithComendant>& b) {
        b.Field("targetExceptVillage", &DialogWithComendant::targetExceptVillage);
    }

private:
    dv::Routine Guide();
};

/// Phase 12: meet the patrol's captain in the camp.
class ForestGroupMeeting : public dv::ComponentT<ForestGroupMeeting, MyBehaviour> {
public:
    dv::Handle<dv::GameObject> targetsExceptVillage; ///< scene data outside the village

    void Start() override;
    static void Reflect(dv::TypeBuilder<ForestGroupMeeting>& b) {
        b.Field("targetsExceptVillage", &ForestGroupMeeting::targetsExceptVillage);
    }

private:
    dv::Routine Guide();
};

/// Phase 13 in the forest: the patrol sets off for the monsters' ground; the monsters wait there.
class SpawnGroupInForest : public dv::ComponentT<SpawnGroupInForest, MyBehaviour> {
public:
    struct EnemyToSpawn {
        std::string EnemyNameInResources;
        dv::Vector3 PointToSpawn{0, 0, 0};
        static void Reflect(dv::TypeBuilder<EnemyToSpawn, EnemyToSpawn>& b) {
            b.Field("EnemyNameInResources", &EnemyToSpawn::EnemyNameInResources)
                .Field("PointToSpawn", &EnemyToSpawn::PointToSpawn);
        }
    };

    static constexpr dv::Vector3 CaptainPos{132.953f, 1.66f, 310.623f}, CaptainGuard{139.24f, 2, 79.67f},
        CaptainRot{0, -181, 0};
    static constexpr dv::Vector3 SoldierFirstPos{130.693f, 1.492f, 309.826f},
        SoldierFirstGuard{144.41f, 2, 79.26f}, SoldierFirstRot{0, 326, 0};
    static constexpr dv::Vector3 SoldierSecondPos{126.212f, 1.308f, 311.543f},
        SoldierSecondGuard{140.8609f, 2.451f, 78.02974f}, SoldierSecondRot{0, 344, 0};

    std::vector<EnemyToSpawn> enemiesToSpawn; ///< scene data

    void Start() override;
    static void Reflect(dv::TypeBuilder<SpawnGroupInForest>& b) {
        b.Field("enemiesToSpawn", &SpawnGroupInForest::enemiesToSpawn);
    }
};

/// Phase 14 in the forest: the fight. If the whole patrol falls, the game is lost.
class KillMonstersInForest : public dv::ComponentT<KillMonstersInForest, MyBehaviour> {
public:
    static constexpr float checkInterval = 0.5f; ///< seconds of game time between the patrol's checks

    void Update() override;
    static void Reflect(dv::TypeBuilder<KillMonstersInForest>&) {}

private:
    PeopleController* FirstAlive() const;

    std::vector<dv::Handle<PeopleController>> patrol;
    bool found = false, helpShown = false, dialogSet = false, failed = false;
    float checkTimer = checkInterval;
};

/// Phase 15 in the village: the survivors are back in the camp.
class SpawnGroupFromForestAfterVilage : public dv::ComponentT<SpawnGroupFromForestAfterVilage, MyBehaviour> {
public:
    static constexpr const char* saveName = "speakWithCommendantAfterKillMonsters";

    void Start() override;
    static void Reflect(dv::TypeBuilder<SpawnGroupFromForestAfterVilage>&) {}
};

/// Phase 16: report to the commandant.
class SpeakWithCommendantAfterKillMonsters
    : public dv::ComponentT<SpeakWithCommendantAfterKillMonsters, MyBehaviour> {
public:
    dv::Handle<dv::GameObject> targetExceptVillage; ///< scene data outside the village

    void Start() override;
    static void Reflect(dv::TypeBuilder<SpeakWithCommendantAfterKillMonsters>& b) {
        b.Field("targetExceptVillage", &SpeakWithCommendantAfterKillMonsters::targetExceptVillage);
    }

private:
    dv::Routine Guide();
};

} // namespace Duskvane

// The automatic aim: every 0.1 s, while nothing is locked, it looks for a target - an enemy attacking
// the player from close by, or a living character under the cross (never a person one can talk to)
// - and locks it, so the body and camera turn to it. Using the look control releases the lock.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

#include <cstdint>

namespace Duskvane {

class NPCController;

class EnemyAutoFinder : public dv::ComponentT<EnemyAutoFinder, MyBehaviour> {
public:
    static constexpr float maxRayCastDistance = 50;
    static constexpr float checkInterval = 0.1f; ///< seconds of scaled time between searches
    static constexpr float distanceToRotate = 3; ///< radius of the search for attackers

    static EnemyAutoFinder* Instance() { return dv::Managers::Get<EnemyAutoFinder>(); }

    /// Whether the player is turning the view now: a finger on the look control, or the captured
    /// mouse moving.
    static bool LookControlInUse();

    void SetTarget(NPCController& target);
    void ResetTarget();
    NPCController* TargetEnemy() const;
    NPCController* TargetEnemyFromRaycast() const;

    bool isAutoaimByDistanceEnabled = true; ///< copy of the setting, re-read when it changes
    uint32_t layerMask = 0;                 ///< "Default" and "AimCollider"

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    dv::Routine Searching();
    void Search();
    NPCController* NearestAttacker() const;
    NPCController* LookedAt() const;

    dv::Handle<NPCController> targetEnemy;
    dv::Handle<NPCController> targetEnemyFromRaycast;
    dv::RoutineHandle searching;
    dv::EventToken settingToken;
};

} // namespace Duskvane

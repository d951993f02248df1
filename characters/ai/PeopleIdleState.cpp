/*
 * Keeps a person standing and tries its ways out in order: first a chase, then guarding if it has
 * a guard point, which its spawn zone may have given a moment before. With neither, it puts the
 * person back on the navigation mesh whenever the position has changed.
 */
#include "characters/ai/PeopleIdleState.h"

#include "characters/PeopleController.h"
#include "characters/SpawnZone.h"
#include "characters/ai/Context.h"
#include "characters/ai/GuardingState.h"
#include "characters/ai/PeopleTargetConvergenceState.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Duskvane::AI {

void PeopleIdleState::Handle(Context& context) {
    PeopleController& person = GetPeopleContext(context).PeopleController();
    person.PlayStayAnimation();
    if (CheckTargetConvergenceTransition(context, &MakeState<PeopleTargetConvergenceState>)) return;
    if (SpawnZone* zone = person.CurrentSpawnZone())
        if (const auto point = zone->RandomPosition()) person.SetPointToGuard(*point);
    if (person.PointToGuardPosition()) {
        context.SetState(std::make_shared<GuardingState>());
        return;
    }
    dv::Transform& transform = person.GetTransform();
    if (previousPosition && *previousPosition == transform.Position()) return;
    dv::NavMeshHit hit;
    if (dv::NavMesh::SamplePosition(transform.Position(), hit)) {
        const dv::NavMeshAgent* agent = person.npcAgent.Get();
        transform.SetPosition(hit.position + dv::Vector3(0, agent ? agent->baseOffset : 0.0f, 0));
    }
    // Stored after the snap, so the correction itself does not count as movement. A failed sample
    // is stored too, so it is not retried until the position changes.
    previousPosition = transform.Position();
}

} // namespace Duskvane::AI

/*
 * Answers a ground query with one downward ray, filtered by a layer mask that is built on the
 * first query and then reused.
 */
#include "core/GroundTagExtension.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace Duskvane {

uint32_t GroundTagExtension::LayerMask() {
    static const uint32_t mask = dv::Layers::GetMask({"Default", "Water"});
    return mask;
}

std::optional<std::string> GroundTagExtension::GetGroundTag(const dv::Vector3& agentPosition) {
    dv::RaycastHit hit;
    if (!dv::Physics::Raycast(agentPosition, dv::Vector3::down(), hit, rayDistance, LayerMask()))
        return std::nullopt;
    // A hit without a collider counts as no ground, since the tag is read through it.
    if (!hit.collider) return std::nullopt;
    return hit.collider->GetGameObject().Tag();
}

} // namespace Duskvane

/*
 * Rebuilds one capsule from the ragdoll's limb capsules. The ends of each limb's core line are
 * carried into the target capsule's space and padded by the limb's radius, which grows a box; the
 * box then gives direction, radius, height and centre. The capsule is written only if one of these
 * has moved far enough.
 */
#include "characters/FigureCapsule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace Duskvane {

namespace {
constexpr float minRadius = 0.35f; ///< as thick as a standing person's, to stay as easy to look at

dv::Vector3 Axis(int direction) {
    return direction == 0   ? dv::Vector3::right()
           : direction == 2 ? dv::Vector3::forward()
                            : dv::Vector3::up();
}
} // namespace

bool FitCapsuleRoundLimbs(dv::CapsuleCollider& capsule, const dv::GameObject& figure, float slack) {
    const dv::Transform& space = capsule.GetTransform();
    dv::Vector3 lo, hi;
    bool any = false;
    for (const dv::CapsuleCollider* limb : figure.GetComponentsInChildren<dv::CapsuleCollider>(true)) {
        if (limb == &capsule) continue;
        const dv::Transform& bone = limb->GetTransform();
        // Half the straight part, without the round caps: height 1.0 and radius 0.2 give 0.3. A
        // limb no taller than its diameter gives 0, and both ends fall on its centre.
        const dv::Vector3 half = Axis(limb->direction) * std::max(0.0f, limb->height * 0.5f - limb->radius);
        const dv::Vector3 pad(limb->radius, limb->radius, limb->radius);
        for (const dv::Vector3& end : {limb->center - half, limb->center + half}) {
            const dv::Vector3 p = space.InverseTransformPoint(bone.TransformPoint(end));
            // The first end starts the box; growing it from the zero vector would drag the origin
            // in.
            lo = any ? dv::Vector3::Min(lo, p - pad) : p - pad;
            hi = any ? dv::Vector3::Max(hi, p + pad) : p + pad;
            any = true;
        }
    }
    if (!any) return false;
    const dv::Vector3 size = hi - lo;
    // Ties favour y, then z.
    const int direction = size.y >= std::max(size.x, size.z) ? 1 : size.x > size.z ? 0 : 2;
    float across = 0;
    for (int axis = 0; axis < 3; ++axis)
        if (axis != direction) across = std::max(across, size[axis]);
    const float radius = std::max(minRadius, across * 0.5f);
    // A capsule cannot be shorter than its two caps: a box 0.5 on every side gets radius 0.35 and
    // height 0.7.
    const float height = std::max(size[direction], radius * 2);
    const dv::Vector3 center = (lo + hi) * 0.5f;
    if (direction == capsule.direction && std::fabs(radius - capsule.radius) <= slack &&
        std::fabs(height - capsule.height) <= slack && (center - capsule.center).Magnitude() <= slack)
        return false;
    capsule.direction = direction;
    capsule.radius = radius;
    capsule.height = height;
    capsule.center = center;
    return true;
}

} // namespace Duskvane

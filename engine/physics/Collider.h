// Base of every collision volume. A collider takes part in the physics world while it is enabled
// and its object is active; its layer and tag are those of its object. With a Rigidbody on the
// same object it is part of that body; otherwise it is static, or, below a body in the hierarchy,
// carried along with it. A new collider's fields are read when the world first needs it; later edits
// to them count from the next physics step (or Physics::SyncTransforms()), while moves count at once.
// Mesh and height data are copied, so call Refresh() after editing them in place.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/physics/ColliderShape.h"

namespace dv {

class Rigidbody;
namespace detail {
struct ColliderRecord;
}

class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other); ///< copies configuration, not membership in a world
    ~Collider() override;

    bool isTrigger = false; ///< reports overlaps through OnTriggerEnter/Exit and blocks nothing
    Vector3 center;         ///< offset of the shape in the object's local space

    /// The body this collider moves with: on its own object or the nearest parent, or null.
    Rigidbody* AttachedRigidbody() const;
    /// World-space box around the collider; a zero box at the object's position while it is not
    /// in the world (disabled, inactive or without a valid shape).
    Bounds GetBounds() const;
    /// Re-reads the shape, for mesh vertices or terrain heights edited in place.
    void Refresh();

    static void Reflect(TypeBuilder<Collider>& b);

    /// The geometry in local space (unscaled).
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class Physics;
    detail::ColliderRecord* record_ = nullptr;
    uint32_t serial_ = 0;      ///< registration number in the world, 0 while outside it
    uint32_t ignoreGroup_ = 0; ///< colliders sharing a nonzero group never meet (not copied)
};

} // namespace dv

// A body moved by the simulation (dynamic) or by script (kinematic), made of the colliders on its
// own object. Settings are plain fields applied at the next physics step; velocity is the body's
// state after the last step, or what was last set. A kinematic body follows its transform and
// reports the contacts it makes on the way, so projectiles moved by script hit what they pass.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace dv {

namespace detail {
struct BodyRecord;
}

enum class ForceMode {
    Force,          ///< newtons, over the next step
    Acceleration,   ///< metres per second squared, over the next step, mass ignored
    Impulse,        ///< newton seconds, applied whole at the start of the next step
    VelocityChange, ///< metres per second, at the start of the next step, mass ignored
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    float mass = 1.0f;         ///< kilograms
    float drag = 0.0f;         ///< linear damping, 0..1 of the velocity lost per second
    float angularDrag = 0.05f; ///< angular damping, 0..1 per second
    bool isKinematic = false;  ///< moved by its transform only; pushes dynamic bodies
    bool useGravity = true;
    bool freezeRotation = false; ///< the simulation never turns it

    Vector3 Velocity() const { return velocity_; }
    void SetVelocity(const Vector3& velocity);
    /// Radians per second about each world axis.
    Vector3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vector3& velocity);
    /// Ignored for kinematic bodies. Forces last one step; call from FixedUpdate for a steady push.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

    static void Reflect(TypeBuilder<Rigidbody>& b);
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    detail::BodyRecord* record_ = nullptr;
    Vector3 velocity_, angularVelocity_;
    Vector3 force_;   ///< accumulated for the next step, newtons
    Vector3 impulse_; ///< accumulated for the next step, newton seconds
    Vector3 velocityChange_;
    bool velocitySet_ = false, angularSet_ = false, wakeRequested_ = false;
};

} // namespace dv

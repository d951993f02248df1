#include "engine/physics/Ragdoll.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace dv {

void Ragdoll::Reflect(TypeBuilder<Ragdoll>& b) {
    b.Field("bodies", &Ragdoll::bodies);
}

void Ragdoll::Awake() {
    if (bodies.empty())
        for (Rigidbody* body : GetGameObject().GetComponentsInChildren<Rigidbody>(true))
            bodies.emplace_back(body);
    IgnoreOwnPairs();
    // Starts posed unless the object was set up free on purpose.
    active_ = false;
    for (auto& h : bodies)
        if (Rigidbody* body = h.Get(); body && !body->isKinematic) active_ = true;
}

void Ragdoll::IgnoreOwnPairs() {
    std::vector<Collider*> limbs;
    for (auto& h : bodies)
        if (Rigidbody* body = h.Get())
            for (Collider* c : body->GetGameObject().GetComponents<Collider>())
                limbs.push_back(c);
    for (size_t i = 0; i < limbs.size(); ++i)
        for (size_t j = i + 1; j < limbs.size(); ++j)
            Physics::IgnoreCollision(*limbs[i], *limbs[j]);
}

void Ragdoll::SetRagdollActive(bool active) {
    active_ = active;
    for (auto& h : bodies) {
        Rigidbody* body = h.Get();
        if (!body) continue;
        body->isKinematic = !active;
        body->useGravity = active;
        body->freezeRotation = !active;
        if (active)
            body->WakeUp();
        else {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
    }
}

} // namespace dv

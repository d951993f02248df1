// A projectile of the player's ranged weapons: it flies straight along its own axis and hurts the
// first character it touches (blood), or leaves dust on anything else; gone after 5 seconds.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace Duskvane {

class PlayerBullet : public MyBehaviour {
public:
    static constexpr float liveTime = 5; ///< seconds of flight

    int Damage = 0;
    float speed = 40; ///< units per second

    void FixedUpdate() override;
    void OnCollisionEnter(const dv::Collision& collision) override;
    static void Reflect(dv::TypeBuilder<PlayerBullet>& b);

private:
    void Struck(dv::Collider& collider, const dv::Vector3& point);
    float flown = 0;
    bool wasCollided = false;
};

} // namespace Duskvane

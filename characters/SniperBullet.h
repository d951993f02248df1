// A sniper's projectile: it flies to where its target stood when it was thrown, slowing as it
// closes in, and hurts the first thing it touches that is the player or a character.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace Duskvane {

class SniperBullet : public MyBehaviour {
public:
    dv::Vector3 BulletTarget;
    int Damage = 0;
    float speed = 3;    ///< fraction of the remaining way per second
    float liveTime = 4; ///< seconds before it is gone

    void FixedUpdate() override;
    void OnCollisionEnter(const dv::Collision& collision) override;
    static void Reflect(dv::TypeBuilder<SniperBullet>& b);

private:
    float lived = 0;
    bool struck = false;
};

} // namespace Duskvane

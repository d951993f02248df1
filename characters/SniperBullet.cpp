/*
 * Moves a thrown bullet towards a fixed point and spends it on its first contact or at the end of
 * its life. The thrower sets BulletTarget and Damage right after creating it.
 */
#include "characters/SniperBullet.h"

#include "characters/NPCController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "player/PlayerStats.h"

namespace Duskvane {

void SniperBullet::Reflect(dv::TypeBuilder<SniperBullet>& b) {
    b.Field("speed", &SniperBullet::speed).Field("liveTime", &SniperBullet::liveTime);
}

void SniperBullet::FixedUpdate() {
    if (struck) return;
    const float dt = dv::Time::DeltaTime();
    lived += dt;
    if (lived >= liveTime) {
        dv::GameObject::Destroy(&GetGameObject());
        return;
    }
    dv::Transform& transform = GetTransform();
    // Covers a share of the remaining way: with speed 3 and a step of 0.02 s that is 6%, so 10
    // units shrink to 9.4, then to 8.836.
    transform.SetPosition(
        dv::Vector3::Lerp(transform.Position(), BulletTarget, dv::Mathf::Clamp01(dt * speed)));
}

void SniperBullet::OnCollisionEnter(const dv::Collision& collision) {
    if (struck || !collision.collider) return;
    // Set at once, so a further contact cannot deal the damage a second time.
    struck = true;
    dv::GameObject& other = collision.collider->GetGameObject();
    if (other.CompareTag("Player")) {
        if (PlayerStats* stats = PlayerStats::Instance()) stats->HitDamage(Damage);
    } else if (NPCController* character = other.GetComponentInParent<NPCController>()) {
        character->HitDamage(nullptr, Damage); // no attacker: its target stays
    }
    dv::GameObject::Destroy(&GetGameObject());
}

} // namespace Duskvane

/*
 * Moves a projectile forward in fixed steps until it strikes something or its flight time runs
 * out, and destroys it in both cases. OnCollisionEnter finds the point of impact and Struck deals
 * with the result; wasCollided, shared by all three methods, ends the flight.
 */
#include "player/PlayerBullet.h"

#include "core/GameManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "items/Item.h"
#include "player/Damageable.h"
#include "player/WeaponController.h"

namespace Duskvane {

void PlayerBullet::Reflect(dv::TypeBuilder<PlayerBullet>& b) {
    b.Field("Damage", &PlayerBullet::Damage).Field("speed", &PlayerBullet::speed);
}

void PlayerBullet::FixedUpdate() {
    if (wasCollided) return;
    const float step = dv::Time::DeltaTime();
    flown += step;
    // At the default speed of 40 this limits the range to about 200 units.
    if (flown >= liveTime) {
        dv::GameObject::Destroy(&GetGameObject());
        return;
    }
    dv::Transform& transform = GetTransform();
    transform.SetPosition(transform.Position() + transform.Forward() * (speed * step));
}

void PlayerBullet::OnCollisionEnter(const dv::Collision& collision) {
    if (wasCollided || !collision.collider) return;
    // A collision may come without contact points; the bullet's own position then stands in.
    const dv::Vector3 point =
        collision.contacts.empty() ? GetTransform().Position() : collision.contacts[0].point;
    Struck(*collision.collider, point);
}

void PlayerBullet::Struck(dv::Collider& collider, const dv::Vector3& point) {
    // Set before anything else, so that a further contact reported before the object is gone does
    // not hurt twice.
    wasCollided = true;
    dv::GameObject& struck = collider.GetGameObject();
    Damageable* character = struck.GetComponentInParent<Damageable>();
    // The effect is tied to the struck character's own transform, or to the struck object when no
    // Damageable is found on it or its parents.
    if (WeaponController* weapons = WeaponController::Instance())
        weapons->CreateHitEffect(character ? 0 : 1, point,
                                 character ? &character->StruckTransform() : &struck.GetTransform());
    if (character) {
        const GameManager* manager = GameManager::Instance();
        character->HitDamage(manager ? manager->GetTransform().Parent() : nullptr, Damage);
    }
    dv::GameObject::Destroy(&GetGameObject());
}

} // namespace Duskvane

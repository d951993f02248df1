/*
 * Shows one of two particle effects at a struck point and removes its whole object afterwards.
 * SetEffectData switches the other effect off, places and turns the object, starts the chosen
 * effect and then the routine that waits for it to end.
 */
#include "player/HitObjectEffect.h"

#include "core/GameManager.h"
#include "engine/animation/ParticleSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Duskvane {

void HitObjectEffect::Reflect(dv::TypeBuilder<HitObjectEffect>& b) {
    b.Field("bloodEffect", &HitObjectEffect::bloodEffect).Field("dustEffect", &HitObjectEffect::dustEffect);
}

void HitObjectEffect::SetEffectData(int type, const dv::Vector3& position, dv::Transform* newParent) {
    currentEffect = type == 0 ? bloodEffect : dustEffect;
    dv::ParticleSystem* other = (type == 0 ? dustEffect : bloodEffect).Get();
    if (other) other->GetGameObject().SetActive(false);
    dv::Transform& transform = GetTransform();
    // Parent first, then position, so the point given is the final one whatever the parenting did.
    if (newParent) transform.SetParent(newParent, true);
    transform.SetPosition(position);
    if (const GameManager* manager = GameManager::Instance()) {
        const dv::Vector3 toPlayer = manager->GetTransform().Position() - position;
        // A player at the very point of impact gives no direction to look along, so the rotation
        // is left alone.
        if (toPlayer.SqrMagnitude() > 1e-8f)
            transform.SetRotation(dv::Quaternion::LookRotation(toPlayer) * dv::Quaternion::Euler(0, 45, 0));
    }
    if (dv::ParticleSystem* effect = currentEffect.Get()) {
        effect->GetGameObject().SetActive(true);
        effect->Play();
    }
    StartRoutine(DestroyWhenStopped());
}

dv::Routine HitObjectEffect::DestroyWhenStopped() {
    while (true) {
        co_await dv::WaitForEndOfFrame();
        const dv::ParticleSystem* effect = currentEffect.Get();
        // A missing effect ends the loop too, so the object does not linger.
        if (!effect || !effect->IsPlaying()) break;
    }
    dv::GameObject::Destroy(&GetGameObject());
}

} // namespace Duskvane

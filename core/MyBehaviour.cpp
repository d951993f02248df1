/*
 * Hands out the components of the owning object through one shared lookup: each accessor passes
 * its own handle, and the lookup returns what the handle keeps or searches the object and stores
 * the result. The handles are mutable, so the const accessors can fill them.
 */
#include "core/MyBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Duskvane {

template <class T> T* MyBehaviour::Cached(dv::Handle<T>& slot) const {
    // An empty handle and one whose component was destroyed both give null here, so both lead to a
    // new search.
    if (T* kept = slot.Get()) return kept;
    T* found = GetGameObject().GetComponent<T>();
    slot = found; // empty when absent: the next call looks again
    return found;
}

dv::Transform* MyBehaviour::cacheTransform() const {
    return Cached(transform_);
}

dv::GameObject* MyBehaviour::cacheGameObject() const {
    // The object is not one of its own components, so its handle is filled directly instead of
    // through Cached.
    if (!gameObject_) gameObject_ = &GetGameObject();
    return gameObject_.Get();
}

dv::Animator* MyBehaviour::cacheAnimator() const {
    return Cached(animator_);
}
dv::Rigidbody* MyBehaviour::cacheRigidbody() const {
    return Cached(rigidbody_);
}
dv::CharacterController* MyBehaviour::cacheCharacterController() const {
    return Cached(characterController_);
}
dv::RectTransform* MyBehaviour::cacheRectTransform() const {
    return Cached(rectTransform_);
}
dv::NavMeshAgent* MyBehaviour::cacheNavMeshAgent() const {
    return Cached(navMeshAgent_);
}
dv::Renderer* MyBehaviour::cacheRenderer() const {
    return Cached(renderer_);
}
dv::AudioSource* MyBehaviour::cacheAudioSource() const {
    return Cached(audioSource_);
}
dv::Text* MyBehaviour::cacheUIText() const {
    return Cached(uiText_);
}

} // namespace Duskvane

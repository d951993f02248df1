// Base of every scene component of the game. It looks up the engine components on its own object
// once and keeps them, so per-frame code does not search the object every frame; a kept component
// that has been destroyed (or was never there) is looked up again on the next use.
#pragma once

#include "engine/core/Component.h"

namespace dv {
class Animator;
class AudioSource;
class CharacterController;
class NavMeshAgent;
class RectTransform;
class Renderer;
class Rigidbody;
class Text;
class Transform;
class GameObject;
} // namespace dv

namespace Duskvane {

class MyBehaviour : public dv::Component {
public:
    dv::Transform* cacheTransform() const;
    dv::GameObject* cacheGameObject() const;
    dv::Animator* cacheAnimator() const;
    dv::Rigidbody* cacheRigidbody() const;
    dv::CharacterController* cacheCharacterController() const;
    dv::RectTransform* cacheRectTransform() const;
    dv::NavMeshAgent* cacheNavMeshAgent() const;
    dv::Renderer* cacheRenderer() const;
    dv::AudioSource* cacheAudioSource() const;
    dv::Text* cacheUIText() const;

private:
    template <class T> T* Cached(dv::Handle<T>& slot) const;

    mutable dv::Handle<dv::Transform> transform_;
    mutable dv::Handle<dv::GameObject> gameObject_;
    mutable dv::Handle<dv::Animator> animator_;
    mutable dv::Handle<dv::Rigidbody> rigidbody_;
    mutable dv::Handle<dv::CharacterController> characterController_;
    mutable dv::Handle<dv::RectTransform> rectTransform_;
    mutable dv::Handle<dv::NavMeshAgent> navMeshAgent_;
    mutable dv::Handle<dv::Renderer> renderer_;
    mutable dv::Handle<dv::AudioSource> audioSource_;
    mutable dv::Handle<dv::Text> uiText_;
};

} // namespace Duskvane

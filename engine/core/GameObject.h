// A named object of a scene: layer, tag, active flag, a transform and components.
// Lookups by name and by type see active objects only, as the game relies on.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace dv {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform = nullptr);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Scene& GetScene() const { return *scene_; }
    bool IsDestroyed() const { return destroyed_; }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    /// This object first, then its parents.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (Transform* t = transform_; t; t = t->Parent()) {
            GameObject& go = t->GetGameObject();
            if (!includeInactive && !go.ActiveInHierarchy()) continue;
            if (T* c = go.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    /// This object first, then its children depth first.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        for (Transform* child : transform_->Children())
            if (T* c = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    /// Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    /// First active object with this name in the current scene, or null.
    static GameObject* Find(std::string_view name);
    /// Destroys the object (or component) at the end of the frame, or after a delay in scaled seconds.
    static void Destroy(Object* object, float delaySeconds = 0);
    /// Destroys now: handles read empty and lookups skip it at once; memory goes at the end of the frame.
    static void DestroyImmediate(Object* object);
    /// Clones the tree of `original` into the current scene (under `parent`, or as a root).
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    /// Clones into `scene`, which may be one being built offline (then nothing wakes until it is
    /// activated); `parent`, if given, must belong to that scene.
    static GameObject* Instantiate(const GameObject& original, Scene& scene, Transform* parent);

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class Component;

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_->Children())
            child->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }
    void UpdateActiveInHierarchy();
    bool ParentActive() const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

} // namespace dv

// A scene: the objects of one location or menu. While a scene is being built (not yet live) its
// objects are inactive in the hierarchy and receive no callbacks; Activate() wakes them all.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ManagerRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace dv {

class Scene {
public:
    explicit Scene(std::string name, bool live = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; } ///< asset path of the file it came from, if any
    void SetPath(std::string path) { path_ = std::move(path); }
    bool IsLive() const { return live_; }

    /// Creates an object (active) as a root or under `parent`. Pass a transform subclass for
    /// interface objects.
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr,
                                 std::unique_ptr<Transform> transform = nullptr);

    const std::vector<Transform*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }

    /// First object with this name that is active in the hierarchy, in creation order.
    GameObject* Find(std::string_view name) const;
    /// Components of type T on objects active in the hierarchy (or all objects), in creation order.
    /// The answer is kept until an object or component comes, goes or changes activity, so asking
    /// every frame costs the length of the answer, not a walk over the scene.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<Component*>& hits = Found(typeid(T), includeInactive, []([[maybe_unused]] Component& c) {
            if constexpr (std::is_base_of_v<T, Component>)
                return true; // every component is one
            else
                return detail::ComponentAs<T>(&c) != nullptr;
        });
        std::vector<T*> out;
        out.reserve(hits.size());
        for (Component* c : hits) {
            if constexpr (std::is_base_of_v<Component, T>)
                out.push_back(static_cast<T*>(c));
            else
                out.push_back(detail::ComponentAs<T>(c));
        }
        return out;
    }
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroyed_ || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }

    /// The scene's managers, by class (engine/scene/Managers.h is the way in for game code).
    ManagerRegistry& Managers() { return managers_; }

    /// Forgets the kept answers of FindObjectsOfType (the engine calls it on every change).
    void StructureChanged() { ++version_; }

    /// Makes a scene that was built offline live: every active object wakes, in hierarchy order.
    void Activate();

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;

    std::string name_;
    std::string path_;
    bool live_;
    struct Kept {
        uint64_t version = 0;
        std::vector<Component*> hits;
    };
    /// The components `matches` picks, in creation order, as of the scene's current version.
    std::vector<Component*>& Found(std::type_index type, bool includeInactive,
                                   bool (*matches)(Component&)) const;

    std::vector<std::unique_ptr<GameObject>> objects_; ///< creation order
    std::vector<Transform*> roots_;                    ///< sibling order of the roots
    ManagerRegistry managers_;
    uint64_t version_ = 1;
    mutable std::unordered_map<std::type_index, Kept> kept_[2]; ///< by includeInactive
};

} // namespace dv

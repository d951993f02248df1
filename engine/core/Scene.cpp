/*
 * Owns a scene's objects and answers lookups over them. A new object is linked to its parent or
 * the root list before its activity is worked out, and type searches are cached until a version
 * counter moves. A scene built offline stays asleep until Activate() sets the live flag and
 * re-evaluates activity from the roots.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace dv {

Scene::Scene(std::string name, bool live) : name_(std::move(name)), live_(live) {}

Scene::~Scene() {
    // Objects of a scene that was never made current die without callbacks.
    while (!objects_.empty())
        objects_.pop_back();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent,
                                    std::unique_ptr<Transform> transform) {
    auto go = std::make_unique<GameObject>(*this, std::move(name), std::move(transform));
    GameObject* raw = go.get();
    objects_.push_back(std::move(go));
    StructureChanged();
    Transform& t = raw->GetTransform();
    if (parent) {
        t.parent_ = parent;
        parent->children_.push_back(&t);
    } else {
        roots_.push_back(&t);
    }
    raw->UpdateActiveInHierarchy();
    return raw;
}

std::vector<Component*>& Scene::Found(std::type_index type, bool includeInactive,
                                      bool (*matches)(Component&)) const {
    Kept& kept = kept_[includeInactive ? 1 : 0][type];
    // A fresh entry has version 0 while the scene starts at 1, so the first request for a type
    // scans.
    if (kept.version == version_) return kept.hits;
    kept.version = version_;
    kept.hits.clear();
    for (auto& o : objects_) {
        if (o->destroyed_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (auto& c : o->components_)
            if (!c->destroyed_ && matches(*c)) kept.hits.push_back(c.get());
    }
    return kept.hits;
}

GameObject* Scene::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

void Scene::Activate() {
    if (live_) return;
    live_ = true;
    // Works on a copy because callbacks run while waking may add or reparent roots, which would
    // invalidate the loop's iterators.
    const auto roots = roots_;
    for (Transform* r : roots)
        r->GetGameObject().UpdateActiveInHierarchy();
}

} // namespace dv

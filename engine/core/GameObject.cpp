#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace dv {

GameObject::GameObject(Scene& scene, std::string name, std::unique_ptr<Transform> transform)
    : scene_(&scene), name_(std::move(name)) {
    if (!transform) transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components die before the object so that their destructors can still read it.
    while (!components_.empty())
        components_.pop_back();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer ", layer, " out of range for '", name_, "'");
        return;
    }
    layer_ = layer;
}

bool GameObject::ParentActive() const {
    Transform* p = transform_->Parent();
    return p ? p->GetGameObject().activeInHierarchy_ : scene_->IsLive();
}

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    if (destroyed_) return;
    const bool now = activeSelf_ && ParentActive();
    if (now == activeInHierarchy_) return; // children depend only on their ancestors
    activeInHierarchy_ = now;
    scene_->StructureChanged();
    if (Engine::HasCurrent()) {
        if (now)
            Engine::Current().ObjectActivated(*this);
        else
            Engine::Current().ObjectDeactivated(*this);
    }
    // A callback may have changed this object again; children follow whatever holds now. The
    // children as they stand are listed on one stack for the whole walk, not copied per object.
    static std::vector<Transform*> listed;
    struct Trim {
        size_t base = listed.size();
        ~Trim() { listed.resize(base); }
    } trim;
    const auto& children = transform_->Children();
    listed.insert(listed.end(), children.begin(), children.end());
    const size_t end = listed.size();
    for (size_t i = trim.base; i < end; ++i)
        listed[i]->GetGameObject().UpdateActiveInHierarchy();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (destroyed_) {
        Log::Warning("component not added: '", name_, "' is destroyed");
        return nullptr;
    }
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->StructureChanged();
    if (Engine::HasCurrent()) Engine::Current().ComponentAdded(*raw);
    return raw;
}

GameObject* GameObject::Find(std::string_view name) {
    return Engine::Current().ActiveScene().Find(name);
}

void GameObject::Destroy(Object* object, float delaySeconds) {
    if (object) Engine::Current().ScheduleDestroy(object, delaySeconds);
}

void GameObject::DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    Engine& engine = Engine::Current();
    if (auto* go = dynamic_cast<GameObject*>(object))
        engine.KillObject(*go);
    else if (auto* c = dynamic_cast<Component*>(object))
        engine.KillComponent(*c);
}

namespace {

/// Originals and their copies, gathered while cloning and sorted once before the references are
/// remapped: a vector and a binary search instead of a hash node per object and component.
class TreeRemap final : public HandleRemap {
public:
    void Add(const Object* original, Object* copy) { pairs.emplace_back(original, copy); }
    void Seal() { std::sort(pairs.begin(), pairs.end()); }
    Object* Find(const Object* original) const override {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), original,
                                   [](const auto& pair, const Object* o) { return pair.first < o; });
        return it != pairs.end() && it->first == original ? it->second : nullptr;
    }
    std::vector<std::pair<const Object*, Object*>> pairs;
    std::vector<Component*> clones; ///< in tree order
};

GameObject* CloneTree(const GameObject& src, Scene& scene, Transform* parent, TreeRemap& remap) {
    auto t = src.GetTransform().Clone();
    auto* transform = static_cast<Transform*>(t.release());
    GameObject* copy = scene.CreateGameObject(src.Name(), parent, std::unique_ptr<Transform>(transform));
    remap.Add(&src, copy);
    remap.Add(&src.GetTransform(), transform);
    remap.clones.push_back(transform);
    copy->SetLayer(src.Layer());
    copy->SetTag(src.Tag());
    if (!src.ActiveSelf()) copy->SetActive(false);
    for (const auto& c : src.Components()) {
        if (c.get() == &src.GetTransform() || !c->IsAlive()) continue;
        auto cloned = c->Clone();
        if (!cloned) {
            Log::Warning("component ", c->TypeName(), " of '", src.Name(), "' cannot be cloned; skipped");
            continue;
        }
        Component* added = copy->AddComponent(std::move(cloned));
        remap.Add(c.get(), added);
        remap.clones.push_back(added);
    }
    for (Transform* child : src.GetTransform().Children())
        if (child->GetGameObject().IsAlive()) CloneTree(child->GetGameObject(), scene, transform, remap);
    return copy;
}

} // namespace

GameObject* GameObject::Instantiate(const GameObject& original, Transform* parent) {
    return Instantiate(original, Engine::Current().ActiveScene(), parent);
}

GameObject* GameObject::Instantiate(const GameObject& original, Scene& scene, Transform* parent) {
    if (!scene.IsLive()) {
        // Nothing wakes in a scene that is not live yet, so no holder is needed.
        TreeRemap remap;
        GameObject* copy = CloneTree(original, scene, parent, remap);
        remap.Seal();
        for (Component* c : remap.clones)
            c->RemapReferences(remap);
        return copy;
    }
    // Build the copy asleep under an inactive holder and remap its references before it wakes
    // where it belongs, so that every Awake sees a complete tree.
    GameObject* holder = scene.CreateGameObject("__instantiate");
    holder->SetActive(false);
    TreeRemap remap;
    GameObject* copy = CloneTree(original, scene, &holder->GetTransform(), remap);
    remap.Seal();
    for (Component* c : remap.clones)
        c->RemapReferences(remap);
    copy->GetTransform().SetParent(parent, false);
    DestroyImmediate(holder);
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject& original, const Vector3& position,
                                    const Quaternion& rotation, Transform* parent) {
    // The pose is set before the copy wakes: Awake reads where it stands.
    Scene& scene = Engine::Current().ActiveScene();
    GameObject* holder = scene.CreateGameObject("__instantiate");
    holder->SetActive(false);
    TreeRemap remap;
    GameObject* copy = CloneTree(original, scene, &holder->GetTransform(), remap);
    remap.Seal();
    for (Component* c : remap.clones)
        c->RemapReferences(remap);
    copy->GetTransform().SetPositionAndRotation(position, rotation); // the holder stands at the origin
    copy->GetTransform().SetParent(parent, true);
    DestroyImmediate(holder);
    return copy;
}

} // namespace dv

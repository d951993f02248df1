/*
 * Drives the frame loop and carries components through waking, enabling, starting, per-frame
 * callbacks and destruction. An enabled component waits in a queue until Start has run, then holds
 * a slot in the list of each per-frame hook it has. Destruction has two stages: callbacks and dead
 * marks come at once, while memory passes to a graveyard emptied at the end of Step or on a scene
 * change. Callbacks can re-enter this code, so flags such as awake_ and started_ are set before
 * the call and state is read again after it.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace dv {

namespace {
Engine* g_current = nullptr;
// Indexed by list number, in the same order as lists_: 0 Update, 1 LateUpdate, 2 FixedUpdate.
constexpr uint8_t kHookBits[3] = {1, 2, 4};
constexpr int kMaxFixedStepsPerFrame = 8;
} // namespace

// Returns a reference because callers also write the slot. A negative slot means the component is
// not in that list.
int& SlotOf(Component& c, int list) {
    return list == 0 ? c.updateSlot_ : list == 1 ? c.lateSlot_ : c.fixedSlot_;
}

Engine::Engine() : scene_(std::make_unique<Scene>("Untitled")) {
    // Engines nest like a stack: the destructor puts previous_ back, so overlapping engines must
    // end in reverse order of construction.
    previous_ = g_current;
    g_current = this;
    Time::S() = Time::State{};
}

Engine::~Engine() {
    // Unload the scene with its destroy steps, then drop every routine still held.
    if (scene_) {
        EachSystem([&](EngineSystem& s) { s.SceneUnloading(*scene_); });
        KillAll(*scene_);
    }
    routines_.Clear();
    FreeGraveyard();
    scene_.reset();
    g_current = previous_;
}

Engine& Engine::Current() {
    assert(g_current && "no engine");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

void Engine::AddSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) {
    std::erase(systems_, system);
}

// ---- lifecycle ---------------------------------------------------------------------------

void Engine::Wake(Component& c) {
    // Set before Awake runs, so a nested activation does not wake the component twice, and one
    // destroyed during its own Awake still gets OnDestroy.
    c.awake_ = true;
    // Listed before its Awake, so that what it wakes can already find it. A stand-in for a base
    // is found under that base and under its own class.
    if (const std::type_info* key = ManagerKeyOf(c)) {
        Scene& scene = c.GetGameObject().GetScene();
        scene.Managers().Add(*key, c, scene.Name());
        if (*key != typeid(c)) scene.Managers().Add(typeid(c), c, scene.Name());
    }
    c.Awake();
}

void Engine::ComponentAdded(Component& c) {
    GameObject& go = c.GetGameObject();
    if (!go.ActiveInHierarchy()) return;
    Wake(c);
    // Awake may have destroyed the component or deactivated its object. A nested activation may
    // also have enabled it already, which enabledInScene_ catches below.
    if (c.destroyed_ || !go.ActiveInHierarchy()) return;
    if (c.enabled_ && !c.enabledInScene_) EnableComponent(c);
}

void Engine::ObjectActivated(GameObject& go) {
    // Index loop: Awake may add components, which then wake here as well.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        if (!c.awake_) {
            Wake(c);
            // Awake switched the object off again, so the remaining components stay asleep until
            // the next activation reaches them.
            if (!go.activeInHierarchy_) return;
        }
        if (!c.destroyed_ && c.enabled_ && !c.enabledInScene_) {
            EnableComponent(c);
            if (!go.activeInHierarchy_) return;
        }
    }
}

void Engine::ObjectDeactivated(GameObject& go) {
    for (size_t i = 0; i < go.components_.size(); ++i) {
        Component& c = *go.components_[i];
        if (!c.destroyed_ && c.enabledInScene_) DisableComponent(c);
    }
    // Deactivating an object stops the routines of its disabled components too, whereas
    // DisableComponent by itself leaves routines running.
    for (auto& c : go.components_)
        if (!c->routines_.empty()) routines_.StopAll(*c);
}

void Engine::EnableComponent(Component& c) {
    c.enabledInScene_ = true;
    // The first enable leads to Start and only then to the frame lists; later ones go straight to
    // the lists. startQueued_ prevents a second entry when a component is toggled off and on
    // before its Start.
    if (c.started_) {
        AddToLists(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.push_back(Handle<Component>(&c));
    }
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    c.enabledInScene_ = false;
    for (int list = 0; list < 3; ++list)
        DropFromList(c, list);
    c.OnDisable();
}

void Engine::AddToLists(Component& c) {
    for (int list = 0; list < 3; ++list) {
        int& slot = SlotOf(c, list);
        if ((c.hooks_ & kHookBits[list]) && slot < 0) {
            // The slot is the index about to be filled, so a list of 5 entries gives slot 5. An
            // entry appended during a pass lies beyond the count that pass took and first runs in
            // the next one.
            slot = int(lists_[list].items.size());
            lists_[list].items.push_back(&c);
        }
    }
}

void Engine::DropFromList(Component& c, int list) {
    int& slot = SlotOf(c, list);
    if (slot < 0) return;
    // Erasing here would shift later entries under a running pass and make their stored slots
    // wrong.
    lists_[list].items[size_t(slot)] = nullptr; // compacted after the pass, keeping the order
    lists_[list].dirty = true;
    slot = -1;
}

void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    auto batch = std::move(pendingStart_); // components enabled during Start wait for the next frame
    pendingStart_.clear();
    for (auto& h : batch) {
        Component* c = h.Get();
        if (!c) continue;
        // Cleared before the enabled check, so a component disabled while waiting can queue again
        // on its next enable.
        c->startQueued_ = false;
        if (c->started_ || !c->enabledInScene_) continue; // queued again when enabled again
        // Set before Start, so that a disable and enable inside Start goes directly to the lists.
        // The AddToLists below then adds nothing, because the slots are already taken.
        c->started_ = true;
        c->Start();
        if (c->destroyed_ || !c->enabledInScene_) continue;
        AddToLists(*c);
    }
}

void Engine::RunFrameList(int list) {
    FrameList& fl = lists_[list];
    const size_t n = fl.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fl.items[i];
        if (!c) continue;
        switch (list) {
        case 0:
            c->Update();
            break;
        case 1:
            c->LateUpdate();
            break;
        default:
            c->FixedUpdate();
            break;
        }
    }
    if (!fl.dirty) return;
    fl.dirty = false;
    // Closes the gaps in order and rewrites the slots: [A, null, C] becomes [A, C], and C's slot
    // goes from 2 to 1. Entries appended during the pass are moved down as well.
    size_t w = 0;
    for (size_t r = 0; r < fl.items.size(); ++r) {
        Component* c = fl.items[r];
        if (!c) continue;
        SlotOf(*c, list) = int(w);
        fl.items[w++] = c;
    }
    fl.items.resize(w);
}

size_t Engine::UpdateListSize() const {
    return size_t(std::count_if(lists_[0].items.begin(), lists_[0].items.end(), [](auto* c) { return c; }));
}

// ---- destruction -------------------------------------------------------------------------

namespace {
void CollectTree(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.GetTransform().Children())
        CollectTree(child->GetGameObject(), out);
}
} // namespace

void Engine::KillObject(GameObject& go) {
    if (go.destroyed_) return;
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    // The whole tree is marked before any callback, so a callback that destroys a member again
    // returns at the first check, and AddComponent refuses to grow the component vectors being
    // walked below.
    for (GameObject* o : tree)
        o->destroyed_ = true;
    go.scene_->StructureChanged();
    for (GameObject* o : tree) {
        if (!o->activeInHierarchy_) continue;
        o->activeInHierarchy_ = false;
        for (auto& c : o->components_)
            if (!c->destroyed_ && c->enabledInScene_) DisableComponent(*c);
    }
    // A separate pass, so that OnDestroy runs across the tree before the next loop marks its
    // components dead. Components that never woke get no OnDestroy.
    for (GameObject* o : tree)
        for (auto& c : o->components_)
            if (!c->destroyed_ && c->awake_) c->OnDestroy();
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (!c->routines_.empty()) routines_.StopAll(*c);
            for (int list = 0; list < 3; ++list)
                DropFromList(*c, list);
            c->MarkDead();
        }
        o->MarkDead();
    }
    // Detach the tree and hand its memory to the graveyard (freed at the end of the frame).
    Transform& t = go.GetTransform();
    if (!(bulkKill_ && !t.parent_)) { // a bulk kill drops all roots at once
        auto& siblings = t.SiblingList();
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    }
    t.parent_ = nullptr;
    if (bulkKill_) return; // the caller sweeps the scene once for all
    // Lookups skip destroyed objects at once; the current scene's list is swept once at the end of
    // the frame, so that destroying stays cheap in a big scene.
    if (go.scene_ == scene_.get())
        sceneNeedsSweep_ = true;
    else
        SweepDestroyed(*go.scene_);
}

void Engine::SweepDestroyed(Scene& scene) {
    auto& objects = scene.objects_;
    size_t w = 0;
    // Keeps the survivors in order and moves ownership of destroyed objects to the graveyard. When
    // r equals w the pointer is moved onto itself, which unique_ptr allows.
    for (size_t r = 0; r < objects.size(); ++r) {
        if (objects[r]->destroyed_)
            graveyard_.push_back(std::move(objects[r]));
        else
            objects[w++] = std::move(objects[r]);
    }
    objects.resize(w);
}

void Engine::KillAll(Scene& scene) {
    bulkKill_ = true;
    // A copy, because KillObject runs callbacks that can change the scene's root list.
    const auto roots = scene.roots_;
    for (Transform* r : roots)
        KillObject(r->GetGameObject());
    bulkKill_ = false;
    scene.roots_.clear();
    SweepDestroyed(scene);
}

void Engine::KillComponent(Component& c) {
    if (c.destroyed_) return;
    if (&c == &c.GetGameObject().GetTransform()) {
        Log::Warning("the transform of '", c.Name(), "' cannot be destroyed alone");
        return;
    }
    if (c.enabledInScene_) DisableComponent(c);
    if (c.awake_) c.OnDestroy();
    c.destroyed_ = true;
    c.GetGameObject().GetScene().StructureChanged();
    if (!c.routines_.empty()) routines_.StopAll(c);
    for (int list = 0; list < 3; ++list)
        DropFromList(c, list);
    c.MarkDead();
    // The component stays in its object's vector until FreeGraveyard, so loops over that vector
    // remain valid and its memory outlasts this call.
    compactComponents_.push_back(Handle<GameObject>(&c.GetGameObject()));
}

void Engine::ScheduleDestroy(Object* object, float delay) {
    if (!object->IsAlive()) return;
    // The due time is fixed now, in scaled time: a delay of 2.5 requested at 10 falls due at 12.5,
    // and does not come closer while the time scale is 0. Negative delays count as 0.
    delayed_.push_back({Handle<Object>(object), Time::ScaledTime() + std::max(0.0f, delay)});
}

void Engine::ProcessDestroys() {
    if (delayed_.empty()) return;
    const double now = Time::ScaledTime();
    // Due entries are taken out first, because OnDestroy may schedule more destroys and so change
    // delayed_. Those wait for the next call.
    std::vector<Delayed> due;
    std::erase_if(delayed_, [&](const Delayed& d) {
        if (!d.target) return true;
        if (d.at > now + 1e-9) return false;
        due.push_back(d);
        return true;
    });
    for (auto& d : due)
        if (Object* o = d.target.Get()) GameObject::DestroyImmediate(o);
}

void Engine::FreeGraveyard() {
    if (sceneNeedsSweep_) {
        sceneNeedsSweep_ = false;
        SweepDestroyed(*scene_);
    }
    for (auto& h : compactComponents_)
        if (GameObject* go = h.Get()) std::erase_if(go->components_, [](auto& c) { return c->destroyed_; });
    compactComponents_.clear();
    // Destructors may destroy more; keep going until nothing is left.
    while (!graveyard_.empty()) {
        // Moved out first, so that destructors adding to graveyard_ do not touch the vector being
        // cleared.
        auto batch = std::move(graveyard_);
        graveyard_.clear();
        batch.clear();
    }
}

// ---- frame -------------------------------------------------------------------------------

void Engine::Step(double realDeltaSeconds) {
    Time::State& t = Time::S();
    const float unscaled = float(std::max(0.0, realDeltaSeconds));
    t.unscaledDelta = unscaled;
    // The clamp comes before the scale: with maxDelta 0.1 and timeScale 0.5, a frame of 0.4 s
    // gives 0.05, while unscaledDelta stays 0.4.
    t.delta = std::min(unscaled, t.maxDelta) * t.timeScale;
    // The first frame takes delta as it is; later ones move a fifth of the way, so 0.010 followed
    // by a delta of 0.020 gives 0.012.
    t.smoothDelta = t.frameCount == 0 ? t.delta : t.smoothDelta + (t.delta - t.smoothDelta) * 0.2f;
    t.frameCount += 1;
    t.time += t.delta;
    t.unscaledTime += unscaled;
    t.realtime += unscaled;

    EachSystem([&](EngineSystem& s) { s.BeginFrame(); });
    RunStarts();

    // Fixed steps catch up with scaled time; none run while the time scale is 0.
    fixedAccumulator_ += t.delta;
    int steps = 0;
    // With fixedDelta 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The small
    // tolerance keeps rounding from delaying a step that is due.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDelta && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= t.fixedDelta;
        ++steps;
        t.inFixedStep = true;
        t.fixedStepCount += 1;
        t.fixedTime += t.fixedDelta;
        RunFrameList(2);
        EachSystem([&](EngineSystem& s) { s.FixedStep(t.fixedDelta); });
        routines_.RunFixedStep();
        t.inFixedStep = false;
    }
    // At the cap, at most one step of backlog is kept. With 0.5 accumulated and steps of 0.02,
    // eight steps leave 0.34, which is cut to 0.02, so a slow frame does not burden the following
    // ones.
    if (steps == kMaxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, double(t.fixedDelta));

    RunFrameList(0);
    routines_.RunFrameStep();
    EachSystem([&](EngineSystem& s) { s.AfterUpdate(); });
    RunFrameList(1);
    EachSystem([&](EngineSystem& s) { s.Render(); });
    routines_.RunEndOfFrameStep();
    EachSystem([&](EngineSystem& s) { s.EndFrame(); });
    ProcessDestroys();
    FreeGraveyard();
}

// ---- scenes and application events -------------------------------------------------------

void Engine::ReplaceScene(std::unique_ptr<Scene> scene) {
    if (scene_) {
        EachSystem([&](EngineSystem& s) { s.SceneUnloading(*scene_); });
        KillAll(*scene_);
        delayed_.clear();
        // Must come before scene_ is replaced, because a pending sweep works on the scene that
        // scene_ points to.
        FreeGraveyard();
    }
    scene_ = std::move(scene);
    // scene_ is already assigned, so code run by the activation finds the new scene through
    // ActiveScene.
    scene_->Activate();
    SceneLoaded.Invoke(*scene_);
}

namespace {
template <class F> void ForEachActiveComponent(Scene& scene, F&& f) {
    auto all = scene.FindObjectsOfType<Component>();
    // Handles rather than pointers, since one callback may destroy or disable a component further
    // along; each is checked again just before its call.
    std::vector<Handle<Component>> handles(all.begin(), all.end());
    for (auto& h : handles)
        if (Component* c = h.Get(); c && c->IsActiveAndEnabled()) f(*c);
}
} // namespace

void Engine::SetPaused(bool paused) {
    ForEachActiveComponent(*scene_, [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetFocused(bool focused) {
    ForEachActiveComponent(*scene_, [&](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::DeliverQuit() {
    if (quitDelivered_) return;
    // Set before the callbacks, so that a nested call from OnApplicationQuit does nothing.
    quitDelivered_ = true;
    ForEachActiveComponent(*scene_, [](Component& c) { c.OnApplicationQuit(); });
}

} // namespace dv

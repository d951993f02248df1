// Base of everything attached to a game object, with the lifecycle the game is written against:
//   Awake      once, when its object is first active in the hierarchy (or at once when added to one);
//   OnEnable   each time it becomes enabled while its object is active (right after Awake the first time);
//   Start      once, at the start of the frame after it was first enabled (not again when re-enabled);
//   Update, LateUpdate, FixedUpdate  per frame / per fixed physics step while enabled and started;
//   OnDisable  when disabled or its object deactivated;  OnDestroy  once, when destroyed (if awake).
// Routines started here stop when the object is deactivated or destroyed (not when only the
// component is disabled), and when the component is destroyed.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace dv {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Engine;
class HandleRemap;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other); ///< copies configuration only (for cloning)
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return enabledInScene_; }
    bool HasStarted() const { return started_; }
    bool IsAwake() const { return awake_; }

    /// Runs the routine until its first wait, then on the frame loop's steps. Refused (with a
    /// warning and an empty handle) when the object is not active.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    template <class T> T* GetComponent() const;

    // Lifecycle hooks, called by the engine only. The default Update/LateUpdate/FixedUpdate bodies
    // take the component off that per-frame list, and the default contact callbacks tell the
    // physics that this component does not hear them, so overrides must not call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void LateUpdate();
    virtual void FixedUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerExit(Collider& other);
    virtual void OnCollisionEnter(const Collision& collision);

    /// Whether the class may act on OnCollisionEnter: false once the default body ran. Contacts
    /// between things that push nothing are worked out only where someone may hear them.
    bool MayHearCollisions() const { return (hooks_ & kCollisionHook) != 0; }
    /// The same for OnTriggerEnter and OnTriggerExit.
    bool MayHearTriggers() const { return (hooks_ & (kTriggerEnterHook | kTriggerExitHook)) != 0; }

    /// Copy of this component's configuration for cloning an object tree; null = cannot be cloned.
    /// By default a registered class is copied through its reflected fields (ReflectionHooks).
    virtual std::unique_ptr<Component> Clone() const;
    /// After cloning a tree, points references into the original tree at the copies. By default
    /// the reflected handle fields of a registered class.
    virtual void RemapReferences(const HandleRemap& remap);

    /// The class name the component registers under (for logs, saves and creating by name).
    virtual const char* TypeName() const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Scene;
    friend class RoutineScheduler;
    friend int& SlotOf(Component&, int);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledInScene_ = false; ///< OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    static constexpr uint8_t kCollisionHook = 8, kTriggerEnterHook = 16, kTriggerExitHook = 32;
    uint8_t hooks_ = 0xFF; ///< per-frame hooks and contact callbacks that may be overridden
    int updateSlot_ = -1, lateSlot_ = -1, fixedSlot_ = -1;
    std::vector<detail::RoutineState*> routines_;
};

namespace detail {

/// dynamic_cast<T*> for the lookups by class, with its answer kept per class of component: a
/// lookup tries every component of an object (or of a tree), and each cast that fails compares
/// class names. Main thread only, like the rest of the engine.
template <class T> T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return c; // every component is one
    } else {
        struct Answer {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        static Answer answers[64];
        const std::type_info* type = &typeid(*c);
        Answer& a = answers[(reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 58];
        if (a.type != type) {
            T* t = dynamic_cast<T*>(c);
            a = {type, t != nullptr};
            return t;
        }
        if (!a.is) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c); // an interface beside Component: the cast finds where it sits
    }
}

} // namespace detail

/// How the defaults of Clone, RemapReferences and TypeName reach the component registry, which
/// sits above the core (engine/assets/ComponentRegistry.h installs them).
struct ReflectionHooks {
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    void (*remapReferences)(Component&, const HandleRemap&) = nullptr;
    const char* (*typeName)(const Component&) = nullptr;
    const std::type_info* (*managerKey)(const Component&) = nullptr;
};
void SetReflectionHooks(const ReflectionHooks& hooks);
/// The class under which a scene's managers find this component, or null when it is no manager.
const std::type_info* ManagerKeyOf(const Component& c);

/// Gives a component class its Clone() (by copy constructor); its TypeName() is the name it registers under.
template <class Derived, class Base = Component> class ComponentT : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

/// Maps objects of an original tree to their copies while cloning.
class HandleRemap {
public:
    virtual ~HandleRemap() = default;
    virtual Object* Find(const Object* original) const = 0;
    template <class T> Handle<T> Map(const Handle<T>& h) const {
        T* o = h.Get();
        if (!o) return {};
        Object* mapped = Find(o);
        return mapped ? Handle<T>(static_cast<T*>(mapped)) : h;
    }
};

} // namespace dv

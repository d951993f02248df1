/*
 * Carries the parts of a component that need the engine, the routine scheduler or the reflection
 * hooks. Cloning, remapping and type names go through one shared set of function pointers, with a
 * plain fallback for a pointer that is null. The default per-frame and contact callbacks clear
 * their own bit in hooks_ when they first run, which is how a class that does not override them is
 * found out.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace dv {

namespace {
// These share hooks_ with the contact bits 8, 16 and 32 declared in the class, so the values must
// not overlap.
constexpr uint8_t kUpdateHook = 1, kLateHook = 2, kFixedHook = 4;
}

namespace {
ReflectionHooks g_reflection;
}

void SetReflectionHooks(const ReflectionHooks& hooks) {
    g_reflection = hooks;
}

const std::type_info* ManagerKeyOf(const Component& c) {
    return g_reflection.managerKey ? g_reflection.managerKey(c) : nullptr;
}

std::unique_ptr<Component> Component::Clone() const {
    return g_reflection.clone ? g_reflection.clone(*this) : nullptr;
}

void Component::RemapReferences(const HandleRemap& remap) {
    if (g_reflection.remapReferences) g_reflection.remapReferences(*this, remap);
}

const char* Component::TypeName() const {
    return g_reflection.typeName ? g_reflection.typeName(*this) : "Component";
}

// The awake and started flags, owner, list slots and routines keep their defaults, so a copy
// begins its own lifecycle.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    if (!routines_.empty())
        if (auto* scheduler = RoutineScheduler::Current()) scheduler->StopAll(*this);
}

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

const std::string& Component::Name() const {
    return gameObject_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Without an owner, or once destroyed, only the flag changes.
    if (destroyed_ || !gameObject_) return;
    Engine& engine = Engine::Current();
    if (enabled) {
        if (awake_ && gameObject_->ActiveInHierarchy()) engine.EnableComponent(*this);
    } else if (enabledInScene_) {
        engine.DisableComponent(*this);
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || destroyed_ || !gameObject_->ActiveInHierarchy()) {
        Log::Warning("routine not started: object '", gameObject_ ? gameObject_->Name() : std::string("?"),
                     "' is not active");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Engine::Current().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(*this);
}

void Component::Update() {
    hooks_ &= uint8_t(~kUpdateHook);
    // The number picks the list: 0 update, 1 late, 2 fixed.
    Engine::Current().DropFromList(*this, 0);
}

void Component::LateUpdate() {
    hooks_ &= uint8_t(~kLateHook);
    Engine::Current().DropFromList(*this, 1);
}

void Component::FixedUpdate() {
    hooks_ &= uint8_t(~kFixedHook);
    Engine::Current().DropFromList(*this, 2);
}

void Component::OnTriggerEnter(Collider&) {
    hooks_ &= uint8_t(~kTriggerEnterHook);
}

void Component::OnTriggerExit(Collider&) {
    hooks_ &= uint8_t(~kTriggerExitHook);
}

void Component::OnCollisionEnter(const Collision&) {
    hooks_ &= uint8_t(~kCollisionHook);
}

} // namespace dv

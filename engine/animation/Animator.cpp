/*
 * Runs one state machine per layer over a shared, read-only controller. Setters write parameter
 * values; Advance then takes the transitions whose conditions hold, moves each layer's time and
 * sends the animation events that time passes over. Time is counted in passes of the state, so 2.5
 * is halfway through the third pass. Event receivers may switch state, replace the controller or
 * destroy the animator, so the stepping code checks for this after each call and uses a false
 * return to mean stop at once. The pose itself is not computed here: GetBlendInfo reports which
 * states to mix and how far.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace dv {

namespace {
// Time left after the last hop is dropped, which keeps states that exit immediately into each
// other from looping forever.
constexpr int kMaxHopsPerFrame = 8;   ///< exit-time transitions chained within one frame
constexpr int kMaxLoopsPerFrame = 64; ///< passes of a looping state whose events one frame sends
// Infinity loses every "earlier than" comparison, so a transition that is not reached needs no
// separate test.
constexpr float kNone = std::numeric_limits<float>::infinity();

/// Where in (from, to] (or [from, to] right after entering) a transition's exit time is reached, or
/// kNone. A looping state offers exit times below 1 once per pass.
float ExitCrossing(const AnimatorState& state, float exitTime, float from, float to, bool entered) {
    // Here the exit time is measured against the total count of passes: 2.5 on a looping state
    // leaves in the middle of its third pass.
    if (!state.loop || exitTime >= 1) {
        if (to < exitTime) return kNone;
        return std::max(from, exitTime); // already past it: leave as soon as the conditions hold
    }
    // With exit time 0.25, going from 2.5 to 3.5 first gives 2.25, which is behind, so the next
    // pass offers 3.25. A point exactly at the start was already offered by the step that ended
    // there, unless the state has just been entered.
    float at = std::floor(from) + exitTime;
    if (at < from || (at == from && !entered)) at += 1;
    return at <= to ? at : kNone;
}
} // namespace

void Animator::Reflect(TypeBuilder<Animator>& b) {
    b.Field("controller", &Animator::controllerAsset)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    // The name may be the short one or the full path. The empty check rejects the default info
    // that GetCurrentStateInfo returns for a layer that does not exist.
    const int h = Animator::StringToHash(stateName);
    return !name.empty() && (h == shortNameHash || h == fullPathHash);
}

// The copy takes the settings and shares the controller, but Rebind starts it in the default
// states with default parameter values rather than where the source stands.
Animator::Animator(const Animator& other)
    : ComponentT<Animator>(other), speed(other.speed), updateMode(other.updateMode),
      keepStateOnDisable(other.keepStateOnDisable), controllerAsset(other.controllerAsset),
      controller_(other.controller_) {
    Rebind();
}

// This is 32-bit FNV-1a. The arithmetic is unsigned so that overflow wraps, and memcpy then moves
// the bits unchanged into a signed int.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    int32_t out;
    std::memcpy(&out, &h, sizeof out);
    return out;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

// Values are stored in the controller's parameter order, so one index serves both lists. Without a
// controller both lists stay empty. The layers are sized before Enter, which indexes into them.
void Animator::Rebind() {
    layers_.clear();
    parameters_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->Parameters())
        parameters_.push_back(ParameterValue{p.defaultFloat, p.defaultInt, p.defaultBool});
    layers_.resize(controller_->Layers().size());
    for (size_t i = 0; i < layers_.size(); ++i)
        Enter(int(i), controller_->Layers()[i].defaultState, 0);
}

void Animator::Awake() {
    // A controller set before Awake takes precedence over the asset.
    if (!controller_ && !controllerAsset.Empty())
        SetController(AnimatorController::Get(controllerAsset.Path()));
}

void Animator::OnEnable() {
    // The flag keeps the first enable from rebinding, which would discard states and parameters
    // set before it.
    if (wasDisabled_ && !keepStateOnDisable) Rebind();
    wasDisabled_ = false;
    AnimatorSystem::Of(Engine::Current()).Register(*this);
}

void Animator::OnDisable() {
    wasDisabled_ = true;
    AnimatorSystem::Of(Engine::Current()).Unregister(*this);
}

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    // The key joins the kind of problem with the name concerned, so a call repeated every frame
    // logs once while a different bad name still gets its own warning.
    if (!warned_.insert(key).second) return;
    Log::Warning("Animator on '", IsAwake() ? Name() : std::string("(not in a scene)"), "': ", message);
}

// ---- states ------------------------------------------------------------------------------

void Animator::Enter(int layer, int state, float normalizedTime, float blendSeconds) {
    LayerState& l = layers_[size_t(layer)];
    // Fading needs a state to leave. Only one earlier state is kept, so entering during a fade
    // drops the older one and fades from the state that was current.
    if (blendSeconds > 0 && l.state >= 0) {
        l.previous = l.state;
        l.previousTime = l.normalizedTime;
        l.blendElapsed = 0;
        l.blendDuration = blendSeconds;
    } else {
        l.previous = -1;
    }
    l.state = state;
    l.normalizedTime = normalizedTime;
    // Tells the next step to include its starting point, so an event or exit time exactly at the
    // entry time is not missed.
    l.entered = true;
    // A new number is drawn even when the same state is entered again, so code that sends events
    // can detect a restart as well as a change.
    l.generation = ++generations_;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_)
        return WarnOnce("play:nocontroller", "Play('" + std::string(stateName) + "') without a controller");
    if (layer < 0 || size_t(layer) >= layers_.size())
        return WarnOnce("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
    const int state = controller_->Layers()[size_t(layer)].FindState(stateName);
    if (state < 0)
        return WarnOnce("state:" + std::string(stateName), "no state '" + std::string(stateName) +
                                                               "' in layer " + std::to_string(layer) +
                                                               " of '" + controller_->Origin() + "'");
    // A NaN or infinite start time would spoil the later floor and comparison steps, so it becomes
    // 0. The fade length is the layer's own; CrossFade passes its caller's instead.
    Enter(layer, state, std::isfinite(normalizedTime) ? normalizedTime : 0,
          controller_->Layers()[size_t(layer)].blend);
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    if (!controller_) return WarnOnce("play:nocontroller", "Play without a controller");
    if (layer < 0 || size_t(layer) >= layers_.size())
        return WarnOnce("layer:" + std::to_string(layer), "no layer " + std::to_string(layer));
    const int state = controller_->Layers()[size_t(layer)].FindStateByHash(stateNameHash);
    if (state < 0)
        return WarnOnce("hash:" + std::to_string(stateNameHash), "no state with hash " +
                                                                     std::to_string(stateNameHash) + " in '" +
                                                                     controller_->Origin() + "'");
    Enter(layer, state, std::isfinite(normalizedTime) ? normalizedTime : 0,
          controller_->Layers()[size_t(layer)].blend);
}

void Animator::CrossFade(std::string_view stateName, float durationSeconds, int layer, float normalizedTime) {
    // Play makes the same checks, so it issues the warning and leaves the state as it was.
    if (!controller_ || layer < 0 || size_t(layer) >= layers_.size())
        return Play(stateName, layer, normalizedTime);
    const int state = controller_->Layers()[size_t(layer)].FindState(stateName);
    if (state < 0) return Play(stateName, layer, normalizedTime); // warns
    // A negative or non-finite duration becomes 0, which cuts straight to the state even if the
    // layer has a blend of its own.
    Enter(layer, state, std::isfinite(normalizedTime) ? normalizedTime : 0,
          std::isfinite(durationSeconds) ? std::max(0.0f, durationSeconds) : 0.0f);
}

AnimatorBlendInfo Animator::GetBlendInfo(int layer) const {
    AnimatorBlendInfo info;
    if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return info;
    const LayerState& l = layers_[size_t(layer)];
    const AnimatorLayer& def = controller_->Layers()[size_t(layer)];
    // The state pointers refer into the controller, so they are good only as long as it is alive.
    info.state = &def.states[size_t(l.state)];
    info.normalizedTime = l.normalizedTime;
    if (l.previous >= 0 && l.blendElapsed < l.blendDuration) {
        info.previous = &def.states[size_t(l.previous)];
        info.previousNormalizedTime = l.previousTime;
        // The weight rises from 0 towards 1: 0.1 s into a 0.4 s fade gives 0.25.
        info.weight = l.blendElapsed / l.blendDuration;
    }
    return info;
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return info;
    const LayerState& l = layers_[size_t(layer)];
    const AnimatorState& s = controller_->Layers()[size_t(layer)].states[size_t(l.state)];
    info.name = s.name;
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = l.normalizedTime;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

bool Animator::IsInState(std::string_view stateName, int layer) const {
    if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return false;
    const LayerState& l = layers_[size_t(layer)];
    // Compares the short name only, and during a fade it is the state being entered that counts.
    return controller_->Layers()[size_t(layer)].states[size_t(l.state)].name == stateName;
}

int Animator::LayerCount() const {
    return int(layers_.size());
}

int Animator::GetLayerIndex(std::string_view layerName) const {
    return controller_ ? controller_->FindLayer(layerName) : -1;
}

// ---- parameters --------------------------------------------------------------------------

int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* use) const {
    // Returns an index valid for both the controller's definitions and the stored values, or -1
    // after a warning. A parameter of the wrong kind is refused too, so setters cannot write a
    // field that conditions do not read.
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    if (index < 0) {
        WarnOnce("param:" + std::string(name),
                 std::string(use) + ": no parameter '" + std::string(name) + "'");
        return -1;
    }
    if (controller_->Parameters()[size_t(index)].type != type) {
        WarnOnce("kind:" + std::string(name),
                 std::string(use) + ": parameter '" + std::string(name) + "' is of another kind");
        return -1;
    }
    return index;
}

void Animator::SetTrigger(std::string_view name) {
    // The trigger stays set until a transition that has it as a condition is taken, ResetTrigger
    // clears it or Rebind restores the defaults.
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        parameters_[size_t(i)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        parameters_[size_t(i)].b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        parameters_[size_t(i)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && parameters_[size_t(i)].b;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        parameters_[size_t(i)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? parameters_[size_t(i)].f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInteger"); i >= 0)
        parameters_[size_t(i)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? parameters_[size_t(i)].i : 0;
}

bool Animator::HasParameter(std::string_view name) const {
    // Unlike the getters this does not warn, so it suits asking about a parameter that may be
    // absent.
    return controller_ && controller_->FindParameter(name) >= 0;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // Conditions are joined by "and"; a transition without conditions holds at once, which lets
    // one depend on exit time alone.
    for (const AnimatorCondition& c : t.conditions) {
        const ParameterValue& v = parameters_[size_t(c.parameter)];
        const bool isInt = controller_->Parameters()[size_t(c.parameter)].type == AnimatorParameterType::Int;
        // Greater and Less compare both number kinds as float, while Equals and NotEqual below
        // read the integer.
        const float value = isInt ? float(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v.b;
            break;
        case AnimatorConditionMode::IfNot:
            ok = !v.b;
            break;
        case AnimatorConditionMode::Greater:
            ok = value > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = value < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = v.i == int(c.threshold);
            break;
        case AnimatorConditionMode::NotEqual:
            ok = v.i != int(c.threshold);
            break;
        }
        if (!ok) return false;
    }
    return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    // Only the triggers this transition names are cleared; others wait for a transition of their
    // own. Layers share the parameters, so a trigger used by one layer is already gone for the
    // layers after it in the same frame.
    for (const AnimatorCondition& c : t.conditions)
        if (controller_->Parameters()[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
            parameters_[size_t(c.parameter)].b = false;
}

// ---- time --------------------------------------------------------------------------------

void Animator::Advance(float deltaSeconds) {
    if (!controller_) return;
    const std::shared_ptr<const AnimatorController> keep = controller_; // an event may replace it
    // SendEvent compares against this pointer to notice that a receiver has replaced the
    // controller.
    advancing_ = keep.get();
    // Negative time or speed counts as 0, so states never run backwards. Transitions on parameters
    // are still taken when the step is 0.
    const float dt = std::max(0.0f, deltaSeconds * std::max(0.0f, speed));
    // The handle becomes empty if a receiver destroys this animator, and is tested before any
    // member is touched.
    Handle<Animator> self(this);
    for (size_t i = 0; i < layers_.size(); ++i) {
        // After false the animator may no longer exist, so the loop leaves without looking at
        // anything else.
        if (!AdvanceLayer(int(i), dt)) return;
        if (!self || !IsActiveAndEnabled()) return;
    }
}

bool Animator::AdvanceLayer(int layer, float dt) {
    const AnimatorLayer& def = controller_->Layers()[size_t(layer)];
    LayerState& l = layers_[size_t(layer)];

    // The pose blend runs on in the state it left.
    if (l.previous >= 0) {
        const AnimatorState& from = def.states[size_t(l.previous)];
        l.blendElapsed += dt;
        // Seconds become passes: 0.5 s at speed 1 in a state 2 s long adds 0.25.
        l.previousTime += dt * from.speed / from.length;
        // A state that does not loop rests at its end while it fades out. No events are sent for
        // the state being left.
        if (!from.loop) l.previousTime = std::min(l.previousTime, 1.0f);
        if (l.blendElapsed >= l.blendDuration) l.previous = -1;
    }

    // Transitions on parameters alone: from any state first, then from the current one.
    auto take = [&](const AnimatorTransition& t) {
        ConsumeTriggers(t);
        Enter(layer, t.target, t.offset, t.duration);
    };
    bool moved = false;
    for (const AnimatorTransition& t : def.anyStateTransitions) {
        // Without this a condition that stays true would re-enter the same state on every frame
        // and hold it at its start.
        if (t.target == l.state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) {
            take(t);
            moved = true;
            break;
        }
    }
    // At most one transition on parameters alone is taken per step, the first in list order whose
    // conditions hold.
    if (!moved)
        for (const AnimatorTransition& t : def.states[size_t(l.state)].transitions)
            if (!t.hasExitTime && ConditionsHold(t)) {
                take(t);
                break;
            }

    // Then time, leaving through exit times as they are reached, the rest of the frame going on
    // in the next state.
    float remaining = dt;
    // Take a state 2 s long at speed 1, at 0.9, with exit time 1 and 0.5 s to spend. The rate is
    // 0.5, so time would reach 1.15; the exit is at 1.0 and 0.15 / 0.5 = 0.3 s carries over into
    // the next state.
    for (int hop = 0; hop < kMaxHopsPerFrame; ++hop) {
        const AnimatorState& state = def.states[size_t(l.state)];
        const float rate = state.speed / state.length; // passes per second
        // The negated tests also catch NaN, which a plain "<= 0" would let through. The entered
        // mark is left set here, so events at the starting point are still sent once time moves.
        if (!(rate > 0) || !(remaining > 0)) return true;
        const float from = l.normalizedTime;
        const float to = from + remaining * rate;
        const AnimatorTransition* exit = nullptr;
        float exitAt = kNone;
        for (const AnimatorTransition& t : state.transitions) {
            if (!t.hasExitTime) continue;
            const float at = ExitCrossing(state, t.exitTime, from, to, l.entered);
            // The earliest exit wins; on a tie the strict comparison keeps the one listed first.
            if (at < exitAt && ConditionsHold(t)) exit = &t, exitAt = at;
        }
        const uint32_t generation = l.generation;
        const bool entered = l.entered;
        // Cleared before any event is sent: a receiver may call Play, which sets the mark for the
        // new state, and clearing it afterwards would erase that.
        l.entered = false;
        if (!exit) {
            // The time is stored first so that receivers read the new value, and nothing is
            // touched after FireEvents because the animator may be gone by then.
            l.normalizedTime = to;
            return FireEvents(layer, from, to, entered);
        }
        l.normalizedTime = exitAt;
        if (!FireEvents(layer, from, exitAt, entered)) return false;
        // Returning true lets the other layers go on; the rest of this layer's time is not spent
        // on the state the event chose.
        if (layers_[size_t(layer)].generation != generation) return true; // an event chose the state
        remaining = (to - exitAt) / rate;
        take(*exit);
    }
    return true;
}

// Sends the events after from up to and including to, adding from itself right after entry. For a
// looping state with an event at 0.25, going from 0.9 to 2.3 sends it at 1.25 and 2.25. True means
// the layer may carry on, even if an event switched its state; false means Advance must stop.
bool Animator::FireEvents(int layer, float from, float to, bool includeFrom) {
    const AnimatorState& state =
        controller_->Layers()[size_t(layer)].states[size_t(layers_[size_t(layer)].state)];
    if (state.events.empty()) return true;
    const uint32_t generation = layers_[size_t(layer)].generation;
    const float firstPass = state.loop ? std::floor(from) : 0;
    // A long frame on a very short loop would otherwise send a flood of events; passes beyond the
    // limit go by without them, though time still moves on.
    const float lastPass = state.loop ? std::min(std::floor(to), firstPass + kMaxLoopsPerFrame) : 0;
    for (float pass = firstPass; pass <= lastPass; pass += 1) {
        for (const AnimationEvent& e : state.events) {
            const float at = pass + e.time;
            // Stopping here relies on the events of a state being sorted by time.
            if (at > to) break;
            // An event exactly at the start was sent by the step that ended there, so it is
            // skipped unless the state was just entered.
            if (at < from || (at == from && !includeFrom)) continue;
            if (!SendEvent(e)) return false;
            // The remaining events belong to the state that was left, so they are not sent.
            if (layers_[size_t(layer)].generation != generation) return true;
        }
    }
    return true;
}

bool Animator::SendEvent(const AnimationEvent& e) {
    Handle<Animator> self(this);
    // The receivers are gathered as handles before any is called, because a receiver may add or
    // remove components and upset a loop over the live list.
    std::vector<Handle<Component>> receivers;
    for (auto& c : GetGameObject().Components())
        if (dynamic_cast<AnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
    bool handled = false;
    for (auto& h : receivers) {
        Component* c = h.Get();
        // An earlier receiver may have destroyed this one.
        if (!c) continue;
        // Every receiver still alive gets the event, even after another has handled it.
        handled |= dynamic_cast<AnimationEventReceiver*>(c)->OnAnimationEvent(e);
        // The handle is tested first because the other checks read members. A replaced controller
        // also stops the step, since the layers were rebuilt for it.
        if (!self || !IsActiveAndEnabled() || controller_.get() != advancing_) return false;
    }
    if (!handled)
        WarnOnce("event:" + e.functionName,
                 "no component takes the animation event '" + e.functionName + "'");
    return true;
}

} // namespace dv

// Plays an AnimatorController on its object: the current state per layer, its normalized time,
// parameters and the transitions they drive, and animation events sent to the object's components.
// Advanced by the AnimatorSystem after Update with scaled time (or unscaled, by update mode).
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

/// What a layer is playing now.
struct AnimatorStateInfo {
    std::string name;         ///< empty when the animator has no controller
    int shortNameHash = 0;    ///< Animator::StringToHash(name)
    int fullPathHash = 0;     ///< of "<layer>.<name>"
    float normalizedTime = 0; ///< 1 = one pass; keeps counting past 1, looping or not
    float length = 0;         ///< seconds of one pass at speed 1
    float speed = 1;          ///< the state's own speed
    bool loop = false;
    bool IsName(std::string_view stateName) const;
};

/// What a layer shows: its state, and while a blend runs the state it comes from.
struct AnimatorBlendInfo {
    const AnimatorState* state = nullptr; ///< null without a controller
    float normalizedTime = 0;
    const AnimatorState* previous = nullptr; ///< null when no blend runs
    float previousNormalizedTime = 0;
    float weight = 1; ///< of `state`; `previous` has the rest
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };
DV_ENUM_NAMES(AnimatorUpdateMode, {"Normal", AnimatorUpdateMode::Normal},
              {"UnscaledTime", AnimatorUpdateMode::UnscaledTime})

class Animator : public ComponentT<Animator> {
public:
    float speed =
        1; ///< multiplies every layer's playback; 0 freezes time (transitions on parameters still fire)
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;       ///< false: re-enabling starts over from the default states
    AnimatorControllerRef controllerAsset; ///< loaded when the animator wakes, unless a controller is set

    static void Reflect(TypeBuilder<Animator>& b);

    Animator() = default;
    Animator(const Animator& other); ///< configuration only: a copy starts from the default states

    /// Stable 32-bit hash of a state or parameter name (FNV-1a), the same in every run and build.
    static int StringToHash(std::string_view name);

    void SetController(std::shared_ptr<const AnimatorController> controller); ///< restarts from the defaults
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    /// Switches the layer to the state at once, at `normalizedTime`. An unknown state logs a warning
    /// and changes nothing.
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0);
    void Play(int stateNameHash, int layer = 0, float normalizedTime = 0);
    /// Play, with the shown pose blending from the old state over `durationSeconds`. (Play
    /// blends over the layer's own `blend` time.)
    void CrossFade(std::string_view stateName, float durationSeconds, int layer = 0,
                   float normalizedTime = 0);

    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    AnimatorBlendInfo GetBlendInfo(int layer = 0) const;
    bool IsInState(std::string_view stateName, int layer = 0) const;
    int LayerCount() const;
    int GetLayerIndex(std::string_view layerName) const; ///< -1 when missing

    // Parameters. An unknown name or a parameter of another kind logs a warning once per name.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    /// Advances every layer by `deltaSeconds` (before `speed`): transitions, time, events.
    /// The AnimatorSystem calls this once per frame.
    void Advance(float deltaSeconds);
    /// Back to the default states and parameter values.
    void Rebind();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimatorSystem;

    struct LayerState {
        int state = -1;
        float normalizedTime = 0;
        bool entered = true;     ///< events at the start time are still due
        uint32_t generation = 0; ///< bumped on every change of state
        int previous = -1;       ///< the state the pose blends from; -1 for none
        float previousTime = 0;
        float blendElapsed = 0, blendDuration = 0;
    };
    struct ParameterValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    int Parameter(std::string_view name, AnimatorParameterType type, const char* use) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void Enter(int layer, int state, float normalizedTime, float blendSeconds = 0);
    bool AdvanceLayer(int layer, float deltaSeconds); ///< false when the animator went away meanwhile
    bool FireEvents(int layer, float from, float to, bool includeFrom);
    bool SendEvent(const AnimationEvent& e);
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<LayerState> layers_;
    std::vector<ParameterValue> parameters_;
    const AnimatorController* advancing_ = nullptr; ///< the controller of the running Advance
    uint32_t generations_ = 0;
    bool wasDisabled_ = false;
    int systemSlot_ = -1;
    mutable std::set<std::string> warned_;
};

} // namespace dv

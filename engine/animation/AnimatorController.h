// An animation controller asset: parameters, and per layer the states, their transitions and the
// animation events. It is state only (names, lengths, timing, the clip each state shows and how
// long poses blend); skinned meshes sample the clips. Parsed once from XML and shared read-only by
// every Animator that uses it.
//
//   <AnimatorController name="Bow">
//     <Parameters> <Trigger name="attack"/> <Bool name="isWalking"/> <Float name="aim" default="0"/>
//     </Parameters> <Layer name="Base Layer" default="Idle" blend="0.15">
//       <State name="Idle" length="1" loop="true" clip="Breathe">
//         <Event time="0" function="OnStartIdle"/>
//         <Transition to="Attack" duration="0.1"> <Condition parameter="attack"/> </Transition>
//       </State>
//       <State name="Attack" length="0.8">
//         <Transition to="Idle" exitTime="1"/>
//       </State>
//       <AnyState> <Transition to="Die"> <Condition parameter="dead" mode="true"/> </Transition> </AnyState>
//     </Layer>
//   </AnimatorController>
//
// Condition modes: triggers take none; bools "true" (default) or "false"; floats "greater" or
// "less" with threshold="..."; ints also "equals" and "notEqual".
// A state shows the model's clip named by `clip` (its own name when not given). A transition's
// `duration` and the layer's `blend` (for Play) are seconds over which the shown pose moves from
// the old state's to the new one's; the state itself changes at once either way.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1; ///< index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int target = -1; ///< state index within the layer
    bool hasExitTime = false;
    float exitTime = 1;                        ///< normalized time of the source state at which it may leave
    float offset = 0;                          ///< normalized time the target starts at
    bool canTransitionToSelf = false;          ///< any-state transitions only
    float duration = 0;                        ///< seconds the pose blends from the source state
    std::vector<AnimatorCondition> conditions; ///< all must hold
};

/// Calls a method by name on the animated object's components when a state's time passes `time`.
struct AnimationEvent {
    float time = 0; ///< normalized time within one pass of the state, 0..1
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

struct AnimatorState {
    std::string name;
    std::string clip; ///< the model's clip it shows; its own name unless the data says otherwise
    int nameHash = 0;
    int fullPathHash = 0; ///< of "<layer>.<state>"
    float length = 1;     ///< seconds at speed 1
    bool loop = false;
    float speed = 1;
    std::vector<AnimatorTransition> transitions;
    std::vector<AnimationEvent> events; ///< sorted by time
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    float blend = 0; ///< seconds the pose blends when Play switches the state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;

    int FindState(std::string_view stateName) const; ///< -1 when missing
    int FindStateByHash(int hash) const;             ///< short or full-path hash; -1 when missing
};

class AnimatorController {
public:
    /// Parses the XML text; `origin` names it in errors. On failure returns null and sets `error`
    /// to "origin:line: what is wrong".
    static std::shared_ptr<const AnimatorController> Parse(std::string_view text, std::string_view origin,
                                                           std::string& error);
    /// The controller asset at `assetPath` ("Animation/Bow"), parsed once and shared. Null when it
    /// is missing (silently) or broken (logged with file and line).
    static std::shared_ptr<const AnimatorController> Find(std::string_view assetPath);
    /// Find, but a missing asset is logged as an error naming the path.
    static std::shared_ptr<const AnimatorController> Get(std::string_view assetPath);

    const std::string& Name() const { return name_; }
    const std::string& Origin() const { return origin_; }
    const std::vector<AnimatorParameter>& Parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& Layers() const { return layers_; }

    int FindParameter(std::string_view name) const; ///< -1 when missing
    int FindLayer(std::string_view name) const;     ///< -1 when missing

private:
    std::string name_;
    std::string origin_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

} // namespace dv

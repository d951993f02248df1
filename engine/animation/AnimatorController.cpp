/*
 * Reads animation controller XML into an AnimatorController and keeps the results in a cache keyed
 * by asset path. Parse works in a fixed order: parameters first, then for each layer its states,
 * and only then the transitions, because conditions and targets are stored as indices into lists
 * that must already be filled. The reading helpers report bad data by throwing ParseFailure with
 * the offending node; Parse catches it, adds the location and returns null. Get goes through Find,
 * which calls Parse on a cache miss and drops the whole cache when the asset database's generation
 * changes.
 */
#include "engine/animation/AnimatorController.h"
#include "engine/core/TextLocation.h"

#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace dv {

namespace {

/// Failure with the line of the node it is about; thrown inside the parser only.
struct ParseFailure {
    // A handle into the document being parsed, so the document has to outlive the handler that
    // reads it.
    pugi::xml_node node;
    std::string message;
};

// The attribute readers are static and throw; an instance is needed only to turn a position into a
// location prefix. It keeps views, so the text and origin passed in must outlive it.
class ControllerReader {
public:
    ControllerReader(std::string_view text, std::string_view origin) : text_(text), origin_(origin) {}

    // A null node counts as offset 0, so a message without a node points at the start of the text.
    std::string Where(pugi::xml_node node) const { return Where(node ? size_t(node.offset_debug()) : 0); }
    std::string Where(size_t offset) const { return TextLocation(origin_, text_, std::ptrdiff_t(offset)); }

    // The fallback applies only when the attribute is absent. One that is present but empty is an
    // error, because strtof then consumes nothing.
    static float Float(pugi::xml_node node, const char* name, float fallback) {
        pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        const char* s = a.value();
        char* end = nullptr;
        const float v = std::strtof(s, &end);
        // The whole value must be consumed: "1.5s" stops at the "s" and is refused. "inf" and
        // "nan" do parse, so the finite check turns them away and the range checks in the callers
        // never meet a NaN.
        if (end == s || *end != '\0' || !std::isfinite(v))
            throw ParseFailure{node, std::string("'") + name + "' is not a number: '" + s + "'"};
        return v;
    }

    // Spelling is exact: "True" or an empty value throws instead of falling back.
    static bool Bool(pugi::xml_node node, const char* name, bool fallback) {
        pugi::xml_attribute a = node.attribute(name);
        if (!a) return fallback;
        const std::string_view v = a.value();
        if (v == "true" || v == "1") return true;
        if (v == "false" || v == "0") return false;
        throw ParseFailure{node,
                           std::string("'") + name + "' must be true or false, not '" + a.value() + "'"};
    }

    // pugixml gives an empty string for a missing attribute, so missing and empty are refused by
    // the same test.
    static std::string Required(pugi::xml_node node, const char* name) {
        std::string v = node.attribute(name).value();
        if (v.empty())
            throw ParseFailure{node, std::string("<") + node.name() + "> needs a '" + name + "' attribute"};
        return v;
    }

private:
    std::string_view text_;
    std::string_view origin_;
};

AnimatorParameterType ParameterType(pugi::xml_node node) {
    const std::string_view tag = node.name();
    if (tag == "Float") return AnimatorParameterType::Float;
    if (tag == "Int") return AnimatorParameterType::Int;
    if (tag == "Bool") return AnimatorParameterType::Bool;
    if (tag == "Trigger") return AnimatorParameterType::Trigger;
    throw ParseFailure{node,
                       "unknown parameter kind <" + std::string(tag) + "> (Float, Int, Bool or Trigger)"};
}

// Binds a condition to its parameter by index and reads `mode` according to that parameter's type,
// so the parameter list must be complete before any layer is read.
AnimatorCondition ReadCondition(pugi::xml_node node, const std::vector<AnimatorParameter>& parameters) {
    AnimatorCondition c;
    const std::string name = ControllerReader::Required(node, "parameter");
    auto it = std::find_if(parameters.begin(), parameters.end(), [&](auto& p) { return p.name == name; });
    if (it == parameters.end()) throw ParseFailure{node, "condition on unknown parameter '" + name + "'"};
    // The position in the list is the stored value: a condition on the second declared parameter
    // gets 1. It stays valid because parameters are not added or reordered after this point.
    c.parameter = int(it - parameters.begin());
    const std::string mode = node.attribute("mode").value();
    // Presence is tested separately because Float would quietly return 0 for a missing threshold.
    auto needsThreshold = [&] {
        if (!node.attribute("threshold")) throw ParseFailure{node, "mode '" + mode + "' needs a threshold"};
        c.threshold = ControllerReader::Float(node, "threshold", 0);
    };
    switch (it->type) {
    case AnimatorParameterType::Trigger:
        if (!mode.empty()) throw ParseFailure{node, "a trigger condition takes no mode"};
        c.mode = AnimatorConditionMode::If;
        break;
    case AnimatorParameterType::Bool:
        if (mode.empty() || mode == "true")
            c.mode = AnimatorConditionMode::If;
        else if (mode == "false")
            c.mode = AnimatorConditionMode::IfNot;
        else
            throw ParseFailure{node, "a bool condition's mode is true or false, not '" + mode + "'"};
        break;
    // Floats and ints share greater and less, while equality is accepted for ints only: "equals"
    // on a Float parameter falls through to the throw, as does a missing mode.
    case AnimatorParameterType::Float:
    case AnimatorParameterType::Int:
        if (mode == "greater")
            c.mode = AnimatorConditionMode::Greater;
        else if (mode == "less")
            c.mode = AnimatorConditionMode::Less;
        else if (it->type == AnimatorParameterType::Int && mode == "equals")
            c.mode = AnimatorConditionMode::Equals;
        else if (it->type == AnimatorParameterType::Int && mode == "notEqual")
            c.mode = AnimatorConditionMode::NotEqual;
        else
            throw ParseFailure{node, "mode '" + mode + "' does not apply to parameter '" + name + "'"};
        needsThreshold();
        break;
    }
    return c;
}

/// Reads a transition; its target is resolved once all states of the layer are known.
AnimatorTransition ReadTransition(pugi::xml_node node, const std::vector<AnimatorParameter>& parameters,
                                  const AnimatorLayer& layer, bool fromAnyState) {
    AnimatorTransition t;
    const std::string to = ControllerReader::Required(node, "to");
    t.target = layer.FindState(to);
    if (t.target < 0) throw ParseFailure{node, "transition to unknown state '" + to + "'"};
    // The attribute's presence sets the flag; the default `exitTime` of 1 means nothing while
    // `hasExitTime` is false.
    if (node.attribute("exitTime")) {
        if (fromAnyState) throw ParseFailure{node, "a transition from any state has no exit time"};
        t.hasExitTime = true;
        t.exitTime = ControllerReader::Float(node, "exitTime", 1);
        // There is no upper limit, since normalized time keeps counting past 1: an exit time of
        // 2.5 lies halfway through the third pass.
        if (t.exitTime < 0) throw ParseFailure{node, "exitTime must not be negative"};
    }
    t.offset = ControllerReader::Float(node, "offset", 0);
    t.canTransitionToSelf = ControllerReader::Bool(node, "toSelf", false);
    t.duration = ControllerReader::Float(node, "duration", 0);
    if (t.duration < 0) throw ParseFailure{node, "duration must not be negative"};
    for (pugi::xml_node c : node.children("Condition"))
        t.conditions.push_back(ReadCondition(c, parameters));
    // An empty condition list has nothing that can fail, so without an exit time nothing would
    // decide when to leave the state.
    if (!t.hasExitTime && t.conditions.empty())
        throw ParseFailure{node, "transition to '" + to + "' has neither a condition nor an exit time"};
    return t;
}

void ReadLayer(pugi::xml_node node, const std::vector<AnimatorParameter>& parameters, AnimatorLayer& layer) {
    // The name is needed before the states because it goes into their full-path hashes. Two layers
    // that both omit it get the same default and are refused by Parse as duplicates.
    layer.name = node.attribute("name").as_string("Base Layer");
    layer.blend = ControllerReader::Float(node, "blend", 0);
    if (layer.blend < 0) throw ParseFailure{node, "blend must not be negative"};
    // States first, so transitions may point forward.
    for (pugi::xml_node s : node.children("State")) {
        AnimatorState state;
        state.name = ControllerReader::Required(s, "name");
        // Tests for the attribute, not its content: clip="" stays empty, and only a missing
        // attribute falls back to the state's name.
        state.clip = s.attribute("clip") ? std::string(s.attribute("clip").value()) : state.name;
        if (layer.FindState(state.name) >= 0)
            throw ParseFailure{s, "state '" + state.name + "' appears twice"};
        state.nameHash = Animator::StringToHash(state.name);
        // For the state "Idle" in "Base Layer" the hashed text is "Base Layer.Idle".
        state.fullPathHash = Animator::StringToHash(layer.name + "." + state.name);
        state.length = ControllerReader::Float(s, "length", 1);
        if (!(state.length > 0)) throw ParseFailure{s, "state '" + state.name + "' needs a length above 0"};
        state.loop = ControllerReader::Bool(s, "loop", false);
        state.speed = ControllerReader::Float(s, "speed", 1);
        for (pugi::xml_node e : s.children("Event")) {
            AnimationEvent ev;
            ev.time = ControllerReader::Float(e, "time", 0);
            if (ev.time < 0 || ev.time > 1) throw ParseFailure{e, "event time must be within 0..1"};
            ev.functionName = ControllerReader::Required(e, "function");
            ev.stringParameter = e.attribute("string").value();
            ev.floatParameter = ControllerReader::Float(e, "float", 0);
            ev.intParameter = e.attribute("int").as_int(0);
            state.events.push_back(std::move(ev));
        }
        // Stable, so events with equal times keep their file order: times 0.5, 0, 0.5 become 0,
        // then the first 0.5, then the second.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](auto& a, auto& b) { return a.time < b.time; });
        layer.states.push_back(std::move(state));
    }
    if (layer.states.empty()) throw ParseFailure{node, "layer '" + layer.name + "' has no states"};
    // Counts along with the second walk over the same <State> nodes. The first walk added exactly
    // one state per node or threw, so `states[i]` belongs to the current node.
    size_t i = 0;
    for (pugi::xml_node s : node.children("State")) {
        for (pugi::xml_node t : s.children("Transition"))
            layer.states[i].transitions.push_back(ReadTransition(t, parameters, layer, false));
        ++i;
    }
    // Several <AnyState> blocks are joined into one list in document order.
    for (pugi::xml_node any : node.children("AnyState"))
        for (pugi::xml_node t : any.children("Transition"))
            layer.anyStateTransitions.push_back(ReadTransition(t, parameters, layer, true));
    const std::string def = node.attribute("default").value();
    if (def.empty()) {
        // The first state is the default when none is named; the check above guarantees that it
        // exists.
        layer.defaultState = 0;
    } else {
        layer.defaultState = layer.FindState(def);
        if (layer.defaultState < 0) throw ParseFailure{node, "default state '" + def + "' is not a state"};
    }
}

} // namespace

// Also called while the layer is still being read, where it sees only the states added so far; the
// duplicate check relies on that.
int AnimatorLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

// Either hash matches, and the first state in file order wins if two states share a value.
int AnimatorLayer::FindStateByHash(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return int(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return int(i);
    return -1;
}

// The controller is built locally and handed out only when complete, so a failure discards
// everything read so far. `error` is left untouched on success.
std::shared_ptr<const AnimatorController>
AnimatorController::Parse(std::string_view text, std::string_view origin, std::string& error) {
    ControllerReader reader(text, origin);
    pugi::xml_document doc;
    // load_buffer parses its own copy, so `text` stays unchanged for turning offsets into lines.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = reader.Where(size_t(parsed.offset)) + parsed.description();
        return nullptr;
    }
    pugi::xml_node root = doc.child("AnimatorController");
    if (!root) {
        error = reader.Where(doc.first_child()) + "the root element must be <AnimatorController>";
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->origin_ = std::string(origin);
    try {
        controller->name_ = root.attribute("name").value();
        // Without a <Parameters> element this is a null node with no children, and the controller
        // simply has no parameters.
        for (pugi::xml_node p : root.child("Parameters").children()) {
            // Stray text between the elements is a child node too; with its empty name it would be
            // reported as an unknown kind.
            if (p.type() != pugi::node_element) continue;
            AnimatorParameter param;
            param.type = ParameterType(p);
            param.name = ControllerReader::Required(p, "name");
            if (controller->FindParameter(param.name) >= 0)
                throw ParseFailure{p, "parameter '" + param.name + "' appears twice"};
            switch (param.type) {
            case AnimatorParameterType::Float:
                param.defaultFloat = ControllerReader::Float(p, "default", 0);
                break;
            case AnimatorParameterType::Int: {
                const float v = ControllerReader::Float(p, "default", 0);
                // "3" and "3.0" pass, while 2.5 differs from its floor of 2 and is refused.
                if (v != std::floor(v)) throw ParseFailure{p, "an Int default must be a whole number"};
                param.defaultInt = int(v);
                break;
            }
            case AnimatorParameterType::Bool:
                param.defaultBool = ControllerReader::Bool(p, "default", false);
                break;
            case AnimatorParameterType::Trigger:
                if (p.attribute("default")) throw ParseFailure{p, "a trigger has no default"};
                break;
            }
            controller->parameters_.push_back(std::move(param));
        }
        for (pugi::xml_node l : root.children("Layer")) {
            AnimatorLayer layer;
            ReadLayer(l, controller->parameters_, layer);
            // Checked after reading because ReadLayer is what sets the name, and before adding so
            // that the layer does not find itself.
            if (controller->FindLayer(layer.name) >= 0)
                throw ParseFailure{l, "layer '" + layer.name + "' appears twice"};
            controller->layers_.push_back(std::move(layer));
        }
        if (controller->layers_.empty()) throw ParseFailure{root, "the controller has no <Layer>"};
    } catch (const ParseFailure& failure) {
        // `doc` is declared outside the try block, so the failure's node can still give its offset
        // here.
        error = reader.Where(failure.node) + failure.message;
        return nullptr;
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Find(std::string_view assetPath) {
    static uint64_t generation = 0;
    // Null entries remember assets that are missing or broken, so they are reported once.
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
    if (generation != AssetDatabase::Generation()) {
        // Clearing releases only the cache's own references; a controller held elsewhere lives on
        // until its last holder lets go.
        generation = AssetDatabase::Generation();
        controllers.clear();
    }
    if (auto it = controllers.find(assetPath); it != controllers.end()) return it->second;
    std::shared_ptr<const AnimatorController> controller;
    if (std::optional<std::string> text = AssetDatabase::Read(assetPath, AssetKind::AnimatorController)) {
        std::string error;
        // The suffix serves only the messages: a fault in "Animation/Bow" is reported against
        // "Animation/Bow.xml".
        controller = Parse(*text, std::string(assetPath) + ".xml", error);
        if (!controller) Log::Error("animation controller ", error);
    }
    // Stored even when null, so later calls return from the lookup above without reading or
    // logging again until the generation changes.
    controllers.emplace(std::string(assetPath), controller);
    return controller;
}

// Null from Find can mean missing or broken. Looking for the file tells them apart, so a broken
// controller, already logged by Find, is not also called missing. This check is outside the cache,
// so a missing asset is logged on each call.
std::shared_ptr<const AnimatorController> AnimatorController::Get(std::string_view assetPath) {
    std::shared_ptr<const AnimatorController> controller = Find(assetPath);
    if (!controller && !AssetDatabase::FindFile(assetPath, AssetKind::AnimatorController))
        Log::Error("animation controller '", assetPath, "' is missing");
    return controller;
}

} // namespace dv

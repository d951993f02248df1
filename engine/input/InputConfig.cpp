/*
 * Turns the XML text of the input configuration into a list of axis definitions, all or nothing.
 * Parse loads the document and hands the Axis elements in order to ReadAxis, which pulls their
 * attributes through Number, Flag and Key. These throw ConfigFailure with the offending node, and
 * Parse catches it and turns the node's offset into a location for the error text. An absent
 * optional attribute takes a default, while a malformed one fails the whole text.
 */
#include "engine/input/InputConfig.h"
#include "engine/core/TextLocation.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dv {

namespace {

// Carries the node because the helpers do not know the text and origin that a location is built
// from.
struct ConfigFailure {
    pugi::xml_node node;
    std::string message;
};

float Number(pugi::xml_node node, const char* name, float fallback) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return fallback;
    char* end = nullptr;
    const float v = std::strtof(a.value(), &end);
    // Refuses empty text, trailing characters, infinity and nan: '0.19x' stops at the x and fails
    // instead of reading as 0.19.
    if (end == a.value() || *end != '\0' || !std::isfinite(v))
        throw ConfigFailure{node, std::string("'") + name + "' is not a number: '" + a.value() + "'"};
    return v;
}

bool Flag(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a) return false;
    const std::string_view v = a.value();
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    throw ConfigFailure{node, std::string("'") + name + "' must be true or false, not '" + a.value() + "'"};
}

KeyCode Key(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    // An empty attribute means no key, just like an absent one; only a name that is not empty can
    // be unknown.
    if (!a || !*a.value()) return KeyCode::None;
    const std::optional<KeyCode> key = KeyCodeFromName(a.value());
    if (!key) throw ConfigFailure{node, std::string("unknown key '") + a.value() + "' for " + name};
    return *key;
}

InputAxisDef ReadAxis(pugi::xml_node node) {
    InputAxisDef a;
    a.name = node.attribute("name").value();
    if (a.name.empty()) throw ConfigFailure{node, "an <Axis> needs a name"};
    const std::string_view type = node.attribute("type").as_string("keys");
    if (type == "keys")
        a.type = InputAxisType::Keys;
    else if (type == "mouse")
        a.type = InputAxisType::Mouse;
    else if (type == "joystick")
        a.type = InputAxisType::Joystick;
    else
        throw ConfigFailure{node, "axis type is keys, mouse or joystick, not '" + std::string(type) + "'"};
    a.positive = Key(node, "positive");
    a.negative = Key(node, "negative");
    a.altPositive = Key(node, "altPositive");
    a.altNegative = Key(node, "altNegative");
    // Negative rates become 0, which UpdateAxes takes as an immediate change.
    a.gravity = std::max(0.0f, Number(node, "gravity", a.gravity));
    a.sensitivity = std::max(0.0f, Number(node, "sensitivity", a.sensitivity));
    a.snap = Flag(node, "snap");
    a.dead = Number(node, "dead", 0);
    // 1 is excluded because JoystickValue divides by 1 - dead.
    if (a.dead < 0 || a.dead >= 1) throw ConfigFailure{node, "dead must be within 0..1 (not including 1)"};
    a.scale = Number(node, "scale", 1);
    a.invert = Flag(node, "invert");
    // Checked before the conversion: a float past int's range does not convert.
    const float axis = Number(node, "axis", 0), joystick = Number(node, "joystick", 0);
    // Fractions pass and are cut off by the conversion below: 15.9 gives axis 15.
    if (!(axis >= 0 && axis < 16) || !(joystick >= 0 && joystick < 17))
        throw ConfigFailure{node, "axis must be 0..15 and joystick 0..16"};
    a.axis = int(axis);
    a.joystick = int(joystick);
    if (a.type == InputAxisType::Mouse && a.axis > 2) throw ConfigFailure{node, "mouse axes are 0, 1 and 2"};
    // One key of the four is enough; UpdateAxes reads the unset ones as not held.
    if (a.type == InputAxisType::Keys && a.positive == KeyCode::None && a.negative == KeyCode::None &&
        a.altPositive == KeyCode::None && a.altNegative == KeyCode::None)
        throw ConfigFailure{node, "a keys axis needs a positive or negative key"};
    return a;
}

} // namespace

std::optional<InputConfig> InputConfig::Parse(std::string_view text, std::string_view origin,
                                              std::string& error) {
    auto where = [&](ptrdiff_t offset) { return TextLocation(origin, text, offset); };
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        error = where(parsed.offset) + parsed.description();
        return std::nullopt;
    }
    pugi::xml_node root = doc.child("InputManager");
    if (!root) {
        error = where(0) + "the root element must be <InputManager>";
        return std::nullopt;
    }
    InputConfig config;
    try {
        // Child elements with other names are skipped, and a root without any Axis gives a valid,
        // empty configuration.
        for (pugi::xml_node a : root.children("Axis"))
            config.axes.push_back(ReadAxis(a));
    } catch (const ConfigFailure& failure) {
        error = where(failure.node.offset_debug()) + failure.message;
        return std::nullopt;
    }
    return config;
}

bool InputConfig::HasAxis(std::string_view name) const {
    return std::any_of(axes.begin(), axes.end(), [&](auto& a) { return a.name == name; });
}

} // namespace dv

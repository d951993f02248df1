#include "persistence/ElementReader.h"

#include "core/TypeConverter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace Duskvane {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
}

// The plain form every writer makes ("-1.5", "1E-05"): from_chars takes it as it is; anything
// else (blanks, a "+") goes through TypeConverter, which decides.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty() && text.front() != '+')
        return value;
    return TypeConverter::TryStringToFloat(text);
}

// "x;y;z" in the plain form, else as TypeConverter reads vectors (blanks, further pieces...).
std::optional<dv::Vector3> ParseVector(std::string_view text) {
    float parts[3];
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == end || *p != ';') return TypeConverter::TryStringToVector3(text);
            ++p;
        }
        const auto [stop, ec] = std::from_chars(p, end, parts[i]);
        if (ec != std::errc() || stop == p) return TypeConverter::TryStringToVector3(text);
        p = stop;
    }
    if (p != end) return TypeConverter::TryStringToVector3(text);
    return dv::Vector3(parts[0], parts[1], parts[2]);
}

} // namespace

std::string ElementReader::PathOf(Node node) {
    std::string path;
    for (Node n = node; n && n.type() == pugi::node_element; n = n.parent())
        path = path.empty() ? std::string(n.name()) : std::string(n.name()) + "/" + path;
    return path;
}

void ElementReader::Fail(SaveError::Failure failure, Node at, std::string_view what) const {
    std::string where = at ? "<" + PathOf(at) + "> " : std::string();
    throw SaveError(failure, file_, where + std::string(what));
}

ElementReader::Node ElementReader::Child(Node parent, const char* name) const {
    Node child = parent.child(name);
    if (!child) Fail(SaveError::Failure::MissingElement, parent, std::string("has no <") + name + ">");
    return child;
}

pugi::xml_attribute ElementReader::Element::Find(const char* name) const {
    for (pugi::xml_attribute a = next_; a; a = a.next_attribute()) {
        if (std::strcmp(a.name(), name) == 0) {
            next_ = a.next_attribute();
            return a;
        }
    }
    for (pugi::xml_attribute a = node_.first_attribute(); a != next_; a = a.next_attribute()) {
        if (std::strcmp(a.name(), name) == 0) {
            next_ = a.next_attribute();
            return a;
        }
    }
    return {};
}

const char* ElementReader::Text(const Element& element, const char* name) const {
    const pugi::xml_attribute attribute = element.Find(name);
    if (!attribute)
        Fail(SaveError::Failure::MissingAttribute, element.GetNode(),
             std::string("has no attribute \"") + name + "\"");
    return attribute.value();
}

void ElementReader::BadValue(const Element& element, const char* name, const char* kind) const {
    Fail(SaveError::Failure::BadValue, element.GetNode(),
         std::string("\"") + name + "\" is not " + kind + ": \"" + element.GetNode().attribute(name).value() +
             "\"");
}

std::optional<int> ElementReader::ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return {};
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return {};
    return value;
}

std::optional<bool> ElementReader::ParseBool(std::string_view text) {
    text = Trim(text);
    if (EqualsIgnoringCase(text, "True")) return true;
    if (EqualsIgnoringCase(text, "False")) return false;
    return {};
}

int ElementReader::Int(const Element& element, const char* name) const {
    if (auto value = ParseInt(Text(element, name))) return *value;
    BadValue(element, name, "an integer");
}

float ElementReader::Float(const Element& element, const char* name) const {
    if (auto value = ParseFloat(Text(element, name))) return *value;
    BadValue(element, name, "a number");
}

bool ElementReader::Bool(const Element& element, const char* name) const {
    if (auto value = ParseBool(Text(element, name))) return *value;
    BadValue(element, name, "\"True\" or \"False\"");
}

dv::Vector3 ElementReader::Vector(const Element& element, const char* name) const {
    if (auto value = ParseVector(Text(element, name))) return *value;
    BadValue(element, name, "a vector \"x;y;z\"");
}

std::optional<int> ElementReader::IntIfPresent(const Element& element, const char* name) const {
    const pugi::xml_attribute attribute = element.Find(name);
    if (!attribute) return {};
    if (auto value = ParseInt(attribute.value())) return value;
    BadValue(element, name, "an integer");
}

std::optional<dv::Vector3> ElementReader::VectorIfPresent(const Element& element, const char* name) const {
    const pugi::xml_attribute attribute = element.Find(name);
    if (!attribute) return {};
    if (auto value = ParseVector(attribute.value())) return value;
    BadValue(element, name, "a vector \"x;y;z\"");
}

DateTime ElementReader::ExactDate(const Element& element, const char* name) const {
    if (auto value = DateTime::ParseExact(Text(element, name))) return *value;
    BadValue(element, name, "a date \"MM/dd/yyyy HH:mm:ss\"");
}

DateTime ElementReader::Date(const Element& element, const char* name) const {
    if (auto value = DateTime::Parse(Text(element, name))) return *value;
    BadValue(element, name, "a date");
}

template <class T, class Parse>
std::optional<T> ElementReader::Optional(const Element& element, const char* name, Parse parse) const {
    const pugi::xml_attribute attribute = element.Find(name);
    std::optional<T> value = attribute ? parse(attribute.value()) : std::nullopt;
    if (!value)
        Warn("<" + PathOf(element.GetNode()) + "> \"" + name + "\" " +
             (attribute ? "does not read (\"" + std::string(attribute.value()) + "\")"
                        : std::string("is missing")) +
             "; using the default");
    return value;
}

std::optional<int> ElementReader::OptionalInt(const Element& element, const char* name) const {
    return Optional<int>(element, name, [](const char* text) { return ParseInt(text); });
}

std::optional<float> ElementReader::OptionalFloat(const Element& element, const char* name) const {
    return Optional<float>(element, name, [](const char* text) { return ParseFloat(text); });
}

namespace {

// The item list as SerializedItem::FromStringCollection reads it, for the plain form every save
// writes ("name:condition" joined by ";", no blanks, no sign, no third part); empty when any
// entry is not in that form, and the collection reader has to decide.
std::optional<std::vector<SerializedItem>> ReadPlainItems(std::string_view text) {
    std::vector<SerializedItem> items;
    items.reserve(size_t(std::count(text.begin(), text.end(), ';')) + 1);
    while (true) {
        const size_t end = std::min(text.find(';'), text.size());
        const std::string_view piece = text.substr(0, end);
        const size_t colon = piece.find(':');
        if (colon == 0 || colon == std::string_view::npos) return {};
        const std::string_view condition = piece.substr(colon + 1);
        if (condition.empty() || condition.front() == '+' || condition.front() == ' ') return {};
        float state = 0.0f;
        const auto [stop, ec] = std::from_chars(condition.data(), condition.data() + condition.size(), state);
        if (ec != std::errc() || stop != condition.data() + condition.size()) return {};
        SerializedItem& item = items.emplace_back();
        item.ItemNameInResources.assign(piece.data(), colon);
        item.State = state;
        if (end == text.size()) return items;
        text.remove_prefix(end + 1);
    }
}

} // namespace

std::vector<SerializedItem> ElementReader::Items(const Element& element, const char* name) const {
    const std::string_view text = element.Find(name).value();
    if (text.empty()) return {};
    if (std::optional<std::vector<SerializedItem>> plain = ReadPlainItems(text)) return std::move(*plain);
    std::vector<SerializedItem> items = SerializedItem::FromStringCollection(text);
    if (items.size() != size_t(std::count(text.begin(), text.end(), ';')) + 1)
        Warn("<" + PathOf(element.GetNode()) + "> \"" + name + "\": entry " +
             std::to_string(items.size() + 1) + " does not read; the " + std::to_string(items.size()) +
             " before it are kept");
    return items;
}

std::optional<std::vector<SerializedItem>> ElementReader::WholeItems(const Element& element,
                                                                     const char* name) const {
    const std::string_view text = element.Find(name).value();
    if (text.empty()) return std::vector<SerializedItem>{};
    if (std::optional<std::vector<SerializedItem>> plain = ReadPlainItems(text)) return plain;
    std::vector<SerializedItem> items = SerializedItem::FromStringCollection(text);
    if (items.size() == size_t(std::count(text.begin(), text.end(), ';')) + 1) return items;
    Warn("<" + PathOf(element.GetNode()) + "> \"" + name + "\": entry " + std::to_string(items.size() + 1) +
         " does not read; none of the list is kept");
    return std::nullopt;
}

KeptElement ElementReader::Keep(Node element) const {
    return KeptElement(
        std::make_shared<const KeptElement::Data>(KeptElement::Data{document_, element, textSize_}));
}

} // namespace Duskvane

#include "persistence/ElementReader.h"

#include "core/TypeConverter.h"

#include <algorithm>
#include <charconv>

namespace Duskvane {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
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

const char* ElementReader::Text(Node element, const char* name) const {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute)
        Fail(SaveError::Failure::MissingAttribute, element, std::string("has no attribute \"") + name + "\"");
    return attribute.value();
}

void ElementReader::BadValue(Node element, const char* name, const char* kind) const {
    Fail(SaveError::Failure::BadValue, element,
         std::string("\"") + name + "\" is not " + kind + ": \"" + element.attribute(name).value() + "\"");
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

int ElementReader::Int(Node element, const char* name) const {
    if (auto value = ParseInt(Text(element, name))) return *value;
    BadValue(element, name, "an integer");
}

float ElementReader::Float(Node element, const char* name) const {
    if (auto value = TypeConverter::TryStringToFloat(Text(element, name))) return *value;
    BadValue(element, name, "a number");
}

bool ElementReader::Bool(Node element, const char* name) const {
    if (auto value = ParseBool(Text(element, name))) return *value;
    BadValue(element, name, "\"True\" or \"False\"");
}

dv::Vector3 ElementReader::Vector(Node element, const char* name) const {
    if (auto value = TypeConverter::TryStringToVector3(Text(element, name))) return *value;
    BadValue(element, name, "a vector \"x;y;z\"");
}

DateTime ElementReader::ExactDate(Node element, const char* name) const {
    if (auto value = DateTime::ParseExact(Text(element, name))) return *value;
    BadValue(element, name, "a date \"MM/dd/yyyy HH:mm:ss\"");
}

DateTime ElementReader::Date(Node element, const char* name) const {
    if (auto value = DateTime::Parse(Text(element, name))) return *value;
    BadValue(element, name, "a date");
}

template <class T, class Parse>
std::optional<T> ElementReader::Optional(Node element, const char* name, Parse parse) const {
    const pugi::xml_attribute attribute = element.attribute(name);
    std::optional<T> value = attribute ? parse(attribute.value()) : std::nullopt;
    if (!value)
        Warn("<" + PathOf(element) + "> \"" + name + "\" " +
             (attribute ? "does not read (\"" + std::string(attribute.value()) + "\")" : std::string("is missing")) +
             "; using the default");
    return value;
}

std::optional<int> ElementReader::OptionalInt(Node element, const char* name) const {
    return Optional<int>(element, name, [](const char* text) { return ParseInt(text); });
}

std::optional<float> ElementReader::OptionalFloat(Node element, const char* name) const {
    return Optional<float>(element, name, [](const char* text) { return TypeConverter::TryStringToFloat(text); });
}

std::vector<SerializedItem> ElementReader::Items(Node element, const char* name) const {
    const std::string_view text = element.attribute(name).value();
    std::vector<SerializedItem> items = SerializedItem::FromStringCollection(text);
    if (!text.empty() && items.size() != size_t(std::count(text.begin(), text.end(), ';')) + 1)
        Warn("<" + PathOf(element) + "> \"" + name + "\": entry " + std::to_string(items.size() + 1) +
             " does not read; the " + std::to_string(items.size()) + " before it are kept");
    return items;
}

KeptElement ElementReader::Keep(Node element) const {
    return KeptElement(std::make_shared<const KeptElement::Data>(KeptElement::Data{document_, element}));
}

} // namespace Duskvane

#include "persistence/ElementReader.h"

#include "core/TypeConverter.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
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

// Powers of ten that a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The fixed notation nearly every number of a save is written in ("-12.375", "0.61", "40"), read
// without from_chars, which costs several times as much. The digits (an integer up to 2^53) and
// the power of ten are exact doubles, so their quotient is the true value rounded once to a
// double; rounding that to a float gives the float nearest the true value unless the double
// landed exactly halfway between two floats, which is then left to from_chars. Null for that and
// for any other form (an exponent, more digits, no digit before or after the point). `end` null:
// the text ends with its NUL, as an attribute's value does, and is not measured first.
const char* ReadFixedFloat(const char* p, const char* end, float& value) {
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    uint64_t digits = 0;
    const char* const first = p;
    for (; p != end && uint8_t(*p - '0') < 10; ++p)
        digits = digits * 10 + uint8_t(*p - '0');
    if (p == first) return nullptr;
    const char* const point = p;
    if (p != end && *p == '.') {
        for (++p; p != end && uint8_t(*p - '0') < 10; ++p)
            digits = digits * 10 + uint8_t(*p - '0');
        if (p == point + 1) return nullptr;
    }
    const ptrdiff_t fractionDigits = p == point ? 0 : p - point - 1;
    // Up to 19 digits cannot overflow the integer.
    if ((point - first) + fractionDigits > 19 || digits > (uint64_t(1) << 53) || fractionDigits > 22)
        return nullptr;
    if (p != end && (*p == 'e' || *p == 'E' || *p == '.')) return nullptr;
    const double exact = double(digits) / exactPowersOfTen[fractionDigits];
    // Halfway between two floats: the bit below a float's last and nothing under it.
    if ((std::bit_cast<uint64_t>(exact) & 0x1FFFFFFFu) == 0x10000000u) return nullptr;
    const float magnitude = float(exact);
    value = negative ? -magnitude : magnitude;
    return p;
}

// A number from `p` on as from_chars reads it; the end of what was read, or null. `end` as above.
const char* ReadFloat(const char* p, const char* end, float& value) {
    if (const char* stop = ReadFixedFloat(p, end, value)) return stop;
    if (!end) end = p + std::strlen(p);
    const auto [stop, ec] = std::from_chars(p, end, value);
    return ec == std::errc() && stop != p ? stop : nullptr;
}

// An attribute's number in the plain form, else as TypeConverter reads it (blanks, a "+").
std::optional<float> ParseAttributeFloat(const char* text) {
    float value = 0.0f;
    if (*text != '+') {
        const char* const stop = ReadFloat(text, nullptr, value);
        if (stop && stop != text && *stop == '\0') return value;
    }
    return TypeConverter::TryStringToFloat(text);
}

// An attribute's "x;y;z" in the plain form, else as TypeConverter reads vectors (blanks, further
// pieces...).
std::optional<dv::Vector3> ParseVector(const char* text) {
    float parts[3];
    const char* p = text;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (*p != ';') return TypeConverter::TryStringToVector3(text);
            ++p;
        }
        p = ReadFloat(p, nullptr, parts[i]);
        if (!p) return TypeConverter::TryStringToVector3(text);
    }
    if (*p != '\0') return TypeConverter::TryStringToVector3(text);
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

namespace {

// Attribute names are a few letters: compared in place, a call to strcmp costs more than the work.
bool SameName(const char* a, const char* b) {
    while (*a == *b && *a != '\0') {
        ++a;
        ++b;
    }
    return *a == *b;
}

} // namespace

pugi::xml_attribute ElementReader::Element::Find(const char* name) const {
    for (pugi::xml_attribute a = next_; a; a = a.next_attribute()) {
        if (SameName(a.name(), name)) {
            next_ = a.next_attribute();
            return a;
        }
    }
    for (pugi::xml_attribute a = node_.first_attribute(); a != next_; a = a.next_attribute()) {
        if (SameName(a.name(), name)) {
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

// The plain form every writer makes ("-1.5", "1E-05") as it is; anything else (blanks, a "+")
// goes through TypeConverter, which decides.
std::optional<float> ElementReader::ParseFloat(std::string_view text) {
    float value = 0.0f;
    if (!text.empty() && text.front() != '+' &&
        ReadFloat(text.data(), text.data() + text.size(), value) == text.data() + text.size())
        return value;
    return TypeConverter::TryStringToFloat(text);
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
    if (auto value = ParseAttributeFloat(Text(element, name))) return *value;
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
    return Optional<float>(element, name, [](const char* text) { return ParseAttributeFloat(text); });
}

namespace {

// The item list as SerializedItem::FromStringCollection reads it, for the plain form every save
// writes ("name:condition" joined by ";", no blanks, no sign, no third part); empty when any
// entry is not in that form, and the collection reader has to decide.
std::optional<std::vector<SerializedItem>> ReadPlainItems(std::string_view text) {
    std::vector<SerializedItem> items;
    items.reserve(size_t(std::count(text.begin(), text.end(), ';')) + 1);
    const char* p = text.data();
    const char* const end = text.data() + text.size();
    while (true) {
        const char* const name = p;
        const char* const nameEnd = static_cast<const char*>(std::memchr(p, ':', size_t(end - p)));
        if (!nameEnd || nameEnd == name || std::memchr(name, ';', size_t(nameEnd - name))) return {};
        p = nameEnd + 1;
        if (p == end || *p == '+' || *p == ' ') return {};
        float state = 0.0f;
        p = ReadFloat(p, end, state);
        if (!p || (p != end && *p != ';')) return {};
        items.push_back({std::string(name, nameEnd), state});
        if (p == end) return items;
        ++p;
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

/*
 * Turns the text of XML elements into typed field values. Most readers follow one path: ValueText
 * refuses child elements and trims the text, a parser checks all of it, and only then is the value
 * assigned, so a bad number or colour leaves the field as it was. Problems are reported at the
 * node where they are found and signalled by returning false. Curves differ, as they are built
 * from child elements and go on after a bad key. The detail functions without templates also serve
 * the templated readers in the header.
 */
#include "engine/assets/FieldTraits.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"

#include <charconv>
#include <cmath>

namespace dv {

namespace detail {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    // The text has at least one non-blank here, so the last one exists too. For " 5 " both
    // positions are 1 and the length is 1 - 1 + 1 = 1.
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted.append(text).append("'");
    return quoted;
}

/// Element text for a single value; child elements are a mistake.
bool ValueText(const DataNode& node, FieldReader& reader, std::string_view& text) {
    // Without this check <speed>2<x/></speed> would read as 2 and the stray child would go
    // unnoticed.
    if (node.FirstChild()) {
        reader.Error(node,
                     std::string("expected a value, found <").append(node.FirstChild().Name()).append(">"));
        return false;
    }
    // The view points into the document, so a caller that keeps the text has to copy it.
    text = Trim(node.Text());
    return true;
}

// Parses the whole of text as one finite number and leaves out untouched on failure. from_chars
// ignores the locale, so the decimal sign is a point on every machine.
template <class F> bool ParseReal(std::string_view text, F& out) {
    // from_chars does not accept a leading plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    F v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // "2.5m" stops at the m, short of the end, and is refused. from_chars does accept "inf" and
    // "nan", which is why isfinite is needed.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

template <class F> bool ReadReal(const DataNode& node, FieldReader& reader, F& value) {
    std::string_view text;
    if (!ValueText(node, reader, text)) return false;
    if (!ParseReal(text, value)) {
        reader.Error(node, Quoted(text) + " is not a number");
        return false;
    }
    return true;
}

/// Exactly `count` numbers (or, with `orCount`, that many instead).
bool ReadNumbers(const DataNode& node, FieldReader& reader, std::vector<float>& out, size_t count,
                 size_t orCount = 0) {
    std::string_view text;
    if (!ValueText(node, reader, text)) return false;
    // The orCount == 0 test matters for an empty element: it yields 0 numbers, which would
    // otherwise match an orCount of 0 and pass.
    if (!SplitNumbers(text, out) || (out.size() != count && (orCount == 0 || out.size() != orCount))) {
        reader.Error(node, Quoted(text) + " is not " + std::to_string(count) +
                               (orCount ? " or " + std::to_string(orCount) : std::string()) + " numbers");
        return false;
    }
    return true;
}

} // namespace

// Skips separators, then takes the characters up to the next one as a number. "1, 0 2" gives 1, 0
// and 2, the comma and blank together counting as one gap. Empty text succeeds with no numbers, so
// callers check the count. After a failure, out holds the numbers before the bad one.
bool SplitNumbers(std::string_view text, std::vector<float>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() &&
               (text[i] == ' ' || text[i] == ',' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
        // Only separators were left after the last number.
        if (i == text.size()) break;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != ',' && text[j] != '\t' && text[j] != '\n' &&
               text[j] != '\r')
            ++j;
        float v = 0;
        if (!ParseReal(text.substr(i, j - i), v)) return false;
        out.push_back(v);
        i = j;
    }
    return true;
}

// Reads a whole number within lo and hi, both inclusive. The templated integer reader passes the
// limits of its own type, so its cast afterwards cannot lose anything. hi is unsigned because the
// maximum of an unsigned 64-bit type does not fit in a long long.
bool ReadInteger(const DataNode& node, FieldReader& reader, long long& out, long long lo,
                 unsigned long long hi) {
    std::string_view text;
    if (!ValueText(node, reader, text)) return false;
    std::string_view digits = !text.empty() && text.front() == '+' ? text.substr(1) : text;
    long long v = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // For an 8-bit unsigned field hi is 255, so 300 is out of range, and -1 fails against lo = 0.
    // The v > 0 test keeps negative values from turning into huge ones in the unsigned cast.
    if (ec == std::errc::result_out_of_range ||
        (ec == std::errc() && (v < lo || (v > 0 && (unsigned long long)v > hi)))) {
        reader.Error(node, Quoted(text) + " is out of range");
        return false;
    }
    // "2.5" parses as 2 and stops at the point, so it ends up here and is not rounded.
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        reader.Error(node, Quoted(text) + " is not a whole number");
        return false;
    }
    out = v;
    return true;
}

// Only fetches the trimmed text; the templated caller compares it with the enum's table, where
// case matters, and calls ReportEnumName when nothing matches.
bool ReadEnumName(const DataNode& node, FieldReader& reader, std::string_view& name) {
    return ValueText(node, reader, name);
}

void ReportEnumName(const DataNode& node, FieldReader& reader, std::string_view name, std::string allowed) {
    reader.Error(node, Quoted(name) + " is not one of: " + allowed);
}

// Clears path first, so after a refusal the caller's asset reference is empty and does not hold
// the rejected text.
bool ReadAssetPath(const DataNode& node, FieldReader& reader, AssetKind kind, std::string& path) {
    path.clear();
    std::string_view text;
    if (!ValueText(node, reader, text)) return false;
    // An empty element is a valid way to say no asset; nothing is noted for it.
    if (text.empty()) return true;
    std::string why;
    if (!AssetDatabase::IsValidPath(text, &why)) {
        reader.Error(node, std::string(AssetKindName(kind)) + " path " + Quoted(text) + " refused: " + why);
        return false;
    }
    path = std::string(text);
    // Reached only by accepted paths, so refused ones do not appear among the noted assets.
    reader.NoteAsset(node, kind, path);
    return true;
}

std::string_view ReferenceId(const DataNode& node, FieldReader& reader) {
    if (node.HasText() || node.FirstChild()) reader.Error(node, "a reference is written as ref=\"id\"");
    auto ref = node.Attribute("ref");
    // A missing ref and a blank one both give an empty id, which the handle reader takes as a
    // field left unset.
    return ref ? Trim(*ref) : std::string_view();
}

// The registry comes first; the cases below it cover types that it does not hold.
std::string TypeLabel(const std::type_info& type) {
    if (const ComponentType* t = ComponentRegistry::Find(type)) return t->Name();
    if (type == typeid(Component)) return "component";
    if (type == typeid(Transform)) return "Transform";
    return "component of the field's type";
}

} // namespace detail

bool FieldTraits<bool>::Read(const DataNode& node, bool& value, FieldReader& reader) {
    std::string_view text;
    if (!detail::ValueText(node, reader, text)) return false;
    // The comparison is exact, so "True" or "yes" is reported as an error.
    if (text == "true" || text == "1") {
        value = true;
    } else if (text == "false" || text == "0") {
        value = false;
    } else {
        reader.Error(node, detail::Quoted(text) + " is not true or false");
        return false;
    }
    return true;
}

bool FieldTraits<float>::Read(const DataNode& node, float& value, FieldReader& reader) {
    return detail::ReadReal(node, reader, value);
}

bool FieldTraits<double>::Read(const DataNode& node, double& value, FieldReader& reader) {
    return detail::ReadReal(node, reader, value);
}

bool FieldTraits<std::string>::Read(const DataNode& node, std::string& value, FieldReader& reader) {
    if (node.FirstChild()) {
        reader.Error(node,
                     std::string("expected text, found <").append(node.FirstChild().Name()).append(">"));
        return false;
    }
    // Taken untrimmed, unlike the other values, so blanks around the text are part of the string.
    // An empty element gives an empty string.
    value = std::string(node.Text());
    return true;
}

bool FieldTraits<Vector2>::Read(const DataNode& node, Vector2& value, FieldReader& reader) {
    std::vector<float> n;
    if (!detail::ReadNumbers(node, reader, n, 2)) return false;
    // ReadNumbers succeeded, so n holds exactly two numbers and the indexes are in range; the
    // larger vectors rely on the same check.
    value = {n[0], n[1]};
    return true;
}

bool FieldTraits<Vector3>::Read(const DataNode& node, Vector3& value, FieldReader& reader) {
    std::vector<float> n;
    if (!detail::ReadNumbers(node, reader, n, 3)) return false;
    value = {n[0], n[1], n[2]};
    return true;
}

bool FieldTraits<Vector4>::Read(const DataNode& node, Vector4& value, FieldReader& reader) {
    std::vector<float> n;
    if (!detail::ReadNumbers(node, reader, n, 4)) return false;
    value = {n[0], n[1], n[2], n[3]};
    return true;
}

bool FieldTraits<Quaternion>::Read(const DataNode& node, Quaternion& value, FieldReader& reader) {
    std::vector<float> n;
    if (!detail::ReadNumbers(node, reader, n, 3)) return false;
    // The file holds three angles, not four quaternion components: "0 90 0" becomes Euler(0, 90,
    // 0).
    value = Quaternion::Euler(n[0], n[1], n[2]);
    return true;
}

bool FieldTraits<Color>::Read(const DataNode& node, Color& value, FieldReader& reader) {
    std::string_view text;
    if (!detail::ValueText(node, reader, text)) return false;
    // A leading # selects the HTML form; other text is read as numbers.
    if (!text.empty() && text.front() == '#') {
        auto c = Color::FromHtml(text);
        if (!c) {
            reader.Error(node, detail::Quoted(text) + " is not a colour (#RRGGBB or #RRGGBBAA)");
            return false;
        }
        value = *c;
        return true;
    }
    std::vector<float> n;
    if (!detail::ReadNumbers(node, reader, n, 4, 3)) return false;
    // "1 0.5 0" has three numbers, so alpha becomes 1 and the colour is opaque.
    value = Color(n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f);
    return true;
}

bool FieldTraits<AnimationCurve>::Read(const DataNode& node, AnimationCurve& value, FieldReader& reader) {
    // The keys in the file replace the curve's earlier ones and are not added to them.
    value.keys.clear();
    bool ok = true;
    if (node.HasText()) {
        reader.Error(node, "a curve is written as <key> elements");
        ok = false;
    }
    for (DataNode key = node.FirstChild(); key; key = key.NextSibling()) {
        if (key.Name() != "key") {
            reader.Error(key, std::string("<").append(key.Name()).append("> in a curve (expected <key>)"));
            ok = false;
            // Reading goes on after a bad element, so one load can report several mistakes in the
            // same curve.
            continue;
        }
        Keyframe k;
        bool hasTime = false, hasValue = false;
        for (auto [name, text] : key.Attributes()) {
            // Picks the keyframe member that the attribute fills; null marks an unknown name.
            float* slot = name == "time"         ? &k.time
                          : name == "value"      ? &k.value
                          : name == "inTangent"  ? &k.inTangent
                          : name == "outTangent" ? &k.outTangent
                                                 : nullptr;
            if (!slot) {
                reader.Error(key, std::string("unknown key attribute '").append(name).append("'"));
                ok = false;
                continue;
            }
            // An infinite tangent makes a step, so it is the one non-finite value allowed.
            if (text == "inf" || text == "-inf") {
                *slot = text == "inf" ? INFINITY : -INFINITY;
            } else if (!detail::ParseReal(detail::Trim(text), *slot)) {
                reader.Error(key, std::string(name) + " " + detail::Quoted(text) + " is not a number");
                ok = false;
            }
            // Set by the attribute's presence, so a value that is not a number is not reported as
            // missing as well.
            hasTime |= name == "time";
            hasValue |= name == "value";
        }
        // The tangents are optional and keep Keyframe's defaults when left out.
        if (!hasTime || !hasValue) {
            reader.Error(key, "a key needs time and value");
            ok = false;
            continue;
        }
        value.keys.push_back(k);
    }
    // Keys were added in file order, so sorting waits until the last one is in.
    value.SortKeys();
    return ok;
}

} // namespace dv

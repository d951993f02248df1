/*
 * Keeps typed settings in a sorted map and mirrors them to one XML file. Construction loads the
 * file; each entry is parsed on its own and a damaged file is set aside before anything can
 * overwrite it. Setters and deletions go through Changed(), which marks the map dirty and, with
 * auto-save on, writes the whole file while the caller still holds the store's mutex. The shared
 * instance sits behind a second mutex, always taken before the store's own, and is flushed when
 * the process exits.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <system_error>

namespace dv {
namespace fs = std::filesystem;

namespace {

constexpr const char* rootName = "preferences";
constexpr const char* entryName = "pref";

// Keys and values become XML attributes, which cannot hold a NUL.
std::string_view UpToNul(std::string_view text) {
    // Without a NUL, find gives npos and substr returns the whole text. Getters, setters and
    // deletions cut their keys the same way, so a key with a NUL still finds its entry.
    return text.substr(0, text.find('\0'));
}

// The cases follow the order of alternatives in Preferences::Value. The words are also the type
// attribute in the file, so they must match the ones ParseEntry compares with.
const char* TypeName(const Preferences::Value& value) {
    switch (value.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

// Accepts a number only when it uses up the entire text: "12" gives 12, while "12px", " 12", an
// empty text and an out-of-range number give nothing. from_chars ignores the locale, matching how
// FloatText writes.
template <class T> std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// Shortest text that reads back to the same float; independent of the process locale.
std::string FloatText(float value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

size_t LineOf(std::string_view text, ptrdiff_t offset) {
    size_t line = 1;
    for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i)
        if (text[static_cast<size_t>(i)] == '\n') ++line;
    return line;
}

// The mutex guards the pointer and the flag, not the settings, which have their own lock inside
// Preferences.
struct InstanceHolder {
    std::mutex mutex;
    Preferences* instance = nullptr;
    bool flushRegistered = false;
};

InstanceHolder& Holder() {
    // Never destroyed: the store is flushed by an atexit handler registered after the log exists,
    // so the flush can still log while the process ends.
    static InstanceHolder* holder = new InstanceHolder;
    return *holder;
}

void FlushInstanceAtExit() {
    InstanceHolder& h = Holder();
    std::lock_guard lock(h.mutex);
    // No instance exists here if ResetInstanceForTests() dropped it and nothing asked for it
    // again.
    if (h.instance) h.instance->Save();
}

} // namespace

Preferences::Preferences(fs::path path) : file(std::move(path)) {
    Load();
}

Preferences::~Preferences() {
    // An exception leaving a destructor would end the process, so a failure is logged instead.
    try {
        Save();
    } catch (const std::exception& e) {
        Log::Error("[Preferences] could not write '", file.string(), "' on close: ", e.what());
    }
}

Preferences& Preferences::Instance() {
    InstanceHolder& h = Holder();
    std::lock_guard lock(h.mutex);
    if (!h.instance) {
        h.instance = new Preferences(Paths::ConfigDir() / "preferences.xml");
        // The flag outlives a reset, so the handler is registered once however many instances are
        // made. It looks the instance up at exit and so flushes whichever one is current then.
        if (!h.flushRegistered) {
            std::atexit(&FlushInstanceAtExit);
            h.flushRegistered = true;
        }
    }
    return *h.instance;
}

void Preferences::ResetInstanceForTests() {
    InstanceHolder& h = Holder();
    std::lock_guard lock(h.mutex);
    // The destructor writes pending changes before the pointer is cleared. Any reference handed
    // out by Instance() earlier dangles from here on.
    delete h.instance;
    h.instance = nullptr;
}

namespace {

// One <pref> element as a value, or why it cannot be one.
std::variant<std::string, Preferences::Value> ParseEntry(pugi::xml_node node) {
    if (node.type() != pugi::node_element) return std::string("stray text inside <preferences>");
    pugi::xml_attribute key = node.attribute("key");
    pugi::xml_attribute type = node.attribute("type");
    pugi::xml_attribute value = node.attribute("value");
    // An absent attribute tests false, but one that is present and empty passes, so an empty text
    // setting loads.
    if (std::string_view(node.name()) != entryName || !key || !type || !value)
        return std::string("element <") + node.name() + "> is not <pref key type value>";
    const std::string_view typeText = type.value();
    const std::string_view text = value.value();
    const std::string keyText = "key '" + std::string(key.value()) + "': ";
    if (typeText == "int") {
        if (auto number = ParseWhole<int>(text)) return Preferences::Value(*number);
        return keyText + "bad int '" + std::string(text) + "'";
    }
    if (typeText == "float") {
        // from_chars reads "nan" and "inf", which no setting can mean.
        if (auto number = ParseWhole<float>(text); number && std::isfinite(*number))
            return Preferences::Value(*number);
        return keyText + "bad float '" + std::string(text) + "'";
    }
    if (typeText == "string") return Preferences::Value(std::string(text));
    return keyText + "unknown type '" + std::string(typeText) + "'";
}

} // namespace

void Preferences::Load() {
    // Also brings the log up before any store exists, which the exit flush relies on.
    Log::Debug("[Preferences] loading '", file.string(), "'");
    if (file.has_parent_path()) Paths::RemoveStaleTempFiles(file.parent_path());
    std::error_code ec;
    // When the existence check itself fails, loading goes on to ReadFile, whose error then leads
    // to SetAside, instead of mistaking the file for a first run.
    if (!fs::exists(file, ec) && !ec) return; // first run

    std::string readError;
    std::optional<std::string> bytes = Paths::ReadFile(file, &readError);
    if (!bytes) {
        SetAside(readError, true);
        return;
    }

    pugi::xml_document doc;
    // Naming the encoding stops the parser from guessing it.
    pugi::xml_parse_result parsed =
        doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        SetAside("line " + std::to_string(LineOf(*bytes, parsed.offset)) + ": " + parsed.description(), true);
        return;
    }
    pugi::xml_node root = doc.document_element();
    // A document without a root element yields an empty name and is refused here as well.
    if (std::string_view(root.name()) != rootName) {
        SetAside(std::string("root element is <") + root.name() + ">, expected <" + rootName + ">", true);
        return;
    }
    // A bad entry costs that one setting: the others load, and the file is kept as it was for a
    // bug report before the next write drops the entry.
    std::string damage;
    for (pugi::xml_node node : root.children()) {
        std::variant<std::string, Value> entry = ParseEntry(node);
        std::string problem;
        if (auto* why = std::get_if<std::string>(&entry))
            problem = std::move(*why);
        else if (!values.emplace(node.attribute("key").value(), std::move(std::get<Value>(entry))).second)
            problem = "key '" + std::string(node.attribute("key").value()) + "' appears twice";
        if (problem.empty()) continue;
        if (!damage.empty()) damage += "; ";
        // Stray text starts with the line break before it; its line is that of its first letter.
        ptrdiff_t at = node.offset_debug();
        while (at >= 0 && static_cast<size_t>(at) < bytes->size() &&
               std::isspace(static_cast<unsigned char>((*bytes)[at])))
            ++at;
        damage += "line " + std::to_string(LineOf(*bytes, at)) + ": " + problem;
    }
    // Loading leaves the store clean, so the damaged original stays in place until a setting
    // really changes.
    if (!damage.empty()) SetAside(damage + "; those entries are skipped", false);
}

void Preferences::SetAside(const std::string& why, bool startEmpty) {
    fs::path aside = file;
    // Appends to the file name: "preferences.xml" becomes "preferences.xml.damaged" in the same
    // directory.
    aside += ".damaged";
    std::error_code ec;
    if (startEmpty) {
        fs::rename(file, aside, ec);
    } else {
        // Without the overwrite option, a copy left by earlier damage would make this fail and
        // block writing for the run.
        fs::copy_file(file, aside, fs::copy_options::overwrite_existing, ec);
    }
    const char* outcome = startEmpty ? "starting with defaults" : "the other settings are kept";
    if (!ec) {
        Log::Warning("[Preferences] '", file.string(), "' is damaged or unreadable (", why, "); ",
                     startEmpty ? "moved" : "copied", " to '", aside.string(), "', ", outcome);
        return;
    }
    // Writing now would destroy the only copy of the player's settings: this run keeps its changes
    // in memory and leaves the file as it is.
    writable = false;
    Log::Warning("[Preferences] '", file.string(), "' is damaged or unreadable (", why,
                 ") and could not be set aside as '", aside.string(), "': ", ec.message(), "; ", outcome,
                 ", and changes are not written this run");
}

template <class T> T Preferences::GetTyped(std::string_view key, T def, const char* typeName) const {
    key = UpToNul(key);
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    // emplace succeeds only the first time a key is added, so code that reads a mismatched key
    // every frame logs it once.
    if (mismatchReported.emplace(key).second) {
        Log::Debug("[Preferences] key '", key, "' holds a ", TypeName(it->second), ", read as ", typeName,
                   "; using the default");
    }
    return def;
}

int Preferences::GetInt(std::string_view key, int def) const {
    return GetTyped<int>(key, def, "int");
}

float Preferences::GetFloat(std::string_view key, float def) const {
    return GetTyped<float>(key, def, "float");
}

std::string Preferences::GetString(std::string_view key, std::string_view def) const {
    return GetTyped<std::string>(key, std::string(def), "string");
}

void Preferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    // ParseEntry refuses such values, so one written to the file would count as damage at the next
    // load. NaN also never equals itself, so Set() would see a change on each call.
    if (!std::isfinite(value)) {
        Log::Warning("[Preferences] key '", UpToNul(key), "': ", value,
                     " is not a number it can store; kept as it was");
        return;
    }
    Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    if (value.find('\0') != std::string_view::npos)
        Log::Warning("[Preferences] text for key '", UpToNul(key),
                     "' holds a NUL; storing the text before it");
    Set(key, std::string(UpToNul(value)));
}

void Preferences::Set(std::string_view key, Value value) {
    if (key.find('\0') != std::string_view::npos)
        Log::Warning("[Preferences] key '", UpToNul(key), "' holds a NUL; using the text before it");
    key = UpToNul(key);
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it != values.end()) {
        // Variants compare type first: setting float 1.0 over int 1 is a change and also switches
        // the stored type.
        if (it->second == value) return; // settings screens re-set unchanged values every frame
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
    Changed();
}

bool Preferences::HasKey(std::string_view key) const {
    key = UpToNul(key);
    std::lock_guard lock(mutex);
    return values.find(key) != values.end();
}

void Preferences::DeleteKey(std::string_view key) {
    key = UpToNul(key);
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return;
    // The iterator is erased rather than the key looked up again; a missing key returned above
    // without causing a write.
    values.erase(it);
    Changed();
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex);
    if (values.empty()) return;
    values.clear();
    Changed();
}

// Calls SaveLocked() and not Save(), which would lock the mutex a second time and deadlock.
void Preferences::Changed() {
    dirty = true;
    if (autoSave) SaveLocked();
}

void Preferences::Save() {
    std::lock_guard lock(mutex);
    SaveLocked();
}

void Preferences::SetAutoSave(bool on) {
    std::lock_guard lock(mutex);
    autoSave = on;
    // Writes what piled up while auto-save was off; with nothing pending it does nothing.
    if (on) SaveLocked();
}

bool Preferences::AutoSave() const {
    std::lock_guard lock(mutex);
    return autoSave;
}

void Preferences::SaveLocked() {
    // dirty survives a failed write, so the next change or Save() tries again with all values.
    // With writable false, nothing is written for the rest of the run.
    if (!dirty || !writable) return;
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(rootName);
    // The map iterates in key order, so the same settings give the same file whatever order they
    // were set in.
    for (const auto& [key, value] : values) {
        pugi::xml_node node = root.append_child(entryName);
        node.append_attribute("key") = key.c_str();
        node.append_attribute("type") = TypeName(value);
        std::string text;
        if (const int* i = std::get_if<int>(&value))
            text = std::to_string(*i);
        else if (const float* f = std::get_if<float>(&value))
            text = FloatText(*f);
        else
            text = std::get<std::string>(value);
        // The attribute takes a C string, which loses nothing because the setters already cut text
        // at a NUL.
        node.append_attribute("value") = text.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);

    std::string error;
    if (Paths::WriteFileAtomic(file, out.str(), &error)) {
        // The mutex is still held, so no change can slip in between building the text and clearing
        // the flag.
        dirty = false;
        saveFailureReported = false;
        return;
    }
    if (!saveFailureReported) {
        Log::Warning("[Preferences] cannot save: ", error, "; the values are kept in memory");
        saveFailureReported = true;
    }
}

} // namespace dv

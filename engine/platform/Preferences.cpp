#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

#include <pugixml.hpp>

#include <charconv>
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
    return text.substr(0, text.find('\0'));
}

const char* TypeName(const std::variant<int, float, std::string>& value) {
    switch (value.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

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
    if (h.instance) h.instance->Save();
}

} // namespace

Preferences::Preferences(fs::path path) : file(std::move(path)) {
    Load();
}

Preferences::~Preferences() {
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
    delete h.instance;
    h.instance = nullptr;
}

void Preferences::Load() {
    // Also brings the log up before any store exists, which the exit flush relies on.
    Log::Debug("[Preferences] loading '", file.string(), "'");
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) return; // first run

    std::string readError;
    std::optional<std::string> bytes = Paths::ReadFile(file, &readError);
    if (!bytes) {
        Log::Warning("[Preferences] ", readError, "; starting with defaults");
        return;
    }

    std::string damage;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed =
        doc.load_buffer(bytes->data(), bytes->size(), pugi::parse_default, pugi::encoding_utf8);
    std::map<std::string, Value, std::less<>> loaded;
    if (!parsed) {
        damage = "line " + std::to_string(LineOf(*bytes, parsed.offset)) + ": " + parsed.description();
    } else if (pugi::xml_node root = doc.document_element(); std::string_view(root.name()) != rootName) {
        damage = std::string("root element is <") + root.name() + ">, expected <" + rootName + ">";
    } else {
        for (pugi::xml_node node : root.children()) {
            if (node.type() != pugi::node_element) {
                damage = "stray text inside <preferences>";
                break;
            }
            pugi::xml_attribute key = node.attribute("key");
            pugi::xml_attribute type = node.attribute("type");
            pugi::xml_attribute value = node.attribute("value");
            if (std::string_view(node.name()) != entryName || !key || !type || !value) {
                damage = std::string("element <") + node.name() + "> is not <pref key type value>";
                break;
            }
            std::string_view typeText = type.value();
            std::string_view text = value.value();
            Value parsedValue;
            if (typeText == "int") {
                auto number = ParseWhole<int>(text);
                if (!number)
                    damage = "key '" + std::string(key.value()) + "': bad int '" + std::string(text) + "'";
                else
                    parsedValue = *number;
            } else if (typeText == "float") {
                auto number = ParseWhole<float>(text);
                if (!number)
                    damage = "key '" + std::string(key.value()) + "': bad float '" + std::string(text) + "'";
                else
                    parsedValue = *number;
            } else if (typeText == "string") {
                parsedValue = std::string(text);
            } else {
                damage =
                    "key '" + std::string(key.value()) + "': unknown type '" + std::string(typeText) + "'";
            }
            if (!damage.empty()) break;
            if (!loaded.emplace(key.value(), std::move(parsedValue)).second) {
                damage = "key '" + std::string(key.value()) + "' appears twice";
                break;
            }
        }
    }

    if (damage.empty()) {
        values = std::move(loaded);
        return;
    }
    // Kept for a bug report; the game goes on with default settings instead of failing at start.
    fs::path aside = file;
    aside += ".damaged";
    fs::rename(file, aside, ec);
    if (ec) {
        Log::Warning("[Preferences] '", file.string(), "' is damaged (", damage,
                     ") and could not be moved to '", aside.string(), "': ", ec.message(),
                     "; starting with defaults");
    } else {
        Log::Warning("[Preferences] '", file.string(), "' is damaged (", damage, "); moved to '",
                     aside.string(), "', starting with defaults");
    }
}

template <class T> T Preferences::GetTyped(std::string_view key, T def, const char* typeName) const {
    key = UpToNul(key);
    std::lock_guard lock(mutex);
    auto it = values.find(key);
    if (it == values.end()) return def;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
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
    values.erase(it);
    Changed();
}

void Preferences::DeleteAll() {
    std::lock_guard lock(mutex);
    if (values.empty()) return;
    values.clear();
    Changed();
}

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
    if (on) SaveLocked();
}

bool Preferences::AutoSave() const {
    std::lock_guard lock(mutex);
    return autoSave;
}

void Preferences::SaveLocked() {
    if (!dirty) return;
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child(rootName);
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
        node.append_attribute("value") = text.c_str();
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);

    std::string error;
    if (Paths::WriteFileAtomic(file, out.str(), &error)) {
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

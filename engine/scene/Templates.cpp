/*
 * Keeps one prototype per template path in a process-wide cache and clones it for each instance.
 * The other lookups go through Find, which on first use parses the file and builds its tree into a
 * scene that is not live, and afterwards returns the stored result, failures included. The cache
 * is emptied when the asset database's generation changes or on Clear, and prototype and report
 * pointers handed out earlier end with it.
 */
#include "engine/scene/Templates.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectTreeBuilder.h"

#include <algorithm>
#include <map>
#include <memory>

namespace dv {

namespace {

// A null prototype is a remembered failure, or a template still being built.
struct Entry {
    const GameObject* prototype = nullptr;
    LoadReport report;
};

struct Cache {
    std::unique_ptr<Scene> prototypes = std::make_unique<Scene>("Templates", false); ///< never live
    std::map<std::string, Entry, std::less<>> entries;
    std::vector<std::string> loading;
    uint64_t generation = 0;
};

Cache& C() {
    // Never destroyed: prototypes must not outlive the handle table at exit.
    static Cache* cache = new Cache;
    if (cache->generation != AssetDatabase::Generation()) {
        cache->entries.clear();
        cache->prototypes = std::make_unique<Scene>("Templates", false);
        cache->generation = AssetDatabase::Generation();
    }
    return *cache;
}

// "NPC/WolfInForest" gives "WolfInForest"; a path without a slash is returned whole. Find uses it
// to name a root that has no name in the file.
std::string LastName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace

const GameObject* Templates::Find(std::string_view path) {
    Cache& c = C();
    // A template being built already has an entry with a null prototype, so one that contains
    // itself gets null here instead of recursing without end.
    if (auto it = c.entries.find(path); it != c.entries.end()) return it->second.prototype;
    if (IsLoading(path)) return nullptr;
    if (!AssetDatabase::IsValidPath(path)) {
        AssetDatabase::FindFile(path, AssetKind::Template); // logs why
        return nullptr;
    }
    // Entries of a std::map stay put while templates nested in this one are added.
    Entry& entry = c.entries[std::string(path)];
    // The entry exists by now, so a missing file is remembered as null and not looked up again
    // until the cache is emptied.
    if (!AssetDatabase::FindFile(path, AssetKind::Template)) return nullptr;
    c.loading.emplace_back(path);
    DataDocument document;
    if (document.Load(path, entry.report)) {
        ObjectTreeBuilder builder(document, *c.prototypes, entry.report,
                                  ObjectTreeBuilder::FileKind::Template, LastName(path));
        builder.Step(builder.Total());
        builder.Finish();
        // Only the first root becomes the prototype; a document that yields no root leaves it
        // null.
        if (!builder.Roots().empty()) entry.prototype = builder.Roots().front();
    }
    c.loading.pop_back();
    return entry.prototype;
}

const GameObject* Templates::Get(std::string_view path) {
    const GameObject* prototype = Find(path);
    // Quiet in two cases: a template met inside itself is still loading, and an invalid path was
    // already logged by Find.
    if (!prototype && !IsLoading(path) && AssetDatabase::IsValidPath(path))
        Log::Error("template '", path,
                   AssetDatabase::FindFile(path, AssetKind::Template) ? "' could not be read"
                                                                      : "' not found");
    return prototype;
}

GameObject* Templates::Instantiate(std::string_view path, Transform* parent) {
    const GameObject* prototype = Get(path);
    return prototype ? GameObject::Instantiate(*prototype, parent) : nullptr;
}

GameObject* Templates::Instantiate(std::string_view path, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent) {
    const GameObject* prototype = Get(path);
    return prototype ? GameObject::Instantiate(*prototype, position, rotation, parent) : nullptr;
}

std::vector<std::string> Templates::List(std::string_view folder) {
    std::vector<std::string> out = AssetDatabase::List(folder, AssetKind::Template);
    // Find builds each template not yet cached, so the first call on a folder reads its files;
    // those that give no prototype are dropped.
    std::erase_if(out, [](const std::string& path) { return Find(path) == nullptr; });
    return out;
}

const LoadReport* Templates::ReportOf(std::string_view path) {
    Cache& c = C();
    auto it = c.entries.find(path);
    return it == c.entries.end() ? nullptr : &it->second.report;
}

bool Templates::IsLoading(std::string_view path) {
    const auto& loading = C().loading;
    return std::find(loading.begin(), loading.end(), path) != loading.end();
}

void Templates::Clear() {
    Cache& c = C();
    // Entries go first because they point into the scene replaced next.
    c.entries.clear();
    c.prototypes = std::make_unique<Scene>("Templates", false);
}

} // namespace dv

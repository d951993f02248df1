/*
 * Turns asset paths into files below one content root, then reads or lists them. The root and a
 * generation number sit in one shared state: Root resolves the folder on first use, and SetRoot
 * raises the generation so that caches elsewhere know to drop what they hold. FindFile and List
 * check a path with IsValidPath before joining it to the root, and Read and GetText reach the disk
 * through FindFile, so the same rule covers them.
 */
#include "engine/assets/AssetDatabase.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace dv {

namespace {

struct State {
    fs::path root;
    bool resolved = false;
    // Starts at 1 because caches such as AssetRef use 0 for "never looked up".
    uint64_t generation = 1;
};

State& S() {
    static State state;
    return state;
}

fs::path ResolveRoot() {
    std::error_code ec;
    if (const char* env = std::getenv("DUSKVANE_ASSETS_DIR"); env && *env) {
        if (!fs::is_directory(env, ec)) Log::Warning("DUSKVANE_ASSETS_DIR '", env, "' is not a folder");
        // A non-empty variable wins even when it is not a folder: after the warning, lookups fail
        // there rather than quietly using another folder.
        return fs::path(env);
    }
#ifdef DUSKVANE_SOURCE_DIR
    fs::path source = fs::path(DUSKVANE_SOURCE_DIR) / "assets";
    if (fs::is_directory(source, ec)) return source;
#endif
    // An installed game keeps its content beside the executable.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // When the executable's link cannot be read, the folder is taken relative to the working
    // directory.
    fs::path beside = ec ? fs::path("assets") : exe.parent_path() / "assets";
    if (!fs::is_directory(beside, ec))
        Log::Error("no asset folder found (looked for ", beside.string(), "); set DUSKVANE_ASSETS_DIR");
    return beside;
}

bool HasExtension(const fs::path& file, std::span<const std::string_view> extensions) {
    // The extension includes its dot and is compared case-sensitively, so "a.PNG" does not match
    // ".png".
    const std::string ext = file.extension().string();
    return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

} // namespace

const fs::path& AssetDatabase::Root() {
    State& s = S();
    if (!s.resolved) {
        s.root = ResolveRoot();
        s.resolved = true;
        Log::Debug("assets from ", s.root.string());
    }
    return s.root;
}

void AssetDatabase::SetRoot(const fs::path& root) {
    State& s = S();
    s.root = root;
    // An empty root leaves the state unresolved, so the next Root() searches again.
    s.resolved = !root.empty();
    ++s.generation;
}

uint64_t AssetDatabase::Generation() {
    return S().generation;
}

bool AssetDatabase::IsValidPath(std::string_view path, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (path.empty()) return fail("the path is empty");
    if (path.front() == '/') return fail("absolute paths are not allowed");
    if (path.find('\\') != std::string_view::npos) return fail("use '/' between names, not '\\'");
    if (path.find(':') != std::string_view::npos) return fail("':' is not allowed in asset paths");
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20) return fail("control characters are not allowed");
    size_t start = 0;
    // The <= lets a trailing slash be caught: for "Items/" start becomes 6, equal to the size, and
    // the empty last part is refused.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (part.empty()) return fail("empty name between '/'");
        if (part == "." || part == "..") return fail("'.' and '..' are not allowed");
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> AssetDatabase::FindFile(std::string_view assetPath,
                                                std::span<const std::string_view> extensions) {
    std::string why;
    if (!IsValidPath(assetPath, &why)) {
        Log::Error("asset path '", assetPath, "' refused: ", why);
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path base = Root() / fs::path(std::string(assetPath));
    for (std::string_view ext : extensions) {
        fs::path file = base;
        // Appending keeps dots that belong to the name: "door.v2" becomes "door.v2.xml", where
        // replacing the extension would lose ".v2".
        file += std::string(ext);
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> AssetDatabase::Read(std::string_view assetPath, AssetKind kind) {
    auto file = FindFile(assetPath, kind);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Error(AssetKindName(kind), " asset '", assetPath, "' cannot be read (", file->string(), ")");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty string, which callers can tell apart from the nullopt of a
    // missing one.
    text << in.rdbuf();
    return std::move(text).str();
}

std::optional<std::string> AssetDatabase::GetText(std::string_view assetPath) {
    auto text = FindText(assetPath);
    // FindText has already logged a refused path, so only valid ones are reported here.
    if (!text && IsValidPath(assetPath)) Log::Error("text asset '", assetPath, "' not found");
    return text;
}

std::vector<std::string> AssetDatabase::List(std::string_view folder, AssetKind kind) {
    std::vector<std::string> out;
    std::string why;
    if (!IsValidPath(folder, &why)) {
        Log::Error("asset folder '", folder, "' refused: ", why);
        return out;
    }
    std::error_code ec;
    const auto extensions = AssetKindExtensions(kind);
    // The error_code forms keep a missing folder from throwing; it gives an empty list, and a
    // failed step ends the loop with what was found so far.
    for (fs::directory_iterator it(Root() / std::string(folder), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || !HasExtension(it->path(), extensions)) continue;
        out.push_back(std::string(folder) + "/" + it->path().stem().string());
    }
    std::sort(out.begin(), out.end());
    // Dropping extensions makes "hat.png" and "hat.jpg" the same asset path. unique removes only
    // neighbours, so the sort must come first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> AssetDatabase::ListAllFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path& root = Root();
    // generic_string writes '/' between names, as asset paths do.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) out.push_back(it->path().lexically_relative(root).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace dv

/*
 * Resolves a font name to a family of up to four faces and remembers the answer, fallback
 * included, in a static map. A lookup reduces the name to a bare family, looks for each style in
 * the game's assets and then in the system folder, and turns to the default family when no regular
 * face loads. Missing bold or italic faces are not an error here: Face picks a substitute when
 * asked. The map has no lock, so lookups from several threads must be serialised by the caller.
 */
#include "engine/ui/Font.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <map>

namespace dv {

namespace {

constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/dejavu";

std::string AssetFontDir() {
    return (AssetDatabase::Root() / "Fonts").string();
}

// Suffixes are in order of preference, but the folder comes first: an "-Italic" file in the assets
// beats an "-Oblique" one in the system folder. A file that exists but does not load does not end
// the search.
std::shared_ptr<const FontFace> FindFace(const std::string& family,
                                         std::initializer_list<const char*> suffixes) {
    static constexpr std::string_view kExtensions[] = {".ttf"};
    for (const char* suffix : suffixes)
        if (auto file = AssetDatabase::FindFile("Fonts/" + family + suffix, kExtensions))
            if (auto face = FontFace::Load(file->string())) return face;
    for (const char* suffix : suffixes) {
        const std::string path = std::string(kSystemFontDir) + "/" + family + suffix + ".ttf";
        // With an error code the check answers false on a file system error instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (auto face = FontFace::Load(path)) return face;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<const Font> Font::Get(std::string_view requested) {
    static std::map<std::string, std::shared_ptr<const Font>, std::less<>> cache;
    // The key is the name as requested, so "DejaVuSans" and "Fonts/DejaVuSans" are separate
    // entries.
    if (auto it = cache.find(requested); it != cache.end()) return it->second;

    std::string family(requested);
    // "Fonts/Foo.ttf" becomes "Foo", because FindFace adds folder, style suffix and extension
    // itself.
    if (family.rfind("Fonts/", 0) == 0) family = family.substr(6);
    if (family.size() > 4 && family.compare(family.size() - 4, 4, ".ttf") == 0)
        family.resize(family.size() - 4);

    auto font = std::make_shared<Font>();
    font->name_ = std::string(requested);
    // Font names come from data files: one that is not a plain asset path reads nothing.
    std::string why;
    const bool valid = AssetDatabase::IsValidPath(family, &why);
    if (valid) font->faces_[0] = FindFace(family, {""});
    if (!font->faces_[0]) {
        // Comparing the stripped family ends the recursion: the default font, however spelled,
        // does not ask for itself again.
        if (family != kDefaultName) {
            if (valid)
                Log::Error("font '", requested, "' not found in ", AssetFontDir(), " or ", kSystemFontDir,
                           "; using ", kDefaultName);
            else
                Log::Error("font name '", requested, "' is not a valid asset path (", why, "); using ",
                           kDefaultName);
            auto fallback = Get(kDefaultName);
            // Storing the fallback under the missing name keeps the error to one per name. The
            // object is the default's own, so Name() gives the default's name.
            cache.emplace(std::string(requested), fallback);
            return fallback;
        }
        Log::Error("default font ", kDefaultName, " not found in ", AssetFontDir(), " or ", kSystemFontDir,
                   " (install fonts-dejavu-core); text is measured with fallback metrics");
    } else {
        font->faces_[int(FontStyle::Bold)] = FindFace(family, {"-Bold"});
        font->faces_[int(FontStyle::Italic)] = FindFace(family, {"-Oblique", "-Italic"});
        font->faces_[int(FontStyle::BoldAndItalic)] = FindFace(family, {"-BoldOblique", "-BoldItalic"});
    }
    cache.emplace(std::string(requested), font);
    return font;
}

const FontFace* Font::Face(FontStyle style, bool& synthetic) const {
    synthetic = false;
    if (const FontFace* f = faces_[int(style)].get()) return f;
    synthetic = style != FontStyle::Normal;
    // Bold-italic without its own face keeps whichever half exists.
    if (style == FontStyle::BoldAndItalic) {
        // Bold is tried before italic, and `synthetic` stays set because one half of the style is
        // still missing.
        if (const FontFace* f = faces_[int(FontStyle::Bold)].get()) return f;
        if (const FontFace* f = faces_[int(FontStyle::Italic)].get()) return f;
    }
    return faces_[0].get();
}

} // namespace dv

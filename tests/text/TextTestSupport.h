// A content folder of the test's own and a preferences store of its own, so text tests write the
// tables they read and choose the language without touching the shipped assets or the user's settings.
#pragma once

#include "core/GameSettings.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace DuskvaneTest {

class TextAssets {
public:
    TextAssets() : config("DUSKVANE_CONFIG_DIR", (dir / "config").string()) {
        std::filesystem::create_directories(dir / "config");
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::AssetDatabase::SetRoot(dir / "assets");
        SetLanguage(Duskvane::Language::English);
    }
    ~TextAssets() {
        dv::AssetDatabase::SetRoot({});
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
    }
    TextAssets(const TextAssets&) = delete;
    TextAssets& operator=(const TextAssets&) = delete;

    /// Writes `assets/<assetPath>.xml`.
    void Write(std::string_view assetPath, std::string_view text) const {
        const auto file = dir / "assets" / (std::string(assetPath) + ".xml");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    /// A table of plain entries: `section` holding `body`.
    void WriteTable(std::string_view assetPath, std::string_view body) const {
        Write(assetPath,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<section>\n" + std::string(body) + "</section>\n");
    }
    /// Stores the language without reloading anything (as a fresh start would find it).
    static void SetLanguage(int language) {
        dv::Preferences::Instance().SetInt(Duskvane::PreferenceKeys::Lang, language);
    }

    TempDir dir;

private:
    ScopedEnv config;
};

} // namespace DuskvaneTest

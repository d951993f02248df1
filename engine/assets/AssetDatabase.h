// The game's content folder, addressed by asset paths: "Localization/UIEn", "Items/weapon_pipe",
// "Scenes/l2_forest" - relative, '/'-separated, case-sensitive and without extension. Paths come
// from data files, so one that would leave the folder is refused and logged, never opened.
#pragma once

#include "engine/assets/AssetKind.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dv {

class AssetDatabase {
public:
    /// The content folder: $DUSKVANE_ASSETS_DIR, else the source tree's assets/, else assets/ next
    /// to the executable. Resolved on first use.
    static const std::filesystem::path& Root();
    /// Points the database elsewhere (tests, tools); an empty path resolves it again.
    static void SetRoot(const std::filesystem::path& root);
    /// Changes whenever the root does, so that caches of what was read can tell they are stale.
    static uint64_t Generation();

    /// True for a relative '/'-separated path of plain names; otherwise false with the reason.
    static bool IsValidPath(std::string_view assetPath, std::string* why = nullptr);

    /// The file for an asset path, trying the extensions in order; empty when none exists.
    /// An invalid path is logged as an error.
    static std::optional<std::filesystem::path> FindFile(std::string_view assetPath,
                                                         std::span<const std::string_view> extensions);
    static std::optional<std::filesystem::path> FindFile(std::string_view assetPath, AssetKind kind) {
        return FindFile(assetPath, AssetKindExtensions(kind));
    }

    /// Contents of the asset's file of `kind`: empty when missing (unreadable is logged).
    static std::optional<std::string> Read(std::string_view assetPath, AssetKind kind);

    /// Text asset (".xml", then ".txt"): empty when missing.
    static std::optional<std::string> FindText(std::string_view assetPath) {
        return Read(assetPath, AssetKind::Text);
    }
    /// Same, but a missing or unreadable asset is logged as an error naming the path.
    static std::optional<std::string> GetText(std::string_view assetPath);

    /// Asset paths of the files of `kind` directly inside `folder` ("Items" -> "Items/bangage", ...),
    /// sorted and without duplicates.
    static std::vector<std::string> List(std::string_view folder, AssetKind kind);
    /// Every file under the root, relative and with its extension, sorted (for the validator).
    static std::vector<std::string> ListAllFiles();
};

} // namespace dv

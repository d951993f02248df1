// A field that names another asset by its path (a template, a texture, a sound, an animation
// controller, a model). It holds the path as written; the file is looked up on first use, and the asset
// validator checks every one of them, so a typo shows up before anyone plays the level.
#pragma once

#include "engine/assets/AssetDatabase.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace dv {

template <AssetKind K> class AssetRef {
public:
    static constexpr AssetKind kind = K;

    AssetRef() = default;
    explicit AssetRef(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    bool Empty() const { return path_.empty(); }

    /// The file it names (looked up once per asset root); empty when unset or missing.
    const std::optional<std::filesystem::path>& File() const {
        const uint64_t generation = AssetDatabase::Generation();
        if (resolvedFor_ != generation) {
            file_ = path_.empty() ? std::nullopt : AssetDatabase::FindFile(path_, K);
            resolvedFor_ = generation;
        }
        return file_;
    }
    bool Exists() const { return File().has_value(); }

    bool operator==(const AssetRef& other) const { return path_ == other.path_; }

private:
    std::string path_;
    mutable std::optional<std::filesystem::path> file_;
    mutable uint64_t resolvedFor_ = 0;
};

using TemplateRef = AssetRef<AssetKind::Template>;
using TextureRef = AssetRef<AssetKind::Texture>;
using SoundRef = AssetRef<AssetKind::Sound>;
using AnimatorControllerRef = AssetRef<AssetKind::AnimatorController>;
using ModelRef = AssetRef<AssetKind::Model>;

} // namespace dv

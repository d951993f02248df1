// What an asset path names: a text, a template, a texture... Each kind has its file extensions, tried
// in order when a path is looked up, so data files write paths without them.
#pragma once

#include <span>
#include <string_view>

namespace dv {

enum class AssetKind { Text, Template, Texture, Sound, AnimatorController, Model };

/// "text", "template", ... for messages.
std::string_view AssetKindName(AssetKind kind);
/// Extensions with the dot, in lookup order (".xml" before ".txt" for texts).
std::span<const std::string_view> AssetKindExtensions(AssetKind kind);

} // namespace dv

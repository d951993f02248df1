/*
 * Maps each asset kind to a name for messages and to the file extensions tried for it.
 */
#include "engine/assets/AssetKind.h"

namespace dv {

std::string_view AssetKindName(AssetKind kind) {
    switch (kind) {
    case AssetKind::Text:
        return "text";
    case AssetKind::Template:
        return "template";
    case AssetKind::Texture:
        return "texture";
    case AssetKind::Sound:
        return "sound";
    case AssetKind::AnimatorController:
        return "animation controller";
    case AssetKind::Model:
        return "model";
    }
    // Reached only by a value outside the enum. Without a default label, compilers can warn when a
    // new kind has no case.
    return "asset";
}

std::span<const std::string_view> AssetKindExtensions(AssetKind kind) {
    // These arrays must be static: the returned span only points at them and would dangle if they
    // ended with the call.
    static constexpr std::string_view text[] = {".xml", ".txt"};
    static constexpr std::string_view xml[] = {".xml"};
    static constexpr std::string_view texture[] = {".png", ".jpg", ".tga"};
    static constexpr std::string_view sound[] = {".wav", ".ogg"};
    static constexpr std::string_view model[] = {".glb", ".gltf"};
    switch (kind) {
    case AssetKind::Text:
        return text;
    case AssetKind::Texture:
        return texture;
    case AssetKind::Sound:
        return sound;
    case AssetKind::Model:
        return model;
    case AssetKind::Template:
    case AssetKind::AnimatorController:
        return xml;
    }
    return xml;
}

} // namespace dv

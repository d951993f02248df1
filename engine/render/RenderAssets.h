// Textures and meshes by asset path ("UI/Sprites/button", "Meshes/crate"), read once from the
// content folder and shared. A missing or damaged asset is logged once and reads as null.
#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string_view>

namespace dv {

class RenderAssets {
public:
    /// PNG/JPG/BMP/TGA under the asset path; null when missing or undecodable.
    static std::shared_ptr<Texture2D> FindTexture(std::string_view assetPath);
    /// An OBJ mesh under the asset path; null when missing or without faces.
    static std::shared_ptr<Mesh> FindMesh(std::string_view assetPath);
    /// Forgets what was read (tests; after the content folder moved).
    static void Clear();
};

} // namespace dv

// Textures, meshes and materials by asset path ("UI/Sprites/button", "Meshes/crate",
// "Materials/stone"), read once from the content folder and shared. A missing or damaged asset is
// logged once (with file and line where there is one) and reads as null.
//
// A material is a small XML file (".xml"):
//   <material shader="Lit" transparent="false">          <!-- Lit, Unlit or Skybox -->
//     <color name="_Color" value="#A0A0A0FF"/>           <!-- #RRGGBB[AA] -->
//     <texture name="_MainTex" path="Textures/grass" tiling="40 40" offset="0 0"/>
//     <float name="_Blend" value="0.3"/>
//   </material>
#pragma once

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace dv {

class RenderAssets {
public:
    /// PNG/JPG/BMP/TGA under the asset path; null when missing or undecodable.
    static std::shared_ptr<Texture2D> FindTexture(std::string_view assetPath);
    /// An OBJ mesh under the asset path, or a glTF model's mesh in its bind pose; null when
    /// missing, broken or without faces.
    static std::shared_ptr<Mesh> FindMesh(std::string_view assetPath);
    /// The files a mesh asset path may name, in lookup order.
    static std::span<const std::string_view> MeshExtensions();
    /// A material asset; null when missing or broken (every problem is logged).
    static std::shared_ptr<Material> FindMaterial(std::string_view assetPath);
    /// Parses material XML; null with one "origin:line: ..." line per problem in `error`.
    static std::shared_ptr<Material> ParseMaterial(std::string_view text, const std::string& origin,
                                                   std::string& error);
    /// Forgets what was read (tests; after the content folder moved).
    static void Clear();
};

} // namespace dv

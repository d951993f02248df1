#include "engine/render/RenderAssets.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/ObjMeshLoader.h"

#include <array>
#include <map>
#include <string>

namespace dv {

namespace {
template <class T> struct Cache {
    uint64_t generation = 0;
    std::map<std::string, std::shared_ptr<T>, std::less<>> items; ///< null = known to be missing
    void Check() {
        if (generation != AssetDatabase::Generation()) {
            items.clear();
            generation = AssetDatabase::Generation();
        }
    }
};
Cache<Texture2D>& Textures() {
    static Cache<Texture2D> cache;
    return cache;
}
Cache<Mesh>& Meshes() {
    static Cache<Mesh> cache;
    return cache;
}
} // namespace

std::shared_ptr<Texture2D> RenderAssets::FindTexture(std::string_view assetPath) {
    if (assetPath.empty()) return nullptr;
    auto& cache = Textures();
    cache.Check();
    if (auto it = cache.items.find(assetPath); it != cache.items.end()) return it->second;
    std::shared_ptr<Texture2D> texture;
    if (auto file = AssetDatabase::FindFile(assetPath, AssetKind::Texture)) {
        texture = Texture2D::Load(*file); // logs what went wrong
        if (texture) texture->SetName(std::string(assetPath));
    } else {
        Log::Error("texture '", assetPath, "' not found in ", AssetDatabase::Root().string());
    }
    cache.items.emplace(std::string(assetPath), texture);
    return texture;
}

std::shared_ptr<Mesh> RenderAssets::FindMesh(std::string_view assetPath) {
    if (assetPath.empty()) return nullptr;
    auto& cache = Meshes();
    cache.Check();
    if (auto it = cache.items.find(assetPath); it != cache.items.end()) return it->second;
    static constexpr std::array<std::string_view, 1> extensions{".obj"};
    std::shared_ptr<Mesh> mesh;
    if (auto file = AssetDatabase::FindFile(assetPath, extensions)) {
        std::string error;
        mesh = ObjMeshLoader::Load(*file, error); // logs what went wrong
        if (mesh) mesh->name = std::string(assetPath);
    } else {
        Log::Error("mesh '", assetPath, "' not found in ", AssetDatabase::Root().string());
    }
    cache.items.emplace(std::string(assetPath), mesh);
    return mesh;
}

void RenderAssets::Clear() {
    Textures().items.clear();
    Meshes().items.clear();
}

} // namespace dv

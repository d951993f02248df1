/*
 * Turns asset paths into shared textures, meshes and materials. The finders go through one
 * template that checks a per-type cache, looks for the file, hands it to a loader for that type
 * and stores the outcome, failures included. A material is read as text and parsed from XML, and
 * its textures come from the same lookup, so loading a material can fill the texture cache too. A
 * cache empties itself at its next lookup after the database's generation number has changed.
 */
#include "engine/render/RenderAssets.h"

#include "engine/animation/SkinnedModel.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/ObjMeshLoader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <span>
#include <string>

namespace dv {

namespace {
// `generation` is the AssetDatabase generation the items were read under. The transparent
// std::less<> lets a string_view be looked up without building a std::string first.
template <class T> struct Cache {
    uint64_t generation = 0;
    std::map<std::string, std::shared_ptr<T>, std::less<>> items; ///< null = known to be missing
};
// One cache per asset type, made on first use. Each keeps its own generation, so a texture lookup
// after a content change leaves old meshes in place until the next mesh lookup.
template <class T> Cache<T>& CacheOf() {
    static Cache<T> cache;
    return cache;
}

/// The cached asset, else `load(file)` for the file found with `extensions` (once per path, a
/// miss included). `load` logs its own failures; a missing file is logged here.
template <class T, class Load>
std::shared_ptr<T> Find(std::string_view assetPath, const char* kind,
                        std::span<const std::string_view> extensions, Load load) {
    // An empty path counts as "no asset asked for": null, with nothing logged or cached.
    if (assetPath.empty()) return nullptr;
    Cache<T>& cache = CacheOf<T>();
    if (cache.generation != AssetDatabase::Generation()) { // the content folder moved
        cache.items.clear();
        cache.generation = AssetDatabase::Generation();
    }
    if (auto it = cache.items.find(assetPath); it != cache.items.end()) return it->second;
    std::shared_ptr<T> asset;
    if (!AssetDatabase::IsValidPath(assetPath)) {
        Log::Error(kind, " '", assetPath, "' is not an asset path");
    } else if (auto file = AssetDatabase::FindFile(assetPath, extensions)) {
        asset = load(*file);
    } else {
        Log::Error(kind, " '", assetPath, "' not found in ", AssetDatabase::Root().string());
    }
    // Stored even when null, so asking again for a bad path returns at the find above, with no
    // disk access and no second log entry. `cache` is still valid after `load`, because the
    // texture lookups made by a material load go to a different map.
    cache.items.emplace(std::string(assetPath), asset);
    return asset;
}

// Reads exactly `count` numbers, with spaces or commas before each, and allows only spaces after
// the last. With a count of 2, "40 40" and "40,40" both give 40 and 40; "40" fails because the
// second read finds no digits, and "1 2 3" fails because "3" is left over. On failure `out` may
// already be partly written.
bool Numbers(std::string_view text, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        while (!text.empty() && (text.front() == ' ' || text.front() == ','))
            text.remove_prefix(1);
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out[i]);
        // from_chars accepts "inf" and "nan" as numbers, so the finite test is what rejects them.
        if (ec != std::errc() || !std::isfinite(out[i])) return false;
        text.remove_prefix(size_t(p - text.data()));
    }
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text.empty();
}
} // namespace

std::shared_ptr<Texture2D> RenderAssets::FindTexture(std::string_view assetPath) {
    return Find<Texture2D>(assetPath, "texture", AssetKindExtensions(AssetKind::Texture),
                           [&](const auto& file) {
                               auto texture = Texture2D::Load(file); // logs what went wrong
                               if (texture) texture->SetName(std::string(assetPath));
                               return texture;
                           });
}

std::span<const std::string_view> RenderAssets::MeshExtensions() {
    static constexpr std::array<std::string_view, 3> extensions{".obj", ".glb", ".gltf"};
    return extensions;
}

std::shared_ptr<Mesh> RenderAssets::FindMesh(std::string_view assetPath) {
    return Find<Mesh>(assetPath, "mesh", MeshExtensions(), [&](const std::filesystem::path& file) {
        std::string error;
        std::shared_ptr<Mesh> mesh;
        if (file.extension() == ".obj") {
            mesh = ObjMeshLoader::Load(file, error); // logs what went wrong
        } else if (auto model = SkinnedModel::Load(file, error)) {
            // A model drawn as it was made: its bind pose, without its bones.
            mesh = std::make_shared<Mesh>(*model->mesh);
            // The bones are cleared on the copy made above, so the loaded model's own mesh keeps
            // its skinning data.
            mesh->boneIndices.clear();
            mesh->boneWeights.clear();
        } else {
            // SkinnedModel's reason comes back in `error` and is logged here; the OBJ branch needs
            // no such line.
            Log::Error("mesh ", error);
        }
        if (mesh) mesh->name = std::string(assetPath);
        return mesh;
    });
}

// Collects problems instead of stopping at the first, so one attempt reports every bad element.
// Only unreadable XML or a wrong root element ends the parse early. `error` is written on failure
// only, so test the returned pointer, not the string.
std::shared_ptr<Material> RenderAssets::ParseMaterial(std::string_view text, const std::string& origin,
                                                      std::string& error) {
    pugi::xml_document doc;
    // load_buffer parses a copy of its own, so `text` needs no terminating zero and stays intact
    // for counting lines later.
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    auto lineOf = [&](ptrdiff_t offset) {
        offset = std::clamp<ptrdiff_t>(offset, 0, ptrdiff_t(text.size()));
        return 1 + int(std::count(text.begin(), text.begin() + offset, '\n'));
    };
    std::string problems;
    auto problem = [&](ptrdiff_t offset, const std::string& why) {
        problems += origin + ":" + std::to_string(lineOf(offset)) + ": " + why + "\n";
    };
    if (!parsed) {
        problem(parsed.offset, std::string("not XML: ") + parsed.description());
        error = problems;
        return nullptr;
    }
    const pugi::xml_node root = doc.child("material");
    if (!root) {
        error = origin + ":1: the root element must be <material>\n";
        return nullptr;
    }
    MaterialShader shader = MaterialShader::Lit;
    const std::string shaderName = root.attribute("shader").as_string("Lit");
    if (shaderName == "Unlit")
        shader = MaterialShader::Unlit;
    else if (shaderName == "Skybox")
        shader = MaterialShader::Skybox;
    else if (shaderName != "Lit")
        problem(root.offset_debug(), "unknown shader '" + shaderName + "' (Lit, Unlit, Skybox)");
    auto material = std::make_shared<Material>(shader, origin);
    material->SetTransparent(root.attribute("transparent").as_bool(false));

    for (const pugi::xml_node& n : root.children()) {
        // Loose text between the elements is also a child node; it is passed over without a
        // complaint.
        if (n.type() != pugi::node_element) continue;
        const std::string kind = n.name(), name = n.attribute("name").as_string();
        if (name.empty()) {
            problem(n.offset_debug(), "<" + kind + "> needs a name");
            continue;
        }
        if (kind == "color") {
            const auto c = Color::FromHtml(n.attribute("value").as_string());
            if (!c)
                problem(n.offset_debug(), "colour '" + std::string(n.attribute("value").as_string()) +
                                              "' (use #RRGGBB or #RRGGBBAA)");
            else
                material->SetColor(name, *c);
        } else if (kind == "float") {
            float v = 0;
            if (!Numbers(n.attribute("value").as_string(), &v, 1))
                problem(n.offset_debug(), "'" + name + "' needs a number");
            else
                material->SetFloat(name, v);
        } else if (kind == "texture") {
            // These neutral values stand when an attribute is absent. A malformed one may leave
            // them half overwritten, which does no harm because the reported problem discards the
            // whole material.
            float tiling[2] = {1, 1}, offset[2] = {0, 0};
            if (n.attribute("tiling") && !Numbers(n.attribute("tiling").as_string(), tiling, 2))
                problem(n.offset_debug(), "tiling of '" + name + "' needs two numbers");
            if (n.attribute("offset") && !Numbers(n.attribute("offset").as_string(), offset, 2))
                problem(n.offset_debug(), "offset of '" + name + "' needs two numbers");
            const std::string path = n.attribute("path").as_string();
            if (!path.empty()) {
                auto texture = RenderAssets::FindTexture(path);
                // The lookup logs a miss only the first time; this adds which line of which
                // material wanted the texture. It counts as a problem like the others, so a single
                // missing texture makes the whole material null.
                if (!texture) problem(n.offset_debug(), "texture '" + path + "' not found");
                material->SetTexture(name, texture);
            }
            // Set even when no path is given, so an element can carry tiling and offset for a
            // texture that is assigned later.
            material->SetTextureScale(name, {tiling[0], tiling[1]});
            material->SetTextureOffset(name, {offset[0], offset[1]});
        } else {
            problem(n.offset_debug(), "unknown element <" + kind + "> (color, float, texture)");
        }
    }
    if (!problems.empty()) {
        error = problems;
        return nullptr;
    }
    return material;
}

std::shared_ptr<Material> RenderAssets::FindMaterial(std::string_view assetPath) {
    static constexpr std::array<std::string_view, 1> extensions{".xml"};
    return Find<Material>(assetPath, "material", extensions,
                          [&](const auto& file) -> std::shared_ptr<Material> {
                              std::string why, error;
                              auto text = Paths::ReadFile(file, &why);
                              if (!text) {
                                  Log::Error("material '", assetPath, "': ", why);
                                  return nullptr;
                              }
                              // The file's full path serves as the origin, so messages point to
                              // the file on disk, while the material is named after its asset path
                              // below.
                              auto material = ParseMaterial(*text, file.string(), error);
                              if (!material)
                                  Log::Error("material '", assetPath, "':\n", error);
                              else
                                  material->SetName(std::string(assetPath));
                              return material;
                          });
}

// Drops the caches' references and the remembered misses. Assets still held elsewhere live on, and
// the next lookup reads a separate new object, so old and new copies can exist side by side.
void RenderAssets::Clear() {
    CacheOf<Texture2D>().items.clear();
    CacheOf<Mesh>().items.clear();
    CacheOf<Material>().items.clear();
}

} // namespace dv

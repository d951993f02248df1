// GPU copies of textures: uploaded on first use and whenever Texture2D::Apply() moved the update
// count, dropped once the texture is gone. Also holds 1x1 textures of one colour ("no texture").
#pragma once

#include "engine/render/Texture2D.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace dv {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// The texture's GL name; the white texture for null.
    GLuint Get(const std::shared_ptr<Texture2D>& texture);
    GLuint White() { return Solid(Color32(255, 255, 255, 255)); }
    /// A 1x1 texture of the colour, made on first use.
    GLuint Solid(Color32 color);
    /// Frees the copies of textures that no longer exist.
    void Collect();
    size_t Size() const { return textures_.size(); }

private:
    struct Entry {
        GLuint name = 0;
        uint64_t updateCount = 0;
        int width = 0, height = 0;
        std::weak_ptr<Texture2D> source;
    };
    static void Upload(Entry& e, const Texture2D& t);
    std::unordered_map<uint64_t, Entry> textures_;
    std::unordered_map<uint32_t, GLuint> solids_;
};

} // namespace dv

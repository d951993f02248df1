/*
 * Get returns the OpenGL name for a texture and uploads again when its update count has moved;
 * Solid makes one-pixel textures by colour. Uploading leaves the texture bound while a cache hit
 * binds nothing, so callers must bind the returned name themselves. Collect drops entries whose
 * texture has died, but solid colours stay until the cache is destroyed.
 */
#include "engine/frontend/GlTextureCache.h"

namespace dv {

GlTextureCache::~GlTextureCache() {
    for (auto& [id, e] : textures_)
        glDeleteTextures(1, &e.name);
    for (auto& [rgba, name] : solids_)
        glDeleteTextures(1, &name);
}

GLuint GlTextureCache::Solid(Color32 c) {
    // Opaque red (255, 0, 0, 255) gives the key 0xFF0000FF.
    const uint32_t rgba = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
    GLuint& name = solids_[rgba];
    if (!name) {
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c);
        // OpenGL's default minifying filter expects mipmaps, and this texture has a single level.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return name;
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return White();
    Entry& e = textures_[texture->Id()];
    if (!e.name || e.updateCount != texture->UpdateCount()) {
        Upload(e, *texture);
        e.updateCount = texture->UpdateCount();
        e.source = texture;
    }
    return e.name;
}

void GlTextureCache::Upload(Entry& e, const Texture2D& t) {
    if (!e.name) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // At an unchanged size the pixels are replaced in the existing storage; otherwise the storage
    // is allocated anew.
    if (e.width == t.Width() && e.height == t.Height())
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.Width(), t.Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        t.GetPixels32().data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.GetPixels32().data());
    e.width = t.Width();
    e.height = t.Height();
    // Filter and wrap modes are read here, so a change to them takes effect at the next upload.
    const bool point = t.filterMode == FilterMode::Point;
    // Bilinear within the nearest mip level, not blended between two: half the texture reads of
    // every pixel, which on a software renderer is much of the frame.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Must follow the pixel upload, as the smaller levels are computed from it. Point filtering
    // reads only the full-size level and can do without them.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlTextureCache::Collect() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace dv

// The scene's lightmaps: baked light textures that lit renderers with a lightmap index multiply
// into their colour. The game reads the installed set, paints copies (Texture2D pixels) and
// installs them; a set that is replaced is released once nothing else holds its textures.
#pragma once

#include "engine/render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dv {

class Lightmaps {
public:
    /// The installed set, by lightmap index.
    static const std::vector<std::shared_ptr<Texture2D>>& Textures();
    /// Null for an index outside the set.
    static std::shared_ptr<Texture2D> Get(int index);
    static int Count();
    /// Replaces the whole set (null entries draw as unlit-by-lightmap white).
    static void Install(std::vector<std::shared_ptr<Texture2D>> textures);
    static void Clear();
    /// Bumped on every Install/Clear.
    static uint64_t Version();
};

} // namespace dv

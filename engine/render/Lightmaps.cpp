/*
 * Keeps one process-wide list of textures and a counter beside it; Install and Clear change the
 * list, then raise the counter even if the contents stay the same.
 */
#include "engine/render/Lightmaps.h"

namespace dv {

namespace {
std::vector<std::shared_ptr<Texture2D>>& Set() {
    static std::vector<std::shared_ptr<Texture2D>> set;
    return set;
}
uint64_t g_version = 1;
} // namespace

// The reference stays valid, but its contents change with the next Install or Clear.
const std::vector<std::shared_ptr<Texture2D>>& Lightmaps::Textures() {
    return Set();
}

std::shared_ptr<Texture2D> Lightmaps::Get(int index) {
    return index >= 0 && index < int(Set().size()) ? Set()[size_t(index)] : nullptr;
}

int Lightmaps::Count() {
    return int(Set().size());
}

void Lightmaps::Install(std::vector<std::shared_ptr<Texture2D>> textures) {
    Set() = std::move(textures);
    ++g_version;
}

void Lightmaps::Clear() {
    Set().clear();
    ++g_version;
}

uint64_t Lightmaps::Version() {
    return g_version;
}

} // namespace dv

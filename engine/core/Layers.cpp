/*
 * Keeps one process-wide table of 32 layer names and translates between names, numbers and bit
 * masks. Lookups by name scan the table afresh, so a rename affects later lookups but not masks
 * already built.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"

namespace dv {

std::array<std::string, Layers::Count>& Layers::Names() {
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= Count) return empty;
    return Names()[size_t(layer)];
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // gap, slot 3 under the default names.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[size_t(i)] == name) return i;
    return -1;
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) {
        Log::Warning("layer number ", layer, " out of range");
        return;
    }
    Names()[size_t(layer)] = std::move(name);
}

// Under the default names, "Water" and "UI" give (1 << 4) | (1 << 5) = 48.
uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l < 0)
            Log::Warning("no layer named '", n, "'");
        else
            mask |= 1u << l;
    }
    return mask;
}

void Layers::ResetToDefaults() {
    auto& names = Names();
    names = {};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
}

} // namespace dv

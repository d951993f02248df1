// The 32 object layers: names are project configuration (the game names its own at start-up),
// masks are bit sets of layer numbers, as ray casts and collision rules take them.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace dv {

class Layers {
public:
    static constexpr int Count = 32;
    static constexpr uint32_t AllMask = 0xFFFFFFFFu;

    static const std::string& LayerToName(int layer); ///< empty for unnamed or out of range
    static int NameToLayer(std::string_view name);    ///< -1 when no layer has that name
    static void SetLayerName(int layer, std::string name);
    /// Mask of the named layers; unknown names are ignored (and logged once).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static void ResetToDefaults(); ///< 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"

private:
    static std::array<std::string, Count>& Names();
};

} // namespace dv

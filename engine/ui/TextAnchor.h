// Where content sits in a rectangle: text in its label, children in a layout group.
#pragma once

#include "engine/assets/EnumNames.h"

namespace dv {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

DV_ENUM_NAMES(TextAnchor, {"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
              {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
              {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
              {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
              {"LowerRight", TextAnchor::LowerRight})

/// 0, 0.5 or 1 from the left.
inline float HorizontalFraction(TextAnchor a) {
    return float(int(a) % 3) * 0.5f;
}
/// 0, 0.5 or 1 from the top.
inline float VerticalFraction(TextAnchor a) {
    return float(int(a) / 3) * 0.5f;
}

} // namespace dv

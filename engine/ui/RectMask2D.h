// Clips the graphics under it to its rectangle, for drawing and for pointer rays alike (a scroll
// view's viewport: rows scrolled out of sight can be neither seen nor pressed).
#pragma once

#include "engine/core/Component.h"

namespace dv {

class RectMask2D : public ComponentT<RectMask2D> {
public:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace dv

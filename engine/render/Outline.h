// Highlights an object: the renderers of its object and children get a band of colour around their
// silhouette, `outlineWidth` pixels wide, drawn over whatever lies behind them.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace dv {

template <class T, class Owner> class TypeBuilder;

class Outline : public ComponentT<Outline> {
public:
    Color outlineColor{1, 0, 0, 1};
    float outlineWidth = 5.0f; ///< screen pixels

    static void Reflect(TypeBuilder<Outline, Component>& b);
};

} // namespace dv

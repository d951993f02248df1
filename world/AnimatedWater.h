// Water that seems to flow: the surface texture drifts slowly and wraps.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector2.h"

namespace Duskvane {

class AnimatedWater : public dv::ComponentT<AnimatedWater, MyBehaviour> {
public:
    static constexpr float speed = 0.02f; ///< texture widths per second

    dv::Vector2 startTiling{1, 1}; ///< scene data

    void Start() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<AnimatedWater>& b) {
        b.Field("startTiling", &AnimatedWater::startTiling);
    }

    dv::Vector2 Offset() const { return offset; }

private:
    dv::Vector2 offset{0, 0};
};

} // namespace Duskvane

/*
 * Turns a jump index into a transform, testing for negatives before the unsigned cast.
 */
#include "world/JumpPoints.h"

#include "engine/assets/ComponentRegistry.h"

namespace Duskvane {

dv::Transform* JumpPoints::Point(int index) const {
    if (index < 0 || size_t(index) >= Points.size()) return nullptr;
    return Points[size_t(index)].Get();
}

} // namespace Duskvane

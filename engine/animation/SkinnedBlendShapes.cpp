/*
 * Keeps one weight per named shape in two parallel arrays, so an index found by name in shapeNames
 * also addresses weights. Both arrays are reflected separately and may differ in length: the
 * setter grows weights on demand, while the getter reads a missing entry as 0.
 */
#include "engine/animation/SkinnedBlendShapes.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <cmath>

namespace dv {

void SkinnedBlendShapes::Reflect(TypeBuilder<SkinnedBlendShapes>& b) {
    b.Field("shapeNames", &SkinnedBlendShapes::shapeNames).Field("weights", &SkinnedBlendShapes::weights);
}

int SkinnedBlendShapes::GetBlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < shapeNames.size(); ++i)
        if (shapeNames[i] == name) return int(i);
    return -1;
}

void SkinnedBlendShapes::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Warning("blend shape ", index, " does not exist on '", IsAwake() ? Name() : std::string("?"),
                     "' (", BlendShapeCount(), " shapes)");
        return;
    }
    if (weights.size() < shapeNames.size()) weights.resize(shapeNames.size(), 0.0f);
    // 130 is stored as 100 and -5 as 0, while NaN and either infinity become 0.
    weights[size_t(index)] = std::isfinite(weight) ? Mathf::Clamp(weight, 0.0f, 100.0f) : 0.0f;
}

float SkinnedBlendShapes::GetBlendShapeWeight(int index) const {
    if (index < 0 || size_t(index) >= weights.size()) return 0.0f;
    return weights[size_t(index)];
}

} // namespace dv

// Named face and body shape weights of a skinned model (0..100 each), kept as state for the front
// end to show; the game sets one by index (eyes closed at death).
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace dv {

class SkinnedBlendShapes : public ComponentT<SkinnedBlendShapes> {
public:
    std::vector<std::string> shapeNames; ///< index = shape index
    std::vector<float> weights;          ///< 0..100, one per name (missing entries read as 0)

    static void Reflect(TypeBuilder<SkinnedBlendShapes>& b);

    int BlendShapeCount() const { return int(shapeNames.size()); }
    int GetBlendShapeIndex(std::string_view name) const; ///< -1 when missing
    /// Clamped to 0..100. An index outside the shapes logs a warning and changes nothing.
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
};

} // namespace dv

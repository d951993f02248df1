// The on-screen mark of the story's target: over the target while it is in front of the player,
// at the screen's side (with the side arrow) while it is beside or behind, with its distance.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>

namespace dv {
class Camera;
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace dv

namespace Duskvane::UI {

class TargetPointer : public dv::ComponentT<TargetPointer, MyBehaviour> {
public:
    enum class TargetSide { Left = 0, Right = 1, Real = 2 };

    static constexpr float minForwardDot = 0.05f;
    static constexpr float forwardDotForChangeIcon = 0.6f;

    /// Where the mark goes in the layout (from its bottom-left corner), kept `bonuds` inside the
    /// edges; none without a target or a camera.
    std::optional<dv::Vector2> GetAnchoredTargetPosition();
    TargetSide GetCurrentTargetSide();
    void UpdateTargetSideSprite();
    TargetSide LastTargetSide() const { return lastTargetSide; }

    void Start() override;
    void LateUpdate() override;
    static void Reflect(dv::TypeBuilder<TargetPointer>& b);

    // Scene data.
    dv::Vector2 bonuds{100, 150}; ///< margin from the layout's edges, layout units
    dv::Handle<dv::Image> imageTarget;
    dv::Handle<dv::Text> textDistanceToTarget;
    std::string spriteNormalPointer; ///< sprite paths
    std::string spriteSidePointer;
    dv::Handle<dv::RectTransform> canvasRectTransform; ///< the layout's root

private:
    /// The guide point at the target, and the camera's forward dot towards it.
    std::optional<float> AimAtTarget(dv::Camera*& camera);
    void SetShown(bool shown);

    dv::Handle<dv::GameObject> pointerHelper;
    TargetSide lastTargetSide = TargetSide::Real;
    bool spriteSet = false;
};

} // namespace Duskvane::UI

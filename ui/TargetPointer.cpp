/*
 * Places a mark and a distance label on the canvas over the minimap's target, or near the canvas
 * edge when the target is out of view. Each LateUpdate computes the position through a helper
 * object, moves the mark there, writes the distance and then picks the sprite for the target's
 * side. The order matters, because the side is read from where the mark was just placed. Without a
 * target, camera or canvas the mark and label are hidden.
 */
#include "ui/TargetPointer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "ui/MinimapManager.h"

#include <cmath>
#include <cstdio>

namespace Duskvane::UI {

void TargetPointer::Reflect(dv::TypeBuilder<TargetPointer>& b) {
    b.Field("bonuds", &TargetPointer::bonuds)
        .Field("imageTarget", &TargetPointer::imageTarget)
        .Field("textDistanceToTarget", &TargetPointer::textDistanceToTarget)
        .Field("spriteNormalPointer", &TargetPointer::spriteNormalPointer)
        .Field("spriteSidePointer", &TargetPointer::spriteSidePointer)
        .Field("canvasRectTransform", &TargetPointer::canvasRectTransform);
}

void TargetPointer::Start() {
    // The helper stands in for the target, so it can be swung around the camera without touching
    // the target's stored position.
    pointerHelper = GetGameObject().GetScene().CreateGameObject("PointerHelper");
    UpdateTargetSideSprite();
}

// Gives the cosine of the angle between the view and the target: 1 straight ahead, 0 beside, -1
// behind. It also puts the helper back on the real target, undoing an earlier swing, and hands out
// the camera, which callers may use only when a value is returned.
std::optional<float> TargetPointer::AimAtTarget(dv::Camera*& camera) {
    const MinimapManager* minimap = dv::Managers::Find<MinimapManager>();
    camera = dv::Camera::Main();
    dv::GameObject* helper = pointerHelper.Get();
    if (!minimap || !minimap->TargetRealPosition || !camera || !helper) return std::nullopt;
    helper->GetTransform().SetPosition(*minimap->TargetRealPosition);
    const dv::Transform& eye = camera->GetTransform();
    const dv::Vector3 offset = *minimap->TargetRealPosition - eye.Position();
    const float distance = offset.Magnitude();
    // A target at the eye itself has no direction; the zero vector gives a dot of 0 and avoids
    // dividing by zero.
    const dv::Vector3 direction = distance > 1e-5f ? offset / distance : dv::Vector3::zero();
    return dv::Vector3::Dot(eye.Forward(), direction);
}

std::optional<dv::Vector2> TargetPointer::GetAnchoredTargetPosition() {
    dv::Camera* camera = nullptr;
    const std::optional<float> dot = AimAtTarget(camera);
    const dv::RectTransform* canvas = canvasRectTransform.Get();
    if (!dot || !canvas) return std::nullopt;
    dv::Transform& helper = pointerHelper.Get()->GetTransform();
    const dv::Transform& eye = camera->GetTransform();
    const dv::Vector3 toTarget = helper.Position() - eye.Position();
    // Decided before the swing below, from the target's true position; the swing direction and the
    // edge fallback both depend on it.
    const bool onLeft = dv::Vector3::Dot(eye.Right(), toTarget) < 0;
    if (*dot < minForwardDot) {
        // Beside or behind: swing the guide towards the view so it lands on the near side.
        const float degrees = (minForwardDot - *dot) / 1.05f * 90.0f;
        // The angle grows with the shortfall: a dot 0.525 under the threshold turns the helper by
        // 45 degrees, 1.05 under it by 90. The sign makes left and right targets swing opposite
        // ways.
        helper.RotateAround(eye.Position(), dv::Vector3::up(), onLeft ? degrees : -degrees);
    }
    const float screenWidth = float(dv::Screen::Width()), screenHeight = float(dv::Screen::Height());
    dv::Vector3 screen = camera->WorldToScreenPoint(helper.Position());
    // A guide swung exactly beside the eye projects nowhere; it belongs on its side's edge.
    if (screen.z <= 1e-3f || !std::isfinite(screen.x) || !std::isfinite(screen.y))
        screen = dv::Vector3(onLeft ? 0 : screenWidth, screenHeight / 2, 0);
    const dv::Rect layout = canvas->GetRect();
    // Screen pixels become canvas units: pixel 960 on a screen 1920 wide lands at 400 on a canvas
    // 800 wide.
    const float x = screen.x * layout.width / screenWidth;
    const float y = screen.y * layout.height / screenHeight;
    // The margins keep the mark off the border: with a margin of 50 on a width of 800, x stays
    // between 50 and 750.
    return dv::Vector2(dv::Mathf::Clamp(x, bonuds.x, layout.width - bonuds.x),
                       dv::Mathf::Clamp(y, bonuds.y, layout.height - bonuds.y));
}

// A target far enough ahead, or a missing piece, gives Real. Otherwise the mark's current place
// decides: left of the canvas middle is Left, the middle itself and beyond is Right. Call it after
// the mark has been moved, or it judges the previous frame's place.
TargetPointer::TargetSide TargetPointer::GetCurrentTargetSide() {
    dv::Camera* camera = nullptr;
    const std::optional<float> dot = AimAtTarget(camera);
    const dv::Image* image = imageTarget.Get();
    const dv::RectTransform* canvas = canvasRectTransform.Get();
    if (!dot || !image || !canvas || *dot >= forwardDotForChangeIcon) return TargetSide::Real;
    const dv::RectTransform* mark = dv::RectTransform::Of(image->GetGameObject());
    const float x = mark ? mark->AnchoredPosition().x : 0;
    return x < canvas->GetRect().width / 2 ? TargetSide::Left : TargetSide::Right;
}

void TargetPointer::UpdateTargetSideSprite() {
    dv::Image* image = imageTarget.Get();
    if (!image) return;
    // One side sprite serves both directions: it is used as drawn for Left and mirrored by a scale
    // of -1 for Right.
    const float scaleX = lastTargetSide == TargetSide::Right ? -1.0f : 1.0f;
    image->sprite = lastTargetSide == TargetSide::Real ? spriteNormalPointer : spriteSidePointer;
    image->GetTransform().SetLocalScale({scaleX, 1, 1});
    // The label sits inside the mirrored mark: mirroring it too keeps it readable.
    if (dv::Text* label = textDistanceToTarget.Get()) label->GetTransform().SetLocalScale({scaleX, 1, 1});
}

// Switches the image and text components, not their objects, so objects below them keep their own
// activity.
void TargetPointer::SetShown(bool shown) {
    if (dv::Image* image = imageTarget.Get()) image->SetEnabled(shown);
    if (dv::Text* label = textDistanceToTarget.Get()) label->SetEnabled(shown);
}

void TargetPointer::LateUpdate() {
    const std::optional<dv::Vector2> at = GetAnchoredTargetPosition();
    if (!at) {
        SetShown(false);
        return;
    }
    SetShown(true);
    if (dv::Image* image = imageTarget.Get())
        if (dv::RectTransform* mark = dv::RectTransform::Of(image->GetGameObject())) {
            // Anchoring to the lower left corner makes the anchored position count from there, as
            // the computed coordinates do.
            mark->SetAnchorMin({0, 0});
            mark->SetAnchorMax({0, 0});
            mark->SetAnchoredPosition(*at);
        }
    if (dv::Text* label = textDistanceToTarget.Get()) {
        // The minimap, its target and the camera need no check here: a position was returned above
        // only because they were present.
        const MinimapManager* minimap = dv::Managers::Find<MinimapManager>();
        const dv::Camera* camera = dv::Camera::Main();
        const float distance = (*minimap->TargetRealPosition - camera->GetTransform().Position()).Magnitude();
        char text[32];
        // Rounded to whole metres, so 12.6 reads "13 m".
        std::snprintf(text, sizeof text, "%.0f m", double(distance));
        label->text = text;
    }
    const TargetSide side = GetCurrentTargetSide();
    // The sprite and the mirroring are touched only when the side changes; Start has already
    // applied the initial side.
    if (side != lastTargetSide) {
        lastTargetSide = side;
        UpdateTargetSideSprite();
    }
}

} // namespace Duskvane::UI

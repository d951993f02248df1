/*
 * Draws the location's picture and places the player and target marks on it, using positions that
 * MinimapManager gives as fractions of the map. The MapMarks functions do the geometry and keep no
 * state. The canvas sizes the picture once in Start, then in each LateUpdate places the player's
 * mark, slides the picture after the player and refreshes the target. Follow relies on the centred
 * anchors and pivot that ShowLocationPicture sets.
 */
#include "ui/MinimapCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/MinimapManager.h"

#include <algorithm>

namespace Duskvane {

namespace MapMarks {

void Place(dv::RectTransform& map, dv::RectTransform& mark, dv::Vector2 fraction) {
    const dv::Rect rect = map.GetRect();
    // Both anchors at the corner make the anchored position count from the map's bottom left. On a
    // map of 200 x 100, the fraction (0.5, 0.25) lands at (99, 24).
    mark.SetAnchorMin({0, 0});
    mark.SetAnchorMax({0, 0});
    mark.SetAnchoredPosition({fraction.x * rect.width - 1, fraction.y * rect.height - 1});
}

// A position is only present when the manager was found, so reading the heading after the early
// return needs no second null check. Facing east, the manager returns -90, and adding 90 leaves
// the picture unturned along +x.
void PlacePlayer(dv::RectTransform& map, dv::RectTransform& mark) {
    const MinimapManager* minimap = dv::Managers::Find<MinimapManager>();
    const std::optional<dv::Vector2> at = minimap ? minimap->GetPlayerPosition() : std::nullopt;
    dv::GameObject& object = mark.GetGameObject();
    if (object.ActiveSelf() != at.has_value()) object.SetActive(at.has_value());
    if (!at) return;
    Place(map, mark, *at);
    // The mark's picture points along +x; a heading of 0 (north) turns it up the map.
    mark.SetLocalEulerAngles({0, 0, minimap->GetPlayerRotation() + 90});
}

void ShowLocationPicture(dv::Image& image, dv::RectTransform& map, bool fill) {
    const MinimapManager* minimap = dv::Managers::Find<MinimapManager>();
    if (!minimap) return;
    image.sprite = minimap->CurrentMapSprite();
    dv::Transform* parent = map.Parent();
    const dv::RectTransform* box = parent ? dv::RectTransform::Of(*parent) : nullptr;
    if (!box) return;
    // The pictures are drawn to the proportions of the ground they cover.
    const dv::Rect world = minimap->MinimapRect();
    const dv::Rect room = box->GetRect();
    // For ground of 200 x 100 in a box of 100 x 100 the factors are 0.5 and 1. Fitting takes the
    // smaller and gives 100 x 50; filling takes the larger and gives 200 x 100, which overhangs
    // the box by 50 on the left and right.
    const float across = room.width / world.width, up = room.height / world.height;
    const float scale = fill ? std::max(across, up) : std::min(across, up);
    map.SetAnchorMin({0.5f, 0.5f});
    map.SetAnchorMax({0.5f, 0.5f});
    map.SetPivot({0.5f, 0.5f});
    map.SetAnchoredPosition({0, 0});
    map.SetSizeDelta({world.width * scale, world.height * scale});
}

void Follow(dv::RectTransform& map, dv::Vector2 at) {
    dv::Transform* parent = map.Parent();
    const dv::RectTransform* box = parent ? dv::RectTransform::Of(*parent) : nullptr;
    if (!box) return;
    const dv::Rect room = box->GetRect();
    const dv::Vector2 size = map.SizeDelta();
    // The picture is centred in its parent: an offset of (0.5 - at) x size brings `at` to the middle.
    const float reachX = std::max(0.0f, (size.x - room.width) * 0.5f);
    // Reach is how far the picture can slide before its edge enters the box. The floor of zero
    // keeps a smaller picture centred and the clamp bounds in order. With 200 x 100 in a box of
    // 100 x 100, reachX is 50 and reachY is 0; a player at x = 0.9 asks for -80 and gets -50.
    const float reachY = std::max(0.0f, (size.y - room.height) * 0.5f);
    map.SetAnchoredPosition({std::clamp((0.5f - at.x) * size.x, -reachX, reachX),
                             std::clamp((0.5f - at.y) * size.y, -reachY, reachY)});
}

} // namespace MapMarks

void MinimapCanvas::Reflect(dv::TypeBuilder<MinimapCanvas>& b) {
    b.Field("locationMapImage", &MinimapCanvas::locationMapImage)
        .Field("minimapTransform", &MinimapCanvas::minimapTransform)
        .Field("playerPicTransform", &MinimapCanvas::playerPicTransform)
        .Field("targetPicTransform", &MinimapCanvas::targetPicTransform);
}

// The picture is sized here in fill mode. The target mark starts hidden, and as no last position
// is stored yet, the first target found always shows it.
void MinimapCanvas::Start() {
    dv::Image* image = locationMapImage.Get();
    dv::RectTransform* map = minimapTransform.Get();
    if (image && map) MapMarks::ShowLocationPicture(*image, *map, true);
    if (dv::RectTransform* target = targetPicTransform.Get()) target->GetGameObject().SetActive(false);
}

void MinimapCanvas::LateUpdate() {
    SetPlayerPosition();
    SetNewTargetPosition();
}

void MinimapCanvas::SetPlayerPosition() {
    dv::RectTransform* map = minimapTransform.Get();
    dv::RectTransform* mark = playerPicTransform.Get();
    if (map && mark) MapMarks::PlacePlayer(*map, *mark);
    const MinimapManager* minimap = dv::Managers::Find<MinimapManager>();
    if (map && minimap)
        if (const std::optional<dv::Vector2> at = minimap->GetPlayerPosition()) MapMarks::Follow(*map, *at);
}

void MinimapCanvas::SetNewTargetPosition() {
    dv::RectTransform* map = minimapTransform.Get();
    dv::RectTransform* mark = targetPicTransform.Get();
    if (!map || !mark) return;
    const MinimapManager* minimap = dv::Managers::Find<MinimapManager>();
    const std::optional<dv::Vector2> target = minimap ? minimap->TargetPosition : std::nullopt;
    if (!target) {
        if (mark->GetGameObject().ActiveSelf()) mark->GetGameObject().SetActive(false);
        // A target set again where the last one was shows again (the icon was hidden meanwhile).
        lastTargetPosition.reset();
        return;
    }
    // Compared with the position last placed, not with last frame's, so a slow drift adds up until
    // the mark moves. The mark is only activated past this point, which is why the branch above
    // has to clear the stored position.
    if (lastTargetPosition && (*lastTargetPosition - *target).Magnitude() < 0.00001f) return;
    mark->GetGameObject().SetActive(true);
    MapMarks::Place(*map, *mark, *target);
    lastTargetPosition = target;
}

} // namespace Duskvane

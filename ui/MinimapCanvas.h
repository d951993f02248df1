// The small map in the display's corner and what both maps share: the location's picture fitted
// into its box, and marks placed on it by their map fractions. The big map shows the whole
// picture; the small one fills its square window with it (a tall or wide location would show as a
// strip there) and slides it so that the player stays in view.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Managers.h"

#include <optional>

namespace dv {
class Image;
class RectTransform;
} // namespace dv

namespace Duskvane {

namespace MapMarks {
/// A mark at the fraction (fx, fy) of the map: (fx x width - 1, fy x height - 1) from the map's
/// bottom-left corner.
void Place(dv::RectTransform& map, dv::RectTransform& mark, dv::Vector2 fraction);
/// The player's mark placed and turned to the player's heading; hidden without a player.
void PlacePlayer(dv::RectTransform& map, dv::RectTransform& mark);
/// The location's picture on `image`, its rect sized to the picture's proportions inside its
/// parent: all of it within the parent, or (`fill`) covering the parent, overlapping it one way.
void ShowLocationPicture(dv::Image& image, dv::RectTransform& map, bool fill = false);
/// Slides a picture that overlaps its parent so that the fraction `at` comes as near the parent's
/// middle as the picture's edges allow.
void Follow(dv::RectTransform& map, dv::Vector2 at);
} // namespace MapMarks

class MinimapCanvas : public dv::ComponentT<MinimapCanvas, MyBehaviour> {
public:
    static MinimapCanvas* Instance() { return dv::Managers::Get<MinimapCanvas>(); }

    void SetPlayerPosition();
    /// Hides the target mark without a target; otherwise shows it at the target, moving it only
    /// when the target moved.
    void SetNewTargetPosition();

    void Start() override;
    void LateUpdate() override;
    static void Reflect(dv::TypeBuilder<MinimapCanvas>& b);

    // Scene data.
    dv::Handle<dv::Image> locationMapImage;
    dv::Handle<dv::RectTransform> minimapTransform; ///< the picture's rect
    dv::Handle<dv::RectTransform> playerPicTransform;
    dv::Handle<dv::RectTransform> targetPicTransform;

    std::optional<dv::Vector2> lastTargetPosition;
};

} // namespace Duskvane

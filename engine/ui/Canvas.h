// Root of an interface tree drawn over the screen (screen-space overlay). On its update it sizes
// its rect to the screen divided by the scale factor, lays the tree out and caches, in draw order,
// every graphic with its screen transform, clip and canvas groups: the renderer draws that list and
// pointer rays are tested against it. Updates are dirty-driven: nothing is redone while nothing
// that feeds layout changed. Nested canvases are drawn as part of their root canvas.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace dv {

class CanvasGroup;
class Graphic;
class ILayoutInput;
class RectTransform;

/// One graphic to draw, back to front.
struct CanvasDrawItem {
    Handle<Graphic> graphic;
    Matrix4x4 localToScreen; ///< the graphic's local space to screen pixels
    Rect rect;               ///< the graphic's local rectangle
    Rect clip;               ///< screen-space clip of the enclosing RectMask2Ds, when `clipped`
    bool clipped = false;
    bool hittable = false; ///< false when the rect is seen edge-on (no inverse)
    int groupChain = -1;   ///< first enclosing canvas group (internal chain)
    float inverse[6] = {}; ///< screen -> local affine map used by the ray test
};

template <class T, class Owner> class TypeBuilder;

class Canvas : public ComponentT<Canvas> {
public:
    enum class RenderMode { ScreenSpaceOverlay };

    Canvas() = default;
    Canvas(const Canvas& other);
    static void Reflect(TypeBuilder<Canvas, Component>& b);

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;     ///< higher canvases draw on top and are hit first
    float scaleFactor = 1.0f; ///< used when no enabled CanvasScaler is on the same object

    RectTransform* GetRectTransform() const;
    /// True when no enabled canvas is above it.
    bool IsRootCanvas() const;
    /// The scaler's factor when a scaler drives it, else scaleFactor.
    float EffectiveScaleFactor() const;
    /// The screen rectangle it covers, in pixels.
    Rect PixelRect() const;

    /// Brings every root canvas up to date now (layout and caches), where anything changed.
    static void ForceUpdateCanvases();
    /// Enabled root canvases, the one hit first (highest sorting order, later root on ties) first.
    static std::vector<Canvas*> RootCanvasesFrontToBack();
    /// Every graphic under the point that catches rays, front to back across all root canvases.
    static void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out);

    /// Graphics of this canvas in draw order (as of its last update).
    const std::vector<CanvasDrawItem>& DrawItems() const { return drawItems_; }
    /// Graphics of this canvas under the point, front to back.
    void Raycast(const Vector2& screenPoint, std::vector<RaycastResult>& out) const;
    /// The colour to draw an item with: its graphic's colour and tint times its groups' alpha.
    Color ItemColor(const CanvasDrawItem& item) const;
    /// How many times it laid itself out (a dirty-flag check for tests and profiling).
    uint64_t UpdateCount() const { return updateCount_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct GroupLink {
        Handle<CanvasGroup> group;
        int next;
    };

    bool NeedsUpdate(float scale);
    void Rebuild(float scale);
    void DriveRootRect(RectTransform& rect, float scale);
    void BuildCaches();
    bool ChainBlocksRaycasts(int chain) const;
    float ChainAlpha(int chain) const;

    LayoutRebuilder rebuilder_;
    std::vector<CanvasDrawItem> drawItems_;
    std::vector<Rect> hitBounds_; ///< per draw item: its screen box within its clip, tested first
    // Screen cells of kHitCell pixels, each listing the items whose box touches it (in draw
    // order), so that a ray looks at the few items near it.
    static constexpr float kHitCell = 64.0f;
    int gridColumns_ = 0, gridRows_ = 0;
    std::vector<int> cellStart_; ///< gridColumns_ * gridRows_ + 1 offsets into cellItems_
    std::vector<int> cellItems_;
    void BuildHitGrid();
    bool TestItem(int index, const Vector2& p, std::vector<RaycastResult>& out) const;
    std::vector<GroupLink> groupLinks_;
    struct Input {
        Handle<Component> owner;
        ILayoutInput* input;
    };
    std::vector<Input> inputs_;
    bool built_ = false;
    float lastScale_ = 0;
    uint64_t lastScreen_ = 0;
    uint64_t lastStructure_ = 0;
    uint64_t updateCount_ = 0;
};

DV_ENUM_NAMES(Canvas::RenderMode, {"ScreenSpaceOverlay", Canvas::RenderMode::ScreenSpaceOverlay})

} // namespace dv

// Anchoring and scaling: where a rect lands on the screen for its anchors, pivot, position and
// size, under canvases scaled for different screens, and how it follows transform-level moves.
#include "UiFixture.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace {

using dv::Rect;
using dv::Vector2;

// Works out where a rect must land on screen from its anchors, pivot, position and size, with y
// growing upwards from the bottom-left corner. The tests build a canvas and rects through the
// fixture, change something such as a pivot, a resolution or a parent, and compare the result with
// numbers worked out by hand. Those numbers rest on a 1280x720 screen and on new rects having a
// centred pivot, unless the test sets something else.
class RectTransformTest : public UiFixture {};

struct AnchorCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect expected; ///< screen pixels on a 1280x720 screen, inside a 400x200 panel at (100, 50)
};

// Each axis works alone. The size is the anchor span times the parent's size, plus the case's
// size; the pivot sits its own fraction of the way between the anchors, plus the position.
// "stretched with margins" in x: 400 - 20 = 380 wide, pivot at 100 + 200 = 300, left edge 300 -
// 190 = 110.
TEST_F(RectTransformTest, AnchorsPivotPositionAndSizePlaceTheRectInItsParent) {
    const AnchorCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {250, 130, 100, 40}},
        {"centred, offset",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -20},
         {100, 40},
         {280, 110, 100, 40}},
        {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {50, 20}, {110, 55, 50, 20}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -5}, {50, 20}, {440, 225, 50, 20}},
        {"top-right corner, centred pivot",
         {1, 1},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {50, 20},
         {475, 240, 50, 20}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50, 400, 200}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {110, 55, 380, 190}},
        {"stretched, moved", {0, 0}, {1, 1}, {0.5f, 0.5f}, {15, 0}, {0, 0}, {115, 50, 400, 200}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}, {100, 220, 400, 30}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {100, 50, 200, 200}},
        {"anchors apart, pivot off-centre",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         {0, 0},
         {0, 0},
         {0, 0},
         {200, 100, 200, 100}},
    };
    auto& canvas = MakeCanvas();
    auto& panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {100, 50}, {400, 200});
    // Puts the panel's bottom-left corner at (100, 50), which every expected rect counts from;
    // with a centred pivot that corner would be at (-100, -50).
    panel.SetPivot({0, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& rt = MakeRect(c.what, panel, c.anchorMin, c.anchorMax, c.position, c.size);
        // Changing the pivot must leave the anchored position as it was given, because the
        // expected rects measure that position from the new pivot.
        rt.SetPivot(c.pivot);
        dv::Canvas::ForceUpdateCanvases();
        EXPECT_TRUE(RectNear(rt.WorldRect(), c.expected));
        EXPECT_EQ(rt.GetRect().size(), c.expected.size()); // local size equals pixels at scale 1
    }
}

// Matching half and half takes the geometric mean of the two ratios: 2560x720 gives 2 and 1, so
// sqrt(2 * 1) = 1.414, not the average 1.5. The other screens have the reference's shape, so both
// ratios agree.
struct ScreenCase {
    int width, height;
    float scale; ///< expected for a 1280x720 reference matched half by width, half by height
};

TEST_F(RectTransformTest, ScaledCanvasKeepsCornerAnchoredRectsInTheirCornerOnEveryScreen) {
    const ScreenCase screens[] = {
        {1280, 720, 1.0f}, {2560, 1440, 2.0f},           {1920, 1080, 1.5f},
        {640, 360, 0.5f},  {2560, 720, std::sqrt(2.0f)},
    };
    auto& canvas = MakeCanvas();
    auto* scaler = canvas.GetGameObject().AddComponent<dv::CanvasScaler>();
    scaler->uiScaleMode = dv::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    auto& corner = MakeRect("TopRight", canvas, {1, 1}, {1, 1}, {-20, -10}, {100, 50});
    corner.SetPivot({1, 1});
    auto& full = MakeRect("Full", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    for (const auto& s : screens) {
        SCOPED_TRACE(::testing::Message() << s.width << "x" << s.height);
        dv::Screen::SetResolution(s.width, s.height);
        Frame();
        const auto* c = canvas.GetGameObject().GetComponent<dv::Canvas>();
        EXPECT_NEAR(c->EffectiveScaleFactor(), s.scale, 1e-4f);
        const float w = float(s.width), h = float(s.height);
        // Offsets and sizes grow with the scale while the anchor stays on the real screen corner.
        // At 2560x1440 the left edge is 2560 - 120 * 2 = 2320 and the bottom 1440 - 60 * 2 = 1320.
        EXPECT_TRUE(RectNear(corner.WorldRect(), {w - (20 + 100) * s.scale, h - (10 + 50) * s.scale,
                                                  100 * s.scale, 50 * s.scale}));
        EXPECT_TRUE(RectNear(full.WorldRect(), {0, 0, w, h}));
        EXPECT_TRUE(
            RectNear(canvas.GetRect(), {-w / s.scale / 2, -h / s.scale / 2, w / s.scale, h / s.scale}));
    }
}

// Against the 800x600 reference a 1600x600 screen has a width ratio of 2 and a height ratio of 1,
// so each case that scales with the screen must pick the right one of the two. A reported density
// of 0 has to give 1, since a factor of 0 would leave nothing visible.
TEST_F(RectTransformTest, ScalerModesChooseTheirFactorFromTheScreen) {
    using Mode = dv::CanvasScaler::ScaleMode;
    using Match = dv::CanvasScaler::ScreenMatchMode;
    struct Case {
        const char* what;
        Mode mode;
        Match match;
        float matchWidthOrHeight;
        Vector2 screen;
        float dpi;
        float expected;
    };
    const Case cases[] = {
        {"constant", Mode::ConstantPixelSize, Match::MatchWidthOrHeight, 0, {1000, 500}, 96, 1.5f},
        {"width", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 0, {1600, 600}, 96, 2.0f},
        {"height", Mode::ScaleWithScreenSize, Match::MatchWidthOrHeight, 1, {1600, 600}, 96, 1.0f},
        {"expand takes the smaller", Mode::ScaleWithScreenSize, Match::Expand, 0, {1600, 600}, 96, 1.0f},
        {"shrink takes the larger", Mode::ScaleWithScreenSize, Match::Shrink, 0, {1600, 600}, 96, 2.0f},
        {"density", Mode::ConstantPhysicalSize, Match::MatchWidthOrHeight, 0, {800, 600}, 192, 2.0f},
        {"no density reported",
         Mode::ConstantPhysicalSize,
         Match::MatchWidthOrHeight,
         0,
         {800, 600},
         0,
         1.0f},
    };
    // The screen and density are passed in as arguments, so a scaler without a canvas is enough.
    // The 1.5 set here may show up only in the constant-pixel case.
    dv::CanvasScaler scaler;
    scaler.scaleFactor = 1.5f;
    scaler.referenceResolution = {800, 600};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        scaler.uiScaleMode = c.mode;
        scaler.screenMatchMode = c.match;
        scaler.matchWidthOrHeight = c.matchWidthOrHeight;
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen, c.dpi), c.expected, 1e-4f);
    }
}

TEST_F(RectTransformTest, StretchedChildFollowsItsParentsSizeWhileAPinnedOneKeepsItsOwn) {
    auto& canvas = MakeCanvas();
    auto& panel = MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& stretched = MakeRect("Stretched", panel, {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    auto& pinned = MakeRect("Pinned", panel, {1, 0}, {1, 0}, {0, 0}, {20, 20});
    // No canvas update follows the resize, so the children's rects must already reflect it when
    // read. The panel now runs from 440 to 840 across and 210 to 510 up; the stretched child's -10
    // is split between opposite edges, 5 units each, which puts its corner at (445, 215).
    panel.SetSizeDelta({400, 300});
    EXPECT_EQ(stretched.GetRect().size(), Vector2(390, 290));
    EXPECT_TRUE(RectNear(stretched.WorldRect(), {445, 215, 390, 290}));
    EXPECT_EQ(pinned.GetRect().size(), Vector2(20, 20));
    EXPECT_TRUE(
        RectNear(pinned.WorldRect(), {830, 200, 20, 20})); // centred on the panel's right-bottom corner
}

TEST_F(RectTransformTest, TransformLevelMovesAndReparentingKeepAnchoredPositionInStep) {
    auto& canvas = MakeCanvas();
    auto& a = MakeRect("A", canvas, {0, 0}, {0, 0}, {100, 100}, {200, 200});
    // B's centre is at (1280 - 300, 720 - 300) = (980, 420), so the corner the item is later
    // measured from is (880, 320).
    auto& b = MakeRect("B", canvas, {1, 1}, {1, 1}, {-300, -300}, {200, 200});
    auto& item = MakeRect("Item", a, {0, 0}, {0, 0}, {10, 20}, {30, 30});
    dv::Canvas::ForceUpdateCanvases();

    // A world move shows up in the anchored position.
    item.SetPosition({40, 50, 0});
    EXPECT_EQ(item.AnchoredPosition(), Vector2(40, 50)); // A's bottom-left corner is the screen's origin

    // Keeping the world pose: same screen place, new anchored position.
    const Rect before = item.WorldRect();
    item.SetParent(&b, true);
    EXPECT_TRUE(RectNear(item.WorldRect(), before));
    EXPECT_EQ(item.AnchoredPosition(), Vector2(40 - 880, 50 - 320)); // from B's bottom-left corner

    // Keeping local values: the anchored position stays and the screen place follows the parent.
    item.SetAnchoredPosition({10, 20});
    item.SetParent(&a, false);
    EXPECT_EQ(item.AnchoredPosition(), Vector2(10, 20));
    EXPECT_TRUE(RectNear(item.WorldRect(), {0 + 10 - 15, 0 + 20 - 15, 30, 30}));
}

TEST_F(RectTransformTest, CopiesOfATemplateKeepTheirAnchoredPositionUnderTheirNewParent) {
    auto& canvas = MakeCanvas();
    auto& holder = MakeRect("Templates", canvas, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    auto& list = MakeRect("List", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 400});
    // A strip 50 high whose centre hangs 25 below its parent's top edge. Its width comes from the
    // parent, 50 under the holder but 300 under the list, so the copy comes out right only if it
    // keeps its anchored values and not its world pose.
    auto& row = MakeRect("Row", holder, {0, 1}, {1, 1}, {0, -25}, {0, 50});
    MakeRect("Label", row, {0, 0}, {1, 1}, {5, 0}, {-10, 0});
    row.GetGameObject().SetActive(false);

    dv::GameObject* copy = dv::GameObject::Instantiate(row.GetGameObject(), &list);
    copy->SetActive(true);
    auto& copyRect = *dv::RectTransform::Of(*copy);
    auto& label = *dv::RectTransform::Of(copyRect.Find("Label")->GetGameObject());
    dv::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(copyRect.AnchoredPosition(), Vector2(0, -25));
    EXPECT_TRUE(RectNear(copyRect.WorldRect(), {490, 510, 300, 50})); // the list's top strip
    EXPECT_TRUE(RectNear(label.WorldRect(), {500, 510, 290, 50}));
}

TEST_F(RectTransformTest, OffsetsInsetsAndSizesFollowTheirDefinitions) {
    auto& canvas = MakeCanvas();
    auto& panel = MakeRect("Panel", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 200});
    panel.SetPivot({0, 0});
    auto& rt = MakeRect("R", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_TRUE(RectNear(rt.WorldRect(), {10, 20, 360, 140}));
    EXPECT_EQ(rt.OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt.OffsetMax(), Vector2(-30, -40));

    // Each call settles one axis and must leave the other alone: Top gives y = 200 - 15 - 50 =
    // 135, Right gives x = 400 - 5 - 60 = 335.
    rt.SetInsetAndSizeFromParentEdge(dv::RectTransform::Edge::Top, 15, 50);
    rt.SetInsetAndSizeFromParentEdge(dv::RectTransform::Edge::Right, 5, 60);
    EXPECT_TRUE(RectNear(rt.WorldRect(), {335, 135, 60, 50}));

    // The anchors now span 200 of the panel's 400 units, so a width of 120 has to be held as a
    // size delta of -80.
    rt.SetAnchors({0, 0}, {0.5f, 1});
    rt.SetSizeWithCurrentAnchors(dv::RectTransform::Axis::Horizontal, 120);
    EXPECT_EQ(rt.GetRect().width, 120);
    EXPECT_EQ(rt.SizeDelta().x, 120 - 200);
}

TEST_F(RectTransformTest, RotationAboutTheScreenAxisTurnsTheCornersAroundThePivot) {
    auto& canvas = MakeCanvas();
    auto& rt = MakeRect("R", canvas, {0, 0}, {0, 0}, {200, 100}, {100, 40});
    rt.SetPivot({0, 0});
    rt.SetLocalEulerAngles({0, 0, 90});
    // Corners are numbered by the rect's own layout, so index 3 is still its bottom-right corner
    // after the turn. The turn takes an offset (x, y) from the pivot to (-y, x): the top-left
    // corner at (0, 40) goes to (-40, 0), which gives the left edge 160 below.
    const auto c = rt.GetWorldCorners();
    // A positive quarter turn is counter-clockwise on screen: the rect's width now runs up the
    // screen and its height to the left of the pivot.
    EXPECT_TRUE(RectNear(rt.WorldRect(), {160, 100, 40, 100}));
    EXPECT_NEAR(c[0].x, 200, 1e-3f); // the bottom-left corner is the pivot and stays put
    EXPECT_NEAR(c[0].y, 100, 1e-3f);
    EXPECT_NEAR(c[3].x, 200, 1e-3f); // the bottom-right corner went up
    EXPECT_NEAR(c[3].y, 200, 1e-3f);
}

} // namespace

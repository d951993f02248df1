// Screen points into rect space and containment, the two questions the touch controls ask.
#include "UiFixture.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransformUtility.h"

namespace {

using dv::RectTransformUtility;
using dv::Vector2;

// Asks where a screen point lies in a rect's own space and whether the rect contains it. Both
// questions have to undo the canvas scale and the rect's position, scale and turn, so the tests
// vary these and compare with points worked out by hand. Local points are measured from the pivot,
// and a rect flattened to zero width must answer no to both questions.
class ScreenToLocalTest : public UiFixture {};

// The expected point is the offset from the pivot, turned back and divided by both scales. For the
// quarter turn, (0, 40) on screen turns back to (40, 0); for either doubled scale, (60, 20) halves
// to (30, 10).
TEST_F(ScreenToLocalTest, ScreenPointsLandInTheRectsOwnSpaceWhateverItsPivotScaleAndTurn) {
    struct Case {
        const char* what;
        Vector2 pivot;
        float canvasScale;
        float scale;
        float turnDegrees;
        Vector2 screen;
        Vector2 expected;
    };
    // The rect's pivot sits at screen (640, 360) in every case; it is 200x100 layout units.
    const Case cases[] = {
        {"at the pivot", {0.5f, 0.5f}, 1, 1, 0, {640, 360}, {0, 0}},
        {"right and up", {0.5f, 0.5f}, 1, 1, 0, {700, 380}, {60, 20}},
        {"pivot at the corner", {0, 0}, 1, 1, 0, {650, 370}, {10, 10}},
        {"rect scaled up", {0.5f, 0.5f}, 1, 2, 0, {700, 380}, {30, 10}},
        {"canvas scaled up", {0.5f, 0.5f}, 2, 1, 0, {700, 380}, {30, 10}},
        {"quarter turn", {0.5f, 0.5f}, 1, 1, 90, {640, 400}, {40, 0}},
        {"half turn", {0.5f, 0.5f}, 1, 1, 180, {600, 350}, {40, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& canvas = MakeCanvas();
        canvas.GetGameObject().GetComponent<dv::Canvas>()->scaleFactor = c.canvasScale;
        auto& rt = MakeRect("R", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
        rt.SetPivot(c.pivot);
        // A zero offset from the centre anchor keeps the pivot at the screen's centre for any
        // pivot and any canvas scale, which the table relies on.
        rt.SetAnchoredPosition({0, 0});
        rt.SetLocalScale({c.scale, c.scale, 1});
        rt.SetLocalEulerAngles({0, 0, c.turnDegrees});
        dv::Canvas::ForceUpdateCanvases();
        Vector2 local;
        // Asserted rather than expected, because the local point means nothing when the call
        // reports failure.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, c.screen, local));
        EXPECT_NEAR(local.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(local.y, c.expected.y, 1e-3f);
        dv::GameObject::DestroyImmediate(&canvas.GetGameObject());
    }
}

// The rect covers 100 <= x < 150 and 100 <= y < 120, so two rects that share an edge never both
// claim a point on it.
TEST_F(ScreenToLocalTest, ContainmentIncludesTheMinEdgesAndExcludesTheMaxEdges) {
    auto& canvas = MakeCanvas();
    auto& rt = MakeRect("R", canvas, {0, 0}, {0, 0}, {100, 100}, {50, 20});
    rt.SetPivot({0, 0});
    dv::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {100, 100}));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, {149.9f, 119.9f}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {150, 110}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {120, 120}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {99.9f, 110}));
}

TEST_F(ScreenToLocalTest, TurnedRectContainsItsOwnAreaNotItsBoundingBox) {
    auto& canvas = MakeCanvas();
    auto& rt = MakeRect("Diamond", canvas, {0, 0}, {0, 0}, {500, 300}, {100, 100});
    rt.SetLocalEulerAngles({0, 0, 45});
    dv::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(
        RectTransformUtility::RectangleContainsScreenPoint(rt, {500, 365})); // inside, near the top tip
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {560, 360})); // box corner, outside
}

TEST_F(ScreenToLocalTest, RectSeenEdgeOnHasNoLocalPointAndContainsNothing) {
    auto& canvas = MakeCanvas();
    auto& rt = MakeRect("Flat", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    rt.SetLocalScale({0, 1, 1});
    // Starting from a recognisable value shows that a failed conversion leaves the output
    // untouched. A zero x scale cannot be undone, so even the pivot's own screen point has no
    // answer.
    Vector2 local{7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, {640, 360}, local));
    EXPECT_EQ(local, Vector2(7, 7));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, {640, 360}));
}

} // namespace

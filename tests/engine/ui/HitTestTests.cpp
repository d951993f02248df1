// Which graphic a pointer ray hits: the topmost by canvas sort order and draw order, skipping
// graphics that do not catch rays, groups that let rays through, and clipped areas.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"

#include <string>
#include <vector>

namespace {

using dv::Vector2;

// Builds small canvases of overlapping images through the UiFixture helpers and asks the event
// system which of them a screen point hits. Most of the checks call RaycastAll through the two
// helpers, which reduce the results to object names in front-to-back order, so they need no frame
// to pass. The last test submits pointers instead and must run a frame before it reads the hover
// state. Overlap is deliberate: a point is chosen where two or more graphics compete, so the name
// that comes back shows which rule decided.
class HitTestTest : public UiFixture {
protected:
    // An empty string stands for no hit at all, so the result can be compared without checking the
    // list first.
    std::string Hit(Vector2 p) {
        std::vector<dv::RaycastResult> hits;
        events.RaycastAll(p, hits);
        return hits.empty() ? "" : hits.front().gameObject->Name();
    }
    // Keeps the order RaycastAll gives, front first, so a test can check the whole stack and not
    // just its top.
    std::vector<std::string> AllHits(Vector2 p) {
        std::vector<dv::RaycastResult> hits;
        events.RaycastAll(p, hits);
        std::vector<std::string> names;
        for (auto& h : hits)
            names.push_back(h.gameObject->Name());
        return names;
    }
};

TEST_F(HitTestTest, LaterSiblingsDrawOnTopAndAreHitFirstUntilTheOrderChanges) {
    auto& canvas = MakeCanvas();
    // A covers 100 to 300 on both axes and B 150 to 350, so (200, 200) lies in both, (120, 120) in
    // A alone and (50, 50) in neither. C is far from every tested point and must not turn up in
    // the list.
    MakeImage("A", canvas, {100, 100}, {200, 200});
    auto& b = MakeImage("B", canvas, {150, 150}, {200, 200});
    MakeImage("C", canvas, {400, 400}, {50, 50});
    EXPECT_EQ(AllHits({200, 200}), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(Hit({120, 120}), "A");
    EXPECT_EQ(Hit({50, 50}), "");
    // As first sibling B is drawn before A and so ends up beneath it.
    b.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(Hit({200, 200}), "A");
}

TEST_F(HitTestTest, ChildrenDrawOverTheirParentAndTheirParentsLaterSiblingsOverThem) {
    auto& canvas = MakeCanvas();
    auto& panel = MakeImage("Panel", canvas, {0, 0}, {500, 500});
    MakeImage("Child", panel.GetTransform(), {10, 10}, {100, 100});
    // Cover spans 50 to 70, inside both Child (10 to 110) and Panel. At (55, 55) all three
    // overlap, and Cover wins because it is drawn after the whole subtree of Panel.
    MakeImage("Cover", canvas, {50, 50}, {20, 20});
    EXPECT_EQ(Hit({20, 20}), "Child");
    EXPECT_EQ(Hit({55, 55}), "Cover");
    EXPECT_EQ(Hit({300, 300}), "Panel");
}

TEST_F(HitTestTest, HigherSortOrderCanvasIsHitFirstAndLaterRootsWinTies) {
    auto& hud = MakeCanvas("Hud", 0);
    MakeImage("HudImage", hud, {0, 0}, {300, 300});
    auto& popups = MakeCanvas("Popups", 5);
    MakeImage("PopupImage", popups, {0, 0}, {300, 300});
    // Ties with Hud at order 0 but was made later, so its image comes ahead of HudImage.
    auto& later = MakeCanvas("Later", 0);
    MakeImage("LaterImage", later, {0, 0}, {300, 300});
    EXPECT_EQ(AllHits({10, 10}), (std::vector<std::string>{"PopupImage", "LaterImage", "HudImage"}));
    // At -1 the popups fall below both canvases of order 0, leaving the tie between those two to
    // decide the front.
    popups.GetGameObject().GetComponent<dv::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Hit({10, 10}), "LaterImage");
}

TEST_F(HitTestTest, CanvasGroupsAndRayTargetsDecideWhetherTheFrontGraphicBlocksTheBackOne) {
    struct Case {
        const char* what;
        bool groupBlocks; ///< the panel's group
        int innerGroup;   ///< 0 none, 1 blocking and ignoring parents, 2 blocking, 3 disabled non-blocking
        bool frontRaycastTarget;
        bool frontActive;
        const char* expected;
    };
    const Case cases[] = {
        {"plain", true, 0, true, true, "Front"},
        {"group lets rays through", false, 0, true, true, "Back"},
        {"inner group ignores its parents", false, 1, true, true, "Front"},
        {"inner group still under the letting-through parent", false, 2, true, true, "Back"},
        {"a disabled group counts for nothing", true, 3, true, true, "Front"},
        {"not a ray target", true, 0, false, true, "Back"},
        {"inactive", true, 0, true, false, "Back"},
    };
    // Back covers 0 to 400 and Front 100 to 200, so (150, 150) is in both, and Back is hit exactly
    // when Front lets the ray through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& canvas = MakeCanvas();
        MakeImage("Back", canvas, {0, 0}, {400, 400});
        auto& panel = MakeRect("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        panel.GetGameObject().AddComponent<dv::CanvasGroup>()->blocksRaycasts = c.groupBlocks;
        auto& holder = MakeRect("Holder", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        if (c.innerGroup != 0) {
            auto* inner = holder.GetGameObject().AddComponent<dv::CanvasGroup>();
            inner->ignoreParentGroups = c.innerGroup == 1;
            // The disabled group is set not to block: if it still counted, the ray would reach
            // Back and the case would fail.
            inner->blocksRaycasts = c.innerGroup != 3;
            if (c.innerGroup == 3) inner->SetEnabled(false);
        }
        auto& front = MakeImage("Front", holder, {100, 100}, {100, 100});
        front.raycastTarget = c.frontRaycastTarget;
        front.GetGameObject().SetActive(c.frontActive);
        EXPECT_EQ(Hit({150, 150}), c.expected);
        // Removes this case's graphics at once, or they would still lie under the same point in
        // the next case.
        dv::GameObject::DestroyImmediate(&canvas.GetGameObject());
    }
}

TEST_F(HitTestTest, RectMaskClipsHitsToItsRectangle) {
    auto& canvas = MakeCanvas();
    auto& viewport = MakeRect("Viewport", canvas, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    // With the pivot in its lower-left corner the viewport spans x 100 to 300 and y 100 to 200.
    // Row then spans y 180 to 240, so y 190 is inside both, while y 210 is inside Row but clipped
    // away.
    viewport.SetPivot({0, 0});
    viewport.GetGameObject().AddComponent<dv::RectMask2D>();
    MakeImage("Row", viewport, {0, 80}, {200, 60}); // half of it scrolled out above the viewport
    EXPECT_EQ(Hit({150, 190}), "Row");
    EXPECT_EQ(Hit({150, 210}), "");
}

TEST_F(HitTestTest, MovedElementIsHitWhereItIsNowWithoutWaitingForAFrame) {
    auto& canvas = MakeCanvas();
    auto& image = MakeImage("Moving", canvas, {0, 0}, {50, 50});
    EXPECT_EQ(Hit({25, 25}), "Moving");
    // No frame runs between the move and the next two hits, so the ray test has to work from the
    // current transform and not from a rectangle kept from the last layout.
    dv::RectTransform::Of(image.GetGameObject())->SetAnchoredPosition({600, 300});
    EXPECT_EQ(Hit({25, 25}), "");
    EXPECT_EQ(Hit({620, 320}), "Moving");
}

TEST_F(HitTestTest, PointerOverAnElementIsReportedPerPointer) {
    auto& canvas = MakeCanvas();
    MakeImage("Button", canvas, {0, 0}, {100, 100});
    // Pointer -1 hovers without being pressed and pointer 3 is down; the answers are read after
    // Frame, which processes what was submitted.
    events.SubmitPointer(-1, {50, 50}, false);
    events.SubmitPointer(3, {500, 500}, true);
    Frame();
    EXPECT_TRUE(events.IsPointerOverGameObject(-1));
    EXPECT_FALSE(events.IsPointerOverGameObject(3));
    events.SubmitPointer(-1, {300, 300}, false);
    events.SubmitPointer(3, {10, 10}, true);
    Frame();
    EXPECT_FALSE(events.IsPointerOverGameObject(-1));
    EXPECT_TRUE(events.IsPointerOverGameObject(3));
    events.SubmitPointer(3, {10, 10}, false); // the finger lifts: it is over nothing any more
    Frame();
    EXPECT_FALSE(events.IsPointerOverGameObject(3));
}

} // namespace

// Lists of rows made from templates lay themselves out: groups size and place their children,
// fitters grow containers to their content, and the canvas lays out again only after a change.
#include "UiFixture.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using dv::Rect;
using dv::Vector2;

// Builds lists, rows, grids and labels in code and compares the rectangles that layout gives them
// with sums worked out by hand. The list helpers make a container that grows with its rows, an
// inactive row template, and live copies of that template with their own captions. Tests either
// run a frame or force the canvases to update before reading a rectangle, since the sizes are not
// settled until then. World coordinates have y pointing up on a screen 720 high, so a list that
// hangs from the top counts down from 720.
class LayoutGroupTest : public UiFixture {
protected:
    // Expects the canvas root itself; the component is dereferenced without a check, so a child
    // rect must not be passed.
    dv::Canvas& CanvasOf(dv::RectTransform& rt) { return *rt.GetGameObject().GetComponent<dv::Canvas>(); }

    /// A list anchored to the canvas's top-left corner, 300 wide, growing downward with its rows.
    dv::RectTransform& MakeList(dv::RectTransform& canvas) {
        auto& list = MakeRect("List", canvas, {0, 1}, {0, 1}, {0, 0}, {300, 0});
        // With the pivot on the top edge, a change of height moves the bottom edge and leaves the
        // top where it is.
        list.SetPivot({0, 1});
        auto* group = list.GetGameObject().AddComponent<dv::VerticalLayoutGroup>();
        group->padding = {10, 10, 10, 10};
        group->spacing = 5;
        // The group sets row heights from their preferred height, and with forced expansion off it
        // does not stretch them to fill spare space.
        group->childControlHeight = true;
        group->childForceExpandHeight = false;
        // Turns the group's preferred height into the list's own height, which starts at 0.
        list.GetGameObject().AddComponent<dv::ContentSizeFitter>()->verticalFit =
            dv::ContentSizeFitter::FitMode::PreferredSize;
        return list;
    }

    /// An inactive row template: a 40-high element with a label.
    dv::GameObject& MakeRowTemplate(dv::RectTransform& canvas) {
        auto& row = MakeRect("Row", canvas);
        row.GetGameObject().AddComponent<dv::LayoutElement>()->preferredHeight = 40;
        // Anchored to all four corners with no size offset, so the label always matches the row's
        // rectangle.
        auto& label = MakeRect("Text", row, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        label.GetGameObject().AddComponent<dv::Text>();
        // The template sits on the canvas beside the list and stays switched off; copies are what
        // the user of the list sees.
        row.GetGameObject().SetActive(false);
        return row.GetGameObject();
    }

    dv::RectTransform& AddRow(dv::GameObject& rowTemplate, dv::RectTransform& list,
                              const std::string& caption) {
        dv::GameObject* row = dv::GameObject::Instantiate(rowTemplate, &list);
        // Needed because the template is inactive and an inactive row is left out of layout.
        row->SetActive(true);
        row->GetTransform().Find("Text")->GetGameObject().GetComponent<dv::Text>()->text = caption;
        return *dv::RectTransform::Of(*row);
    }
};

TEST_F(LayoutGroupTest, RowsMadeFromATemplateStackInAListThatGrowsToFitThem) {
    auto& canvas = MakeCanvas();
    auto& list = MakeList(canvas);
    auto& rowTemplate = MakeRowTemplate(canvas);
    std::vector<dv::RectTransform*> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back(&AddRow(rowTemplate, list, "row " + std::to_string(i)));
    Frame();

    // Padding 10 + 10, five rows of 40 and four gaps of 5 make 240.
    EXPECT_EQ(list.GetRect().height, 10 + 5 * 40 + 4 * 5 + 10);
    // Each row starts 45 below the one before, 40 of height and 5 of spacing. Row 1, for example,
    // has its bottom at 720 - 10 - 45 - 40 = 625. The width is 300 less 10 of padding on either
    // side.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Rows fill the list's width inside the padding and go down from its top-left corner.
        EXPECT_TRUE(RectNear(rows[size_t(i)]->WorldRect(), {10, 720 - 10 - 45.0f * float(i) - 40, 280, 40}));
        auto* label = dv::RectTransform::Of(rows[size_t(i)]->Find("Text")->GetGameObject());
        EXPECT_TRUE(RectNear(label->WorldRect(), rows[size_t(i)]->WorldRect()));
    }

    // A row switched off leaves no gap; a row moved first is laid out first.
    rows[1]->GetGameObject().SetActive(false);
    // The order of the active rows is now 4, 0, 2, 3, so their tops run 710, 665, 620, 575 and the
    // list is 195 high.
    rows[4]->SetAsFirstSibling();
    Frame();
    EXPECT_EQ(list.GetRect().height, 10 + 4 * 40 + 3 * 5 + 10);
    EXPECT_NEAR(rows[4]->WorldRect().yMax(), 710, 1e-3f);
    EXPECT_NEAR(rows[0]->WorldRect().yMax(), 710 - 45, 1e-3f);
    EXPECT_NEAR(rows[2]->WorldRect().yMax(), 710 - 90, 1e-3f);
}

TEST_F(LayoutGroupTest, RowSpareWidthIsSharedByFlexibleWeightAndAShortRowSqueezesTowardMinimum) {
    struct Case {
        const char* what;
        float rowWidth;
        float expectA, expectB;
    };
    // A: min 50, preferred 100, flexible 1.  B: min 50, preferred 100, flexible 3.
    const Case cases[] = {
        {"exactly preferred", 200, 100, 100},
        {"spare shared 1:3", 400, 150, 250},
        {"halfway between min and preferred", 150, 75, 75},
        {"below minimum", 80, 50, 50},
    };
    // At 400 the preferred widths use 200, and the other 200 is split 50 to 150, giving 150 and
    // 250. At 150 the row is halfway between the minimum total of 100 and the preferred total of
    // 200, so each child gets 50 + 0.5 * 50 = 75. At 80 the children keep their minimum of 50 and
    // together run 20 past the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& canvas = MakeCanvas();
        auto& row = MakeRect("Row", canvas, {0, 0}, {0, 0}, {0, 0}, {c.rowWidth, 50});
        row.SetPivot({0, 0});
        auto* group = row.GetGameObject().AddComponent<dv::HorizontalLayoutGroup>();
        group->childForceExpandWidth = false;
        auto make = [&](const char* name, float flexible) -> dv::RectTransform& {
            auto& rt = MakeRect(name, row);
            auto* e = rt.GetGameObject().AddComponent<dv::LayoutElement>();
            e->minWidth = 50;
            e->preferredWidth = 100;
            e->flexibleWidth = flexible;
            return rt;
        };
        auto& a = make("A", 1);
        auto& b = make("B", 3);
        // Lays out at once, so the rectangles can be read without running a frame.
        dv::Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(a.GetRect().width, c.expectA, 1e-3f);
        EXPECT_NEAR(b.GetRect().width, c.expectB, 1e-3f);
        // B has to start exactly where A ends, which checks the placing as well as the widths.
        EXPECT_NEAR(b.WorldRect().xMin(), a.WorldRect().xMax(), 1e-3f);
        EXPECT_NEAR(a.GetRect().height, 50, 1e-3f); // across the row, children fill the height
        // Takes the canvas away before the next case builds its own with the same names.
        dv::GameObject::DestroyImmediate(&canvas.GetGameObject());
    }
}

TEST_F(LayoutGroupTest, ChildrenTheGroupDoesNotSizeKeepTheirSizeAndAreAligned) {
    auto& canvas = MakeCanvas();
    auto& column = MakeRect("Column", canvas, {0, 0}, {0, 0}, {0, 0}, {200, 300});
    column.SetPivot({0, 0});
    auto* group = column.GetGameObject().AddComponent<dv::VerticalLayoutGroup>();
    // With control off, the group places the children but leaves the sizes given below as they
    // are.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    group->childAlignment = dv::TextAnchor::MiddleCenter;
    auto& a = MakeRect("A", column, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 40});
    auto& b = MakeRect("B", column, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 60});
    // Anchored to the column's top-right corner at (200, 300) and shifted by -5 on both axes, its
    // centre lies at (195, 295), so its lower-left corner is at (185, 285).
    auto& ignored = MakeRect("Badge", column, {1, 1}, {1, 1}, {-5, -5}, {20, 20});
    // Keeps the badge out of the group's sums; counted in, it would add 20 to the total height and
    // push A and B off centre.
    ignored.GetGameObject().AddComponent<dv::LayoutElement>()->ignoreLayout = true;
    dv::Canvas::ForceUpdateCanvases();
    // 100 high together, centred in 300: from 200 down to 100.
    EXPECT_TRUE(RectNear(a.WorldRect(), {70, 160, 60, 40}));
    // B follows directly below A, which ends at 160. Across the column each is centred by itself:
    // (200 - 60) / 2 = 70 for A and (200 - 100) / 2 = 50 for B.
    EXPECT_TRUE(RectNear(b.WorldRect(), {50, 100, 100, 60}));
    EXPECT_TRUE(RectNear(ignored.WorldRect(), {185, 285, 20, 20})); // where its own anchors put it
}

TEST_F(LayoutGroupTest, GridFillsCellsFromItsStartCornerAlongItsStartAxis) {
    using Corner = dv::GridLayoutGroup::Corner;
    using Axis = dv::GridLayoutGroup::Axis;
    struct Case {
        const char* what;
        Corner corner;
        Axis axis;
        std::vector<Vector2> cells; ///< column, row of each child (row 0 at the top)
    };
    // Five children in two columns and three rows leave one cell empty, and which cell that is
    // depends on the corner and the axis. From the bottom-right along rows it is the top-left
    // cell, because filling runs leftward and then upward.
    const Case cases[] = {
        {"rows from the top-left",
         Corner::UpperLeft,
         Axis::Horizontal,
         {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        {"rows from the bottom-right",
         Corner::LowerRight,
         Axis::Horizontal,
         {{1, 2}, {0, 2}, {1, 1}, {0, 1}, {1, 0}}},
        {"columns from the top-left",
         Corner::UpperLeft,
         Axis::Vertical,
         {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& canvas = MakeCanvas();
        auto& grid = MakeRect("Bag", canvas, {0, 1}, {0, 1}, {0, 0}, {500, 500});
        grid.SetPivot({0, 1});
        auto* g = grid.GetGameObject().AddComponent<dv::GridLayoutGroup>();
        g->cellSize = {50, 30};
        g->spacing = {10, 5};
        // The expected positions below rely on 4 on the left and 6 at the top; the other two sides
        // have no padding.
        g->padding = {4, 0, 6, 0};
        g->startCorner = c.corner;
        g->startAxis = c.axis;
        // The fixed count applies to the direction being filled: two columns when filling along
        // rows, three rows when filling down columns. Both give the same two by three block.
        g->constraint = c.axis == Axis::Horizontal ? dv::GridLayoutGroup::Constraint::FixedColumnCount
                                                   : dv::GridLayoutGroup::Constraint::FixedRowCount;
        g->constraintCount = c.axis == Axis::Horizontal ? 2 : 3;
        std::vector<dv::RectTransform*> slots;
        for (int i = 0; i < 5; ++i)
            slots.push_back(&MakeRect(("Slot" + std::to_string(i + 1)).c_str(), grid));
        dv::Canvas::ForceUpdateCanvases();
        for (size_t i = 0; i < slots.size(); ++i) {
            SCOPED_TRACE(i);
            // Cells repeat every 50 + 10 across and every 30 + 5 down. Column 1, row 2 gives x =
            // 64 and top = 720 - 6 - 70 = 644, so the bottom is at 614. The start corner is a
            // corner of the block of cells, which itself stays at the top-left of the larger
            // rectangle.
            const float x = 4 + 60 * c.cells[i].x;
            const float top = 720 - 6 - 35 * c.cells[i].y;
            EXPECT_TRUE(RectNear(slots[i]->WorldRect(), {x, top - 30, 50, 30}));
        }
        dv::GameObject::DestroyImmediate(&canvas.GetGameObject());
    }
}

TEST_F(LayoutGroupTest, LabelWithAFitterGrowsWithItsTextAndItsPanelFollows) {
    auto& canvas = MakeCanvas();
    auto& panel = MakeRect("Message", canvas, {0.5f, 1}, {0.5f, 1}, {0, 0}, {300, 0});
    panel.SetPivot({0.5f, 1});
    auto* group = panel.GetGameObject().AddComponent<dv::VerticalLayoutGroup>();
    group->padding = {5, 5, 5, 5};
    panel.GetGameObject().AddComponent<dv::ContentSizeFitter>()->verticalFit =
        dv::ContentSizeFitter::FitMode::PreferredSize;
    auto& labelRect = MakeRect("Text", panel);
    auto* label = labelRect.GetGameObject().AddComponent<dv::Text>();
    label->fontSize = 20;
    label->text = "short";
    Frame();
    // Measured and not written as a number, so the checks that follow do not depend on the font's
    // exact line height.
    const float oneLine = labelRect.GetRect().height;
    EXPECT_GT(oneLine, 20.0f);
    // The panel adds 5 of padding above and 5 below the label.
    EXPECT_NEAR(panel.GetRect().height, oneLine + 10, 1e-3f);

    label->text = "a much longer message that cannot possibly fit on one line of three hundred";
    // One frame has to settle the whole chain: the label's width decides where the text wraps, the
    // wrapped text gives the label's height, and that gives the panel's height.
    Frame();
    // More than two and a half times one line, so the text must have wrapped onto at least three.
    EXPECT_GT(labelRect.GetRect().height, oneLine * 2.5f);
    EXPECT_NEAR(labelRect.GetRect().height, label->PreferredHeight(), 1e-3f);
    EXPECT_NEAR(panel.GetRect().height, labelRect.GetRect().height + 10, 1e-3f);
    // The panel's 300 less 5 of padding on either side.
    EXPECT_NEAR(labelRect.GetRect().width, 290, 1e-3f);
}

TEST_F(LayoutGroupTest, CanvasLaysOutAgainOnlyAfterSomethingThatFeedsLayoutChanged) {
    auto& canvas = MakeCanvas();
    auto& list = MakeList(canvas);
    auto& rowTemplate = MakeRowTemplate(canvas);
    auto& row = AddRow(rowTemplate, list, "first");
    Frame();
    // A reference to the live canvas, so later calls read its current count.
    const auto& c = CanvasOf(canvas);
    // Taken after the first frame, since building the list itself calls for a layout.
    const uint64_t settled = c.UpdateCount();
    Frame();
    Frame();
    EXPECT_EQ(c.UpdateCount(), settled);

    struct Edit {
        const char* what;
        std::function<void()> apply;
    };
    auto* element = row.GetGameObject().GetComponent<dv::LayoutElement>();
    auto* text = row.Find("Text")->GetGameObject().GetComponent<dv::Text>();
    // None of these edits asks for a new layout; the canvas has to notice the change by itself.
    // They build on each other, so switching the row off comes after the edits made to the row.
    const Edit edits[] = {
        {"a text field", [&] { text->text = "second"; }},
        {"a layout element field", [&] { element->preferredHeight = 60; }},
        {"a group field", [&] { list.GetGameObject().GetComponent<dv::VerticalLayoutGroup>()->spacing = 8; }},
        {"a rect",
         [&] {
             // Scale changes no width or height, yet it still has to count as a change to the
             // rect.
             row.SetLocalScale({2, 2, 1});
         }},
        {"activation", [&] { row.GetGameObject().SetActive(false); }},
        {"the screen", [&] { dv::Screen::SetResolution(1920, 1080); }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        const uint64_t before = c.UpdateCount();
        e.apply();
        Frame();
        // Exactly one more update, however much the edit affects.
        EXPECT_EQ(c.UpdateCount(), before + 1);
        // A second frame with no edit must add nothing, which also shows that the layout's own
        // writes to the rects do not set off another layout.
        Frame();
        EXPECT_EQ(c.UpdateCount(), before + 1);
    }
    EXPECT_EQ(list.GetRect().height, 20); // the row is off: only the padding is left
}

} // namespace

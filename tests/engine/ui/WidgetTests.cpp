// Images with fills, toggles, input fields and scroll views, driven as a player would.
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <string>
#include <vector>

namespace {

using dv::Image;
using dv::Vector2;

// These tests drive the interface through the live engine of UiFixture: each builds a small
// canvas, sets up its widgets, and then either asks an image for its mesh, area or colour or
// submits pointer, text, key and wheel input to the shared event system. Submitted input is
// followed by Frame() before its results are read, since that step runs the systems. The scroll
// tests derive from the same class and add a laid-out scroll view in their SetUp. Positions given
// to the pointer are screen points measured from the lower left, like the rects MakeImage places.
class WidgetTest : public UiFixture {
protected:
    // Press and release are both queued before the single Frame(), so a widget has to see a full
    // click within one step.
    void Tap(Vector2 p) {
        events.SubmitPointer(0, p, true);
        events.SubmitPointer(0, p, false);
        Frame();
    }
};

TEST_F(WidgetTest, FillAmountLeavesThatShareOfTheImageVisible) {
    using M = Image::FillMethod;
    // One fill setting with the share of the area it should leave, plus a point that must be
    // covered and one that must not. What an origin number selects depends on the method.
    struct Case {
        const char* what;
        M method;
        int origin;
        bool clockwise;
        float amount;
        float expectedShare;
        Vector2 inside, outside; ///< local points (the rect is 100x100 around its centre)
    };
    // For the radial eighth, the sweep starts at the bottom middle and turns 45 degrees clockwise
    // to the lower left corner. The triangle (0,0), (0,-50), (-50,-50) has area 1250, which is
    // 0.125 of 10000; (-20,-45) lies in it and its mirror image (20,-45) does not. For radial 90
    // the pivot is the lower left corner, so half the fill is the side above the diagonal:
    // (-40,10) is in, (10,-40) is out.
    const Case cases[] = {
        {"horizontal from the left", M::Horizontal, 0, true, 0.3f, 0.3f, {-45, 0}, {0, 0}},
        {"horizontal from the right", M::Horizontal, 1, true, 0.3f, 0.3f, {45, 0}, {0, 0}},
        {"vertical from the bottom", M::Vertical, 0, true, 0.25f, 0.25f, {0, -40}, {0, 0}},
        {"radial eighth, clockwise from the bottom to the corner",
         M::Radial360,
         0,
         true,
         0.125f,
         0.125f,
         {-20, -45},
         {20, -45}},
        {"radial half, clockwise from the bottom", M::Radial360, 0, true, 0.5f, 0.5f, {-20, 20}, {20, 20}},
        {"radial half, counter-clockwise", M::Radial360, 0, false, 0.5f, 0.5f, {20, 20}, {-20, 20}},
        {"radial quarter from the top", M::Radial360, 2, true, 0.25f, 0.25f, {20, 20}, {-20, 20}},
        {"radial 180 from the bottom", M::Radial180, 0, true, 0.5f, 0.5f, {-20, 10}, {20, 10}},
        {"radial 90 from the bottom-left", M::Radial90, 0, true, 0.5f, 0.5f, {-40, 10}, {10, -40}},
        {"empty", M::Radial360, 0, true, 0, 0, {1000, 1000}, {0, 0}},
        {"full", M::Radial360, 0, true, 1, 1, {0, 0}, {1000, 1000}},
    };
    auto& canvas = MakeCanvas();
    auto& rt = MakeRect("Ring", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
    // One image serves all the cases. That works because each case sets the method, origin,
    // direction and amount again, so nothing carries over from the one before.
    auto* image = rt.GetGameObject().AddComponent<Image>();
    image->type = Image::Type::Filled;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(c.amount);
        // 10000 is the full 100x100 area, so an amount of 0.3 should leave 3000 square units, give
        // or take one.
        EXPECT_NEAR(image->FilledArea(), 10000 * c.expectedShare, 1.0f);
        std::vector<dv::UiVertex> tris;
        image->PopulateMesh(tris);
        // Tells whether a point lies in some triangle of the mesh. Each cross product gives the
        // side of one edge the point is on, and the point is inside when all three agree. An empty
        // mesh covers nothing, because the loop never starts.
        auto covered = [&](Vector2 p) {
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                const Vector2 a = tris[i].position, b = tris[i + 1].position, d = tris[i + 2].position;
                const float s1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                const float s2 = (d.x - b.x) * (p.y - b.y) - (d.y - b.y) * (p.x - b.x);
                const float s3 = (a.x - d.x) * (p.y - d.y) - (a.y - d.y) * (p.x - d.x);
                // Both sign patterns are accepted, so the winding of the triangles does not
                // matter, and a point exactly on an edge counts as covered.
                if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
            }
            return false;
        };
        // An empty fill has no inside point and a full one no outside point. The (1000, 1000)
        // entries in those two rows only fill the slot and are never tested.
        if (c.expectedShare > 0) {
            EXPECT_TRUE(covered(c.inside));
        }
        if (c.expectedShare < 1) {
            EXPECT_FALSE(covered(c.outside));
        }
    }
    // Amounts beyond the range are clamped when set: 1.7 reads back as exactly 1 and -2 as exactly
    // 0.
    image->SetFillAmount(1.7f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-2);
    EXPECT_EQ(image->FillAmount(), 0.0f);
}

TEST_F(WidgetTest, PreservedAspectFitsTheSpriteInsideTheRect) {
    auto& canvas = MakeCanvas();
    auto& rt = MakeRect("Icon", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* image = rt.GetGameObject().AddComponent<Image>();
    image->spriteSize = {64, 64};
    EXPECT_EQ(image->DrawingRect(), dv::Rect(-100, -50, 200, 100));
    image->preserveAspect = true;
    // A square sprite in a 200x100 rect is limited by the height, so it is drawn 100x100 and
    // centred, leaving 50 units free on the left and on the right.
    EXPECT_EQ(image->DrawingRect(), dv::Rect(-50, -50, 100, 100));
}

TEST_F(WidgetTest, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    auto& canvas = MakeCanvas();
    auto& image = MakeImage("Panel", canvas, {0, 0}, {300, 100});
    image.type = Image::Type::Sliced;
    image.spriteSize = {64, 32};
    image.spriteBorder = {16, 8, 16, 8}; // left, bottom, right, top
    std::vector<dv::UiVertex> mesh;
    image.PopulateMesh(mesh);
    // The quads do not share vertices, so the mesh holds 54 of them.
    ASSERT_EQ(mesh.size(), 9u * 6u); // nine quads of two triangles
    // Position and uv have to match on the same vertex; a corner in the right place that samples
    // the wrong part of the sprite is not accepted.
    auto hasCorner = [&](dv::Vector2 position, dv::Vector2 uv) {
        for (const auto& v : mesh)
            if (dv::Vector2::Distance(v.position, position) < 1e-3f &&
                dv::Vector2::Distance(v.uv, uv) < 1e-4f)
                return true;
        return false;
    };
    // The inner corners sit one border in from the rect's and the sprite's edges.
    EXPECT_TRUE(hasCorner({16, 8}, {0.25f, 0.25f}));
    // The far inner corner is 300 - 16 = 284 across and 100 - 8 = 92 up. In the sprite that is (64
    // - 16) / 64 = 0.75 and (32 - 8) / 32 = 0.75, so the border keeps its size in units while the
    // rect is far larger than the sprite.
    EXPECT_TRUE(hasCorner({284, 92}, {0.75f, 0.75f}));
    EXPECT_FLOAT_EQ(image.FilledArea(), 300.0f * 100.0f);

    image.fillCenter = false;
    // Without the centre quad the area loses the middle, which is 300 - 32 = 268 wide and 100 - 16
    // = 84 high.
    EXPECT_FLOAT_EQ(image.FilledArea(), 300.0f * 100.0f - 268.0f * 84.0f);

    // Narrower than both borders: they shrink in proportion and nothing folds over.
    image.fillCenter = true;
    // The side borders want 16 + 16 = 32 units but only 20 are there, so each shrinks to 10 and
    // the quads still add up to the whole rect.
    image.GetRectTransform()->SetSizeDelta({20, 100});
    EXPECT_FLOAT_EQ(image.FilledArea(), 20.0f * 100.0f);
}

TEST_F(WidgetTest, GroupAlphaMultipliesDownTheTreeUntilAGroupIgnoresItsParents) {
    auto& canvas = MakeCanvas();
    auto& screen = MakeRect("Screen", canvas);
    screen.GetGameObject().AddComponent<dv::CanvasGroup>()->alpha = 0.5f;
    auto& panel = MakeRect("Panel", screen);
    auto* panelGroup = panel.GetGameObject().AddComponent<dv::CanvasGroup>();
    panelGroup->alpha = 0.5f;
    auto& icon = MakeImage("Icon", panel, {0, 0}, {10, 10});
    icon.color = dv::Color(1, 1, 1, 0.8f);
    // The canvas's draw items are read after a frame has run. Only the icon has a graphic, so
    // there is one item even though three rects hang below the canvas.
    Frame();
    auto* c = canvas.GetGameObject().GetComponent<dv::Canvas>();
    ASSERT_EQ(c->DrawItems().size(), 1u);
    // Both groups apply: 0.5 * 0.5 = 0.25, times the icon's own 0.8 gives 0.2. The canvas's item
    // colour and the image's own final colour must agree.
    EXPECT_NEAR(c->ItemColor(c->DrawItems()[0]).a, 0.8f * 0.25f, 1e-6f);
    EXPECT_NEAR(icon.FinalColor().a, 0.8f * 0.25f, 1e-6f);
    panelGroup->ignoreParentGroups = true; // the screen's fade no longer reaches the panel
    // No frame runs after the flag changes, so group alpha has to be worked out when the colour is
    // asked for, not stored with the draw item. The result is now 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(c->ItemColor(c->DrawItems()[0]).a, 0.8f * 0.5f, 1e-6f);
    EXPECT_NEAR(icon.FinalColor().a, 0.8f * 0.5f, 1e-6f);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndShowsItsCheckmarkOnlyWhileOn) {
    auto& canvas = MakeCanvas();
    auto& box = MakeImage("Sound", canvas, {0, 0}, {60, 60});
    // The checkmark covers 10 to 50 on both axes inside the 60x60 box, so (30, 30) lands on it and
    // (5, 5) on the box alone.
    auto& check = MakeImage("Checkmark", box.GetTransform(), {10, 10}, {40, 40});
    auto* toggle = box.GetGameObject().AddComponent<dv::Toggle>();
    toggle->graphic = &check;
    std::vector<bool> told;
    toggle->onValueChanged.AddListener([&](bool on) { told.push_back(on); });
    Tap({30, 30}); // on the checkmark: the click bubbles to the toggle
    // A new toggle starts on, which is why the first click turns it off.
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_EQ(check.TintColor().a, 0.0f);
    Tap({5, 5});
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_EQ(check.TintColor().a, 1.0f);
    // The silent setter changes the value without telling listeners, and the SetIsOn(false) after
    // it finds nothing to change. Neither adds to the list, which holds just the two clicks.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(WidgetTest, InputFieldTakesTypedTextUpToItsLimitAndSubmitsOnReturn) {
    auto& canvas = MakeCanvas();
    auto& fieldImage = MakeImage("Field", canvas, {100, 100}, {300, 40});
    // Anchors from 0 to 1 with no size delta stretch the label over the whole field; the
    // placeholder is laid out the same way.
    auto& labelRect = MakeRect("Text", fieldImage.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = labelRect.GetGameObject().AddComponent<dv::Text>();
    auto& hintRect = MakeRect("Placeholder", fieldImage.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* hint = hintRect.GetGameObject().AddComponent<dv::Text>();
    auto* field = fieldImage.GetGameObject().AddComponent<dv::InputField>();
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 6;
    std::vector<std::string> changes, submitted, ended;
    field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    field->onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });
    field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    // Text that arrives with no field focused is dropped, not kept for later: none of it shows up
    // in the edits below.
    events.SubmitText("ignored until focused");
    Frame();
    EXPECT_EQ(field->GetText(), "");
    Tap({150, 120});
    EXPECT_TRUE(field->IsFocused());
    // The limit counts characters, not bytes: these six fill it, though the last one takes two
    // bytes in UTF-8. Backspace must then remove that whole character.
    events.SubmitText("mapleд");
    events.SubmitText("uck"); // over the limit
    events.SubmitKey(dv::UiKey::Backspace);
    // Five characters are left after the backspace, so only the first of these three fits.
    events.SubmitText("<b>");
    Frame();
    EXPECT_EQ(field->GetText(), "maple<");
    EXPECT_EQ(label->text, "maple<");
    // With rich text off, a typed angle bracket stays plain text in the label.
    EXPECT_FALSE(label->supportRichText);
    EXPECT_FALSE(hint->Enabled());
    // One entry for each real change, in the order of the input, even though it all arrived in one
    // frame. The text refused at the limit reports nothing.
    EXPECT_EQ(changes, (std::vector<std::string>{"mapleд", "maple", "maple<"}));

    // Return fires both the submit and the end of the edit, once each, and gives up the focus.
    events.SubmitKey(dv::UiKey::Return);
    Frame();
    EXPECT_EQ(submitted, (std::vector<std::string>{"maple<"}));
    EXPECT_EQ(ended, (std::vector<std::string>{"maple<"}));
    EXPECT_FALSE(field->IsFocused());

    Tap({150, 120});
    Tap({900, 600}); // a press elsewhere ends the edit without a submit
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_EQ(ended.size(), 2u);

    // Clearing the text from code brings the placeholder back at once, without a frame.
    field->SetText("");
    EXPECT_TRUE(hint->Enabled());
}

class ScrollRectTest : public WidgetTest {
protected:
    // A 200x300 viewport at (100, 100) with a column of 10 rows of 60 (600 high in all).
    void SetUp() override {
        auto& canvas = MakeCanvas();
        auto& view = MakeImage("Scroll View", canvas, {100, 100}, {200, 300});
        view.GetGameObject().AddComponent<dv::RectMask2D>();
        // The content hangs from the viewport's top edge and, with its pivot at its own top, grows
        // downwards. Its anchored y is therefore the distance scrolled: 0 at the top, 300 at the
        // end.
        auto& contentRect = MakeRect("Content", view.GetTransform(), {0, 1}, {1, 1}, {0, 0}, {0, 0});
        contentRect.SetPivot({0.5f, 1});
        auto* column = contentRect.GetGameObject().AddComponent<dv::VerticalLayoutGroup>();
        // Rows keep their preferred 60 instead of being stretched, and the fitter below makes the
        // content as high as their sum.
        column->childForceExpandHeight = false;
        contentRect.GetGameObject().AddComponent<dv::ContentSizeFitter>()->verticalFit =
            dv::ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 10; ++i) {
            auto& row = MakeImage(("Row" + std::to_string(i)).c_str(), contentRect, {0, 0}, {200, 60});
            row.GetGameObject().AddComponent<dv::LayoutElement>()->preferredHeight = 60;
        }
        scroll = view.GetGameObject().AddComponent<dv::ScrollRect>();
        scroll->content = &contentRect;
        scroll->horizontal = false;
        // Clamping and no inertia make the position follow the pointer exactly, so the tests can
        // check precise values.
        scroll->movementType = dv::ScrollRect::MovementType::Clamped;
        scroll->inertia = false;
        content = &contentRect;
        // Layout has to run once before a test reads the content's height or scrolls it.
        Frame();
    }
    /// Presses at `at`, moves 12 px up (the drag begins there), then `dy` further in steps.
    void DragUp(Vector2 at, float dy) {
        events.SubmitPointer(0, at, true);
        Frame();
        const Vector2 start = at + Vector2(0, 12);
        // Step 0 stays where the drag begins, and the rest move a quarter of the way each: for 150
        // that is 0, 37.5, 75, 112.5 and 150. The release repeats the last point, so it adds no
        // movement.
        for (int step = 0; step <= 4; ++step) {
            events.SubmitPointer(0, start + Vector2(0, dy * float(step) / 4), true);
            Frame();
        }
        events.SubmitPointer(0, start + Vector2(0, dy), false);
        Frame();
    }
    dv::ScrollRect* scroll = nullptr;
    dv::RectTransform* content = nullptr;
};

TEST_F(ScrollRectTest, StartsAtTheTopAndADragUpShowsLaterRowsUntilTheEnd) {
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    EXPECT_NEAR(content->GetRect().height, 600, 1e-3f);
    DragUp({200, 150}, 150); // the content follows the finger from where the drag began
    EXPECT_NEAR(content->AnchoredPosition().y, 150, 1e-3f);
    // The scrollable range is 600 - 300 = 300, and position 1 is the top, so 150 is halfway. The
    // next drag asks for 150 + 240 = 390 and is held at 300.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    DragUp({200, 120}, 240); // further than there is content: clamped at the bottom
    EXPECT_NEAR(content->AnchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(ScrollRectTest, WheelScrollsByItsSensitivityAndNormalizedPositionCanBeSet) {
    events.SubmitScroll(-1, {200, 200}, {0, -2}); // two notches down
    Frame();
    // The step is read from the component, so its default can change, as long as two notches stay
    // within the 300 units of range.
    EXPECT_NEAR(content->AnchoredPosition().y, 2 * scroll->scrollSensitivity, 1e-3f);
    events.SubmitScroll(-1, {200, 200}, {0, 10}); // far up: stops at the top
    Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(0.25f);
    // A quarter up from the bottom is (1 - 0.25) * 300 = 225, applied without a frame.
    EXPECT_NEAR(content->AnchoredPosition().y, 225, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.25f, 1e-4f);
}

TEST_F(ScrollRectTest, RowsScrolledOutOfTheViewportCannotBePressed) {
    std::vector<dv::RaycastResult> hits;
    // Rows run down from y = 400 in steps of 60, so row 4 spans 100 to 160 and row 5 spans 40 to
    // 100. The first hit is the topmost, the row and not the viewport image behind it.
    events.RaycastAll({200, 110}, hits); // the bottom of the viewport: row 4 (rows 0..4 are in view)
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->Name(), "Row4");
    // The same list is passed again, so it must come back empty rather than still holding the
    // first hits.
    events.RaycastAll({200, 90}, hits); // row 5 is there, below the viewport, but masked
    EXPECT_TRUE(hits.empty());
}

TEST_F(ScrollRectTest, ElasticContentOvershootsWhileDraggedAndSpringsBack) {
    scroll->movementType = dv::ScrollRect::MovementType::Elastic;
    events.SubmitPointer(0, {200, 300}, true);
    Frame();
    events.SubmitPointer(0, {200, 250}, true);
    Frame();
    events.SubmitPointer(0, {200, 150}, true); // pulling down past the top
    Frame();
    const float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    // The pointer went down 150 in all, so content that followed it freely could not be pulled
    // further than that.
    EXPECT_GT(pulled, -150.0f); // it resists
    events.SubmitPointer(0, {200, 150}, false);
    // One second of frames. Inertia is off, so the return to 0 comes from the elastic pull alone.
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
}

} // namespace

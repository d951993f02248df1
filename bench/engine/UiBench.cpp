// A screen of 500 interface elements (a bag grid, lists of rows with icons and labels, a HUD):
// a full layout pass of its canvas, 100 pointer hit tests, and both together (the goal: well
// under 1 ms for one pass plus 100 hit tests).
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds the whole screen in its constructor and leaves it laid out, so a benchmark only has to
// create one and start timing. Make and Label are the building blocks: the first adds a counted
// element, the second puts a text on it.
class UiScreen {
public:
    UiScreen() {
        dv::Screen::Reset();
        canvas = Make("Canvas", nullptr);
        canvasComponent = canvas->GetGameObject().AddComponent<dv::Canvas>();
        auto* scaler = canvas->GetGameObject().AddComponent<dv::CanvasScaler>();
        scaler->uiScaleMode = dv::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        // HitPoints spreads its points over these same 1280 x 720 units; change both together.
        scaler->referenceResolution = {1280, 720};

        // A bag of 60 slots, each with an icon and a count: 181 elements.
        auto* bag = Make("Bag", canvas, {0, 0}, {0.4f, 1});
        auto* grid = bag->GetGameObject().AddComponent<dv::GridLayoutGroup>();
        grid->cellSize = {80, 80};
        grid->spacing = {6, 6};
        grid->constraint = dv::GridLayoutGroup::Constraint::FixedColumnCount;
        // Six columns of 80 with five gaps of 6 take 510 units, which just fits the bag's 0.4 *
        // 1280 = 512.
        grid->constraintCount = 6;
        for (int i = 0; i < 60; ++i) {
            auto* slot = Make("Slot" + std::to_string(i + 1), bag);
            slot->GetGameObject().AddComponent<dv::Image>();
            Make("Icon", slot, {0.1f, 0.1f}, {0.9f, 0.9f})->GetGameObject().AddComponent<dv::Image>();
            Label(Make("Count", slot, {0.5f, 0}, {1, 0.4f}), std::to_string(i % 7));
        }
        // Three lists of 35 rows with a label and an icon: 3 + 3 * 105 = 318 elements.
        auto* lists = Make("Lists", canvas, {0.4f, 0}, {1, 1});
        auto* columns = lists->GetGameObject().AddComponent<dv::HorizontalLayoutGroup>();
        columns->spacing = 8;
        for (int l = 0; l < 3; ++l) {
            auto* list = Make("List" + std::to_string(l), lists);
            auto* rows = list->GetGameObject().AddComponent<dv::VerticalLayoutGroup>();
            rows->spacing = 2;
            // Keeps rows at their preferred height instead of sharing out the spare space: 35 * 18
            // + 34 * 2 = 698 of the 720 units.
            rows->childForceExpandHeight = false;
            for (int r = 0; r < 35; ++r) {
                auto* row = Make("Row", list);
                row->GetGameObject().AddComponent<dv::Image>();
                row->GetGameObject().AddComponent<dv::LayoutElement>()->preferredHeight = 18;
                // Anchored to the row's left edge over its full height, so only the width is
                // given; the zero keeps the height equal to the row's.
                Make("Icon", row, {0, 0}, {0, 1})->SetSizeDelta({18, 0});
                Label(Make("Text", row, {0, 0}, {1, 1}),
                      "Row " + std::to_string(r) + " of list " + std::to_string(l));
            }
        }
        // Runs a frame and a forced layout before anything is timed. The hit-test benchmark relies
        // on this, as it never lays out the screen itself.
        engine.Step(1.0 / 60);
        dv::Canvas::ForceUpdateCanvases();
    }

    // Creates the object with a RectTransform from the start, handing it over in place of a
    // default transform. Without anchors given, the element is pinned to its parent's centre,
    // which suits children that a layout group places.
    dv::RectTransform* Make(const std::string& name, dv::RectTransform* parent,
                            dv::Vector2 anchorMin = {0.5f, 0.5f}, dv::Vector2 anchorMax = {0.5f, 0.5f}) {
        dv::GameObject* go =
            engine.ActiveScene().CreateGameObject(name, parent, std::make_unique<dv::RectTransform>());
        auto* rt = dv::RectTransform::Of(*go);
        rt->SetAnchors(anchorMin, anchorMax);
        // With stretched anchors the size delta is added to the anchored span, so zero makes the
        // element fill it exactly. With both anchors on one point the delta is the size itself and
        // keeps its default.
        if (anchorMin != anchorMax) rt->SetSizeDelta({0, 0});
        ++elements;
        return rt;
    }

    void Label(dv::RectTransform* rt, std::string text) {
        auto* t = rt->GetGameObject().AddComponent<dv::Text>();
        t->fontSize = 12;
        t->text = std::move(text);
    }

    // Owns the scene, and with it the objects the raw pointers below refer to; they are valid only
    // as long as this engine.
    dv::Engine engine;
    dv::RectTransform* canvas = nullptr;
    dv::Canvas* canvasComponent = nullptr;
    int elements = 0;
};

// Pointer positions spread over the whole screen.
std::vector<dv::Vector2> HitPoints() {
    std::vector<dv::Vector2> points;
    // Fixed strides wrapped at the screen size give the same scattered points on every run: i = 11
    // gives 1397 % 1280 = 117 and 781 % 720 = 61.
    for (int i = 0; i < 100; ++i)
        points.push_back({float((i * 127) % 1280), float((i * 71) % 720)});
    return points;
}

void BM_UiFullLayoutPass500(benchmark::State& state) {
    UiScreen screen;
    for (auto _ : state) {
        // Marks the root dirty in every iteration, so that each forced update has the whole tree
        // to lay out again.
        screen.canvas->MarkLayoutDirty();
        dv::Canvas::ForceUpdateCanvases();
    }
    // Reports the real count behind the nominal 500: the canvas, 181 for the bag, the lists'
    // parent, 3 lists and 315 elements in rows make 501.
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_UiFullLayoutPass500)->Unit(benchmark::kMicrosecond);

void BM_UiHitTest100(benchmark::State& state) {
    UiScreen screen;
    const auto points = HitPoints();
    // Kept outside the loop so its storage can be reused from one hit test to the next.
    std::vector<dv::RaycastResult> hits;
    for (auto _ : state) {
        size_t found = 0;
        for (const auto& p : points) {
            dv::Canvas::RaycastAll(p, hits);
            found += hits.size();
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_UiHitTest100)->Unit(benchmark::kMicrosecond);

// The goal: one full layout pass and 100 hit tests.
void BM_UiLayoutAndHitTest500(benchmark::State& state) {
    UiScreen screen;
    const auto points = HitPoints();
    std::vector<dv::RaycastResult> hits;
    for (auto _ : state) {
        // Layout comes first, so the hit tests run against the rectangles just computed, as in a
        // frame where the interface changed.
        screen.canvas->MarkLayoutDirty();
        dv::Canvas::ForceUpdateCanvases();
        for (const auto& p : points)
            dv::Canvas::RaycastAll(p, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["elements"] = screen.elements;
}
BENCHMARK(BM_UiLayoutAndHitTest500)->Unit(benchmark::kMicrosecond);

// Laying out a paragraph from scratch (a text whose content changed), for scale.
void BM_UiTextLayoutParagraph(benchmark::State& state) {
    // Calls the generator directly, with no engine or canvas, so only text layout is timed. The
    // sample mixes style tags with Latin and Cyrillic letters.
    dv::TextGenerationSettings s;
    s.fontSize = 18;
    s.rect = dv::Rect(0, 0, 400, 1000);
    const std::string text =
        "<b>Дневник</b>: the path to the <color=#FFB700>sawmill</color> runs past the swamp, "
        "where the old bridge fell. Größere Vorräte liegen im Keller. Найди ключ у сторожа.";
    for (auto _ : state)
        benchmark::DoNotOptimize(dv::TextGenerator::Generate(text, s).glyphs.size());
}
BENCHMARK(BM_UiTextLayoutParagraph)->Unit(benchmark::kMicrosecond);

} // namespace

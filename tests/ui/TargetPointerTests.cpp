// The story target's mark on the screen: over the target ahead, at the screen's side with the side
// arrow when the target is beside or behind, its distance, and nothing without a target.
#include "tests/ui/HudTestScene.h"

#include "engine/render/Camera.h"
#include "engine/ui/Screen.h"
#include "ui/MinimapManager.h"
#include "ui/TargetPointer.h"

#include <string>

namespace {

using Duskvane::UI::TargetPointer;
using DuskvaneTest::HudScene;
using Side = TargetPointer::TargetSide;

// Places a camera at the origin, sets targets around it through the minimap manager and reads
// where the pointer puts its mark. The target flows from MinimapManager to TargetPointer, which on
// each frame updates the mark's place, side, sprite and distance label. The side is derived from
// the mark as already placed, so a new target needs two frames before all of it agrees. Removing
// the target switches off the image and the label.
class Pointer : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        // The screen is smaller than the 1920 x 1080 layout on purpose: expected positions are in
        // layout units, so a mark left in screen pixels would fail.
        dv::Screen::SetResolution(1280, 720);
        dv::Scene& scene = engine.ActiveScene();
        minimap = scene.CreateGameObject("World")->AddComponent<Duskvane::MinimapManager>();
        dv::GameObject* eye = scene.CreateGameObject("Eye");
        eye->SetTag("MainCamera");
        eye->AddComponent<dv::Camera>();
        dv::GameObject* layout =
            scene.CreateGameObject("Layout", nullptr, std::make_unique<dv::RectTransform>());
        dv::RectTransform::Of(*layout)->SetSizeDelta({1920, 1080});
        pointer = hud->AddComponent<TargetPointer>();
        pointer->canvasRectTransform = dv::RectTransform::Of(*layout);
        dv::GameObject* mark = Widget("Mark", layout);
        pointer->imageTarget = mark->AddComponent<dv::Image>();
        // The label is a child of the mark, so it inherits the mark's mirroring and has to cancel
        // it with its own scale.
        pointer->textDistanceToTarget = Widget("Distance", mark)->AddComponent<dv::Text>();
        pointer->spriteNormalPointer = "Normal";
        pointer->spriteSidePointer = "Side";
        Open();
    }
    // The resolution is static state and would otherwise carry over into later tests.
    void TearDown() override { dv::Screen::Reset(); }

    dv::Vector2 MarkAt() const {
        return dv::RectTransform::Of(pointer->imageTarget.Get()->GetGameObject())->AnchoredPosition();
    }
    float MarkScaleX() const { return pointer->imageTarget.Get()->GetTransform().LocalScale().x; }

    Duskvane::MinimapManager* minimap = nullptr;
    TargetPointer* pointer = nullptr;
};

struct PointerCase {
    const char* name;
    dv::Vector3 target; ///< the eye stands at the origin looking along +z
    Side side;
    const char* sprite;
    float scaleX;
    float x; ///< expected layout x; a negative value: any x on that side's edge region
};

void PrintTo(const PointerCase& c, std::ostream* os) {
    *os << c.name;
}

// A separate class keeps the parameter out of Pointer, whose own test runs without one.
class PointerSides : public Pointer, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(PointerSides, TheMarkTakesTheSideAndSpriteOfWhereTheTargetIs) {
    const PointerCase& c = GetParam();
    minimap->SetNewTarget(c.target);
    Frame();
    Frame(); // the side follows the placed mark
    EXPECT_EQ(pointer->LastTargetSide(), c.side) << c.name;
    EXPECT_EQ(pointer->imageTarget.Get()->sprite, c.sprite) << c.name;
    EXPECT_EQ(MarkScaleX(), c.scaleX) << c.name;
    EXPECT_EQ(pointer->textDistanceToTarget.Get()->GetTransform().LocalScale().x, c.scaleX)
        << c.name << ": the label inside the mark turns with it and reads the right way";
    const dv::Vector2 at = MarkAt();
    // The middle of the layout is 960; the side marks keep 100 units from the edge, at 100 and
    // 1920 - 100 = 1820.
    EXPECT_NEAR(at.x, c.x, 1.0f) << c.name;
    EXPECT_GE(at.y, 150.0f) << c.name;
    EXPECT_LE(at.y, 1080.0f - 150.0f) << c.name;
}

// The side sprite is used as it is on the left and mirrored with scale -1 on the right. A target
// straight behind has no nearer side and goes to the right, while one unit to the left is enough
// to choose the left.
INSTANTIATE_TEST_SUITE_P(
    Targets, PointerSides,
    ::testing::Values(PointerCase{"Ahead", {0, 0, 10}, Side::Real, "Normal", 1, 960},
                      PointerCase{"Behind", {0, 0, -10}, Side::Right, "Side", -1, 1820},
                      PointerCase{"BehindOnTheLeft", {-1, 0, -10}, Side::Left, "Side", 1, 100},
                      PointerCase{"FarRight", {50, 0, 1}, Side::Right, "Side", -1, 1820}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pointer, TheLabelShowsTheRoundedDistanceAndNoTargetShowsNothing) {
    minimap->SetNewTarget(dv::Vector3(0, 0, 12.4f));
    Frame();
    EXPECT_TRUE(pointer->imageTarget.Get()->Enabled());
    EXPECT_EQ(pointer->textDistanceToTarget.Get()->text, "12 m");
    // An empty optional clears the target. The components are then disabled, which is why Enabled
    // is checked and not the objects' active state.
    minimap->SetNewTarget(std::nullopt);
    Frame();
    EXPECT_FALSE(pointer->imageTarget.Get()->Enabled());
    EXPECT_FALSE(pointer->textDistanceToTarget.Get()->Enabled());
}

} // namespace

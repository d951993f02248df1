// The shipped display laid out as a player's screen shows it: at the usual window sizes, on a phone
// with a notch and at the largest interface size, every piece of the display lies inside the safe
// area and no two pieces that show together cover each other.
#include "tests/ui/HudTestScene.h"

#include "core/GameSettings.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "ui/GraduallyTextWritten.h"
#include "ui/InterfaceScale.h"

#include <string>
#include <vector>

namespace {

using DuskvaneTest::HudScene;

struct ScreenCase {
    const char* name;
    int width, height;
    dv::Rect safeArea; ///< empty: the whole screen
    int interfacePercent;
    Duskvane::TypeRotationControll look;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// Pieces that are not parts of the play display: full-screen screens, input areas under the
// buttons, and the pointer that code moves to whatever it points at.
bool LeftOut(const std::string& name) {
    for (const char* skip :
         {"LoadGameScreen", "AcceptJumpToLevel", "NotepadScreen", "DeadScreen", "PlayerStatsPanel", "BigMap",
          "InventoryScreen", "CorpsePanel", "EndGamePopup", "NotAviableLocationPopup", "RotationArea",
          "JoystickPlacement", "HelpPointer", "Popups"})
        if (name == skip) return true;
    return false;
}

class HudLayout : public HudScene, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void TearDown() override { dv::Screen::Reset(); }

    /// Every piece of the display that shows, switched on, with its screen rectangle.
    std::vector<std::pair<std::string, dv::Rect>> Pieces(dv::GameObject& safeArea) {
        std::vector<std::pair<std::string, dv::Rect>> pieces;
        dv::Transform& area = safeArea.GetTransform();
        for (int i = 0; i < area.ChildCount(); ++i) {
            dv::GameObject& piece = area.GetChild(i)->GetGameObject();
            if (LeftOut(piece.Name()) || !piece.ActiveSelf()) continue;
            pieces.emplace_back(piece.Name(), dv::RectTransform::Of(piece)->WorldRect());
        }
        if (dv::Transform* placement = area.Find("JoystickPlacement/MovementJoystick"))
            pieces.emplace_back("MovementJoystick", dv::RectTransform::Of(*placement)->WorldRect());
        return pieces;
    }
};

TEST_P(HudLayout, EveryPieceLiesInsideTheSafeAreaAndNoneCoversAnother) {
    const ScreenCase& c = GetParam();
    dv::Screen::SetResolution(c.width, c.height);
    if (c.safeArea.width > 0) dv::Screen::SetSafeArea(c.safeArea);
    Duskvane::UI::InterfaceScale::SetPercent(c.interfacePercent);
    Duskvane::GameSettings::SetRotationControll(c.look);
    dv::GameObject* display = dv::Templates::Instantiate("UI/HUD");
    ASSERT_NE(display, nullptr);
    Frame();
    Frame();
    // Everything that may show during play at once.
    auto* shownUi = display->GetComponent<Duskvane::GameUIManager>();
    shownUi->actionButton.Get()->GetGameObject().SetActive(true);
    for (auto* piece :
         {&shownUi->hungerIcon, &shownUi->landedZone, &shownUi->breakMessage, &shownUi->newLevelMessage,
          &shownUi->buttonChangeSlot, &shownUi->freeExperiencePoints})
        piece->Get()->SetActive(true);
    shownUi->helpFocusedAction.Get()->GetGameObject().SetActive(true);
    shownUi->addedScoresText.Get()->GetGameObject().SetActive(true);
    shownUi->sleepButton.Get()->GetGameObject().SetActive(true);
    shownUi->sleepText.Get()->GetGameObject().SetActive(true);
    Frame();
    dv::Canvas::ForceUpdateCanvases();

    // The display follows the window's height, times the player's interface size.
    EXPECT_NEAR(display->GetComponent<dv::Canvas>()->EffectiveScaleFactor(),
                c.height / 1080.0f * c.interfacePercent / 100.0f, 1e-4f);
    const dv::Rect safe = dv::Screen::SafeArea();
    const auto pieces = Pieces(display->GetTransform().Find("SafeArea")->GetGameObject());
    ASSERT_GT(pieces.size(), 15u);
    for (const auto& [name, r] : pieces) {
        EXPECT_GE(r.xMin(), safe.xMin() - 0.5f) << c.name << ": " << name;
        EXPECT_LE(r.xMax(), safe.xMax() + 0.5f) << c.name << ": " << name;
        EXPECT_GE(r.yMin(), safe.yMin() - 0.5f) << c.name << ": " << name;
        EXPECT_LE(r.yMax(), safe.yMax() + 0.5f) << c.name << ": " << name;
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const dv::Rect& a = pieces[i].second;
            const dv::Rect& b = pieces[j].second;
            const bool overlap =
                a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
            EXPECT_FALSE(overlap) << c.name << ": " << pieces[i].first << " covers " << pieces[j].first;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HudLayout,
    ::testing::Values(ScreenCase{"Window720", 1280, 720, {}, 100, Duskvane::TypeRotationControll::Touchpad},
                      ScreenCase{"Window1080", 1920, 1080, {}, 100, Duskvane::TypeRotationControll::Joystick},
                      ScreenCase{"PhoneWithNotch",
                                 2400,
                                 1080,
                                 {110, 0, 2200, 1080},
                                 100,
                                 Duskvane::TypeRotationControll::Touchpad},
                      ScreenCase{
                          "LargestInterface", 1280, 720, {}, 125, Duskvane::TypeRotationControll::Joystick}),
    [](const auto& info) { return std::string(info.param.name); });

// The story's help panel at the top: a long message wraps to every one of its lines, each drawn
// inside the panel, and the panel stays on the screen.
class HelpTextPanel : public HudScene, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void TearDown() override { dv::Screen::Reset(); }
};

TEST_P(HelpTextPanel, ALongMessageShowsAllItsLinesInsideThePanel) {
    const ScreenCase& c = GetParam();
    dv::Screen::SetResolution(c.width, c.height);
    Duskvane::UI::InterfaceScale::SetPercent(c.interfacePercent);
    dv::GameObject* display = dv::Templates::Instantiate("UI/HUD");
    ASSERT_NE(display, nullptr);
    Frame();
    auto* help = display->GetComponentInChildren<Duskvane::GraduallyTextWritten>();
    ASSERT_NE(help, nullptr);
    dv::Text* label = help->textField.Get();
    ASSERT_NE(label, nullptr);

    for (const char* message :
         {"Talk to the guard.",
          "The beast is dead. Follow the marker on the map to the village, where the guard at the camp's "
          "gate "
          "waits for you; speak to him, then find the commandant in the big house behind the fence.",
          "First line.\nSecond line.\nThird line.\nFourth line."}) {
        help->ShowText(message);
        Frame();
        dv::Canvas::ForceUpdateCanvases();
        const dv::TextLayout& layout = label->GetLayout();
        EXPECT_FALSE(layout.truncated) << c.name << ": " << message;
        ASSERT_FALSE(layout.lines.empty()) << c.name << ": " << message;
        // Every line fits the label, and the label lies inside the panel.
        const dv::RectTransform* labelRect = dv::RectTransform::Of(label->GetGameObject());
        EXPECT_LE(layout.height, labelRect->GetRect().height + 0.01f) << c.name << ": " << message;
        const dv::Rect panel = dv::RectTransform::Of(help->GetGameObject())->WorldRect();
        const dv::Rect box = labelRect->WorldRect();
        EXPECT_GE(box.yMin(), panel.yMin() - 0.5f) << c.name << ": " << message;
        EXPECT_LE(box.yMax(), panel.yMax() + 0.5f) << c.name << ": " << message;
        EXPECT_GE(panel.yMin(), 0.0f) << c.name;
        EXPECT_LE(panel.yMax(), float(c.height) + 0.5f) << c.name;
    }
    EXPECT_GE(label->GetLayout().lines.size(), 4u) << "the four-line message shows four lines";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HelpTextPanel,
    ::testing::Values(ScreenCase{"Window720", 1280, 720, {}, 100, Duskvane::TypeRotationControll::Touchpad},
                      ScreenCase{"Window1080", 1920, 1080, {}, 100, Duskvane::TypeRotationControll::Touchpad},
                      ScreenCase{
                          "LargestInterface", 1280, 720, {}, 125, Duskvane::TypeRotationControll::Touchpad}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

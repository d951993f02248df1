// The interface tour: its steps follow the chosen controls, each lasts 7.5 s of real time while the
// game stands still, and a double touch closes it.
#include "tests/ui/HudTestScene.h"

#include "core/GameSettings.h"
#include "ui/TutorialUI.h"

#include <string>

namespace {

using Duskvane::TutorialUI;
using DuskvaneTest::HudScene;

// The fixture adds its own TutorialUI to the HUD's tutorial overlay and fills every field before
// Open(), so each test starts from a fully set up tour. Tests read the tour only through Shown()
// and Open_().
class Tour : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        // The holes {0} and {1} take the opening and closing colour tags, so the stick step reads
        // "Use the <color=#FFB700>stick</color>" on screen.
        texts->textForCurrentLanguage.insert({{"stepStick", "Use the {0}stick{1}"},
                                              {"stepSwipe", "Swipe"},
                                              {"stepLookStick", "Look stick"},
                                              {"stepArrows", "Arrows"},
                                              {"stepA", "A"},
                                              {"stepB", "B"}});
        dv::GameObject* overlay = ui->tutorialUI.Get();
        tour = overlay->AddComponent<TutorialUI>();
        tour->phaseForMovementJoystick.keyInUiText = "stepStick";
        tour->phaseForMovementJoystick.anchoredPositionFocusImage = {200, 200};
        tour->phaseForMovementArrows.keyInUiText = "stepArrows";
        tour->phaseForRotationJoystick.keyInUiText = "stepLookStick";
        tour->phaseForRotationTouchpad.keyInUiText = "stepSwipe";
        tour->otherPhases.resize(2);
        tour->otherPhases[0].keyInUiText = "stepA";
        tour->otherPhases[1].keyInUiText = "stepB";
        tour->imageFocus = dv::RectTransform::Of(*Widget("Focus", overlay));
        tour->helpText = Widget("Text", overlay)->AddComponent<dv::Text>();
        Open();
    }

    std::string Shown() const { return tour->helpText.Get()->text; }
    // A closed tour is one whose object has been switched off; the component itself stays valid,
    // so this can still be asked after closing.
    bool Open_() const { return tour->GetGameObject().ActiveSelf(); }

    TutorialUI* tour = nullptr;
};

TEST_F(Tour, ShowsTheChosenControlsStepsThenTheOthersSevenAndAHalfSecondsEachWhileFrozen) {
    // Touchpad makes the second step "Swipe" instead of "Look stick", and the gamepad call below
    // makes the first one the stick instead of the arrows.
    Duskvane::GameSettings::SetRotationControll(Duskvane::TypeRotationControll::Touchpad);
    ui->ShowTutorialUIGamepad();
    Frame();
    EXPECT_TRUE(Duskvane::GameManager::FreezeGame());
    EXPECT_EQ(Shown(), "Use the <color=#FFB700>stick</color>");
    EXPECT_EQ(tour->imageFocus.Get()->AnchoredPosition(), dv::Vector2(200, 200));
    std::vector<std::string> seen{Shown()};
    // Four steps of 7.5 s take 30 s, so 40 rounds leave some slack and still end the loop if the
    // tour never closes.
    for (int i = 0; i < 40 && Open_(); ++i) { // frozen: only real time moves the tour
        Run(1.0);
        // Only a change of text is recorded, so neighbouring steps need different texts to be
        // counted apart.
        if (Open_() && Shown() != seen.back()) seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Use the <color=#FFB700>stick</color>", "Swipe", "A", "B"}));
    EXPECT_FALSE(Open_()) << "closed after the last step";
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
}

TEST_F(Tour, TwoTouchesWithinASecondCloseItAndTwoFurtherApartDoNot) {
    ui->ShowTutorialUIGamepad();
    Frame();
    tour->CheckDoubleTouchAndClose();
    Run(1.5);
    // This late touch does not close the tour, but it becomes the first of a new pair: the third
    // touch comes 0.5 s after it and 2 s after the very first.
    tour->CheckDoubleTouchAndClose();
    EXPECT_TRUE(Open_()) << "1.5 s apart";
    Run(0.5);
    tour->CheckDoubleTouchAndClose();
    EXPECT_FALSE(Open_()) << "0.5 s apart";
    EXPECT_FALSE(Duskvane::GameManager::FreezeGame());
}

} // namespace

// Input reaching the interface: touches and the mouse become the event system's pointers in the
// frame they happen, whichever system the engine runs first, and an automation script clicks a
// button by its path exactly as a finger would.
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

namespace {

using dv::TouchPhase;

class InterfaceInputTest : public ::testing::Test {
protected:
    InterfaceInputTest() {
        dv::Screen::Reset();
        engine.AddSystem(&events); // before the input system: its own BeginFrame runs first
        engine.AddSystem(&canvasUpdate);
        dv::GameObject* root =
            engine.ActiveScene().CreateGameObject("Canvas", nullptr, std::make_unique<dv::RectTransform>());
        root->AddComponent<dv::Canvas>();
        dv::GameObject* go = engine.ActiveScene().CreateGameObject("BtnOk", &root->GetTransform(),
                                                                   std::make_unique<dv::RectTransform>());
        auto* rect = dv::RectTransform::Of(*go);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({100, 100});
        rect->SetSizeDelta({200, 80});
        go->AddComponent<dv::Image>();
        button = go->AddComponent<dv::Button>();
        button->onClick.AddListener([this] { clickFrames.push_back(dv::Time::FrameCount()); });
    }
    ~InterfaceInputTest() override { dv::Screen::Reset(); }
    dv::InputSystem& In() { return dv::InputSystem::Of(engine); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }

    dv::EventSystem events; // outlives the engine, which calls it while tearing its scene down
    dv::CanvasUpdateSystem canvasUpdate;
    dv::Engine engine;
    dv::Button* button = nullptr;
    std::vector<int64_t> clickFrames;
};

TEST_F(InterfaceInputTest, ATouchIsOverTheElementInTheFrameItLands) {
    In().InjectTouch(2, {150, 120}, TouchPhase::Began);
    Frames(1);
    EXPECT_TRUE(events.IsPointerOverGameObject(2));
    EXPECT_FALSE(events.IsPointerOverGameObject(dv::InputSystem::kMouseFingerId));
}

TEST_F(InterfaceInputTest, ATapOnTheButtonClicksItWhenTheFingerLifts) {
    In().InjectTouch(0, {150, 120}, TouchPhase::Began);
    In().InjectTouch(0, {150, 120}, TouchPhase::Ended);
    Frames(3);
    EXPECT_EQ(clickFrames, (std::vector<int64_t>{2}));
}

TEST_F(InterfaceInputTest, TheMouseClicksAsTheMouseWhetherOrNotItIsAlsoATouch) {
    for (bool asTouch : {true, false}) {
        clickFrames.clear();
        In().mouseAsTouch = asTouch;
        In().InjectMousePosition({120, 110});
        In().InjectMouseButton(0, true);
        Frames(1);
        In().InjectMouseButton(0, false);
        Frames(1);
        EXPECT_EQ(clickFrames.size(), 1u) << "as touch: " << asTouch;
    }
}

TEST_F(InterfaceInputTest, AFingerCancelledByTheSystemDoesNotClick) {
    In().InjectTouch(1, {150, 120}, TouchPhase::Began);
    Frames(1);
    In().InjectTouch(1, {150, 120}, TouchPhase::Canceled);
    Frames(2);
    EXPECT_TRUE(clickFrames.empty());
}

TEST_F(InterfaceInputTest, AnAutomationScriptClicksTheButtonAtItsPath) {
    std::string error;
    auto script = dv::AutomationScript::Parse("5 click Canvas/BtnOk\n9 drag 150 120 700 120 steps 4", error);
    ASSERT_TRUE(script) << error;
    dv::AutomationRunner::Of(engine).Load(*script);
    Frames(16);
    // Down at 5, up (the click) at 6; the drag that leaves the button is no click.
    EXPECT_EQ(clickFrames, (std::vector<int64_t>{6}));
    EXPECT_TRUE(dv::AutomationRunner::Of(engine).Errors().empty());
}

} // namespace

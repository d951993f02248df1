// The console's window: the key under Escape opens it, typing fills its line, Return runs it, the
// history walks back and forth, and while it is open the game is frozen and sees no key.
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/platform/LogCapture.h"
#include "ui/ConsoleWindow.h"

#include <gtest/gtest.h>

namespace {

using namespace Duskvane;
using dv::KeyCode;

// Notes what the game saw of the keyboard each frame.
class GameKeys : public dv::Component {
public:
    // Reads the keyboard through dv::Input, as a game component would, and overwrites both flags,
    // so a test sees the state of the latest frame alone.
    void Update() override {
        escapeDown = dv::Input::GetKeyDown(KeyCode::Escape);
        wHeld = dv::Input::GetKey(KeyCode::W);
    }
    bool escapeDown = false, wHeld = false;
};

// Runs a ConsoleWindow beside a GameKeys component in one bare scene. Keys and text are injected
// into the input system and take effect when Frame steps the engine, so a test injects first,
// steps, and then compares the console with what the game saw.
class ConsoleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        keys = engine.ActiveScene().CreateGameObject("Game")->AddComponent<GameKeys>();
        console = engine.ActiveScene().CreateGameObject("Console")->AddComponent<ConsoleWindow>();
        Frame();
    }
    void TearDown() override {
        // The freeze and the time scale are set through static calls, so they are put back here
        // for the next test. TearDown runs even when an ASSERT has ended the test early.
        if (GameManager::FreezeGame()) GameManager::SetFreezeGame(false);
        dv::Time::SetTimeScale(1);
    }
    void Frame() { engine.Step(1.0 / 60); }
    // Press and release fall in separate frames, so a second Tap of the same key counts as a new
    // press.
    void Tap(KeyCode key) {
        input().InjectKey(key, true);
        Frame();
        input().InjectKey(key, false);
        Frame();
    }
    // Text travels separately from key states: Type holds no key down, and Tap types no character.
    void Type(const std::string& text) {
        input().InjectText(text);
        Frame();
    }
    dv::InputSystem& input() { return dv::InputSystem::Of(engine); }

    dv::Engine engine;
    GameKeys* keys = nullptr;
    ConsoleWindow* console = nullptr;
};

TEST_F(ConsoleWindowTest, TheKeyUnderEscapeOpensItAndTheGameSeesNoKeyWhileItIsOpen) {
    EXPECT_FALSE(console->IsOpen());
    input().InjectKey(KeyCode::BackQuote, true);
    input().InjectText("`"); // the key also types its character, which is not part of the line
    Frame();
    input().InjectKey(KeyCode::BackQuote, false);
    EXPECT_TRUE(console->IsOpen());
    EXPECT_TRUE(GameManager::FreezeGame());
    EXPECT_EQ(console->InputLine(), "");
    // The key is held and text arrives in the same frame, as with real typing. The text must reach
    // the line while the held W stays hidden from GameKeys.
    input().InjectKey(KeyCode::W, true);
    Type("give");
    EXPECT_EQ(console->InputLine(), "give");
    EXPECT_FALSE(keys->wHeld) << "typing W must not walk";
    input().InjectKey(KeyCode::W, false);
    // Escape closes the console and nothing else: the game does not see it either.
    input().InjectKey(KeyCode::Escape, true);
    Frame();
    EXPECT_FALSE(console->IsOpen());
    // This is the very frame in which Escape closed the console, so the key must stay hidden
    // although the console is already shut.
    EXPECT_FALSE(keys->escapeDown);
    input().InjectKey(KeyCode::Escape, false);
    input().InjectKey(KeyCode::W, true);
    // Two frames pass before the check, so the keys need not be back in the first frame after
    // closing.
    Frame();
    Frame();
    EXPECT_TRUE(keys->wHeld) << "the game has its keys back";
    EXPECT_FALSE(GameManager::FreezeGame());
}

TEST_F(ConsoleWindowTest, ReturnRunsTheLineAndShowsTheAnswerAndUpAndDownWalkTheHistory) {
    console->Open();
    LogCapture capture;
    for (const char* line : {"help god", "fly"}) {
        Type(line);
        Tap(KeyCode::Return);
    }
    const auto& out = console->OutputLines();
    // The lines are counted back from the end, so anything printed earlier does not matter. With
    // fewer than four lines, size() - 4 would wrap around to a huge index.
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out[out.size() - 4], "> help god");
    EXPECT_NE(out[out.size() - 3].find("god [on | off]"), std::string::npos) << out[out.size() - 3];
    EXPECT_EQ(out[out.size() - 2], "> fly");
    EXPECT_NE(out.back().find("unknown command 'fly'"), std::string::npos) << out.back();
    EXPECT_EQ(console->InputLine(), "");

    // The first Up has to put this draft aside. The history is "help god", "fly": Up shows "fly",
    // then "help god", and a third Up stays there. Two Downs pass "fly" and reach the draft, which
    // works only if the third Up was not counted as a step.
    Type("half typed");
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(console->InputLine(), "fly");
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(console->InputLine(), "help god");
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(console->InputLine(), "help god") << "the oldest line stays";
    Tap(KeyCode::DownArrow);
    Tap(KeyCode::DownArrow);
    EXPECT_EQ(console->InputLine(), "half typed") << "walking past the newest line gives back what was typed";
}

TEST_F(ConsoleWindowTest, BackspaceTakesAWholeCharacterAndTheOutputKeepsItsLastLines) {
    console->Open();
    Type("ёж");
    // Both letters take two bytes in UTF-8, so removing a single byte would leave half a character
    // behind.
    Tap(KeyCode::Backspace);
    EXPECT_EQ(console->InputLine(), "ё");
    // The second of these two presses meets an empty line and must change nothing.
    Tap(KeyCode::Backspace);
    Tap(KeyCode::Backspace);
    EXPECT_EQ(console->InputLine(), "");
    // The size check holds only while maxOutputLines is no larger than the number of lines
    // printed, so raising that limit past 40 means printing more here.
    for (int i = 0; i < 40; ++i)
        console->Print("line " + std::to_string(i));
    EXPECT_EQ(console->OutputLines().size(), size_t(ConsoleWindow::maxOutputLines));
    EXPECT_EQ(console->OutputLines().back(), "line 39");
}

TEST_F(ConsoleWindowTest, ClosingLeavesTheGameFrozenWhenAnotherScreenFroze) {
    // The freeze exists before the console opens, so Close must not lift it. TearDown does that.
    GameManager::SetFreezeGame(true); // a dialog is up
    console->Open();
    console->Close();
    Frame();
    Frame();
    EXPECT_TRUE(GameManager::FreezeGame());
    // Blocking input is separate from freezing: the console must release the keys even when the
    // freeze stays.
    EXPECT_FALSE(input().gameInputBlocked);
}

} // namespace

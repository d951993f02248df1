// Keys and touches as the frame loop latches them: down/held/up across frames, one phase per touch
// per frame with nothing lost, the mouse as a touch, gamepads, and sources pumped before latching.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using dv::Input;
using dv::KeyCode;
using dv::TouchPhase;

// Each test injects raw events into the input system, runs a frame, then reads the result through
// the static Input calls. An injected event has to be followed by Frame() before the test reads
// it.
class InputTest : public ::testing::Test {
protected:
    dv::InputSystem& In() { return dv::InputSystem::Of(engine); }
    // Runs one engine step. The tests here count frames, not seconds, so the 0.1 is only a step
    // length.
    void Frame() { engine.Step(0.1); }
    /// "D" down this frame, "H" held, "U" up this frame, in that order.
    static std::string KeyState(KeyCode k) {
        // The first operand must be a std::string, since two string literals can't be joined with
        // +. A key pressed and released within one frame gives "DU", with no "H".
        return std::string(Input::GetKeyDown(k) ? "D" : "") + (Input::GetKey(k) ? "H" : "") +
               (Input::GetKeyUp(k) ? "U" : "");
    }
    // Lists the touches in the order Input::Touches() returns them, as id:phase pairs with spaces
    // between, such as "7:moved 2:began".
    static std::string Phases() {
        std::string out;
        for (const dv::Touch& t : Input::Touches()) {
            // Indexed by the value of TouchPhase, so this order must match the enum's. A phase
            // added to the enum without a name here would read past the end.
            static const char* names[] = {"began", "moved", "stationary", "ended", "canceled"};
            out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + names[int(t.phase)];
        }
        return out;
    }
    // The test framework builds a new fixture for each test, so no key or touch carries over from
    // one to the next.
    dv::Engine engine;
};

TEST_F(InputTest, AKeyIsDownOnItsFirstFrameHeldWhileDownAndUpOnTheFrameItIsReleased) {
    In().InjectKey(KeyCode::Space, true);
    std::vector<std::string> seen;
    for (int frame = 1; frame <= 5; ++frame) {
        // The release goes in before Frame(), so frame 4 itself already shows "U" without "H", and
        // frame 5 shows nothing.
        if (frame == 4) In().InjectKey(KeyCode::Space, false);
        if (frame == 3) In().InjectKey(KeyCode::Space, true); // a repeat while held is no new press
        Frame();
        seen.push_back(KeyState(KeyCode::Space));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"DH", "H", "H", "U", ""}));
    EXPECT_EQ(KeyState(KeyCode::LeftShift), "");
}

// Held tells the state at the end of the frame's events, while down and up remember that an edge
// occurred. Here both edges show but held does not: "DU".
TEST_F(InputTest, APressAndReleaseBetweenTwoFramesShowsBothAndLeavesTheKeyUp) {
    In().InjectKey(KeyCode::F5, true);
    In().InjectKey(KeyCode::F5, false);
    Frame();
    EXPECT_EQ(KeyState(KeyCode::F5), "DU");
    Frame();
    EXPECT_EQ(KeyState(KeyCode::F5), "");
}

// Button 1 also reads as KeyCode::Mouse1. The scroll belongs to one frame and is back to zero in
// the next, while position and held button last without further events.
TEST_F(InputTest, MouseButtonsAreKeysAndTheMouseKeepsItsPosition) {
    In().InjectMousePosition({30, 40});
    In().InjectMouseButton(1, true);
    In().InjectMouseScroll({0, 2});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
    EXPECT_EQ(Input::MousePosition(), dv::Vector2(30, 40));
    EXPECT_EQ(Input::MouseScrollDelta(), dv::Vector2(0, 2));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::MouseScrollDelta(), dv::Vector2(0, 0));
    EXPECT_EQ(Input::MousePosition(), dv::Vector2(30, 40));
}

TEST_F(InputTest, ATouchBeginsStaysMovesAndEndsOnePhasePerFrame) {
    In().InjectTouch(3, {100, 100}, TouchPhase::Began);
    Frame();
    EXPECT_EQ(Phases(), "3:began");
    Frame();
    EXPECT_EQ(Phases(), "3:stationary");
    In().InjectTouch(3, {110, 100}, TouchPhase::Moved);
    In().InjectTouch(3, {120, 105}, TouchPhase::Moved); // moves within a frame add up
    Frame();
    EXPECT_EQ(Phases(), "3:moved");
    EXPECT_EQ(Input::GetTouch(0).position, dv::Vector2(120, 105));
    // The delta counts from where the last frame left the finger: (120, 105) less (100, 100) is
    // (20, 5), not just the last move's (10, 5).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, dv::Vector2(20, 5));
    // An ended touch stays listed for the one frame that reports it and is gone in the next.
    In().InjectTouch(3, {120, 105}, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Phases(), "3:ended");
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

// All four events arrive before the first frame, yet each phase gets a frame of its own. Merging
// them would hide the tap from code that looks once per frame.
TEST_F(InputTest, ATapBetweenTwoFramesIsSeenAsBeganThenEnded) {
    In().InjectTouch(0, {5, 5}, TouchPhase::Began);
    In().InjectTouch(0, {8, 5}, TouchPhase::Moved);
    In().InjectTouch(0, {8, 5}, TouchPhase::Ended);
    // This second press has to wait until the first touch has shown its end, so it appears on
    // frame 4, and frame 5 finds the finger resting.
    In().InjectTouch(0, {50, 50}, TouchPhase::Began); // the same finger again right away
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        Frame();
        seen.push_back(Phases());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"0:began", "0:moved", "0:ended", "0:began", "0:stationary"}));
}

TEST_F(InputTest, SeveralFingersKeepTheirOwnPhasesInTheOrderTheyWentDown) {
    In().InjectTouch(7, {1, 1}, TouchPhase::Began);
    Frame();
    In().InjectTouch(2, {9, 9}, TouchPhase::Began);
    // Finger 7 moves after finger 2 goes down, and has the higher id, yet it stays first because
    // it touched first.
    In().InjectTouch(7, {2, 1}, TouchPhase::Moved);
    Frame();
    EXPECT_EQ(Phases(), "7:moved 2:began");
    // A cancelled finger is reported once, like an ended one, then dropped without disturbing
    // finger 2.
    In().InjectTouch(7, {2, 1}, TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(Phases(), "7:canceled 2:stationary");
    Frame();
    EXPECT_EQ(Phases(), "2:stationary");
}

TEST_F(InputTest, GetTouchOutOfRangeLogsAndGivesACancelledTouch) {
    // Must exist before the call below, or the logged error would be missed.
    LogCapture log;
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "GetTouch(0)"), 1);
}

// The mouse touch has finger id -1 and goes through the same phases as a finger.
TEST_F(InputTest, TheLeftMouseButtonHeldIsATouchUnlessTurnedOff) {
    In().InjectMousePosition({10, 20});
    In().InjectMouseButton(0, true);
    Frame();
    EXPECT_EQ(Phases(), "-1:began");
    In().InjectMousePosition({15, 20});
    Frame();
    EXPECT_EQ(Phases(), "-1:moved");
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, dv::Vector2(5, 0));
    In().InjectMouseButton(0, false);
    Frame();
    EXPECT_EQ(Phases(), "-1:ended");

    // Switched off only after the touch has ended. The next press then makes no touch but still
    // counts as a mouse button.
    Input::SetMouseAsTouch(false);
    In().InjectMouseButton(0, true);
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, PointersForTheInterfaceAreTheTouchesAndTheMouseOnceUsed) {
    In().InjectTouch(4, {60, 70}, TouchPhase::Began);
    Frame();
    auto pointers = In().Pointers();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(pointers.size(), 1u);
    EXPECT_EQ(pointers[0].pointerId, 4);
    EXPECT_TRUE(pointers[0].pressed);
    // The first mouse event of this test. Until now the mouse was not listed, which is why the
    // first list held just the finger.
    In().InjectMousePosition({1, 2});
    In().InjectTouch(4, {60, 70}, TouchPhase::Ended);
    Frame();
    pointers = In().Pointers();
    ASSERT_EQ(pointers.size(), 2u);
    // The lifted finger is still listed in the frame it ends, with pressed false, so a reader can
    // see the release.
    EXPECT_FALSE(pointers[0].pressed);
    EXPECT_EQ(pointers[1].pointerId, Input::kMouseFingerId);
    EXPECT_FALSE(pointers[1].pressed);
    EXPECT_EQ(pointers[1].position, dv::Vector2(1, 2));
}

TEST_F(InputTest, GamepadsShowByNameAndAnUnpluggedSlotReadsEmpty) {
    EXPECT_TRUE(Input::GetJoystickNames().empty());
    In().InjectJoystickConnected(1, "Wireless Controller");
    Frame();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Wireless Controller"}));
    // Unplugging keeps the slot's entry as an empty string, so the list does not shrink and other
    // slots would keep their index.
    In().InjectJoystickDisconnected(1);
    Frame();
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{""}));
}

TEST_F(InputTest, ASourceIsAskedForItsEventsBeforeTheFrameLatches) {
    struct PressOnFrameThree : dv::InputSource {
        void PumpInput(dv::InputSystem& input, int64_t frame) override {
            // Injected while frame 3 is being prepared, and expected down in frame 3. If sources
            // were pumped after latching, the press would show on frame 4.
            if (frame == 3) input.InjectKey(KeyCode::N, true);
        }
    } source;
    In().AddSource(&source);
    std::vector<int64_t> downOn;
    for (int i = 0; i < 5; ++i) {
        Frame();
        if (Input::GetKeyDown(KeyCode::N)) downOn.push_back(dv::Time::FrameCount());
    }
    // The source is local and dies before the fixture's engine, so the system must let go of its
    // pointer first.
    In().RemoveSource(&source);
    EXPECT_EQ(downOn, (std::vector<int64_t>{3}));
}

TEST(InputWithoutEngine, ReadsAsIdle) {
    // Checks the precondition: an engine left alive by another test would make the idle reads
    // below meaningless.
    ASSERT_FALSE(dv::Engine::HasCurrent());
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FLOAT_EQ(Input::GetAxis("GamepadHorizontalMovement"), 0.0f);
}

TEST(KeyCodeNames, EveryKeyReadsBackFromItsNameInAnyCase) {
    // Starts at 1, leaving out value 0, and counts on the key values having no gaps up to Count.
    for (int i = 1; i < int(KeyCode::Count); ++i) {
        const KeyCode k = KeyCode(i);
        std::string name(dv::KeyCodeName(k));
        EXPECT_EQ(dv::KeyCodeFromName(name), k) << name;
        for (char& c : name)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(dv::KeyCodeFromName(name), k) << name;
    }
    // A bare digit, "up" and "Enter" are accepted as well, while an unknown or empty name yields
    // no key.
    EXPECT_EQ(dv::KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(dv::KeyCodeFromName("up"), KeyCode::UpArrow);
    EXPECT_EQ(dv::KeyCodeFromName("Enter"), KeyCode::Return);
    EXPECT_FALSE(dv::KeyCodeFromName("Hyper"));
    EXPECT_FALSE(dv::KeyCodeFromName(""));
}

TEST(InputPerEngine, ANewEngineStartsWithInputOfItsOwn) {
    {
        dv::Engine first;
        dv::InputSystem::Of(first).InjectKey(KeyCode::Space, true);
        first.Step(0.1);
        // Proves the first engine really held the key. Without this, the final check could pass
        // with no press ever seen.
        ASSERT_TRUE(Input::GetKey(KeyCode::Space));
    }
    dv::Engine second; // often at the same address as the first
    second.Step(0.1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_EQ(second.FindSystem<dv::InputSystem>(), &dv::InputSystem::Of(second));
}

} // namespace

// Named axes from the input configuration: dead zones, scales and inversion of sticks, smoothing of
// key axes, entries sharing a name, unknown axes, the shipped configuration and broken ones.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputConfig.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using dv::Input;
using dv::InputConfig;
using dv::KeyCode;

// The numbers here are the basis of the expected values below. "Move" has a stick entry and a key
// entry on purpose, so that sharing a name can be tested.
constexpr const char* kConfig = R"(<InputManager>
  <Axis name="Move" type="joystick" axis="1" dead="0.2" scale="2" invert="true"/>
  <Axis name="Move" type="keys" positive="W" negative="S" sensitivity="5" gravity="10" snap="true"/>
  <Axis name="Turn" type="joystick" joystick="2" axis="2"/>
  <Axis name="Wheel" type="mouse" axis="2" scale="0.5"/>
  <Axis name="Jump" type="keys" positive="Space" sensitivity="0" gravity="0"/>
</InputManager>)";

class InputAxesTest : public ::testing::Test {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs on a
    // missing configuration.
    void SetUp() override {
        std::string error;
        auto config = InputConfig::Parse(kConfig, "Test.xml", error);
        ASSERT_TRUE(config) << error;
        In().SetConfig(*config);
    }
    dv::InputSystem& In() { return dv::InputSystem::Of(engine); }
    // The ramps below depend on this 0.1 s: a sensitivity of 5 moves an axis by 0.5 a frame.
    void Frame() { engine.Step(0.1); }
    dv::Engine engine;
};

// What lies beyond the dead zone is stretched back to the full range: 0.6 gives (0.6 - 0.2) / (1 -
// 0.2) = 0.5, times 2 is 1, inverted is -1. The edge itself, 0.2, still reads zero, so the value
// does not jump on leaving the zone.
TEST_F(InputAxesTest, AStickReadsZeroInsideItsDeadZoneThenRisesFromZeroScaledAndInverted) {
    struct Case {
        float raw, expected;
    };
    const Case cases[] = {{0, 0}, {0.15f, 0}, {-0.2f, 0}, {0.6f, -1}, {1, -2}, {-1, 2}, {-0.4f, 0.5f}};
    for (const Case& c : cases) {
        In().InjectJoystickAxis(1, 1, c.raw);
        Frame();
        EXPECT_NEAR(Input::GetAxis("Move"), c.expected, 1e-5f) << c.raw;
    }
}

// "Turn" is bound to pad 2, so the same axis number moved on pad 1 must not reach it. Without a
// dead zone or scale in its entry, -0.5 comes through unchanged.
TEST_F(InputAxesTest, AStickOnOnePadIgnoresTheOthers) {
    In().InjectJoystickAxis(1, 2, 0.9f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Turn"), 0.0f);
    In().InjectJoystickAxis(2, 2, -0.5f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Turn"), -0.5f);
}

// The injected value is treated as a raw stick reading, so 0.6 comes out as -1 as it does for a
// real stick. It holds over later frames until another value is injected.
TEST_F(InputAxesTest, AnInjectedAxisGoesThroughTheSameDeadZoneAndScaleAndStaysPut) {
    In().InjectAxis("Move", 0.6f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Move"), -1.0f, 1e-5f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Move"), -1.0f, 1e-5f);
    In().InjectAxis("Move", 0);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Move"), 0.0f);
}

TEST_F(InputAxesTest, KeyAxesRampAtTheirSensitivityReturnByGravityAndSnapThroughZero) {
    In().InjectKey(KeyCode::W, true);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Move"), 0.5f, 1e-5f); // 5 per second for 0.1 s
    // The raw reading skips the ramp and shows the key's full value at once.
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Move"), 1.0f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Move"), 1.0f, 1e-5f);
    In().InjectKey(KeyCode::W, false);
    In().InjectKey(KeyCode::S, true);
    Frame(); // snap: from +1 straight to 0, then toward -1
    // Without the snap, one frame of 0.5 would only have brought the axis from 1 down to 0.5.
    EXPECT_NEAR(Input::GetAxis("Move"), -0.5f, 1e-5f);
    In().InjectKey(KeyCode::S, false);
    Frame();
    // Gravity could move the axis by 1.0 in this frame but only 0.5 is left, so it must stop at
    // zero and not swing past it.
    EXPECT_NEAR(Input::GetAxis("Move"), 0.0f, 1e-5f); // gravity 10 per second
}

// Zero means no ramp here; taken as a speed of zero, the axis would never move.
TEST_F(InputAxesTest, ZeroSensitivityAndGravityFollowTheKeyAtOnce) {
    In().InjectKey(KeyCode::Space, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 1.0f);
    In().InjectKey(KeyCode::Space, false);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
}

// Largest means by size, regardless of sign. The stick gives (0.52 - 0.2) / 0.8 * 2 = 0.8. After
// one frame the key stands at -0.5 and loses; after two it stands at -1 and wins.
TEST_F(InputAxesTest, EntriesSharingANameGiveTheLargestOfThem) {
    In().InjectJoystickAxis(1, 1, -0.52f); // +0.8 after the dead zone, inversion and scale
    In().InjectKey(KeyCode::S, true);      // ramps toward -1
    Frame();
    EXPECT_NEAR(Input::GetAxis("Move"), 0.8f, 1e-5f);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Move"), -1.0f, 1e-5f);
}

// Scrolling is a change within one frame: 4 times the scale of 0.5 reads 2, and the next frame is
// back at zero without any further input.
TEST_F(InputAxesTest, TheMouseWheelIsAnAxis) {
    In().InjectMouseScroll({0, 4});
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Wheel"), 2.0f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Wheel"), 0.0f);
}

// Axes are polled each frame, so a wrong name must not fill the log. Two reads of one name, and
// one injected name carried over two frames, give a single error each.
TEST_F(InputAxesTest, AnUnknownAxisLogsOnceAndReadsZero) {
    LogCapture log;
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    In().InjectAxis("Vertical", 1);
    Frame();
    Frame();
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "'Horizontal'"), 1);
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "'Vertical'"), 1);
}

TEST(InputConfigAsset, TheShippedConfigurationHasTheFourGamepadAxes) {
    dv::Engine engine;
    LogCapture log;
    dv::InputSystem& input = dv::InputSystem::Of(engine);
    ASSERT_TRUE(input.LoadDefaultConfig()) << log.All();
    // Loading can succeed and still complain, so warnings and errors are counted as well.
    EXPECT_EQ(log.CountLevel(dv::LogLevel::Warning) + log.CountLevel(dv::LogLevel::Error), 0) << log.All();
    for (const char* name : {"GamepadHorizontalMovement", "GamepadVerticalMovement",
                             "GamepadHorizontalRotation", "GamepadVerticalRotation"})
        EXPECT_TRUE(input.Config().HasAxis(name)) << name;
    // The left stick pushed up moves forward; the right stick turns at its configured scale.
    input.InjectJoystickAxis(1, 1, -1);
    input.InjectJoystickAxis(1, 2, 1);
    engine.Step(0.1);
    // The stick's up direction is negative, so a reading of +1 here means the entry inverts it.
    EXPECT_FLOAT_EQ(Input::GetAxis("GamepadVerticalMovement"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("GamepadHorizontalRotation"), 110.0f);
}

TEST(InputConfigParse, ABrokenConfigurationNamesItsLine) {
    struct Case {
        const char* text;
        const char* expected;
        int line;
    };
    const Case cases[] = {
        {"<InputManager>\n<Axis name=\"A\">\n</InputManager>", "", 3},
        {"<Input/>", "root element", 1},
        {"<InputManager>\n<Axis type=\"keys\" positive=\"A\"/></InputManager>", "needs a name", 2},
        {"<InputManager>\n<Axis name=\"A\" type=\"wheel\"/></InputManager>", "keys, mouse or joystick", 2},
        {"<InputManager>\n<Axis name=\"A\" positive=\"Hyper\"/></InputManager>", "unknown key 'Hyper'", 2},
        {"<InputManager>\n<Axis name=\"A\" type=\"keys\"/></InputManager>", "positive or negative key", 2},
        {"<InputManager>\n<Axis name=\"A\" type=\"joystick\" dead=\"1\"/></InputManager>", "dead", 2},
        {"<InputManager>\n<Axis name=\"A\" type=\"joystick\" scale=\"big\"/></InputManager>", "not a number",
         2},
        {"<InputManager>\n<Axis name=\"A\" type=\"mouse\" axis=\"3\"/></InputManager>", "mouse axes", 2},
        // Found by the fuzzer: a number past int's range was converted before its range was checked.
        {"<InputManager>\n<Axis name=\"A\" type=\"joystick\" axis=\"9223372036854775803\"/></InputManager>",
         "axis must be 0..15", 2},
        {"<InputManager>\n<Axis name=\"A\" type=\"joystick\" joystick=\"-1e30\"/></InputManager>",
         "joystick 0..16", 2},
        {"<InputManager>\n<Axis name=\"A\" type=\"joystick\" invert=\"yes\"/></InputManager>",
         "true or false", 2},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputConfig::Parse(c.text, "Bad.xml", error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // message begins with file and line, such as "Bad.xml:2: ".
        EXPECT_EQ(error.rfind("Bad.xml:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

} // namespace

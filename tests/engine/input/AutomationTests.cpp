// Automation scripts: the text format with its errors by line, and the runner driving input at the
// frames named (keys, drags, clicks on interface elements by path), screenshots and quitting.
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using dv::AutomationAction;
using dv::AutomationScript;
using dv::Input;
using dv::KeyCode;

// A bad script is reported as a test failure with the parser's message, and an empty script is
// returned so that the caller does not read an empty optional. EXPECT is used because a fatal
// ASSERT works only in functions returning void.
AutomationScript Script(const char* text) {
    std::string error;
    auto script = AutomationScript::Parse(text, error, "test.script");
    EXPECT_TRUE(script) << error;
    return script ? *script : AutomationScript{};
}

TEST(AutomationScriptParse, ReadsEveryCommandWithItsFrame) {
    const AutomationScript s = Script(R"(# a comment line
10 press Space
+2 release Space        # 12
20 tap F5
30 touch 100 200 hold 3 finger 1
40 drag 1 2 3 4 steps 5
50 click "Canvas/Main Menu/BtnOk" finger 2
60 axis GamepadHorizontalMovement -0.5
70 mouse 5 6
70 mousedown 1
71 mouseup
72 scroll -3
80 gamepad connect "Wireless Controller"
81 gamepad disconnect
90 screenshot shots/menu.png
100 quit
)");
    // The comment line yields no command but still counts as a line, so indexes and line numbers
    // differ.
    ASSERT_EQ(s.commands.size(), 15u);
    const dv::AutomationCommand& release = s.commands[1];
    EXPECT_EQ(release.frame, 12);
    EXPECT_EQ(release.line, 3);
    EXPECT_EQ(release.action, AutomationAction::Release);
    EXPECT_EQ(release.key, KeyCode::Space);
    // The hold length of a touch is kept in the same field as the step count of a drag.
    EXPECT_EQ(s.commands[3].steps, 3);
    EXPECT_EQ(s.commands[3].finger, 1);
    EXPECT_EQ(s.commands[4].to, dv::Vector2(3, 4));
    EXPECT_EQ(s.commands[4].steps, 5);
    // Quotes let a path contain spaces and are not part of the stored text.
    EXPECT_EQ(s.commands[5].text, "Canvas/Main Menu/BtnOk");
    EXPECT_EQ(s.commands[5].finger, 2);
    EXPECT_FLOAT_EQ(s.commands[6].value, -0.5f);
    EXPECT_EQ(s.commands[8].button, 1);
    // A mouse button left out is read as 0.
    EXPECT_EQ(s.commands[9].button, 0);
    EXPECT_EQ(s.commands[11].text, "Wireless Controller");
    EXPECT_EQ(s.commands[13].text, "shots/menu.png");
    EXPECT_EQ(s.commands[14].action, AutomationAction::Quit);
    EXPECT_EQ(s.LastFrame(), 100);
    // The finger goes down at frame 5, moves in frames 6 to 9 and lifts at 10, so the last frame
    // lies beyond the one written in the script.
    EXPECT_EQ(Script("5 drag 0 0 9 9 steps 4").LastFrame(), 10); // up one frame after the last move
}

TEST(AutomationScriptParse, ReportsEveryBadLineWithItsNumber) {
    std::string error;
    EXPECT_FALSE(AutomationScript::Parse("10 press Space\n"
                                         "x press Space\n"
                                         "0 quit\n"
                                         "5 presss Space\n"
                                         "5 press Hyper\n"
                                         "5 touch 1\n"
                                         "5 drag 1 2 3 4 steps 0\n"
                                         "5 axis Move fast\n"
                                         "5 click \"Canvas/Btn\n"
                                         "5 quit now\n"
                                         "5\n"
                                         "9223372036854775807 quit\n"
                                         "1000000000 press Space\n"
                                         "+1 quit\n"
                                         "99999999999999999999 quit\n",
                                         error, "bad.script"));
    const char* expected[] = {
        "bad.script:2: a line starts with its frame",
        "bad.script:3: frames count from 1",
        "bad.script:4: unknown command 'presss'",
        "bad.script:5: unknown key 'Hyper'",
        "bad.script:6: missing a screen point",
        "bad.script:7: steps must be a whole number",
        "bad.script:8: the axis value must be a number",
        "bad.script:9: a quote is not closed",
        "bad.script:10: unexpected 'now'",
        "bad.script:11: a command must follow",
        // The largest frames once wrapped round to negative ones: the game quit at frame 1.
        "bad.script:12: frames end at 1000000000",
        "bad.script:14: frames end at 1000000000",
        "bad.script:15: a line starts with its frame",
    };
    // Each entry is searched for as a fragment, so wording after it and the order of the messages
    // are left open.
    for (const char* e : expected)
        EXPECT_NE(error.find(e), std::string::npos) << e << "\n" << error;
    EXPECT_EQ(error.find(":1:"), std::string::npos) << error;
    EXPECT_EQ(error.find(":13:"), std::string::npos) << error;
}

class AutomationRunnerTest : public ::testing::Test {
protected:
    // Input is read after each step, so an entry carries the number of the frame in which the
    // change was visible.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0 / 60);
            const int64_t f = dv::Time::FrameCount();
            if (Input::GetKeyDown(KeyCode::Space)) log.push_back(std::to_string(f) + " space down");
            if (Input::GetKeyUp(KeyCode::Space)) log.push_back(std::to_string(f) + " space up");
            for (const dv::Touch& t : Input::Touches()) {
                // Indexed by the numeric value of the phase, so the names must keep the order of
                // the enum.
                static const char* phases[] = {"began", "moved", "stationary", "ended", "canceled"};
                // A resting finger would add an entry for each frame it is held, so only changes
                // are logged.
                if (t.phase == dv::TouchPhase::Stationary) continue;
                log.push_back(std::to_string(f) + " touch " + std::to_string(t.fingerId) + " " +
                              phases[int(t.phase)] + " " + std::to_string(int(t.position.x)) + "," +
                              std::to_string(int(t.position.y)));
            }
        }
    }
    dv::Engine engine;
    // Must stay below the engine: members are initialised in the order they are declared, and this
    // one needs a constructed engine.
    dv::AutomationRunner& runner = dv::AutomationRunner::Of(engine);
    std::vector<std::string> log;
};

TEST_F(AutomationRunnerTest, AKeyPressedAtFrameNIsDownInFrameN) {
    runner.Load(Script("3 press Space\n5 release Space"));
    Run(6);
    EXPECT_EQ(log, (std::vector<std::string>{"3 space down", "5 space up"}));
    EXPECT_TRUE(runner.Finished());
}

// A third of the way is (10, 20). The finger goes down at the start point in frame 2, moves in
// frames 3 to 5 and lifts in frame 6, where it already is. The seventh frame shows that nothing
// follows.
TEST_F(AutomationRunnerTest, ADragGoesDownMovesInStepsAndLiftsAtTheEnd) {
    runner.Load(Script("2 drag 0 0 30 60 steps 3 finger 1"));
    Run(7);
    EXPECT_EQ(log, (std::vector<std::string>{"2 touch 1 began 0,0", "3 touch 1 moved 10,20",
                                             "4 touch 1 moved 20,40", "5 touch 1 moved 30,60",
                                             "6 touch 1 ended 30,60"}));
}

TEST_F(AutomationRunnerTest, AClickTouchesTheCentreOfTheElementAtThePath) {
    dv::Scene& scene = engine.ActiveScene();
    dv::GameObject* canvas = scene.CreateGameObject("Canvas", nullptr, std::make_unique<dv::RectTransform>());
    dv::GameObject* button =
        scene.CreateGameObject("BtnOk", &canvas->GetTransform(), std::make_unique<dv::RectTransform>());
    // With both anchors and the pivot in one corner, position and size are given directly instead
    // of following from the parent's size.
    auto* rect = dv::RectTransform::Of(*button);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({100, 50});
    rect->SetSizeDelta({200, 40});
    const dv::Rect area = rect->WorldRect();
    ASSERT_GT(area.width, 0);
    // Cut to whole numbers just as Run does, so that the strings compare equal even if the centre
    // has a fraction.
    const std::string at = std::to_string(int(area.center().x)) + "," + std::to_string(int(area.center().y));
    // The name passed to Load is the one expected before the line number in runtime errors.
    runner.Load(Script("2 click Canvas/BtnOk\n4 click Canvas/Missing"), "test.script");
    LogCapture capture;
    Run(5);
    EXPECT_EQ(log, (std::vector<std::string>{"2 touch 0 began " + at, "3 touch 0 ended " + at}));
    // The click on a missing element becomes one recorded error and leaves no touch in the log.
    ASSERT_EQ(runner.Errors().size(), 1u);
    EXPECT_NE(runner.Errors()[0].find("test.script:2: click: no element 'Canvas/Missing'"), std::string::npos)
        << runner.Errors()[0];
}

// The axis is read after frame 2 and again after frame 4, the two frames in which the script sets
// it.
TEST_F(AutomationRunnerTest, AxesAndGamepadsReachTheInput) {
    runner.Load(Script(
        "2 gamepad connect Pad\n2 axis GamepadHorizontalMovement 1\n4 axis GamepadHorizontalMovement 0"));
    Run(2);
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad"}));
    EXPECT_FLOAT_EQ(Input::GetAxis("GamepadHorizontalMovement"), 1.0f);
    Run(2);
    EXPECT_FLOAT_EQ(Input::GetAxis("GamepadHorizontalMovement"), 0.0f);
}

TEST_F(AutomationRunnerTest, ScreenshotsGoToTheHandlerAtTheEndOfTheirFrameAndQuitEndsTheRun) {
    std::vector<std::string> shots;
    // The handler's return value reports success. Returning false for one file must add one error
    // without stopping the script, which still reaches its quit in frame 4.
    runner.screenshotHandler = [&](const std::string& file) {
        shots.push_back(file + "@" + std::to_string(dv::Time::FrameCount()));
        return file != "fail.png";
    };
    runner.Load(Script("2 screenshot a.png\n3 screenshot fail.png\n4 quit"));
    LogCapture capture;
    // Stops one frame short of the quit, to show that the request does not come early.
    Run(3);
    EXPECT_FALSE(engine.QuitRequested());
    Run(1);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(shots, (std::vector<std::string>{"a.png@2", "fail.png@3"}));
    EXPECT_EQ(runner.Errors().size(), 1u);
}

TEST(InstallAutomationScript, RunsAScriptFileAndRefusesABrokenOrMissingOne) {
    TempDir dir;
    const auto good = dir / "good.script", bad = dir / "bad.script";
    std::ofstream(good) << "2 press Escape\n";
    // The second line starts with a word instead of a frame, so the whole file is refused although
    // its first line is good.
    std::ofstream(bad) << "2 press Escape\nsoon quit\n";
    dv::Engine engine;
    std::string error;
    EXPECT_FALSE(dv::InstallAutomationScript(engine, (dir / "none.script").string(), error));
    EXPECT_NE(error.find("none.script"), std::string::npos);
    EXPECT_FALSE(dv::InstallAutomationScript(engine, bad.string(), error));
    EXPECT_NE(error.find("bad.script:2:"), std::string::npos) << error;
    // A directory once read as an empty script that did nothing.
    EXPECT_FALSE(dv::InstallAutomationScript(engine, dir.path.string(), error));
    EXPECT_NE(error.find(dir.path.string()), std::string::npos) << error;
    // The same engine has refused three scripts by now and must still take a good one.
    ASSERT_TRUE(dv::InstallAutomationScript(engine, good.string(), error)) << error;
    engine.Step(0.1);
    // GetKeyDown holds only in the frame of the press, so exactly two steps are made for the press
    // at frame 2.
    engine.Step(0.1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

} // namespace

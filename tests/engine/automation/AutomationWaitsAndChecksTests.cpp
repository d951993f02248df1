// Automation scripts that wait and check: waits hold the rest of the script and move it later,
// a watchdog fails the run naming the line, checks compare the game's values, console commands go
// to the game's console, and walk-to steers a player with nothing but mouse motion and keys.
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

using dv::AutomationAction;
using dv::AutomationCondition;
using dv::AutomationScript;

// Parses a script the test expects to be valid. A bad one is recorded as a failure and an empty
// script is returned, so the caller must not index its commands without checking their number.
AutomationScript Script(const char* text) {
    std::string error;
    auto script = AutomationScript::Parse(text, error, "test.script");
    EXPECT_TRUE(script) << error;
    return script ? *script : AutomationScript{};
}

TEST(AutomationScriptParse, ReadsWaitsChecksConsoleAndWalks) {
    const AutomationScript s = Script(R"(1 wait phase >= 2 timeout 90
+0 check not item:Pipe == 0
+5 wait active "Canvas/Dead Screen"
+0 wait text "You died"
+0 check near PlayerRig Wolf 2.5
+0 console "give Pipe 2"
+0 walk-to Gate within 3 run timeout 120
+0 walk-to Well
)");
    // One command for each line, asserted first because the checks below index them.
    ASSERT_EQ(s.commands.size(), 8u);
    const AutomationCondition& phase = s.commands[0].condition;
    EXPECT_EQ(s.commands[0].action, AutomationAction::Wait);
    EXPECT_EQ(phase.kind, AutomationCondition::Kind::Compare);
    EXPECT_EQ(phase.subject, "phase");
    EXPECT_EQ(phase.op, AutomationCondition::Op::GreaterOrEqual);
    // The value to compare with is kept as text, since the same field also serves comparisons with
    // words, such as a scene's name.
    EXPECT_EQ(phase.operand, "2");
    EXPECT_FLOAT_EQ(s.commands[0].timeout, 90);
    const AutomationCondition& pipe = s.commands[1].condition;
    EXPECT_EQ(s.commands[1].action, AutomationAction::Check);
    EXPECT_TRUE(pipe.negated);
    // The colon splits a value's name from what it is asked about: item:Pipe asks the value "item"
    // with the argument "Pipe". The condition's source keeps the words as written, for the failure
    // message.
    EXPECT_EQ(pipe.subject, "item");
    EXPECT_EQ(pipe.argument, "Pipe");
    EXPECT_EQ(pipe.source, "not item:Pipe == 0");
    // The quotes keep a path with a space in it together as one word.
    EXPECT_EQ(s.commands[2].condition.subject, "Canvas/Dead Screen");
    EXPECT_FLOAT_EQ(s.commands[2].timeout, AutomationScript::DefaultTimeout);
    EXPECT_EQ(s.commands[3].condition.kind, AutomationCondition::Kind::TextShown);
    EXPECT_EQ(s.commands[4].condition.argument, "Wolf");
    EXPECT_FLOAT_EQ(s.commands[4].condition.distance, 2.5f);
    EXPECT_EQ(s.commands[5].text, "give Pipe 2");
    EXPECT_EQ(s.commands[6].text, "Gate");
    EXPECT_FLOAT_EQ(s.commands[6].value, 3);
    EXPECT_TRUE(s.commands[6].run);
    EXPECT_FLOAT_EQ(s.commands[6].timeout, 120);
    // Without "within", a walk ends at 1.5 from its target.
    EXPECT_FLOAT_EQ(s.commands[7].value, 1.5f);
    EXPECT_FALSE(s.commands[7].run);
    // Only comparisons name values of the game; active, text and near do not appear here. The line
    // number goes with a name so that an unknown one can be reported where it stands.
    EXPECT_EQ(s.ValueNames(), (std::vector<std::pair<int, std::string>>{{1, "phase"}, {2, "item"}}));
}

TEST(AutomationScriptParse, ReportsBadWaitsChecksAndWalksWithTheirLines) {
    std::string error;
    // One script with a fault in each line: parsing has to go on after a bad line and collect all
    // the messages, not stop at the first.
    EXPECT_FALSE(AutomationScript::Parse("1 wait\n"
                                         "1 wait phase 2\n"
                                         "1 wait phase => 2\n"
                                         "1 wait phase >=\n"
                                         "1 check exists\n"
                                         "1 wait active X timeout 0\n"
                                         "1 wait active X timeout 99999\n"
                                         "1 check active X timeout 5\n"
                                         "1 wait near A B\n"
                                         "1 wait near A B -1\n"
                                         "1 wait \"p h\" == 1\n"
                                         "1 console\n"
                                         "1 console \"\"\n"
                                         "1 walk-to\n"
                                         "1 walk-to Gate within 0\n"
                                         "1 walk-to Gate quickly\n"
                                         "1 wait text \"\"\n",
                                         error, "bad.script"));
    const char* expected[] = {
        "bad.script:1: missing a condition",
        "bad.script:2: a comparison is one of",
        "bad.script:3: a comparison is one of == != < <= > >=, not '=>'",
        "bad.script:4: missing the value to compare with",
        "bad.script:5: missing an object path",
        "bad.script:6: the timeout must be more than 0",
        "bad.script:7: the timeout must be more than 0 and at most 3600",
        "bad.script:8: unexpected 'timeout'",
        "bad.script:9: missing the distance",
        "bad.script:10: the distance must not be negative",
        "bad.script:11: a condition is exists, active, text, near or a value compared",
        "bad.script:12: missing a console command",
        "bad.script:13: the console command is empty",
        "bad.script:14: missing an object path",
        "bad.script:15: the distance must be more than 0",
        "bad.script:16: unexpected 'quickly'",
        "bad.script:17: text needs some words",
    };
    for (const char* e : expected)
        EXPECT_NE(error.find(e), std::string::npos) << e << "\n" << error;
}

TEST(AutomationScriptParse, PairsEachRepeatWithItsEndAndReportsLoopsThatDoNotClose) {
    const AutomationScript s = Script("1 look 5 -2.5\n+0 repeat until alive:Wolf == 0 timeout 60\n"
                                      "+0 click Attack\n+20 end\n+0 repeat until phase > 1\n+1 end\n");
    ASSERT_EQ(s.commands.size(), 6u);
    EXPECT_EQ(s.commands[0].action, AutomationAction::Look);
    // A look keeps its motion in the command's from vector, the second number being y.
    EXPECT_FLOAT_EQ(s.commands[0].from.y, -2.5f);
    EXPECT_EQ(s.commands[1].action, AutomationAction::Repeat);
    // Pairs are indexes into the command list, counted from 0, and lead both ways: the repeat at 1
    // knows its end at 3, and that end knows its repeat.
    EXPECT_EQ(s.commands[1].pair, 3u);
    EXPECT_EQ(s.commands[3].pair, 1u);
    EXPECT_FLOAT_EQ(s.commands[1].timeout, 60);
    EXPECT_EQ(s.commands[1].condition.source, "alive:Wolf == 0");
    EXPECT_EQ(s.commands[4].pair, 5u);
    EXPECT_FLOAT_EQ(s.commands[4].timeout, AutomationScript::DefaultTimeout);
    // A repeat's condition is searched for value names just as a wait's or a check's is.
    EXPECT_EQ(s.ValueNames(), (std::vector<std::pair<int, std::string>>{{2, "alive"}, {5, "phase"}}));
    // An end closes the innermost repeat still open.
    const AutomationScript nested = Script("1 repeat until phase > 3\n+0 repeat until phase > 1\n+1 end\n"
                                           "+0 repeat until phase > 2\n+1 end\n+1 end\n");
    // The ends at 2 and 4 close the repeats at 1 and 3, and the last end, at 5, closes the outer
    // repeat at 0.
    const std::vector<size_t> pairs = {5, 2, 1, 4, 3, 0};
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(nested.commands[i].pair, pairs[i]) << "line " << i + 1;

    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"1 repeat until phase > 1\n+1 tap A\n", "bad.script:1: this repeat has no end"},
        {"1 tap A\n+1 end\n", "bad.script:2: an end without a repeat"},
        {"1 repeat until phase > 1\n+1 repeat until phase > 2\n+1 end\n",
         "bad.script:1: this repeat has no end"},
        {"1 repeat phase > 1\n+1 end\n", "bad.script:1: repeat is followed by until and a condition"},
        {"1 repeat until\n+1 end\n", "bad.script:1: missing a condition"},
        {"1 repeat until phase > 1\n+1 end now\n", "bad.script:2: unexpected 'now'"},
        {"1 look 5\n", "bad.script:1: missing the motion in pixels"},
        {"1 look left 5\n", "bad.script:1: the motion in pixels must be a number, not 'left'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AutomationScript::Parse(c.text, error, "bad.script")) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    }
}

// Runs scripts against a game with two values, phase and item, which are read from the fixture
// when the runner asks. A test can therefore change them between two calls of Run to let a wait or
// a loop go on.
class AutomationHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        runner.SetValue("phase", [this](const std::string&) {
            return std::optional<std::string>(std::to_string(phase));
        });
        runner.SetValue("item", [this](const std::string& id) -> std::optional<std::string> {
            // An item without an id has no answer, which is not the same as a count of 0: a
            // comparison with it fails with its own message.
            if (id.empty()) return std::nullopt;
            return std::to_string(id == "Pipe" ? pipes : 0);
        });
    }
    // Steps at 60 frames a second and notes the frame in which Space or Return goes down. The keys
    // are read after the step, so the log shows what the game itself saw in that frame.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1.0 / 60);
            if (dv::Input::GetKeyDown(dv::KeyCode::Space))
                log.push_back(std::to_string(dv::Time::FrameCount()) + " space");
            if (dv::Input::GetKeyDown(dv::KeyCode::Return))
                log.push_back(std::to_string(dv::Time::FrameCount()) + " return");
        }
    }
    dv::Engine engine;
    // Bound to the engine above, so the engine has to be declared first.
    dv::AutomationRunner& runner = dv::AutomationRunner::Of(engine);
    int phase = 0, pipes = 0;
    std::vector<std::string> log;
};

TEST_F(AutomationHoldTest, AWaitHoldsTheRestOfTheScriptAndMovesItLater) {
    // The press at frame 2 belongs before the wait and runs on time; the lines after the wait run
    // once the phase is reached, their frames shifted by the frames it waited.
    runner.Load(Script("2 press Space\n+1 release Space\n3 wait phase >= 2\n+2 tap Return\n10 press Space"));
    // The script releases Space at frame 3, before the wait. A key still held could not go down
    // again, and the second press would not be logged.
    Run(8);
    EXPECT_EQ(log, (std::vector<std::string>{"2 space"}));
    EXPECT_FALSE(runner.Finished());
    phase = 2; // seen by the wait at the start of frame 9
    Run(20);
    // The wait starts at frame 3 and holds at frame 9, which is 6 frames. Return, written for
    // frame 5, comes at 11, and the Space written for frame 10 comes at 16.
    EXPECT_EQ(log, (std::vector<std::string>{"2 space", "11 return", "16 space"}));
    EXPECT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.Failed());
}

TEST_F(AutomationHoldTest, EachWaitMovesTheLinesAfterItByTheFramesItWaitedOnTopOfTheWaitsBefore) {
    runner.Load(Script("1 wait phase >= 1\n+5 tap Space\n+0 wait phase >= 2\n+7 tap Return\n+3 tap Space"));
    Run(10);
    phase = 1; // seen at the start of frame 11
    Run(30);
    phase = 2; // frame 41
    Run(20);
    // As written, the lines fall at frames 1, 6, 6, 13 and 16. The first wait lasts from 1 to 11
    // and adds 10, so Space and the second wait come at 16. That wait lasts until 41 and adds 25,
    // so the last two lines come at 13 + 35 = 48 and 16 + 35 = 51.
    EXPECT_EQ(log, (std::vector<std::string>{"16 space", "48 return", "51 space"}));
    EXPECT_TRUE(runner.Finished());
}

TEST(AutomationRepeat, RunsItsLinesAgainUntilItsConditionHolds) {
    struct Case {
        const char* name;
        int phaseFrom; ///< the frame from which the condition holds; 0 at once
        std::vector<std::string> expected;
    };
    // Each round: Space 2 frames after it starts, the end 4 frames later; a new round starts one
    // frame after the end; after the loop Return comes 1 frame after the end that saw it hold.
    const std::vector<Case> cases = {
        {"already true: the lines inside never run", 0, {"4 return"}},
        {"true after two rounds", 12, {"5 space", "12 space", "17 return"}},
    };
    for (const Case& c : cases) {
        // The expected frames are absolute, so a case cannot go on with the frame count of the one
        // before.
        dv::Engine fresh; // frames from 1 again
        dv::AutomationRunner& r = dv::AutomationRunner::Of(fresh);
        r.SetValue("phase", [&](const std::string&) {
            // The value depends on the frame alone, so the condition turns true at a known point
            // within the second round.
            return std::optional<std::string>(dv::Time::FrameCount() >= c.phaseFrom ? "2" : "0");
        });
        r.Load(Script("3 repeat until phase == 2 timeout 10\n+2 tap Space\n+4 end\n+1 tap Return"));
        std::vector<std::string> seen;
        for (int i = 0; i < 40; ++i) {
            fresh.Step(1.0 / 60);
            const std::string frame = std::to_string(dv::Time::FrameCount());
            if (dv::Input::GetKeyDown(dv::KeyCode::Space)) seen.push_back(frame + " space");
            if (dv::Input::GetKeyDown(dv::KeyCode::Return)) seen.push_back(frame + " return");
        }
        EXPECT_EQ(seen, c.expected) << c.name;
        EXPECT_TRUE(r.Finished()) << c.name;
        EXPECT_FALSE(r.Failed()) << c.name << ": " << r.Failure();
    }
}

TEST_F(AutomationHoldTest, ARepeatThatNeverEndsFailsTheRunWithItsLine) {
    runner.Load(
        Script("1 tap Return\n+1 repeat until phase >= 3 timeout 1\n+10 tap Space\n+0 end\n+1 tap Return"),
        "loop.script");
    LogCapture capture;
    // Twice the loop's timeout, so it has surely run out. A round takes 11 frames: 10 up to Space
    // and the end, and one more until the next round.
    Run(120);
    // The message gives the file, the line of the repeat and not that of its end, the condition as
    // written, and the value it last had.
    EXPECT_EQ(runner.Failure(),
              "loop.script:2: repeat until phase >= 3: still not true after 1.00 s (phase is 0)");
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("1 return")), 1);
    EXPECT_EQ(log.back().find("return"), std::string::npos) << "nothing after the loop ran";
    // From frame 2, Space comes at 12, 23, 34, 45 and 56 before the second is over; with the first
    // Return that makes six entries.
    EXPECT_GE(log.size(), 5u) << "it went round several times";
}

TEST_F(AutomationHoldTest, ALoopInsideALoopRunsOnlyWhileItsOwnConditionIsFalse) {
    // Space on every round of the outer loop; Return, inside, only while there is no pipe (a
    // player who binds his wounds only when they are bad). The inner loop's timeout starts anew
    // each time it is entered: two stretches of 0.75 s without a pipe stay within its second.
    runner.Load(Script("1 repeat until phase == 3 timeout 20\n"
                       "+0 repeat until item:Pipe >= 1 timeout 1\n"
                       "+1 tap Return\n"
                       "+4 end\n"
                       "+1 tap Space\n"
                       "+4 end\n"
                       "+1 tap Space\n+1 tap Return"),
                "nest.script");
    // Shortens the log to one letter for each key, S for Space and R for Return, and empties it,
    // so that a call tells only what happened since the last one.
    auto kinds = [&] {
        std::string seen;
        for (const std::string& entry : log)
            seen += entry.back() == 'e' ? 'S' : 'R'; // "... space" or "... return"
        log.clear();
        return seen;
    };
    pipes = 1;
    Run(20);
    const std::string first = kinds();
    // With the inner loop skipped, a round of the outer one takes 6 frames, so 20 frames are
    // enough for three of them.
    EXPECT_GE(first.size(), 3u) << first;
    EXPECT_EQ(first.find('R'), std::string::npos) << "the inner loop is skipped while it holds: " << first;
    // The two stretches together make 1.5 s without a pipe. If the inner timeout kept counting
    // from one entry to the next, the second stretch would fail the run.
    for (int stretch = 0; stretch < 2; ++stretch) {
        pipes = 0;
        Run(45);
        pipes = 1;
        Run(20);
        const std::string seen = kinds();
        // Several Returns in a row show the inner loop going round by itself, and a Space after a
        // Return shows that it was left again.
        EXPECT_NE(seen.find("RRR"), std::string::npos) << seen;
        EXPECT_NE(seen.find("RS"), std::string::npos) << "the outer loop went on: " << seen;
    }
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    phase = 3;
    Run(20);
    const std::string last = kinds();
    ASSERT_GE(last.size(), 2u);
    // Inside the loops a Return directly after a Space would mean another visit to the inner loop,
    // which the pipe rules out here; so this pair can only come from the last two lines.
    EXPECT_EQ(last.substr(last.size() - 2), "SR") << "the lines after the outer loop: " << last;
    EXPECT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    // An inner loop that never holds fails the run with its own line.
    pipes = 0;
    // Both conditions are false again. The outer loop allows 20 s and the inner only 1 s, so the
    // inner one has to run out first.
    phase = 0;
    runner.Load(Script("1 repeat until phase == 3 timeout 20\n+0 repeat until item:Pipe >= 1 timeout 1\n"
                       "+1 tap Return\n+4 end\n+1 end"),
                "nest.script");
    LogCapture capture;
    Run(120);
    EXPECT_EQ(runner.Failure(),
              "nest.script:2: repeat until item:Pipe >= 1: still not true after 1.00 s (item:Pipe is 0)");
}

TEST_F(AutomationHoldTest, AWaitThatNeverHoldsFailsTheRunWithItsLineAndWhatItSaw) {
    runner.Load(Script("1 wait phase >= 5 timeout 1\n+1 tap Space"), "story.script");
    LogCapture capture;
    // The wait starts in frame 1, and 59 frames at 60 a second are still short of its timeout of
    // one second.
    Run(59);
    EXPECT_FALSE(runner.Failed());
    Run(3);
    ASSERT_TRUE(runner.Failed());
    EXPECT_EQ(runner.Failure(), "story.script:1: wait phase >= 5: still not true after 1.00 s (phase is 0)");
    // A failed run asks the engine to quit and counts as finished, so a loop that waits for either
    // one comes to an end.
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_TRUE(runner.Finished());
    Run(5);
    EXPECT_TRUE(log.empty()) << "the lines after a failed wait must not run";
}

TEST_F(AutomationHoldTest, ChecksCompareNumbersWordsAndObjectsAndFailTheRunWhenFalse) {
    dv::Scene& scene = engine.ActiveScene();
    dv::GameObject* a = scene.CreateGameObject("A");
    dv::GameObject* b = scene.CreateGameObject("B");
    // The distance to A at the origin is 5, from the sides 3 and 4. So "near A B 5" tests the
    // limit itself, which still counts as near, and 4.9 falls just short.
    b->GetTransform().SetPosition({3, 0, 4});
    // A child of A that is switched off: exists has to find it by its path all the same, and
    // active has to tell the difference.
    dv::GameObject* hidden = scene.CreateGameObject("Hidden", &a->GetTransform());
    hidden->SetActive(false);
    dv::GameObject* label = scene.CreateGameObject("Label", nullptr, std::make_unique<dv::RectTransform>());
    // Longer than the words the check looks for, so a part of a shown text is enough.
    label->AddComponent<dv::Text>()->text = "You died. Continue?";
    pipes = 2;
    phase = 7;
    struct Case {
        const char* condition;
        bool holds;
        const char* now; ///< part of what a failing check says it found
    };
    // Where nothing is expected of the message the last field is empty, which is found in any
    // text.
    const Case cases[] = {
        {"phase == 7", true, ""},
        {"phase >= 8", false, "phase is 7"},
        {"phase < 10", true, ""},
        {"phase != 7", false, "phase is 7"},
        {"item:Pipe >= 2", true, ""},
        {"item:Knife > 0", false, "item:Knife is 0"},
        {"item == 0", false, "item has no value now"},
        {"not item:Pipe == 0", true, ""},
        {"exists A/Hidden", true, ""},
        {"active A/Hidden", false, "it is inactive"},
        {"not active A/Hidden", true, ""},
        {"exists Nobody", false, "no object 'Nobody'"},
        {"near A B 5", true, ""},
        {"near A B 4.9", false, "they are 5.00 apart"},
        {"near A Nobody 100", false, "no object 'Nobody'"},
        {"text \"You died\"", true, ""},
        {"text \"You won\"", false, ""},
        {"frame > 0", true, ""},
    };
    for (const Case& c : cases) {
        const std::string line = std::string("1 check ") + c.condition;
        // Loading again clears the failure of the case before, and a line for frame 1 runs in the
        // next step although the engine has counted further.
        runner.Load(Script(line.c_str()), "t");
        LogCapture capture;
        Run(1);
        EXPECT_EQ(runner.Failed(), !c.holds) << c.condition << ": " << runner.Failure();
        if (!c.holds) {
            EXPECT_NE(runner.Failure().find(c.now), std::string::npos)
                << c.condition << ": " << runner.Failure();
        }
    }
    // The name is quoted so that it stays one word even if it contains a space.
    const std::string sceneCheck = "1 check scene == \"" + scene.Name() + "\"";
    runner.Load(Script(sceneCheck.c_str()), "t");
    Run(1);
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    // A word cannot be ordered against a number: the check fails rather than guessing.
    runner.Load(Script("1 check scene > 3"), "t");
    LogCapture capture;
    Run(1);
    EXPECT_NE(runner.Failure().find("cannot be ordered"), std::string::npos) << runner.Failure();
}

TEST_F(AutomationHoldTest, ConsoleCommandsGoToTheGameAndARefusedOneFailsTheRun) {
    std::vector<std::string> typed;
    runner.Load(Script("1 console \"give Pipe\"\n+1 tap Space"), "c.script");
    {
        // In a block of its own, so that this capture has ended before the second one below
        // begins.
        LogCapture capture;
        Run(2);
    }
    EXPECT_EQ(runner.Failure(), "c.script:1: console \"give Pipe\": this run has no console");
    // The handler's result says whether the game accepted the command. The reply matters when it
    // did not, as it becomes the reason in the failure message.
    runner.consoleHandler = [&](const std::string& command, std::string& reply) {
        typed.push_back(command);
        reply = command == "fly" ? "unknown command 'fly'" : "done";
        return command != "fly";
    };
    log.clear();
    runner.Load(Script("1 console \"give Pipe\"\n+1 console fly\n+1 tap Space"), "c.script");
    LogCapture capture;
    Run(5);
    // Both commands reached the game in the order of the script; the refusal of the second one
    // then kept the tap after it from running.
    EXPECT_EQ(typed, (std::vector<std::string>{"give Pipe", "fly"}));
    EXPECT_EQ(runner.Failure(), "c.script:2: console \"fly\": unknown command 'fly'");
    EXPECT_TRUE(log.empty());
}

// Turns by a number of degrees per pixel of mouse motion it does not tell anyone, and walks
// forward while W is held: what the runner must steer with nothing but a player's input.
class Walker : public dv::Component {
public:
    float degreesPerPixel = 0.15f;
    float speed = 4;
    void Update() override {
        dv::Transform& t = GetGameObject().GetTransform();
        // Turns before it walks, so that the step of this frame already follows the new heading.
        t.Rotate({0, dv::Input::MouseMotion().x * degreesPerPixel, 0}, dv::Space::Self);
        if (dv::Input::GetKey(dv::KeyCode::W))
            t.SetPosition(t.Position() + t.Forward() * speed * dv::Time::DeltaTime());
        walking = dv::Input::GetKey(dv::KeyCode::W);
    }
    bool walking = false;
};

TEST_F(AutomationHoldTest, WalkToTurnsWithTheMouseWalksWithWAndStopsWithinTheDistance) {
    struct Case {
        float degreesPerPixel; ///< the game's look sensitivity, unknown to the runner
        dv::Vector3 target;
    };
    // The cases differ in size and sign: with -0.4 the mouse turns him the other way, and with 2.0
    // a single pixel is already two degrees. The runner has to learn both from what its own motion
    // does.
    const Case cases[] = {{0.15f, {10, 0, -20}}, {-0.4f, {-15, 0, 5}}, {2.0f, {0, 0, 12}}};
    for (const Case& c : cases) {
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* player = scene.CreateGameObject("Me");
        auto* walker = player->AddComponent<Walker>();
        walker->degreesPerPixel = c.degreesPerPixel;
        dv::GameObject* target = scene.CreateGameObject("Goal");
        target->GetTransform().SetPosition(c.target);
        runner.playerObject = "Me";
        log.clear();
        runner.Load(Script("1 walk-to Goal within 1 timeout 30\n+1 tap Space"));
        const int64_t start = dv::Time::FrameCount();
        Run(60 * 30);
        const std::string where = "sensitivity " + std::to_string(c.degreesPerPixel);
        EXPECT_FALSE(runner.Failed()) << where << ": " << runner.Failure();
        const dv::Vector3 at = player->GetTransform().Position();
        // Height is left out, as he walks on the ground. The 0.2 on top of the asked distance
        // leaves room for the last steps, about 0.07 m a frame at 4 m/s.
        EXPECT_LE(std::hypot(at.x - c.target.x, at.z - c.target.z), 1.2f) << where;
        EXPECT_FALSE(walker->walking) << where << ": W is still held";
        // The line after the walk ran exactly once; the next check reads its entry, so this one
        // has to stop the test if it fails.
        ASSERT_EQ(log.size(), 1u) << where;
        // A straight walk at 4 m/s, after a turn: well under a minute of frames.
        EXPECT_LT(std::stoll(log[0]) - start, 60 * 12) << where;
        // Removed at once, so that the names Me and Goal mean only one object each in the next
        // case.
        dv::GameObject::DestroyImmediate(player);
        dv::GameObject::DestroyImmediate(target);
    }
}

TEST_F(AutomationHoldTest, WalkToATargetThatIsNeverReachedFailsWithTheDistanceLeft) {
    dv::GameObject* player = engine.ActiveScene().CreateGameObject("Me");
    player->AddComponent<Walker>()->speed = 0; // held against a wall
    engine.ActiveScene().CreateGameObject("Goal")->GetTransform().SetPosition({0, 0, 10});
    runner.playerObject = "Me";
    runner.Load(Script("1 walk-to Goal timeout 2"), "w.script");
    LogCapture capture;
    Run(200);
    // He can turn but not move, so the distance in the message is still the full 10 m after the
    // timeout.
    EXPECT_EQ(runner.Failure(), "w.script:1: walk-to Goal: not there after 2.00 s (10.00 m away)");
}

TEST_F(AutomationHoldTest, AWalkEndsWhereHeIsWhenAScreenStopsTheGame) {
    dv::GameObject* player = engine.ActiveScene().CreateGameObject("Me");
    auto* walker = player->AddComponent<Walker>();
    walker->degreesPerPixel = 0.2f;
    engine.ActiveScene().CreateGameObject("Goal")->GetTransform().SetPosition({0, 0, 40});
    runner.playerObject = "Me";
    // The walk must tell two stops apart: one that was there when it began is waited for, and one
    // that comes after he has set off ends the walk.
    dv::Time::SetTimeScale(0); // a screen still up when he sets off is waited out
    runner.Load(Script("1 walk-to Goal timeout 30\n+1 tap Space"));
    Run(10);
    EXPECT_FALSE(runner.Finished());
    dv::Time::SetTimeScale(1);
    // One second at 4 m/s takes him at most 4 m of the 40, so he is still far from the goal when
    // the game stops.
    Run(60);
    dv::Time::SetTimeScale(0); // an exit asks whether to leave
    Run(5);
    dv::Time::SetTimeScale(1);
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    // The walk counts as done and not as failed, so the script goes on to its next line.
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(log.size(), 1u) << "the line after the walk ran";
    EXPECT_FALSE(walker->walking) << "W was let go";
    EXPECT_LT(player->GetTransform().Position().z, 30) << "he did not get there";
}

TEST_F(AutomationHoldTest, APathThroughAFinderStartsAtWhatTheGameFindsEachTimeItIsResolved) {
    // The game's "nearest:Wolf" names one wolf, then the other once the first is down; the walk
    // goes after whichever it names now, and the rest of the path is looked up below it.
    dv::Scene& scene = engine.ActiveScene();
    dv::GameObject* player = scene.CreateGameObject("Me");
    player->AddComponent<Walker>()->degreesPerPixel = 0.3f;
    dv::GameObject* first = scene.CreateGameObject("Wolf");
    first->GetTransform().SetPosition({0, 0, 8});
    dv::GameObject* second = scene.CreateGameObject("Wolf");
    second->GetTransform().SetPosition({-12, 0, 4});
    scene.CreateGameObject("Head", &second->GetTransform())->GetTransform().SetLocalPosition({0, 1, 0});
    // The finder below holds this variable by reference, so assigning to it changes the game's
    // answer in the middle of the script.
    dv::GameObject* named = first;
    runner.SetFinder("nearest", [&](const std::string& id) { return id == "Wolf" ? named : nullptr; });
    runner.playerObject = "Me";
    runner.Load(Script("1 walk-to nearest:Wolf within 1 timeout 20\n"
                       "+0 check near nearest:Wolf Me 1.5\n"
                       "+0 check not exists nearest:Wolf/Head\n"
                       "+1 wait exists nearest:Wolf/Head timeout 5\n"
                       "+0 walk-to nearest:Wolf/Head within 1 timeout 20\n"
                       "+0 check not exists nearest:Bear"),
                "n.script");
    // He needs less than 2 s for the 7 m to the first wolf. The wait for a head begins then, so
    // after 5 s its own 5 s are not yet over.
    Run(60 * 5);
    EXPECT_NEAR(dv::Vector3::Distance(player->GetTransform().Position(), first->GetTransform().Position()), 1,
                0.5f);
    EXPECT_FALSE(runner.Finished()) << "waiting for a wolf with a head";
    // Only the second wolf has a Head below it, so the wait now holds and the second walk goes to
    // that head.
    named = second;
    Run(60 * 10);
    EXPECT_TRUE(runner.Finished());
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    EXPECT_NEAR(dv::Vector3::Distance(player->GetTransform().Position(), second->GetTransform().Position()),
                1, 0.5f);
    // What a failing line says when the finder finds nothing, or nothing is below what it found.
    LogCapture capture;
    // Two different messages: for the bear the finder itself returns nothing, while for the tail
    // it finds the wolf and the rest of the path leads nowhere.
    for (const auto& [line, says] :
         {std::pair{"1 check exists nearest:Bear", "'nearest:Bear' finds nothing now"},
          std::pair{"1 check exists nearest:Wolf/Tail", "no object 'nearest:Wolf/Tail'"}}) {
        runner.Load(Script(line), "n.script");
        Run(1);
        EXPECT_NE(runner.Failure().find(says), std::string::npos) << runner.Failure();
    }
}

TEST_F(AutomationHoldTest, AWalkEndsWhereHeIsWhenItsTargetGoes) {
    // The monster he goes after is killed by someone else on the way: he stops, and the script
    // goes on instead of waiting for a target that will not come back.
    dv::Scene& scene = engine.ActiveScene();
    dv::GameObject* player = scene.CreateGameObject("Me");
    auto* walker = player->AddComponent<Walker>();
    dv::GameObject* wolf = scene.CreateGameObject("Wolf");
    wolf->GetTransform().SetPosition({0, 0, 40});
    dv::GameObject* named = wolf;
    runner.SetFinder("nearest", [&](const std::string&) { return named; });
    runner.playerObject = "Me";
    runner.Load(Script("1 walk-to nearest:Wolf timeout 30\n+1 tap Space"));
    // After one second he has gone at most 4 of the 40 m, so the target disappears while W is
    // held.
    Run(60);
    EXPECT_TRUE(walker->walking);
    // From here on the finder finds nothing. A check would fail on that, but a walk under way
    // takes it as its end.
    named = nullptr;
    Run(5);
    EXPECT_FALSE(runner.Failed()) << runner.Failure();
    EXPECT_TRUE(runner.Finished());
    EXPECT_EQ(log.size(), 1u) << "the line after the walk ran";
    EXPECT_FALSE(walker->walking) << "W was let go";
}

// A body turned by the mouse's x and a camera under it pitched by its y, as the player's rig.
class Looker : public dv::Component {
public:
    // The two axes have their own sensitivity, so the runner cannot use for one what it learned
    // from the other.
    float yawPerPixel = 0.15f, pitchPerPixel = 0.15f;
    dv::Transform* eye = nullptr;
    float pitch = 0;
    void Update() override {
        const dv::Vector2 m = dv::Input::MouseMotion();
        GetGameObject().GetTransform().Rotate({0, m.x * yawPerPixel, 0}, dv::Space::Self);
        // Mouse motion upwards is positive and a positive pitch looks down, hence the minus. The
        // clamp stops the view 10 degrees short of straight up or down.
        pitch = std::clamp(pitch - m.y * pitchPerPixel, -80.0f, 80.0f);
        eye->SetLocalEulerAngles({pitch, 0, 0});
    }
};

TEST_F(AutomationHoldTest, LookAtTurnsAndTiltsTheViewOntoTheObject) {
    struct Case {
        float yawPerPixel, pitchPerPixel;
        dv::Vector3 target;
    };
    // The signs and sizes are mixed between the axes, and the targets lie in front, behind, above
    // and below. The last one is about 86 degrees down, beyond the limit of 80.
    const Case cases[] = {{0.15f, 0.15f, {2, -1.6f, 1}},
                          {0.5f, -0.2f, {-3, 2, -4}},
                          {-1, 0.05f, {0.3f, -1.7f, -1.2f}},
                          {0.3f, 0.3f, {0.1f, -5, 0.3f}}}; // below his feet: as far down as the view goes
    for (const Case& c : cases) {
        dv::Scene& scene = engine.ActiveScene();
        dv::GameObject* body = scene.CreateGameObject("Me");
        dv::GameObject* eye = scene.CreateGameObject("Eye", &body->GetTransform());
        // The runner aims by the camera that draws the view, so the eye needs both the tag and the
        // camera; the last part of this test shows what happens without one.
        eye->SetTag("MainCamera");
        eye->AddComponent<dv::Camera>();
        auto* looker = body->AddComponent<Looker>();
        looker->eye = &eye->GetTransform();
        looker->yawPerPixel = c.yawPerPixel;
        looker->pitchPerPixel = c.pitchPerPixel;
        scene.CreateGameObject("Thing")->GetTransform().SetPosition(c.target);
        log.clear();
        runner.Load(Script("1 look-at Thing timeout 5\n+0 tap Space"), "l.script");
        Run(60 * 5);
        EXPECT_FALSE(runner.Failed()) << runner.Failure();
        const dv::Vector3 to = (c.target - eye->GetTransform().Position()).Normalized();
        const dv::Vector3 forward = eye->GetTransform().Forward();
        // At the limit the tilt cannot match the target, so only the headings are compared, with
        // the height taken out of both directions.
        if (looker->pitch >= 80) { // held at the limit: turned the right way and looking down
            EXPECT_GT(dv::Vector3::Dot(dv::Vector3(forward.x, 0, forward.z).Normalized(),
                                       dv::Vector3(to.x, 0, to.z).Normalized()),
                      std::cos(2 * dv::Mathf::Deg2Rad));
        } else {
            // The dot product of two unit vectors is the cosine of the angle between them, so
            // greater than cos(2 degrees) means less than 2 degrees off.
            EXPECT_GT(dv::Vector3::Dot(forward, to), std::cos(2 * dv::Mathf::Deg2Rad))
                << c.target.x << " " << c.target.y << " " << c.target.z;
        }
        EXPECT_EQ(log.size(), 1u);
        dv::GameObject::DestroyImmediate(body);
        // Found by its name because no pointer to it was kept; if it stayed, the next case would
        // have two objects called Thing.
        dv::GameObject::DestroyImmediate(dv::GameObject::Find("Thing"));
    }
    // A hand's own motion: pixels to the right and down.
    dv::GameObject* body = engine.ActiveScene().CreateGameObject("Me");
    // This eye gets no camera: a plain look only moves the mouse and does not need to know what is
    // in view.
    dv::GameObject* eye = engine.ActiveScene().CreateGameObject("Eye", &body->GetTransform());
    auto* looker = body->AddComponent<Looker>();
    looker->eye = &eye->GetTransform();
    runner.Load(Script("1 look 200 -100\n+1 look -100 0"));
    Run(5);
    // The yaw is (200 - 100) * 0.15 = 15 degrees. Normalising it makes the comparison independent
    // of the range in which Euler angles are reported.
    EXPECT_NEAR(dv::Mathf::NormalizeAngle180(body->GetTransform().EulerAngles().y), 15, 0.01f);
    // Only the first look moves the mouse in y: 0 - (-100 * 0.15) = 15, which is down.
    EXPECT_NEAR(looker->pitch, 15, 0.01f);
    dv::GameObject::DestroyImmediate(body);

    runner.Load(Script("1 look-at Nothing timeout 1"), "l.script");
    LogCapture capture;
    Run(80);
    EXPECT_EQ(runner.Failure(),
              "l.script:1: look-at Nothing: not in view after 1.00 s (no camera draws the view)");
}

TEST(InstallAutomationScript, RefusesAScriptComparingAValueTheGameDoesNotHave) {
    TempDir dir;
    const auto file = dir / "values.script";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the script is read.
    std::ofstream(file) << "1 check scene == x\n2 wait phse >= 3\n";
    dv::Engine engine;
    std::string error;
    EXPECT_FALSE(dv::InstallAutomationScript(engine, file.string(), error));
    // The name is refused on installing, before a frame has run; otherwise the misspelt wait would
    // hold the run until its timeout. The message lists the values there are, and frame and scene
    // are known without the game adding them.
    EXPECT_NE(error.find("values.script:2: the game has no value 'phse' (it has frame, scene)"),
              std::string::npos)
        << error;
    EXPECT_EQ(error.find(":1:"), std::string::npos) << error;
}

TEST(InstallAutomationScript, RefusesAScriptNamingObjectsThroughAFinderTheGameDoesNotHave) {
    TempDir dir;
    const auto file = dir / "finders.script";
    std::ofstream(file)
        << "1 walk-to nearest:Wolf\n2 click Canvas/BtnOk\n3 wait near Me nerest:Wolf/Head 2\n";
    dv::Engine engine;
    dv::AutomationRunner::Of(engine).SetFinder("nearest", [](const std::string&) { return nullptr; });
    std::string error;
    EXPECT_FALSE(dv::InstallAutomationScript(engine, file.string(), error));
    EXPECT_EQ(error, file.string() + ":3: the game has no finder 'nerest:' (it has nearest)");
}

} // namespace

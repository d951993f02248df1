// Animation controller assets: what a good file gives, and the error (with its line) that each kind
// of broken file gives.
#include "engine/animation/AnimatorController.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using dv::AnimatorController;

// One file that uses each element at least once, with values that differ from the defaults where a
// default could hide an unread attribute. The checks below follow its order.
TEST(AnimatorControllerParse, ReadsLayersStatesParametersTransitionsAndEvents) {
    std::string error;
    auto c = AnimatorController::Parse(R"(<AnimatorController name="Gate">
      <Parameters> <Bool name="open" default="true"/> <Int name="n" default="3"/> </Parameters>
      <Layer name="Base Layer" default="Close">
        <State name="Open" length="2" speed="0.5">
          <Event time="1" function="OnOpened"/> <Event time="0.25" function="OnCreak"/>
        </State>
        <State name="Close" length="1" loop="true">
          <Transition to="Open" exitTime="0.5" offset="0.1">
            <Condition parameter="open"/> <Condition parameter="n" mode="equals" threshold="3"/>
          </Transition>
        </State>
      </Layer>
      <Layer name="Overlay"> <State name="None"/> </Layer>
    </AnimatorController>)",
                                       "Gate.xml", error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->Name(), "Gate");
    ASSERT_EQ(c->Layers().size(), 2u);
    const dv::AnimatorLayer& base = c->Layers()[0];
    // defaultState is an index into the layer's states, not a name. "Close" is the second state,
    // so an ignored default attribute, which would leave the first state, shows up here.
    EXPECT_EQ(base.states[size_t(base.defaultState)].name, "Close");
    const dv::AnimatorState& open = base.states[0];
    EXPECT_FLOAT_EQ(open.length, 2);
    EXPECT_FLOAT_EQ(open.speed, 0.5f);
    // The Open state has no loop attribute, so this checks that states play once unless told to
    // loop.
    EXPECT_FALSE(open.loop);
    // The file lists OnOpened at 1 before OnCreak at 0.25, the reverse of playing order, so the
    // next check only passes if the parser sorts them.
    ASSERT_EQ(open.events.size(), 2u);
    EXPECT_EQ(open.events[0].functionName, "OnCreak"); // sorted by time
    const dv::AnimatorTransition& t = base.states[1].transitions.at(0);
    // The target's name is turned into an index while parsing: "Open" is state 0 of the same
    // layer.
    EXPECT_EQ(t.target, 0);
    EXPECT_TRUE(t.hasExitTime);
    EXPECT_FLOAT_EQ(t.exitTime, 0.5f);
    EXPECT_FLOAT_EQ(t.offset, 0.1f);
    // Two ways to write a condition: a bool parameter needs neither mode nor threshold, while the
    // int one is compared by "equals" with 3.
    EXPECT_EQ(t.conditions.size(), 2u);
    // Parameters keep the order of the file across kinds: the bool is 0 and the int is 1.
    EXPECT_TRUE(c->Parameters()[0].defaultBool);
    EXPECT_EQ(c->Parameters()[1].defaultInt, 3);
    EXPECT_EQ(c->Layers()[1].states[0].length, 1.0f); // length defaults to one second
    // Layers are found by name and answered by index, in file order. The second layer also shows
    // that a layer may leave out its default state.
    EXPECT_EQ(c->FindLayer("Overlay"), 1);
}

// Each case is a small file with a fault, the line the error must name and a part of its text. To
// add a rule to the parser, add a case here.
TEST(AnimatorControllerParse, ABrokenFileNamesItsLineAndWhatIsWrong) {
    struct Case {
        const char* what;
        const char* text;
        const char* expected; ///< part of the error, after "Bad.xml:<line>: "
        int line;
    };
    const Case cases[] = {
        {"bad XML", "<AnimatorController>\n<Layer>\n</AnimatorController>", "", 3},
        {"another root", "<Controller/>", "root element", 1},
        {"no layer", "<AnimatorController/>", "no <Layer>", 1},
        {"empty layer", "<AnimatorController>\n<Layer name=\"L\"/>\n</AnimatorController>", "no states", 2},
        {"state without name",
         "<AnimatorController><Layer>\n<State length=\"1\"/></Layer></AnimatorController>", "'name'", 2},
        {"duplicate state",
         "<AnimatorController><Layer><State name=\"A\"/>\n<State name=\"A\"/></Layer></AnimatorController>",
         "appears twice", 2},
        {"zero length",
         "<AnimatorController><Layer>\n\n<State name=\"A\" length=\"0\"/></Layer></AnimatorController>",
         "length above 0", 3},
        {"length not a number",
         "<AnimatorController><Layer><State name=\"A\" length=\"x\"/></Layer></AnimatorController>",
         "not a number", 1},
        {"unknown target",
         "<AnimatorController><Layer><State name=\"A\">\n<Transition to=\"B\" "
         "exitTime=\"1\"/></State></Layer>"
         "</AnimatorController>",
         "unknown state 'B'", 2},
        {"unconditional transition",
         "<AnimatorController><Layer><State name=\"A\">\n<Transition "
         "to=\"A\"/></State></Layer></AnimatorController>",
         "neither a condition nor an exit time", 2},
        {"unknown parameter",
         "<AnimatorController><Layer><State name=\"A\"><Transition to=\"A\">\n<Condition parameter=\"go\"/>"
         "</Transition></State></Layer></AnimatorController>",
         "unknown parameter 'go'", 2},
        {"float condition without threshold",
         "<AnimatorController><Parameters><Float name=\"f\"/></Parameters><Layer><State name=\"A\">"
         "<Transition to=\"A\">\n<Condition parameter=\"f\" mode=\"greater\"/></Transition></State></Layer>"
         "</AnimatorController>",
         "needs a threshold", 2},
        {"bool with a float mode",
         "<AnimatorController><Parameters><Bool name=\"b\"/></Parameters><Layer><State name=\"A\">"
         "<Transition to=\"A\"><Condition parameter=\"b\" mode=\"less\"/></Transition></State></Layer>"
         "</AnimatorController>",
         "true or false", 1},
        {"unknown default state",
         "<AnimatorController>\n<Layer default=\"Z\"><State name=\"A\"/></Layer></AnimatorController>",
         "default state 'Z'", 2},
        {"event out of range",
         "<AnimatorController><Layer><State name=\"A\">\n<Event time=\"1.5\" function=\"F\"/></State></Layer>"
         "</AnimatorController>",
         "within 0..1", 2},
        {"unknown parameter kind",
         "<AnimatorController><Parameters>\n<Vector name=\"v\"/></Parameters></AnimatorController>",
         "unknown parameter kind", 2},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a message left over from the case before cannot satisfy the
        // checks.
        std::string error;
        // A broken file yields no controller at all, not a partly filled one. These are EXPECTs,
        // so one failing case does not hide the rest, and the case's label tells which it was.
        EXPECT_EQ(AnimatorController::Parse(c.text, "Bad.xml", error), nullptr) << c.what;
        const std::string prefix = "Bad.xml:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << c.what << ": " << error;
        // Only a telling part of the message is compared, so the rest of the wording may change
        // without touching the table.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace

// Talking through the dialog screen: the history, numbered answers, every phrase action, story
// scripts started from a phrase, and the data faults that must not freeze the game for good.
#include "characters/PeopleController.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/automation/AutomationScript.h"
#include "engine/ui/Image.h"
#include "items/TradingScreen.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/ui/DialogTestScene.h"
#include "text/DialogScripts.h"
#include "text/NamesText.h"

namespace {

using namespace Duskvane;
using DuskvaneTest::DialogScene;

// The dialog that most tests here talk through: a single phase, entered at phrase 1.1. The `act`
// number decides what the screen does with a phrase, and `text` is then data instead of speech:
// item ids separated by commas for 1 and 2, a signed amount of money for 3, a script name for 7.
// The phrase deadEnd has no answers, and the answer of wrongLink leads to an id that no phrase
// has.
constexpr const char* talk = R"(<section>
  <phase>
    <p id="1.1" text="Who are you?">
      <a text="A friend." link="1.2"/>
      <a text="Got anything?" link="gift"/>
      <a text="Bye." link="bye"/>
    </p>
    <p id="1.2" text="Friends are rare."><a text="Back." link="1.1"/></p>
    <p id="four" text="Four." act="4"><a text="Ok." link="1.1"/></p>
    <p id="six" text="Six." act="6"><a text="Ok." link="1.1"/></p>
    <p id="gift" text="bangage" act="1"><a text="Thanks." link="1.1"/><a text="More." link="gift"/></p>
    <p id="take" text="bangage,weapon_pipe" act="2"><a text="Fine." link="1.1"/></p>
    <p id="takeMissing" text="bangage,MeleeAxe" act="2"><a text="Fine." link="1.1"/></p>
    <p id="pay" text="50" act="3"><a text="Fine." link="1.1"/></p>
    <p id="charge" text="-50" act="3"><a text="Fine." link="1.1"/></p>
    <p id="heal" text="" act="10"/>
    <p id="bye" text="" act="5"/>
    <p id="trade" text="" act="8"/>
    <p id="script" text="TestLaunchedScript" act="7"/>
    <p id="unknownScript" text="NoSuchScript" act="7"/>
    <p id="deadEnd" text="Nothing more to say."/>
    <p id="wrongLink" text="Hm."><a text="Go." link="nowhere"/></p>
  </phase>
</section>)";

// A script that a phrase can launch by name once it is registered in DialogScripts. The dialog
// code creates the instance, so the test holds no pointer to it and counts creations instead.
class TestLaunchedScript : public MyBehaviour, public ILaunchFromDialog {
public:
    // Static, so the count outlives a test; whoever launches the script sets it to 0 first.
    static inline int created = 0;
    void Awake() override { ++created; }
    // An empty next action ends the talk: the tests expect a hidden dialog and an unfrozen game
    // right after the launch.
    std::string NextAction() override { return {}; }
};

// Starts each test with phrase 1.1 on screen and the game frozen. The string helpers rebuild
// history entries with their colour tags, so the tests compare whole entries and a changed colour
// or line break fails them too.
class DialogTalk : public DialogScene {
protected:
    // The order matters: the base creates the talker and the screen, Talk fills the talker's
    // phases, and only then can StartDialog find the first phrase.
    void SetUp() override {
        DialogScene::SetUp();
        Talk(talk);
        screen->StartDialog(*talker);
    }
    // The blank line at the end belongs to the entry; Newest relies on it to tell where an entry
    // stops.
    std::string Line(const std::string& text) const {
        return "<color=#7BFF97FF><b>Trader</b></color>\n" + text + "\n\n";
    }
    std::string Answer(const std::string& text) const {
        // The player's name comes from the UI text table, while "Trader" is what TestTalker
        // returns as its name.
        return "<color=#BBC1FFFF><b>" + Ui("playerName") + "</b></color>\n" + text + "\n\n";
    }
    // `key` picks the localized sentence and the payload follows in brackets: "dialogsGiveMoney"
    // with "50" ends in " [50].".
    std::string Action(const char* key, const std::string& payload) const {
        return "<color=#6FE889FF><b>Trader</b></color>\n" + Ui(key) + " [" + payload + "].\n\n";
    }
    // The history reads newest first, so the newest entry runs from the start to the first blank
    // line; the 2 added keeps that blank line, and the result compares equal to Line or Action. It
    // needs a history with at least one entry and an entry text without a blank line of its own.
    std::string Newest() const {
        const std::string& h = screen->History();
        return h.substr(0, h.find("\n\n") + 2);
    }
};

TEST_F(DialogTalk, StartingFreezesTheGameAndShowsTheFirstPhraseWithNumberedAnswers) {
    EXPECT_TRUE(screen->IsDialogVisible());
    EXPECT_TRUE(GameManager::FreezeGame());
    EXPECT_EQ(screen->History(), Line("Who are you?"));
    // The screen has six answer rows; the three that phrase 1.1 doesn't use keep empty labels.
    EXPECT_EQ(Labels(),
              (std::vector<std::string>{"1. A friend.", "2. Got anything?", "3. Bye.", "", "", ""}));
}

TEST_F(DialogTalk, RowsWithoutAnAnswerShowNothingAndTakeNoClick) {
    // Collects which rows take clicks and checks on the way that a row's box is drawn exactly when
    // the row is usable. A row without an image counts as not drawn.
    auto used = [this] {
        std::vector<bool> rows;
        for (dv::Button* button : screen->AnswerButtons()) {
            const auto* background = button->GetGameObject().GetComponent<dv::Image>();
            EXPECT_EQ(button->interactable, background && background->Enabled()) << "row and box agree";
            rows.push_back(button->interactable);
        }
        return rows;
    };
    EXPECT_EQ(used(), (std::vector<bool>{true, true, true, false, false, false}));
    // Passes the answer straight to the screen, as text and link, without a click. Phrase 1.2 has
    // one answer, so rows two and three, in use a moment ago, have to be switched off again.
    screen->OnAnswerCheck({"A friend.", "1.2"});
    EXPECT_EQ(used(), (std::vector<bool>{true, false, false, false, false, false})) << "one answer left";
}

TEST_F(DialogTalk, TheHistoryReadsNewestFirst) {
    screen->OnAnswerCheck({"A friend.", "1.2"});
    // The reply stands before the answer that led to it, and both stand before the older phrase.
    EXPECT_EQ(screen->History(), Line("Friends are rare.") + Answer("A friend.") + Line("Who are you?"));
    EXPECT_EQ(Labels()[0], "1. Back.");
    EXPECT_EQ(Labels()[1], "");
}

TEST_F(DialogTalk, PhrasesWithoutActAndWithActFourOrSixAreShownAsText) {
    // The links are followed one after another although the phrase on screen doesn't offer them:
    // OnAnswerCheck goes by the link it is given.
    for (const char* link : {"1.2", "four", "six"}) {
        screen->OnAnswerCheck({"Say it.", link});
        EXPECT_EQ(Newest(), Line(talker->GetDialogPhrase(link).NPCPhrase)) << link;
        // The echoed answer starts right where the newest entry ends, so the length of that entry
        // is the offset to compare from.
        EXPECT_EQ(screen->History().substr(Newest().size(), Answer("Say it.").size()), Answer("Say it."));
        EXPECT_TRUE(screen->IsDialogVisible());
    }
}

TEST_F(DialogTalk, AGiftGoesIntoTheBagAndItsAnswersCarryNoNumbers) {
    screen->OnAnswerCheck({"Got anything?", "gift"});
    // The bag was empty, so the gift lands at index 0; an item that isn't there gives -1.
    EXPECT_EQ(items->IndexItemInBag("bangage"), 0);
    EXPECT_EQ(Newest(), Action("dialogsGiveItems", itemTexts->GetItemName("bangage")));
    // Phrase 1.1 would show "1. " before its first answer; after a gift the bare text is expected.
    EXPECT_EQ(Labels()[0], "Thanks.");
    EXPECT_EQ(Labels()[1], "More.");
}

TEST_F(DialogTalk, AGiftThatDoesNotFitClosesTheTalkWithTheNoRoomMessage) {
    // Kept to show that a refused gift leaves no trace in the history, neither the answer nor the
    // phrase.
    const std::string before = screen->History();
    // Twenty different items fill the bag, and each has to fit for the test to mean anything. None
    // of them is a bangage, so the gift has no stack to join.
    for (const char* id :
         {"MeleeAxe",          "MeleeKnife",     "MeleeCrowbar",   "MeleeMachete",        "MeleeBacksword",
          "MeleeSledgehammer", "RangedBow",      "RangedCrossbow", "RangedPistol",        "RangedRifle",
          "RangedShotgun",     "OutfitJacket",   "OutfitPadded",   "OutfitLeather",       "OutfitMilitary",
          "OutfitArmored",     "ProvisionApple", "ProvisionBread", "ProvisionCannedMeat", "ProvisionMedkit"})
        ASSERT_TRUE(items->MoveToBag(Template(id))) << id;
    screen->OnAnswerCheck({"Got anything?", "gift"});
    EXPECT_FALSE(screen->IsDialogVisible());
    EXPECT_FALSE(GameManager::FreezeGame());
    EXPECT_EQ(screen->History(), before);
    // The dialog is closed by now, so the reason appears in the inventory's help line.
    EXPECT_EQ(inventoryScreen->ShownHelp(), Ui("inventoryNoFreeSpace"));
}

TEST_F(DialogTalk, TakingTwoItemsTakesOneOfEachAndNamesBoth) {
    ASSERT_TRUE(items->MoveToBag(Template("bangage")));
    ASSERT_TRUE(items->MoveToBag(Template("bangage")));
    ASSERT_TRUE(items->MoveToBag(Template("weapon_pipe")));
    screen->OnAnswerCheck({"Take these.", "take"});
    // The count is a minimum: of two bangages one is taken, so asking for 1 holds and asking for 2
    // fails.
    EXPECT_TRUE(items->ContainItemInBag("bangage", 1));
    EXPECT_FALSE(items->ContainItemInBag("bangage", 2));
    EXPECT_EQ(items->IndexItemInBag("weapon_pipe"), -1);
    EXPECT_EQ(Newest(), Action("dialogsLostItems", itemTexts->GetItemName("bangage") + ", " +
                                                       itemTexts->GetItemName("weapon_pipe")));
    EXPECT_EQ(Labels()[0], "Fine.");
}

TEST_F(DialogTalk, AnItemMissingFromTheBagIsSkippedAndLogged) {
    // The pipe goes in first to occupy index 0, where it must still be after the talk. The
    // bangage, listed before the missing axe, is taken all the same.
    ASSERT_TRUE(items->MoveToBag(Template("weapon_pipe")));
    ASSERT_TRUE(items->MoveToBag(Template("bangage")));
    LogCapture log;
    screen->OnAnswerCheck({"Take these.", "takeMissing"});
    // One error is expected, naming both the phrase and the item, so that the faulty dialog can be
    // found from the log.
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "takeMissing", "MeleeAxe"), 1);
    EXPECT_EQ(items->IndexItemInBag("bangage"), -1);
    EXPECT_EQ(items->IndexItemInBag("weapon_pipe"), 0); // the stack the missing item would have hit
    // The history names just what was really taken, not the whole list of the phrase.
    EXPECT_EQ(Newest(), Action("dialogsLostItems", itemTexts->GetItemName("bangage")));
}

TEST_F(DialogTalk, MoneyStaysWithinItsRange) {
    struct Case {
        int before;
        const char* link;
        int after;
        const char* written;
    };
    // 999990 + 50 would be 1000040 and stops at 1000000; 20 - 50 would be -30 and stops at 0; 100
    // + 50 gives a plain 150. The history repeats the phrase's own number even when less changed
    // hands: the first case gains 10 and still reads "50". A charge uses the same sentence as a
    // payment, with its minus sign.
    const Case cases[] = {{999990, "pay", 1000000, "50"}, {20, "charge", 0, "-50"}, {100, "pay", 150, "50"}};
    for (const Case& c : cases) {
        stats->SetMoney(c.before);
        screen->OnAnswerCheck({"Money.", c.link});
        EXPECT_EQ(stats->Money(), c.after) << c.link;
        EXPECT_EQ(Newest(), Action("dialogsGiveMoney", c.written));
    }
}

TEST_F(DialogTalk, HealingCostsOneCoinAndOnlyWhenNeeded) {
    struct Case {
        int health, money;
        int healthAfter, moneyAfter;
        const char* key;
    };
    // With full health nothing is paid, even with 5 coins at hand. At health 40 without a coin
    // nothing changes, and with 5 coins one is spent and health goes to 100.
    const Case cases[] = {
        {100, 5, 100, 5, "dialogsHealingNotNeed"},
        {40, 0, 40, 0, "dialogsNotEnoughMoneyForHealing"},
        {40, 5, 100, 4, "dialogsHealing"},
    };
    for (const Case& c : cases) {
        stats->health = c.health;
        stats->SetMoney(c.money);
        // The heal phrase has no answers of its own. The labels from before have to stay, or the
        // player would be left with nothing to choose.
        const auto labels = Labels();
        screen->OnAnswerCheck({"Heal me.", "heal"});
        EXPECT_EQ(stats->Health(), c.healthAfter) << c.key;
        EXPECT_EQ(stats->Money(), c.moneyAfter) << c.key;
        // Built by hand because healing messages carry no bracketed payload, which Action would
        // add.
        EXPECT_EQ(Newest(), "<color=#6FE889FF><b>Trader</b></color>\n" + Ui(c.key) + "\n\n");
        EXPECT_EQ(Labels(), labels); // the player goes on choosing
    }
}

TEST_F(DialogTalk, AnExitPhraseClosesWithoutEchoingTheAnswer) {
    // An exit phrase adds nothing to the history: neither the answer "Bye." nor a line of the
    // trader's.
    const std::string before = screen->History();
    screen->OnAnswerCheck({"Bye.", "bye"});
    EXPECT_FALSE(screen->IsDialogVisible());
    EXPECT_FALSE(GameManager::FreezeGame());
    EXPECT_EQ(screen->History(), before);
}

TEST_F(DialogTalk, TradingOpensOverTheTalkWithTheCharactersStock) {
    // The root that trading shows starts inactive while the component sits on another, active
    // object. IsOpen can therefore turn true only through the phrase's action.
    dv::GameObject* tradingRoot = engine.ActiveScene().CreateGameObject("Trading");
    tradingRoot->SetActive(false);
    auto* trading = engine.ActiveScene().CreateGameObject("TradingScreen")->AddComponent<TradingScreen>();
    trading->tradingScreen = tradingRoot;
    screen->OnAnswerCheck({"Show me.", "trade"});
    EXPECT_TRUE(trading->IsOpen());
    // Both names come from the talker, through TradingSchemaName and CharacterName.
    EXPECT_EQ(trading->SchemaName(), "npc_people_trader");
    EXPECT_EQ(trading->TraderName(), "Trader");
    EXPECT_TRUE(screen->IsDialogVisible());
}

TEST_F(DialogTalk, ALaunchedScriptIsAttachedToTheGameManagerAndItsEmptyNextActionEndsTheTalk) {
    // The name has to match the phrase's `text` exactly as the dialog writes it. The registry is
    // reached through static calls and outlives the test, so the entry is removed as soon as the
    // launch is done.
    DialogScripts::Register<TestLaunchedScript>("TestLaunchedScript");
    TestLaunchedScript::created = 0;
    screen->OnAnswerCheck({"Do it.", "script"});
    DialogScripts::Remove("TestLaunchedScript");
    EXPECT_EQ(TestLaunchedScript::created, 1);
    // The script lives on the game manager's object, not on the dialog's or the talker's.
    EXPECT_TRUE(manager->GetGameObject().GetComponent<TestLaunchedScript>());
    EXPECT_FALSE(screen->IsDialogVisible());
    EXPECT_FALSE(GameManager::FreezeGame());
}

TEST_F(DialogTalk, AnUnknownScriptNameCreatesNothingAndClosesTheTalkWithAnError) {
    LogCapture log;
    screen->OnAnswerCheck({"Do it.", "unknownScript"});
    // The error quotes the name from the phrase. Closing the talk matters as much: a dialog left
    // open would keep the game frozen.
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "Type NoSuchScript is not script that launched from dialog"), 1);
    EXPECT_FALSE(screen->IsDialogVisible());
    EXPECT_FALSE(GameManager::FreezeGame());
}

TEST_F(DialogTalk, APhraseThatCannotGoOnOffersToLeave) {
    // A null text marks the link that leads to no phrase; there the screen's own notice followed
    // by the link is expected instead of speech.
    const std::pair<const char*, const char*> cases[] = {{"deadEnd", "Nothing more to say."},
                                                         {"nowhere", nullptr}};
    for (auto [link, text] : cases) {
        SCOPED_TRACE(link);
        // The case before ended by leaving the talk, so each case opens it again.
        screen->StartDialog(*talker);
        // A new capture for each case, so that the count of errors starts at zero.
        LogCapture log;
        screen->OnAnswerCheck({"Go.", link});
        if (text)
            EXPECT_EQ(Newest(), Line(text));
        else {
            EXPECT_EQ(Newest(), Line(std::string(DialogScreen::missingPhraseText) + " nowhere"));
            EXPECT_EQ(log.Count(dv::LogLevel::Error, "no phrase 'nowhere'"), 1);
        }
        EXPECT_EQ(Labels()[0], "1. " + Ui(DialogScreen::leaveKey));
        // Goes through the button itself, because the offered answer is of use only if clicking
        // its row really closes the talk and unfreezes the game.
        screen->AnswerButtons()[0]->onClick.Invoke();
        EXPECT_FALSE(screen->IsDialogVisible());
        EXPECT_FALSE(GameManager::FreezeGame());
    }
}

TEST_F(DialogScene, APlayerClicksThroughATalkToTheScriptItLaunches) {
    Talk(R"(<section>
  <phase><p id="1.1" text="Wrong phase."/></phase>
  <phase>
    <p id="1.1" text="The sprouts are in?"><a text="Not yet." link="bye"/><a text="All three." link="1.2"/></p>
    <p id="1.2" text="Then go and tell him."><a text="I'm going." link="go"/></p>
    <p id="go" text="TestLaunchedScript" act="7"/>
    <p id="bye" text="" act="5"/>
  </phase>
</section>)");
    // Phases count from 0, so this is the second one. Both hold a phrase 1.1; with the wrong phase
    // the talk would open on "Wrong phase.", which has no answers to click.
    talker->phase = 1;
    DialogScripts::Register<TestLaunchedScript>("TestLaunchedScript");
    TestLaunchedScript::created = 0;
    screen->StartDialog(*talker);
    std::string error;
    // Clicks land where the last layout put a button; the screen opened after that layout, so wait one.
    auto script = dv::AutomationScript::Parse("+3 click DialogScreen/Screen/Box/Answers/Answer2\n"
                                              "+4 click DialogScreen/Screen/Box/Answers/Answer1\n",
                                              error);
    ASSERT_TRUE(script) << error;
    dv::AutomationRunner::Of(engine).Load(*script);
    // Stops between the two clicks: the second phrase is already in the history and the script
    // hasn't been launched. The six frames further down leave room for the second click.
    Frames(4);
    EXPECT_NE(screen->History().find("Then go and tell him."), std::string::npos) << screen->History();
    EXPECT_EQ(TestLaunchedScript::created, 0);
    Frames(6);
    DialogScripts::Remove("TestLaunchedScript");
    // The runner keeps its errors to itself, so a failed step has to be asked for here.
    EXPECT_TRUE(dv::AutomationRunner::Of(engine).Errors().empty());
    EXPECT_EQ(TestLaunchedScript::created, 1);
    EXPECT_FALSE(screen->IsDialogVisible());
    EXPECT_FALSE(GameManager::FreezeGame());
}

} // namespace

namespace {

using namespace Duskvane;

// Takes the place of a game script under that script's name, so the shipped dialog can be played
// to its end without setting off what the real one does.
class StandInScript : public MyBehaviour, public ILaunchFromDialog {
public:
    static inline int created = 0;
    void Awake() override { ++created; }
    std::string NextAction() override { return {}; }
};

TEST_F(DialogScene, APlayerTalksToTheTraderFromItsShippedDialogInEveryLanguage) {
    dv::GameObject* trader = dv::Templates::Instantiate("NPC/npc_people_trader");
    ASSERT_TRUE(trader);
    auto* person = trader->GetComponentInChildren<PeopleController>(true);
    ASSERT_TRUE(person);
    // Lets the new character run a frame before anyone talks to it.
    Frames(1);
    // The phase-0 talk ends in the script that hands out the trader's errand, played by a stand-in.
    DialogScripts::Register<StandInScript>("SpawnTraderItems");
    for (int language : GameSettings::AviableLanguages) {
        SCOPED_TRACE(UIText::GetLanguageAlias(language));
        GameSettings::SetCurrentLanguage(language);
        // The same character serves every language, so the counter and the dialog phase go back to
        // 0 before each talk; otherwise the second language could start from where the first one
        // ended.
        StandInScript::created = 0;
        person->NowDialogPhase = 0;
        screen->StartDialog(*person);
        EXPECT_EQ(Labels()[0].substr(0, 3), "1. ");
        screen->AnswerButtons()[0]->onClick.Invoke(); // what things?
        screen->AnswerButtons()[0]->onClick.Invoke(); // I'll find them
        // Two clicks on the first row must reach the script exactly once in each language, which
        // holds only if the translated dialogs share the same links.
        EXPECT_EQ(StandInScript::created, 1);
        EXPECT_FALSE(screen->IsDialogVisible());
        EXPECT_NE(screen->History().find(person->CharacterName()), std::string::npos);
        // A text that can't be found shows up as a marker containing MISSING, so one search covers
        // the whole talk.
        EXPECT_EQ(screen->History().find("MISSING"), std::string::npos) << screen->History();
    }
    DialogScripts::Remove("SpawnTraderItems");
}

} // namespace

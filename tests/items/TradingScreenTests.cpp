// The trading screen built in code around its scene component: the trader's and the player's
// cells, the selected item's texts, the count buttons and the action button, with an interface
// table whose every text is its own key. Stock items are made in code or come from the shipped
// trader files.
#include "core/AdsManager.h"
#include "core/DateTime.h"
#include "core/ProtectionManager.h"
#include "engine/assets/LoadReport.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Button.h"
#include "items/Ammo.h"
#include "items/Melee.h"
#include "items/NoUse.h"
#include "items/PlayerRequests.h"
#include "items/Provision.h"
#include "items/TradingScreen.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/items/ItemsTestScene.h"
#include "text/UIText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace Types = Duskvane::Behaviour::Inventory::Types;
using Duskvane::TradingScreen;
using TypeSelected = TradingScreen::TypeSelected;

// Wires a TradingScreen by hand to the texts, buttons and cells it needs, so tests can call its
// methods and read the results from the widgets. The bag, stock items and player's money come from
// ItemsScene. TradingAds extends this setup with the offer widgets.
class Trading : public DuskvaneTest::ItemsScene {
protected:
    void SetUp() override {
        ItemsScene::SetUp();
        dv::Scene& scene = engine.ActiveScene();
        auto* texts = scene.CreateGameObject("Texts")->AddComponent<Duskvane::UIText>();
        for (const char* key : {"tradingBuy", "tradingSell", "tradingNotMoney", "tradingNotSpace",
                                "tradingImpossibleToSellUniversalReason", "tradingImpossibleToSellLowState"})
            texts->textForCurrentLanguage[key] = key;
        // This text keeps a placeholder, unlike the others, so that tests can read the computed
        // price from the label, as in "Price: 350".
        texts->textForCurrentLanguage["inventoryCost"] = "Price: {0}";

        dv::GameObject* object = scene.CreateGameObject("TradingScreen");
        trading = object->AddComponent<TradingScreen>();
        // The component sits on the outer object and the visible part is this child, so hiding the
        // screen does not deactivate the component itself.
        dv::GameObject* root = scene.CreateGameObject("Screen", &object->GetTransform());
        trading->tradingScreen = root;
        auto text = [&](const char* name) {
            return scene.CreateGameObject(name, &root->GetTransform())->AddComponent<dv::Text>();
        };
        trading->playerMoney = text("PlayerMoney");
        trading->traderName = text("TraderName");
        trading->alert = text("Alert");
        trading->selectedName = text("Name");
        trading->selectedDescription = text("Description");
        trading->selectedCost = text("Cost");
        trading->countText = text("Count");
        trading->selectedIcon =
            scene.CreateGameObject("Icon", &root->GetTransform())->AddComponent<dv::Image>();
        action = scene.CreateGameObject("Action", &root->GetTransform())->AddComponent<dv::Button>();
        // The button's label is a child object named Text, not a component on the button itself.
        scene.CreateGameObject("Text", &action->GetGameObject().GetTransform())->AddComponent<dv::Text>();
        trading->actionButton = action;
        trading->plusCount =
            scene.CreateGameObject("Plus", &root->GetTransform())->AddComponent<dv::Button>();
        trading->minCount = scene.CreateGameObject("Min", &root->GetTransform())->AddComponent<dv::Button>();
        // Both sides get the same layout: Slot1 to Slot20, each with Icon, Count and Level
        // children. The numbering starts at 1 while item indices start at 0, and 20 matches the
        // bag size that the tests fill up to.
        for (auto* cells : {&trading->traderCells, &trading->playerCells}) {
            dv::GameObject* parent = scene.CreateGameObject("Cells", &root->GetTransform());
            for (int i = 1; i <= 20; ++i) {
                dv::GameObject* cell =
                    scene.CreateGameObject("Slot" + std::to_string(i), &parent->GetTransform());
                cell->AddComponent<dv::Button>();
                scene.CreateGameObject("Icon", &cell->GetTransform())->AddComponent<dv::Image>();
                scene.CreateGameObject("Count", &cell->GetTransform())->AddComponent<dv::Text>();
                scene.CreateGameObject("Level", &cell->GetTransform())->AddComponent<dv::Text>();
            }
            *cells = &parent->GetTransform();
        }
        // The screen starts hidden, and the first frame runs only after the fields above are set,
        // so the component does not meet a half-wired screen.
        root->SetActive(false);
        NextFrame();
    }

    /// Opens the screen on a stock of items made in code.
    void OpenWith(std::vector<TradingScreen::TraderPosition> stock, TradingScreen::TraderRules rules = {}) {
        // The stock replaces whatever tradingRange the rules held, so callers use the rules
        // argument just for the buying conditions. An empty stock is valid and still opens the
        // screen.
        rules.tradingRange = std::move(stock);
        trading->Open("test_trader", "Trader", std::move(rules));
        ASSERT_TRUE(trading->IsOpen());
    }
    // Each call makes a new knife. Cost is the full price, and state is the condition from 0 to 1
    // that lowers what the trader pays.
    Types::Melee* Knife(int cost = 35, float state = 1.0f) {
        return Ground<Types::Melee>("MeleeKnife", state, cost);
    }
    std::string Cost() const { return trading->selectedCost.Get()->text; }
    // Reads the button's own flag, so a hidden parent does not affect the answer.
    bool ActionShown() const { return action->GetGameObject().ActiveSelf(); }
    dv::Image& PlayerIcon(int i) const {
        // Turns a zero-based bag index into the one-based cell name: 0 leads to "Slot1/Icon".
        return *trading->playerCells.Get()
                    ->Find("Slot" + std::to_string(i + 1) + "/Icon")
                    ->GetGameObject()
                    .GetComponent<dv::Image>();
    }

    TradingScreen* trading = nullptr;
    dv::Button* action = nullptr;
};

TEST_F(Trading, WhatTheTraderBuysAndPaysFollowsHisRules) {
    struct Case {
        const char* name;
        TradingScreen::TraderRules rules;
        // A function rather than an item, so that each case makes its item when its turn comes and
        // not while the table is being built.
        std::function<Item*()> item;
        std::string refusal; // empty: bought
        int price;           // for one, when bought
    };
    // An empty optional leaves that rule out altogether, which differs from giving an empty list
    // or a zero value.
    auto rules = [](std::optional<float> minState, std::optional<float> modifier,
                    std::optional<std::vector<std::string>> notBuy = {},
                    std::optional<std::vector<std::string>> buyList = {}) {
        TradingScreen::TraderRules r;
        r.minStateToSell = minState;
        r.sellModifier = modifier;
        r.notBuyItems = std::move(notBuy);
        r.buyListItems = std::move(buyList);
        return r;
    };
    const std::string universal = "tradingImpossibleToSellUniversalReason";
    // A price of 25 at condition 0.5 gives 12.5, paid as 12; with the 0.5 modifier it is 6. The
    // least condition of 0.6 refuses a weapon at 0.55 but lets a provision at 0.3 through, for 10
    // * 0.3 = 3. A buy list refuses whatever it does not name, while a never-buy list refuses what
    // it does name.
    const Case cases[] = {
        {"half-worn weapon at its condition, rounded down", rules({}, {}), [&] { return Knife(25, 0.5f); },
         "", 12},
        {"and with a modifier of 0.5, rounded up", rules({}, 0.5f), [&] { return Knife(25, 0.5f); }, "", 6},
        {"a weapon below the least condition", rules(0.6f, {}), [&] { return Knife(25, 0.55f); },
         "tradingImpossibleToSellLowState", 0},
        {"a worn provision whatever the least condition", rules(0.6f, {}),
         [&] { return Ground<Types::Provision>("bangage", 0.3f, 10); }, "", 3},
        {"an item on the never-buy list", rules({}, {}, std::vector<std::string>{"MeleeKnife"}),
         [&] { return Knife(); }, universal, 0},
        {"an item missing from the buy list", rules({}, {}, {}, std::vector<std::string>{"bangage"}),
         [&] { return Knife(); }, universal, 0},
        {"a keepsake that may not be dropped", rules({}, {}),
         [&] {
             // The photo is on no list and is in full condition, so the cleared isDroped flag
             // alone leads to the refusal.
             auto* photo = Ground<Types::NoUse>("nouse_photo_quest", 1.0f, 50);
             photo->isDroped = false;
             return photo;
         },
         universal, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bag is emptied for each case so that the case's item is always at index 0, which the
        // calls below rely on.
        items->ItemsInInventory = {};
        ASSERT_TRUE(items->MoveToBag(*c.item()));
        OpenWith({}, c.rules);
        std::string reason;
        // The decision is checked twice: directly through CapableBuy, and then through what the
        // screen shows after the same item is selected. The two must agree, including on the
        // reason.
        EXPECT_EQ(trading->CapableBuy(*StackItem(0), reason), c.refusal.empty());
        trading->SelectItem(TypeSelected::Player, 0);
        if (c.refusal.empty()) {
            EXPECT_EQ(PlayerIcon(0).color, dv::Color(1, 1, 1, 1));
            ASSERT_NE(trading->Selected(), nullptr);
            EXPECT_EQ(trading->costOfSelectedItem(), c.price);
            EXPECT_TRUE(ActionShown());
        } else {
            EXPECT_EQ(reason, c.refusal);
            EXPECT_EQ(PlayerIcon(0).color, dv::Color(0.75f, 0, 0, 1)) << "tinted red";
            EXPECT_EQ(trading->Selected(), nullptr);
            EXPECT_EQ(trading->selectedDescription.Get()->text, c.refusal) << "the reason is shown instead";
            EXPECT_FALSE(ActionShown());
        }
    }
}

TEST_F(Trading, BuyingTakesTheMoneyOnlyWhenThereIsEnoughOfItAndRoomForEveryItem) {
    auto* arrow = Ground<Types::Ammo>("AmmoArrow", 1.0f, 3);
    struct Case {
        const char* name;
        int money;
        int freeStacks;    // the rest of the bag is full of other things
        int arrowsInStack; // arrows already in one stack (it counts among the stacks)
        int stockIndex;    // 0: single arrows at 3, 1: a lot of 20 for the price of one
        int count;         // shown count for single arrows
        std::string alert;
        int moneyAfter;
        std::vector<int> arrowStacks; // counts of the arrow stacks after
    };
    // A stack holds 10 arrows. Ten single arrows cost 30, so 29 is too little. Adding 10 to a
    // stack of 9 needs a second stack, and without one nothing is bought, not even the single
    // arrow that would fit. A lot of 20 costs 3 in total; added to a stack of 5 it makes 25
    // arrows, stored as 10, 10 and 5.
    const Case cases[] = {
        {"too little money", 29, 5, 0, 0, 10, "tradingNotMoney", 29, {}},
        {"ten more for a stack of nine and no free stack", 100, 0, 9, 0, 10, "tradingNotSpace", 100, {9}},
        {"one more for a stack of nine", 100, 0, 9, 0, 1, "", 97, {10}},
        {"a lot of 20 with room for only 10", 100, 1, 0, 1, 1, "tradingNotSpace", 100, {}},
        {"a lot of 20 with two free stacks", 100, 2, 0, 1, 1, "", 97, {10, 10}},
        {"a lot of 20 topping up a stack of 5 with two free stacks", 100, 2, 5, 1, 1, "", 97, {10, 10, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        items->ItemsInInventory = {};
        // Moving the same arrow in repeatedly adds one each time, and the additions collect in a
        // single stack.
        for (int i = 0; i < c.arrowsInStack; ++i)
            items->MoveToBag(*arrow);
        // The bag has 20 places. With no free stacks and some arrows already in, 20 - 0 - 1 = 19
        // other things are added; with five free and no arrows, 15.
        FillBag(20 - c.freeStacks - (c.arrowsInStack > 0 ? 1 : 0));
        stats->SetMoney(c.money);
        OpenWith({{arrow, 1}, {arrow, 20}});
        trading->SelectItem(TypeSelected::NPC, c.stockIndex);
        // The shown count starts at 1, so reaching 10 takes nine presses. A lot gets no presses
        // and shows its full 20.
        for (int i = 1; i < c.count; ++i)
            trading->PlusItemsCount();
        ASSERT_EQ(trading->ShownCount(), c.stockIndex == 1 ? 20 : c.count);
        trading->ActionButton_Click();
        EXPECT_EQ(trading->ShownAlert(), c.alert);
        EXPECT_EQ(stats->Money(), c.moneyAfter);
        // Other bag contents are skipped, and the arrow stacks are compared in bag order, so where
        // the partly filled stack ends up matters too.
        std::vector<int> stacks;
        for (int i = 0; i < StackCount(); ++i)
            if (StackItem(i)->ID == "AmmoArrow") stacks.push_back(CountAt(i));
        EXPECT_EQ(stacks, c.arrowStacks);
        // Closing here makes the next case open the screen afresh.
        trading->Close();
    }
}

TEST_F(Trading, TheStockStaysAfterADealAndTheWarningGoesAfterTwoSecondsOfRealTime) {
    stats->SetMoney(100);
    OpenWith({{Knife(), 1}});
    // Selecting index 0 works again after the first deal, which shows that buying does not use up
    // the trader's stock. Two knives at 35 leave 30 of the 100, and both lie in one stack.
    for (int deal = 0; deal < 2; ++deal) {
        trading->SelectItem(TypeSelected::NPC, 0);
        trading->BuySelected();
        EXPECT_EQ(trading->Selected(), nullptr) << "a deal clears the selection";
    }
    EXPECT_EQ(CountAt(0), 2);
    EXPECT_EQ(stats->Money(), 30);
    EXPECT_EQ(trading->playerMoney.Get()->text, "30");

    // The third knife costs 35 with only 30 left, so the deal is refused and the warning appears.
    trading->SelectItem(TypeSelected::NPC, 0);
    trading->BuySelected();
    EXPECT_EQ(trading->ShownAlert(), "tradingNotMoney");
    dv::Time::SetTimeScale(0); // the screen stands over a frozen dialog
    // Nineteen steps reach 1.9 seconds, when the warning must still show. Two more reach 2.1, past
    // the limit, so the check does not depend on how sums of 0.1 round at exactly 2.0.
    for (int i = 0; i < 19; ++i)
        engine.Step(0.1);
    EXPECT_EQ(trading->ShownAlert(), "tradingNotMoney");
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_EQ(trading->ShownAlert(), "");
    // The time scale is set through a static call, so it is put back to keep later code from
    // running with frozen time.
    dv::Time::SetTimeScale(1);
}

TEST_F(Trading, TheCountStaysWithinOneAndTheMostOfADealAndPricesTheWhole) {
    stats->SetMoney(1000);
    // Three equal knives share one stack. Each sells for 30 * 0.5 = 15.
    for (int i = 0; i < 3; ++i)
        items->MoveToBag(*Knife(30, 0.5f));
    OpenWith({{Knife(), 1}, {Ground<Types::Ammo>("AmmoArrow", 1.0f, 3), 20}});

    trading->SelectItem(TypeSelected::NPC, 0);
    trading->MinItemsCount();
    EXPECT_EQ(trading->ShownCount(), 1);
    // Twelve presses from 1 would give 13, but a deal stops at 10, and 10 * 35 is 350.
    for (int i = 0; i < 12; ++i)
        trading->PlusItemsCount();
    EXPECT_EQ(trading->ShownCount(), 10);
    EXPECT_EQ(Cost(), "Price: 350");

    trading->SelectItem(TypeSelected::NPC, 1);
    EXPECT_EQ(trading->ShownCount(), 20) << "a lot is bought whole";
    EXPECT_FALSE(trading->plusCount.Get()->GetGameObject().ActiveSelf());
    EXPECT_EQ(Cost(), "Price: 3") << "the lot costs its price once";

    trading->SelectItem(TypeSelected::Player, 0);
    // Five presses from 1 would give 6, but the stack holds 3, so the sale brings 3 * 15 = 45.
    // Nothing was bought before it, because the earlier selections only changed what was shown, so
    // the money ends at 1045.
    for (int i = 0; i < 5; ++i)
        trading->PlusItemsCount();
    EXPECT_EQ(trading->ShownCount(), 3) << "no more than the stack holds";
    EXPECT_EQ(Cost(), "Price: 45");
    trading->ActionButton_Click();
    EXPECT_EQ(StackCount(), 0);
    EXPECT_EQ(stats->Money(), 1045);
}

TEST_F(Trading, EscapeClosesTheScreen) {
    OpenWith({{Knife(), 1}});
    auto& input = dv::InputSystem::Of(engine);
    // The key is pressed before the frame so that the screen sees it during its update, and
    // released afterwards so that it does not stay held.
    input.InjectKey(dv::KeyCode::Escape, true);
    NextFrame();
    input.InjectKey(dv::KeyCode::Escape, false);
    EXPECT_FALSE(trading->IsOpen());
}

TEST_F(Trading, ATraderFileWithABadPositionIsReportedByLineAndTheRestOfTheStockSells) {
    const char* file = "<section>\n"
                       "  <minState value=\"half\"/>\n"
                       "  <range>\n"
                       "    <item id=\"MeleeKnife\"/>\n"
                       "    <item id=\"MeleeSpoon\"/>\n"
                       "    <item id=\"AmmoArrow\" count=\"many\"/>\n"
                       "    <item id=\"bangage\" count=\"3\"/>\n"
                       "  </range>\n"
                       "</section>\n";
    LogCapture quiet;
    dv::LoadReport report;
    auto rules = TradingScreen::ParseTraderFile(file, "Trading/test.xml", report);
    ASSERT_TRUE(rules);
    std::vector<std::string> problems;
    for (const dv::LoadProblem& p : report.Problems())
        problems.push_back(p.file + ":" + std::to_string(p.line));
    EXPECT_EQ(problems,
              (std::vector<std::string>{"Trading/test.xml:2", "Trading/test.xml:5", "Trading/test.xml:6"}));
    EXPECT_FALSE(rules->minStateToSell) << "an unreadable value counts as absent";
    ASSERT_EQ(rules->tradingRange.size(), 3u);
    EXPECT_EQ(rules->tradingRange[0].Item->ID, "MeleeKnife");
    EXPECT_EQ(rules->tradingRange[1].Count, 0) << "an unreadable count counts as 0";
    EXPECT_EQ(rules->tradingRange[2].Count, 3);

    stats->SetMoney(100);
    // The rules are moved into the screen, so the checks on them have to come before this call.
    trading->Open("test_trader", "Trader", std::move(*rules));
    trading->SelectItem(TypeSelected::NPC, 0);
    trading->BuySelected();
    ASSERT_EQ(StackCount(), 1);
    EXPECT_EQ(StackItem(0)->ID, "MeleeKnife");
}

TEST_F(Trading, ATraderWithoutAReadableFileDoesNotOpenAndEveryShippedFileReads) {
    LogCapture quiet;
    // Without a rules argument, Open looks for the trader's own file. When there is none, the
    // screen stays closed.
    trading->Open("nobody_at_all", "Nobody");
    EXPECT_FALSE(trading->IsOpen());
    dv::LoadReport broken;
    // Text that is not complete XML gives no rules at all, unlike a single bad position, which
    // costs just that position or value.
    EXPECT_FALSE(TradingScreen::ParseTraderFile("<section><range>", "Trading/broken.xml", broken));
    EXPECT_FALSE(broken.Ok());

    // The trader ids are listed by hand, so a new trader file is covered only once its id is added
    // here. Each file must read without a reported problem and offer at least one item.
    for (const char* trader :
         {"npc_people_trader", "noncombatants_vilage_trader_1", "noncombatants_vilage_trader_2"}) {
        SCOPED_TRACE(trader);
        dv::LoadReport report;
        auto rules = TradingScreen::ReadTraderFile(trader, report);
        ASSERT_TRUE(rules);
        EXPECT_TRUE(report.Ok()) << report.ToString();
        EXPECT_FALSE(rules->tradingRange.empty());
    }
}

// The advertisement area of the screen, with its data files in a folder of the test's own and the
// player's wall clock in the test's hand.
class TradingAds : public Trading {
protected:
    // The folders are redirected in the constructor because it runs before SetUp, where the screen
    // component is created. The dir member is already built when this body runs.
    TradingAds() {
        dv::Paths::SetDataDirOverride(dir.path);
        dv::Paths::SetConfigDirOverride(dir.path);
    }
    // The advertisement and the paths are static state shared between tests. This body runs before
    // the dir member is destroyed, so the paths no longer point to the temporary folder when it
    // goes.
    ~TradingAds() override {
        Duskvane::AdsManager::SetRewardedAd(nullptr);
        dv::Paths::ResetForTests();
    }
    // The base setup has to come first, as it creates the screen and the text table used below. It
    // also runs a frame before the offer fields are wired, as happens in the plain Trading tests,
    // where they stay unset.
    void SetUp() override {
        Trading::SetUp();
        auto* texts = dv::Managers::Find<Duskvane::UIText>();
        for (const char* key : {"tradingGetMoneyForAds", "needInternet"})
            texts->textForCurrentLanguage[key] = key;
        texts->textForCurrentLanguage["tradingRemaningToBonus"] = "wait {0}";
        texts->textForCurrentLanguage["tradingAdsResult"] = "got {0}, next in {1}";
        dv::Scene& scene = engine.ActiveScene();
        dv::Transform& root = trading->tradingScreen.Get()->GetTransform();
        offer = scene.CreateGameObject("Offer", &root);
        button = scene.CreateGameObject("BtnAds", &offer->GetTransform())->AddComponent<dv::Button>();
        // The offer shows whether it is available through this image's colour, so the button needs
        // one.
        button->GetGameObject().AddComponent<dv::Image>();
        scene.CreateGameObject("Text", &button->GetTransform())->AddComponent<dv::Text>();
        remaining = scene.CreateGameObject("Remaining", &offer->GetTransform())->AddComponent<dv::Text>();
        result = scene.CreateGameObject("Result", &root);
        scene.CreateGameObject("Text", &result->GetTransform())->AddComponent<dv::Text>();
        trading->adsPropositionContent = offer;
        trading->adsResultContent = result;
        trading->adsRemaningCaption = remaining;
        trading->adsButtonShow = button;
        // The function reads the now member at each call, so adding to now moves the screen's wall
        // clock forward without waiting.
        trading->wallClock = [this] { return now; };
        // The offer may be used from this very moment, so tests start without a waiting time.
        trading->nowAvailableDateBonusUse = Duskvane::DateTime::Local(now);
        stats->SetMoney(10);
    }
    // Checks the whole chain of parents, so a button under a hidden offer also counts as not
    // shown. The special text keeps a hidden button distinct from a visible one with an empty
    // label.
    std::string Caption() const {
        return button->GetGameObject().ActiveInHierarchy()
                   ? button->GetTransform().Find("Text")->GetGameObject().GetComponent<dv::Text>()->text
                   : "(no button)";
    }
    std::string Remaining() const {
        return remaining->GetGameObject().ActiveInHierarchy() ? remaining->text : "(none)";
    }

    /// An advertisement the player watches to its end as soon as it shows.
    struct WatchedAd : Duskvane::RewardedAd {
        bool CanShowAd() override { return true; }
        // The reward is given before Show returns, so its effects can be checked right after the
        // button click.
        void Show(std::function<void()> onReward) override { onReward(); }
    };

    TempDir dir;
    // Starts at the real time but then moves only when a test adds to it.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    dv::GameObject* offer = nullptr;
    dv::GameObject* result = nullptr;
    dv::Button* button = nullptr;
    dv::Text* remaining = nullptr;
};

TEST_F(TradingAds, TheWaitShowsMinutesAndSecondsAndNothingOnceItIsOver) {
    // Zero and negative waits both give empty text. Minutes and seconds are padded to two digits:
    // 61 seconds is "wait 01:01", and 1200 is "wait 20:00".
    const std::pair<int64_t, std::string> cases[] = {
        {0, ""}, {-5, ""}, {59, "wait 00:59"}, {60, "wait 01:00"}, {61, "wait 01:01"}, {1200, "wait 20:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TradingScreen::RemainingTimeText(seconds), text) << seconds;
}

// No advertisement is set here, so the button stays visible with the unavailable colour and a
// click changes neither the money nor the result panel.
TEST_F(TradingAds, WithoutAnAdvertisementTheOfferSaysSoAndPaysNothing) {
    OpenWith({{Knife(), 1}});
    EXPECT_EQ(Caption(), "needInternet");
    EXPECT_EQ(button->GetGameObject().GetComponent<dv::Image>()->color, trading->adsButtonColorUnavailable);
    trading->AdsButton_Click();
    EXPECT_EQ(stats->Money(), 10);
    EXPECT_FALSE(result->ActiveSelf());
}

TEST_F(TradingAds, AWatchedAdvertisementPaysAndTheOfferComesBackTwentyMinutesLaterEvenInTheNextScene) {
    OpenWith({{Knife(), 1}});
    // The advertisement arrives after the screen has opened, so the caption can change only if the
    // open screen notices it by itself.
    Duskvane::AdsManager::SetRewardedAd(std::make_shared<WatchedAd>());
    for (int i = 0; i < 31; ++i)
        NextFrame(); // the offer looks again every half second of real time
    EXPECT_EQ(Caption(), "tradingGetMoneyForAds");
    EXPECT_EQ(button->GetGameObject().GetComponent<dv::Image>()->color, trading->adsButtonColorAvailable);

    // The payment is checked in the player's money and in its label, since the screen has to
    // refresh the label itself. The result text gives the wait in whole minutes.
    trading->AdsButton_Click();
    EXPECT_EQ(stats->Money(), 10 + TradingScreen::moneyForAds);
    EXPECT_EQ(trading->playerMoney.Get()->text, std::to_string(10 + TradingScreen::moneyForAds));
    ASSERT_TRUE(result->ActiveSelf());
    EXPECT_EQ(result->GetTransform().Find("Text")->GetGameObject().GetComponent<dv::Text>()->text,
              "got " + std::to_string(TradingScreen::moneyForAds) + ", next in 20");

    trading->Close();
    // Reopening shows the remaining wait. The test's clock has not moved since the reward, so the
    // full 20 minutes are left and the button is hidden.
    OpenWith({{Knife(), 1}});
    EXPECT_EQ(Remaining(), "wait 20:00");
    EXPECT_EQ(Caption(), "(no button)");
    // After 19 minutes and 30 seconds, 30 seconds of the 20 minutes remain. The update is called
    // directly because only the wall clock moved and no frame has run.
    now += std::chrono::minutes(19) + std::chrono::seconds(30);
    trading->UpdateAdsOffer();
    EXPECT_EQ(Remaining(), "wait 00:30");

    // The next scene's screen reads when the offer may be used from the bonus file.
    const auto date = TradingScreen::ReadBonusFile(dir / TradingScreen::bonusFileName);
    // The date in the file must equal the one the screen holds, or the wait would change from one
    // scene to the next.
    ASSERT_TRUE(date);
    EXPECT_EQ(*date, trading->nowAvailableDateBonusUse);
    // This completes the 20 minutes exactly. With zero seconds left the wait text goes and the
    // button comes back.
    now += std::chrono::seconds(30);
    trading->UpdateAdsOffer();
    EXPECT_EQ(Remaining(), "(none)");
    EXPECT_EQ(Caption(), "needInternet") << "the watched one is spent";
    Duskvane::AdsManager::SetRewardedAd(std::make_shared<WatchedAd>()); // the kit loads the next
    trading->UpdateAdsOffer();
    EXPECT_EQ(Caption(), "tradingGetMoneyForAds");
}

TEST_F(TradingAds, ABonusFileOfAnotherDeviceIsDeletedAndADamagedOneLeftOut) {
    LogCapture quiet;
    const auto file = dir / TradingScreen::bonusFileName;
    const std::string foreign = "<section><deviceKey value=\"0123\"/>"
                                "<dateForUseBonus value=\"01/02/2030 10:00:00\"/></section>";
    // The text is encrypted as ReadBonusFile expects, so it can be read, and the refusal comes
    // from a device key that does not match this device. The file is then removed.
    ASSERT_TRUE(dv::Paths::WriteFileAtomic(file, Duskvane::ProtectionManager::Encrypt(foreign)));
    EXPECT_FALSE(TradingScreen::ReadBonusFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));

    // Text that was never encrypted and a file that does not exist both give no date instead of an
    // error to the caller.
    ASSERT_TRUE(dv::Paths::WriteFileAtomic(file, "not a bonus file"));
    EXPECT_FALSE(TradingScreen::ReadBonusFile(file));
    EXPECT_FALSE(TradingScreen::ReadBonusFile(dir / "none.xml"));
}

} // namespace

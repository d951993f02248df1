/*
 * Checks the static analytics helper through a recording service: which events reach it, under
 * which names and parameters, and how an inventory becomes text. The helper's state is shared by
 * the whole process, so the Analytics fixture resets it around each test, and a test chooses its
 * service by calling InitializeWith before it sends. FinishedCheck supplies a future that is
 * already complete, so events can be read back right after the call that sent them. The inventory
 * tests need no service, only an engine whose scene holds the items.
 */
#include "services/AnalyticsEventsHelper.h"

#include "engine/core/Engine.h"
#include "services/LocalAnalyticsService.h"
#include "tests/services/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Duskvane::AnalyticsDependencyCheck;
using Duskvane::AnalyticsDependencyStatus;
using Duskvane::AnalyticsEventsHelper;
using Duskvane::InventoryContent;
using Phase = Duskvane::StoryPhase;
using DuskvaneTest::FinishedCheck;
using DuskvaneTest::LogCapture;
using DuskvaneTest::RecordingAnalyticsService;
using Item = Duskvane::InventoryContent::Item;
using Names = std::vector<std::string>;

namespace {

class Analytics : public ::testing::Test {
protected:
    // A second InitializeWith is ignored, so without this reset a helper set up by an earlier test
    // would go on sending to that test's service.
    void SetUp() override { AnalyticsEventsHelper::ResetForTests(); }
    void TearDown() override { AnalyticsEventsHelper::ResetForTests(); }
    std::shared_ptr<RecordingAnalyticsService> service = std::make_shared<RecordingAnalyticsService>();
};

TEST_F(Analytics, BeforeTheDependencyCheckHasFinishedNothingIsSentAndNothingFails) {
    InventoryContent empty;
    std::promise<AnalyticsDependencyCheck> check;
    // The promise stays with the test, so the check remains pending until set_value below and the
    // calls in between meet an unfinished check.
    AnalyticsEventsHelper::InitializeWith(check.get_future());

    EXPECT_FALSE(AnalyticsEventsHelper::IsSendingEnabled());
    EXPECT_NO_THROW({
        AnalyticsEventsHelper::SendStoryEvent(Phase::Planting, 1, 2, 3, 4, empty);
        AnalyticsEventsHelper::SendReviewEvent();
        AnalyticsEventsHelper::SendFailEvent(Phase::Planting, 10);
        LogCapture quiet;
        AnalyticsEventsHelper::LogException(std::runtime_error("early"));
    });

    // From here the check counts as finished. The next event has to go out, and the expected list
    // holds that one alone, so the three earlier events were dropped and not queued.
    check.set_value({AnalyticsDependencyStatus::Available, service});
    AnalyticsEventsHelper::SendRespawnEvent(Phase::Planting);
    EXPECT_EQ(service->EventNames(), Names{"respawn"}) << "nothing sent early is sent late";
    EXPECT_TRUE(service->exceptions.empty());
}

TEST_F(Analytics, AFailedCheckLogsItsStatusAndLeavesSendingOff) {
    // Captures from before the initialisation, because the status may be logged by any of the
    // calls that follow.
    LogCapture log;
    // The service is handed over together with the failed status, so the empty event list shows
    // that the status alone is enough to keep sending off.
    AnalyticsEventsHelper::InitializeWith(
        FinishedCheck(service, AnalyticsDependencyStatus::UnavailableMissing));
    AnalyticsEventsHelper::SendReviewEvent();
    EXPECT_FALSE(AnalyticsEventsHelper::IsSendingEnabled());
    EXPECT_TRUE(service->events.empty());
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "UnavailableMissing"));
}

TEST_F(Analytics, InitialisingASecondTimeDoesNothing) {
    AnalyticsEventsHelper::InitializeWith(FinishedCheck(service));
    auto other = std::make_shared<RecordingAnalyticsService>();
    AnalyticsEventsHelper::InitializeWith(FinishedCheck(other));
    AnalyticsEventsHelper::SendReviewEvent();
    EXPECT_EQ(service->EventNames(), Names{"review"});
    EXPECT_TRUE(other->events.empty());
}

TEST_F(Analytics, EventsCarryTheirNamesAndParameters) {
    AnalyticsEventsHelper::InitializeWith(FinishedCheck(service));
    AnalyticsEventsHelper::SendConfigurationEvent(
        AnalyticsEventsHelper::ConfigurationPlaceType::Game, Duskvane::TypeMovementControll::Joystick,
        Duskvane::TypeRotationControll::Touchpad, Duskvane::TypeSensetivityMovementAndRotation::Middle,
        Duskvane::TypeQualityLevel::High);
    AnalyticsEventsHelper::SendFailEvent(Phase::KillLeader, 12.5f);
    // 60 stands for a phase without a name; its number is expected as the text.
    AnalyticsEventsHelper::SendRespawnEvent(Phase(60));
    AnalyticsEventsHelper::SendFpsEvent(41.75, Duskvane::TypeQualityLevel(7)); // a stored level out of range

    // The parentheses around Names keep the commas in the braces from splitting the macro's
    // arguments; a list of one name does without them.
    ASSERT_EQ(service->EventNames(), (Names{"configuration", "fail", "respawn", "fps"}));
    const auto& config = service->events[0];
    EXPECT_EQ(config.Text("place"), "Game");
    EXPECT_EQ(config.Text("movement"), "Joystick");
    EXPECT_EQ(config.Text("rotation"), "Touchpad");
    EXPECT_EQ(config.Text("sensitivity"), "Middle");
    EXPECT_EQ(config.Text("quality"), "High");
    EXPECT_EQ(service->events[1].Text("phase"), "KillLeader");
    EXPECT_EQ(service->events[1].Text("hp"), "12.5");
    EXPECT_EQ(service->events[2].Text("phase"), "60");
    // The rate travels as a double, so it is read with std::get<double>; Text would throw
    // std::bad_variant_access on it.
    EXPECT_EQ(std::get<double>(service->events[3].Find("c")->value), 41.75);
    EXPECT_EQ(service->events[3].Text("l"), "7");
}

TEST(AnalyticsStoryEventName, IsSEAndThePhaseNameCutTo40Characters) {
    EXPECT_EQ(AnalyticsEventsHelper::StoryEventName(Phase::Planting), "SE_Planting");
    EXPECT_EQ(AnalyticsEventsHelper::StoryEventName(Phase(56)), "SE_56");
    // 39 letters: longer than 37, so the name is cut to exactly 40.
    const std::string longName =
        AnalyticsEventsHelper::StoryEventName(Phase::SpeakWithSwampLeaderAfterKillCommandant);
    EXPECT_EQ(longName, "SE_SpeakWithSwampLeaderAfterKillCommanda");
    EXPECT_EQ(longName.size(), 40u);
    // 36 letters and the prefix of 3 make 39, so this name stays whole, while the 42 characters of
    // the one above lose their last two.
    EXPECT_EQ(AnalyticsEventsHelper::StoryEventName(Phase::SpeakWithCommendantAfterKillMonsters).size(), 39u);
}

TEST_F(Analytics, LogExceptionReachesTheLogAndTheCrashReporterAndNeverThrows) {
    AnalyticsEventsHelper::InitializeWith(FinishedCheck(service));
    LogCapture log;
    AnalyticsEventsHelper::LogException(std::invalid_argument("bad slot"));
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "std::invalid_argument: bad slot"));
    EXPECT_EQ(service->exceptions, Names{"std::invalid_argument: bad slot"});

    // An int has no what() to read, so only a fixed text can be logged for it.
    AnalyticsEventsHelper::LogException(std::make_exception_ptr(42));
    EXPECT_TRUE(log.Contains(dv::LogLevel::Error, "unknown exception"));

    // Makes both LogEvent and RecordException of the service throw, so the two calls below show
    // that the helper lets neither failure through to the game.
    service->throwOnEvent = true;
    EXPECT_NO_THROW(AnalyticsEventsHelper::LogException(std::runtime_error("while the reporter is down")));
    EXPECT_NO_THROW(AnalyticsEventsHelper::SendReviewEvent());
}

// Items of the containers are scene objects; a small scene holds them.
class SerializedInventory : public ::testing::Test {
protected:
    dv::Handle<Item> Make(const std::string& id) {
        Item* item = engine.ActiveScene().CreateGameObject(id)->AddComponent<Item>();
        item->ID = id;
        return item;
    }
    // ItemsInBag and CountInBagSlot run in parallel: the count at an index belongs to the item at
    // the same index, so both must grow together.
    void Bag(const std::string& id, int count) {
        inv.ItemsInBag.push_back(Make(id));
        inv.CountInBagSlot.push_back(count);
    }

    // Declared before inv so that it is destroyed after it, and the handles in inv go while their
    // scene still exists.
    dv::Engine engine;
    InventoryContent inv;
};

TEST_F(SerializedInventory, AnEmptyInventoryGivesTheEmptyText) {
    EXPECT_EQ(AnalyticsEventsHelper::GetSerializedInventory(inv), "");
}

TEST_F(SerializedInventory, ListsOutfitSlotsBagStacksAndBeltOneLineEach) {
    inv.Outfit = Make("jacket");
    inv.ItemInSlot2 = Make("weapon_pipe");
    Bag("bangage", 3);
    Bag("ProvisionFood", 1);
    inv.ItemsOnBelt = {Make("arrow"), Make("arrow")};
    // Slot 1 is empty and gets no line. Bag lines carry index, ID and count, while belt lines
    // carry "b", index and ID, so two equal arrows stay two lines.
    EXPECT_EQ(AnalyticsEventsHelper::GetSerializedInventory(inv),
              "otf:jacket; \ns2:weapon_pipe; \n0:bangage&3; \n1:ProvisionFood&1; \nb0:arrow; \nb1:arrow; \n");
}

TEST_F(SerializedInventory, BeltLinesFollowOnlyWhileTheTextIsAtMost98Characters) {
    // "0:" + id + "&1; \n" is id + 7 characters.
    Bag(std::string(91, 'a'), 1); // 98 characters: the belt still follows
    inv.ItemsOnBelt = {Make("arrow")};
    const std::string with = AnalyticsEventsHelper::GetSerializedInventory(inv);
    // "b0:arrow; \n" is 11 characters, so 98 + 11 = 109 is cut to 99 and only the "b" of the belt
    // line is left.
    EXPECT_EQ(with.size(), 99u) << "98 + the belt line, cut to 99";
    EXPECT_EQ(with.substr(98), "b");

    // Both lists are emptied together, so the next item and its count meet at index 0 again.
    inv.ItemsInBag.clear();
    inv.CountInBagSlot.clear();
    Bag(std::string(92, 'a'), 1); // 99 characters: no belt
    EXPECT_EQ(AnalyticsEventsHelper::GetSerializedInventory(inv), "0:" + std::string(92, 'a') + "&1; \n");
}

TEST_F(SerializedInventory, ALongBagListOmitsTheBeltAndIsCutTo99Characters) {
    for (int i = 0; i < 12; ++i)
        Bag("nouse_case_kit", 10);
    inv.ItemsOnBelt = {Make("arrow")};
    const std::string text = AnalyticsEventsHelper::GetSerializedInventory(inv);
    // A line with a one-digit index is 22 characters, so the twelve lines come to far more than
    // 99: four whole lines (88) and 11 characters of the fifth remain.
    EXPECT_EQ(text.size(), 99u);
    EXPECT_EQ(text.find("b0:"), std::string::npos);
    // rfind with position 0 can match only at the start, which makes this a test for a prefix.
    EXPECT_EQ(text.rfind("0:nouse_case_kit&10; \n1:nouse_case_kit&10; \n", 0), 0u);
}

TEST_F(SerializedInventory, DestroyedItemsCountAsEmptyPlaces) {
    inv.ItemInSlot1 = Make("weapon_pipe");
    Bag("bangage", 2);
    // Only the object is destroyed; ItemInSlot1 itself is not cleared. The missing "s1" line shows
    // that a handle to a destroyed item is treated like an empty one.
    dv::GameObject::DestroyImmediate(&inv.ItemInSlot1->GetGameObject());
    EXPECT_EQ(AnalyticsEventsHelper::GetSerializedInventory(inv), "0:bangage&2; \n");
}

} // namespace

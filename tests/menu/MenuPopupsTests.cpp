// The main menu's scene as shipped: the list of saves, the help articles, the settings and the
// social button, driven through the buttons the scene wires.
#include "core/GameSettings.h"
#include "core/GamepadUIList.h"
#include "core/ProtectionManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Managers.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "menu/MainMenuManager.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "services/AnalyticsEventsHelper.h"
#include "services/SocialSitesProvider.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/persistence/TestFiles.h"
#include "tests/services/AnalyticsTestSupport.h"
#include "ui/LoadFailedNotice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Duskvane;
namespace fs = std::filesystem;

namespace {

// Loads the MainMenu scene into an engine and works it by invoking its buttons' click events or
// injecting input, then reads back labels, active flags, settings, opened pages and recorded
// analytics events. SetUp isolates the folders and gives the settings known values, but leaves the
// scene unloaded, so that a test can first write saves, set a preference or install the failure
// notice and then call OpenMenu. The helpers run frames after a click or a key so that the scene
// has reacted before the test looks. Much of the state is static or held in singletons, so it is
// reset on both sides of each test.
class MenuScene : public ::testing::Test {
protected:
    void SetUp() override {
        dv::Paths::SetDataDirOverride(dir.path);
        dv::Paths::SetConfigDirOverride(dir.path);
        // Dropped only after the folders are redirected, so that the next use of the preferences
        // works on the temporary directory.
        dv::Preferences::ResetInstanceForTests();
        dv::Device::ResetForTests();
        AnalyticsEventsHelper::ResetForTests();
        // The recording service is in place before any menu starts, so the event sent by the first
        // start is counted too.
        AnalyticsEventsHelper::InitializeWith(DuskvaneTest::FinishedCheck(analytics));
        // The settings tests count on these three starting points: the first labels read are "Low"
        // and "English", and the first press on the rotation button leads from Joystick to Swipe.
        GameSettings::SetCurrentLanguage(Language::English);
        GameSettings::SetQualityLevel(TypeQualityLevel::Low);
        GameSettings::SetRotationControll(TypeRotationControll::Joystick);
        // The handler holds this fixture, so it must not outlive the test; TearDown resets the
        // device for that. Returning true tells the caller that the page was opened.
        dv::Device::SetOpenURLHandler([this](std::string_view url) {
            opened.emplace_back(url);
            return true;
        });
    }
    void TearDown() override {
        LoadGameManager::SaveGamePath.clear();
        AnalyticsEventsHelper::ResetForTests();
        dv::Device::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::SetDataDirOverride({});
        dv::Paths::SetConfigDirOverride({});
        dv::Screen::Reset(); // the menu's quality level sizes the picture
    }
    // Can be called again in one test for a fresh start of the menu. Objects found before the
    // second call belong to the earlier load, so look them up again. A failed assertion leaves
    // only this helper, and the calling test goes on.
    void OpenMenu() {
        ASSERT_TRUE(dv::SceneManager::LoadScene("MainMenu"));
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }
    /// The object at "Name/Child/...": the first active object of the first name, then its descendants.
    static dv::GameObject* FindPath(const std::string& path) {
        // "HelpPopup/Article/Body" is split into "HelpPopup", looked up in the whole scene, and
        // "Article/Body", looked up beneath it. Without a slash the position is npos, so the first
        // lookup takes the whole string and its result is the answer.
        const size_t slash = path.find('/');
        dv::GameObject* start = dv::GameObject::Find(path.substr(0, slash));
        if (!start || slash == std::string::npos) return start;
        dv::Transform* found = start->GetTransform().Find(path.substr(slash + 1));
        return found ? &found->GetGameObject() : nullptr;
    }
    // Throws where FindPath gives null, so callers can chain on the result; GoogleTest reports the
    // exception as a failure of the test, with the path in it.
    static dv::GameObject& Object(const std::string& path) {
        dv::GameObject* object = FindPath(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    // Invokes the event itself, without a pointer or a hit test, so it proves what the button is
    // wired to and not that a player could reach it. The frame afterwards lets the menu react.
    void Click(const std::string& name) {
        dv::Button* button = Object(name).GetComponent<dv::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->onClick.Invoke();
        Frames(1);
    }
    /// Clicks the row under `parent` whose label starts with `label`.
    void ClickRow(const std::string& parent, const std::string& label) {
        // The line break after the label is part of the match, so "Quick save 1" would not pick a
        // row called "Quick save 10". It also means that only labels with a second line can be
        // found here.
        for (dv::Transform* row : Object(parent).GetTransform().Children())
            if (auto* text = row->GetGameObject().GetComponentInChildren<dv::Text>(true))
                if (text->text.rfind(label + "\n", 0) == 0) {
                    row->GetGameObject().GetComponent<dv::Button>()->onClick.Invoke();
                    Frames(1);
                    // Leaves at once, as the click may have changed the rows this loop is walking.
                    return;
                }
        ADD_FAILURE() << "no row " << label << " under " << parent;
    }
    // A missing text becomes a readable placeholder, so a comparison fails with a message instead
    // of on a null pointer.
    static std::string Label(const std::string& name) {
        dv::Text* text = Object(name).GetComponentInChildren<dv::Text>(true);
        return text ? text->text : "<no label>";
    }
    /// The labels of the rows under `parent`, in screen order.
    static std::vector<std::string> RowLabels(const std::string& parent) {
        // Rows without a text are left out, so an index into the result counts labelled rows and
        // not children.
        std::vector<std::string> labels;
        for (dv::Transform* row : Object(parent).GetTransform().Children())
            if (auto* text = row->GetGameObject().GetComponentInChildren<dv::Text>(true))
                labels.push_back(text->text);
        return labels;
    }
    /// A copy of the new-game save under `name`, written `minutesAgo` before now.
    static fs::path Save(const std::string& name, int minutesAgo) {
        // Writes the new-game save each time as the source of the copy, so a start save also lies
        // in the folder after any call.
        const fs::path start = SaveFiles::WriteNewGame();
        const fs::path file = SaveFiles::PathFor(name);
        fs::copy_file(start, file, fs::copy_options::overwrite_existing);
        // Set by hand, because copies made moments apart would have almost the same age and the
        // order of the list depends on it.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
        return file;
    }
    /// A gamepad button pressed and let go, a frame each, through the engine's input.
    void Pad(dv::KeyCode key) {
        // Press and release each get a frame, so the engine sees both. Without the second frame,
        // repeated presses of one key could run together.
        dv::InputSystem::Of(engine).InjectKey(key, true);
        Frames(1);
        dv::InputSystem::Of(engine).InjectKey(key, false);
        Frames(1);
    }
    void Pad(dv::KeyCode key, int times) {
        for (int i = 0; i < times; ++i)
            Pad(key);
    }
    /// The list that has the pad, and the name of the button it has in focus.
    GamepadUIList* PadList() {
        // At most one list is reported, the first that says it has the pad; null means that none
        // has.
        for (GamepadUIList* list : engine.ActiveScene().FindObjectsOfType<GamepadUIList>())
            if (list->HasGamepad()) return list;
        return nullptr;
    }
    std::string PadFocus() {
        GamepadUIList* list = PadList();
        dv::Button* b = list ? list->Focused() : nullptr;
        return b ? b->GetGameObject().Name() : "<none>";
    }
    // Counts from the start of the test, so a caller interested in a few presses has to subtract
    // the count from before them.
    int ConfigurationEvents(const std::string& place) const {
        int n = 0;
        for (const auto& e : analytics->events)
            if (e.name == AnalyticsEventsHelper::ConfigurationEvent && e.Text("place") == place) ++n;
        return n;
    }

    TempDir dir;
    // Members are destroyed in reverse order, so the engine goes while the temporary directory
    // still exists.
    dv::Engine engine;
    // Shared with the analytics helper, so the test can read the events that the menu sends
    // through it.
    std::shared_ptr<DuskvaneTest::RecordingAnalyticsService> analytics =
        std::make_shared<DuskvaneTest::RecordingAnalyticsService>();
    std::vector<std::string> opened;
};

TEST_F(MenuScene, TheLoadListShowsSavesNewestFirstByTheirLocalizedNamesAndLoadsTheClickedOne) {
    // Written in an order that is not that of age, so the expected 5, 30 and 90 minutes can come
    // only from sorting by time. The autosave is the newest of all at one minute and still must
    // not appear.
    Save("afterPlanting", 30);
    const fs::path quick = Save("quicksave2", 5);
    Save("mySave", 90); // no name in the table: shown as it is
    Save("autosave", 1);
    OpenMenu();
    Click("BtnLoadGame");
    const std::vector<std::string> rows = RowLabels("LoadGamePopup/List/Content");
    ASSERT_EQ(rows.size(), 3u) << "start and autosave are not offered";
    // A label is the name, a line break and a second line in italics. Without a line break, find
    // gives npos and the whole label is kept.
    auto firstLine = [](const std::string& label) { return label.substr(0, label.find('\n')); };
    EXPECT_EQ(firstLine(rows[0]), "Quick save 2");
    EXPECT_EQ(firstLine(rows[1]), "After the planting");
    EXPECT_EQ(firstLine(rows[2]), "mySave");
    EXPECT_NE(rows[0].find("\n<i> "), std::string::npos) << rows[0];
    EXPECT_EQ(rows[0].substr(rows[0].size() - 4), "</i>");

    dv::Transform* first = Object("LoadGamePopup/List/Content").GetTransform().GetChild(0);
    first->GetGameObject().GetComponent<dv::Button>()->onClick.Invoke();
    EXPECT_EQ(LoadGameManager::SaveGamePath, quick.string());
}

TEST_F(MenuScene, TheLoadListIsRebuiltEachTimeItOpens) {
    Save("afterPlanting", 30);
    OpenMenu();
    Click("BtnLoadGame");
    // Opening the help closes the list, so the next click really opens it again. With one row
    // before and two saves now, a list that only added rows would show three.
    Click("BtnHelp");
    Save("findingTraderItems", 1);
    Click("BtnLoadGame");
    EXPECT_EQ(RowLabels("LoadGamePopup/List/Content").size(), 2u);
    EXPECT_FALSE(Object("Canvas/MainMenu/HelpPopup").ActiveSelf()) << "one popup at a time";
}

TEST_F(MenuScene, HelpListsSevenArticlesByTitleInTheCurrentLanguageAndShowsTheChosenOne) {
    OpenMenu();
    Click("BtnHelp");
    std::vector<std::string> titles = RowLabels("HelpPopup/Articles/Content");
    ASSERT_EQ(titles.size(), 7u);
    EXPECT_EQ(titles[0], "Moving and looking around");
    EXPECT_EQ(titles[6], "Sleep and the night");

    Click("Article3");
    EXPECT_TRUE(Object("HelpPopup/Article").ActiveSelf());
    EXPECT_FALSE(Object("HelpPopup/Articles").ActiveSelf()) << "the list gives way to the article";
    // A search limited to position 0 matches only at the start, so the result is 0 exactly when
    // the body begins with this text.
    EXPECT_EQ(Label("HelpPopup/Article/Body").rfind("You carry two weapons", 0), 0u)
        << Label("HelpPopup/Article/Body");

    Click("HelpPopup/Article/BtnBack");
    EXPECT_TRUE(Object("HelpPopup/Articles").ActiveSelf());
    // No frame runs between this call and the reading of the titles, so the change of language
    // itself has to refresh the labels.
    GameSettings::SetCurrentLanguage(Language::German);
    titles = RowLabels("HelpPopup/Articles/Content");
    EXPECT_EQ(titles[0], "Gehen und umsehen") << "the titles follow the language";
}

TEST_F(MenuScene, EachSettingsButtonStepsItsSettingAndItsLabelAndStoresIt) {
    // The two vectors run in parallel, one entry per press, and the number of labels sets the
    // number of presses.
    struct Case {
        const char* button;
        std::vector<std::string> labels; ///< after each press
        // A function and not a value, because the setting has to be read anew after each press.
        std::function<int()> stored;
        std::vector<int> values; ///< stored after each press
        int menuEvents;          ///< configuration events sent by the presses
    };
    // Every row goes once round its setting and ends where it began. Graphics starts at Low,
    // stored as 0, and goes through 1 and 2 back to 0; the others have two states and need two
    // presses.
    const std::vector<Case> cases = {
        {"SettingsPopup/Graphics/BtnGraphics",
         {"Medium", "High", "Low"},
         [] { return int(GameSettings::QualityLevel()); },
         {1, 2, 0},
         3},
        {"SettingsPopup/Music/BtnMusic",
         {"Off", "On"},
         [] { return int(GameSettings::MusicEnabled()); },
         {0, 1},
         0},
        {"SettingsPopup/Autoaim/BtnAutoaim",
         {"Off", "On"},
         [] { return int(GameSettings::AutoaimByDistanceEnabled()); },
         {0, 1},
         2},
        {"SettingsPopup/RotationControl/BtnRotationControl",
         {"Swipe", "Joystick"},
         [] { return int(GameSettings::RotationControll()); },
         {1, 0},
         2},
    };
    OpenMenu();
    Click("BtnSettings");
    EXPECT_EQ(Label("SettingsPopup/Graphics/BtnGraphics"), "Low");
    EXPECT_EQ(Label("SettingsPopup/Language/BtnLanguage"), "English");
    for (const Case& c : cases) {
        // The count before this button's presses, so that earlier buttons do not add to it:
        // graphics must raise it by 3, while music must leave it as it was.
        const int before = ConfigurationEvents("Menu");
        for (size_t press = 0; press < c.labels.size(); ++press) {
            Click(c.button);
            EXPECT_EQ(Label(c.button), c.labels[press]) << c.button << " press " << press + 1;
            EXPECT_EQ(c.stored(), c.values[press]) << c.button << " press " << press + 1;
        }
        EXPECT_EQ(ConfigurationEvents("Menu") - before, c.menuEvents) << c.button;
    }
    // Read after all nine presses, so it also shows that none of them sent another initial report.
    EXPECT_EQ(ConfigurationEvents("Initial"), 1) << "the menu's start reports the settings once";
}

TEST_F(MenuScene, TheLanguageButtonOpensTheChoiceAndTheLabelsFollowIt) {
    OpenMenu();
    Click("BtnSettings");
    Click("SettingsPopup/Language/BtnLanguage");
    dv::GameObject& popup = Object("SelectLanguagePopup");
    dv::Transform* german = nullptr;
    // These rows hold the language name alone, with no second line, so ClickRow would not find
    // them and the text is compared whole.
    for (dv::Transform* row : popup.GetTransform().Find("Box/Rows")->Children())
        if (auto* text = row->GetGameObject().GetComponentInChildren<dv::Text>(true))
            if (text->text == "Deutsch") german = row;
    ASSERT_NE(german, nullptr);
    german->GetGameObject().GetComponent<dv::Button>()->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(GameSettings::CurrentLanguage(), Language::German);
    // The settings popup was not reopened, so labels already on the screen have to change, the
    // language button's own included.
    EXPECT_EQ(Label("SettingsPopup/Graphics/BtnGraphics"), "Niedrig");
    EXPECT_EQ(Label("SettingsPopup/Language/BtnLanguage"), "Deutsch");
}

TEST_F(MenuScene, TheSocialButtonOpensThePageOnceAndStopsItsAttentionForGood) {
    OpenMenu();
    dv::GameObject& button = Object("BtnSocial");
    EXPECT_TRUE(button.GetComponent<dv::Animator>()->IsInState("Attention"));
    Click("BtnSocial");
    // Compares the whole vector, so a second opening by the same click would fail as well.
    EXPECT_EQ(opened, std::vector<std::string>{SocialSitesProvider::defaultSocialPageUrl});
    EXPECT_TRUE(dv::Preferences::Instance().HasKey(PreferenceKeys::ButtonVkontaktePressed));
    EXPECT_TRUE(button.GetComponent<dv::Animator>()->IsInState("Idle"));
    // The button has to be back at its normal size once it is idle.
    EXPECT_FLOAT_EQ(button.GetTransform().LocalScale().x, 1.0f);

    OpenMenu(); // the menu's next start
    // Looked up again because the scene was reloaded. This animator is a new one, so the earlier
    // click can reach it only through what was stored.
    EXPECT_TRUE(Object("BtnSocial").GetComponent<dv::Animator>()->IsInState("Idle"));
}

TEST_F(MenuScene, TheSocialPageIsASettingAndAnAddressTheDeviceRefusesIsNotOpened) {
    dv::Device::SetOpenURLHandler({}); // the real launcher's checks, which refuse before launching
    dv::Preferences::Instance().SetString(SocialSitesProvider::socialPageUrlKey, "file:///etc/passwd");
    // Starts before the menu opens, so the warning caused by the click is caught. That warning is
    // the evidence of the refusal, as the recording handler is not installed here.
    DuskvaneTest::LogCapture log;
    OpenMenu();
    Click("BtnSocial");
    EXPECT_TRUE(log.Contains(dv::LogLevel::Warning, "file:///etc/passwd"));
}

TEST_F(MenuScene, ADamagedSaveClickedInTheListSaysWhyAndTheMenuGoesOnWithEverySaveUnchanged) {
    // Installed before the scene is loaded; the notice is looked up in the active scene once the
    // menu is open.
    LoadFailedNotice::Install(engine);
    const fs::path good = Save("afterPlanting", 60);
    const std::string goodBytes = DuskvaneTest::ReadAll(good);
    // Decrypted once, so that the later cases can change the text and encrypt it again. Those
    // files get past the decryption and fail on what they hold.
    const std::string plain = *ProtectionManager::Decrypt(goodBytes);
    auto withText = [](std::string text, const std::string& from, const std::string& to) {
        // Changes the first occurrence in a copy. The searched text must be present: otherwise
        // find gives npos and replace throws std::out_of_range.
        text.replace(text.find(from), from.size(), to);
        return ProtectionManager::Encrypt(text);
    };
    std::string otherKey;
    {
        // The other key holds only inside these braces. Left in force, it would also encrypt the
        // cases built below, and they would fail for the wrong reason.
        ScopedEnv key{"DUSKVANE_SAVE_KEY", "SomebodyElsesPhrase"};
        otherKey = ProtectionManager::Encrypt(plain);
    }
    // Each row damages a different stage of loading, from the bytes to the single record. Forty
    // bytes are two blocks of 16 and half of a third, so the first is cut short. The next ones are
    // plain text, another key, broken XML, an unknown version, an unknown item, and a health value
    // that now begins with letters. In the last the file disappears.
    const struct {
        const char* name;
        std::string bytes; ///< empty: the file goes after the list shows it
        const char* sentence;
        const char* detail;
    } cases[] = {
        {"quicksave1", goodBytes.substr(0, 40), "cut short", "16-byte block"},
        {"quicksave2", "<section><version value=\"0.1.03\"/></section>", "not a save of this game",
         "not an encrypted save"},
        {"quicksave3", otherKey, "another save key", "does not decrypt"},
        {"quicksave4", ProtectionManager::Encrypt("<section><version value="), "what it holds is damaged",
         "quicksave4.xml"},
        {"quicksave5", withText(plain, "0.1.03", "0.2.00"), "cannot read", "\"0.2.00\""},
        {"quicksave6", withText(plain, "<bag/>", "<bag><item0 id=\"AmmoLaser\" st=\"1\" c=\"1\"/></bag>"),
         "a record in it cannot be restored", "Items/AmmoLaser"},
        {"quicksave7", withText(plain, "health=\"", "health=\"lots"), "a record in it cannot be restored",
         "health"},
        {"quicksave8", "", "gone", "no such save"},
    };
    // Rises by one per case, so the damaged saves are one to eight minutes old and all stand above
    // the good one, which is 60.
    int minutesAgo = 1;
    for (const auto& c : cases) {
        // The save that is to vanish is first written with good bytes, so that the list has a row
        // for it.
        DuskvaneTest::WriteAll(SaveFiles::PathFor(c.name), c.bytes.empty() ? goodBytes : c.bytes);
        fs::last_write_time(SaveFiles::PathFor(c.name),
                            fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo++));
    }
    OpenMenu();
    const LoadFailedNotice* notice = engine.ActiveScene().FindObjectOfType<LoadFailedNotice>();
    ASSERT_NE(notice, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Click("BtnLoadGame");
        // Removed after the list was built and before its row is clicked, so the load meets a row
        // whose file is gone.
        if (c.bytes.empty()) fs::remove(SaveFiles::PathFor(c.name));
        // "quicksave" has nine letters, so replacing them turns "quicksave3" into "Quick save 3",
        // the name shown in the list.
        ClickRow("LoadGamePopup/List/Content", std::string(c.name).replace(0, 9, "Quick save "));
        ASSERT_TRUE(notice->IsShown());
        const std::string shown = notice->ShownText();
        EXPECT_NE(shown.find(c.sentence), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.detail), std::string::npos) << shown;
        // A location restores from this path, so a failed load must not leave one behind.
        EXPECT_EQ(LoadGameManager::SaveGamePath, "") << "nothing is left for a location to restore";
        EXPECT_EQ(engine.ActiveScene().Name(), "MainMenu");
        EXPECT_FALSE(Object("LoadFailedNotice/Screen/Box/BtnMenu").ActiveSelf()) << "this is the menu";
        Click("LoadFailedNotice/Screen/Box/BtnClose");
        EXPECT_FALSE(notice->IsShown());
    }
    // Compares byte for byte after all the failures, to show that a refused save is neither
    // rewritten nor deleted. The removed one has no file to read.
    for (const auto& c : cases) {
        if (c.bytes.empty()) continue;
        EXPECT_EQ(DuskvaneTest::ReadAll(SaveFiles::PathFor(c.name)), c.bytes) << c.name;
    }
    EXPECT_EQ(DuskvaneTest::ReadAll(good), goodBytes);
    // The menu still starts a sound save.
    Click("BtnLoadGame");
    ClickRow("LoadGamePopup/List/Content", "After the planting");
    EXPECT_FALSE(notice->IsShown());
    EXPECT_EQ(LoadGameManager::SaveGamePath, good.string());
}

TEST_F(MenuScene, ContinueOnADamagedNewestSaveSaysWhyInsteadOfLeaving) {
    LoadFailedNotice::Install(engine);
    Save("afterPlanting", 60);
    // Written just now, so it is newer than the save set back by 60 minutes, and continue picks
    // it. The older save would load, but the menu must report the damaged one and not quietly take
    // the other.
    DuskvaneTest::WriteAll(SaveFiles::PathFor("quicksave1"), "garbage");
    OpenMenu();
    Click("BtnContinue");
    const LoadFailedNotice* notice = engine.ActiveScene().FindObjectOfType<LoadFailedNotice>();
    ASSERT_TRUE(notice && notice->IsShown());
    EXPECT_NE(notice->ShownText().find("quicksave1.xml"), std::string::npos) << notice->ShownText();
    EXPECT_EQ(engine.ActiveScene().Name(), "MainMenu");
}

TEST_F(MenuScene, ThePadWalksTheMainButtonsRoundTheEndsAndSkipsAHiddenContinue) {
    struct Case {
        bool save;
        std::vector<std::string> downs; ///< the focus from the start, then after each press down
    };
    // With a save there are six buttons, so the sixth press comes back to the first. Without one
    // the walk has five, and new game is both its start and its end.
    const Case cases[] = {
        {true,
         {"BtnContinue", "BtnNewGame", "BtnLoadGame", "BtnHelp", "BtnSettings", "BtnSocial", "BtnContinue"}},
        {false, {"BtnNewGame", "BtnLoadGame", "BtnHelp", "BtnSettings", "BtnSocial", "BtnNewGame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save ? "with a save" : "without saves");
        // Clears what the case before left behind, so the second case really has no save and its
        // continue button stays hidden.
        fs::remove_all(SaveFiles::SavesDir());
        if (c.save) Save("afterPlanting", 30);
        OpenMenu();
        ASSERT_EQ(PadList(), MainMenuManager::Instance()->mainUiList.Get());
        // Holds the focus before any press, so the loop starts at 1 and presses once less than
        // there are names.
        std::vector<std::string> seen{PadFocus()};
        for (size_t i = 1; i < c.downs.size(); ++i) {
            Pad(GamepadUIList::downKey);
            seen.push_back(PadFocus());
        }
        EXPECT_EQ(seen, c.downs);
        // The walk has ended on the first button, so a single step up shows the wrap in the other
        // direction.
        Pad(GamepadUIList::upKey);
        EXPECT_EQ(PadFocus(), "BtnSocial") << "up from the first is the last";
    }
}

TEST_F(MenuScene, TheFocusBarShowsOnlyOnceThePadIsUsedAndGoesWithTheMouseOrATouch) {
    auto& input = dv::InputSystem::Of(engine);
    // The bar on the focused button, or none while it is hidden.
    auto bar = [&]() -> std::string {
        dv::GameObject* marker = dv::GameObject::Find("GamepadFocus");
        if (!marker || !marker->ActiveInHierarchy()) return "<none>";
        return marker->GetTransform().Parent()->GetGameObject().Name();
    };
    struct Case {
        const char* pointer;
        std::function<void()> use;
    };
    // Each entry is one way of using a pointer. The click and the touch span a frame between down
    // and up, and the frames run after each use take in the release.
    const Case cases[] = {
        {"the mouse moved",
         [&] {
             input.InjectMouseMotion({12, -3});
         }},
        {"the free cursor moved",
         [&] {
             input.InjectMousePosition({640, 700});
         }},
        {"a mouse click",
         [&] {
             input.InjectMouseButton(0, true);
             Frames(1);
             input.InjectMouseButton(0, false);
         }},
        {"a touch",
         [&] {
             input.InjectTouch(3, {5, 5}, dv::TouchPhase::Began);
             Frames(1);
             input.InjectTouch(3, {5, 5}, dv::TouchPhase::Ended);
         }},
    };
    OpenMenu();
    input.InjectMouseMotion({1, 1}); // whatever an earlier test did with the pad
    Frames(2);
    EXPECT_EQ(bar(), "<none>") << "no pad has been used";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        // Brings the bar back after the pointer of the round before hid it, so each round starts
        // from a visible bar. The focus also moves on one button each time, and the comparison
        // follows it.
        Pad(GamepadUIList::downKey);
        EXPECT_EQ(bar(), PadFocus()) << "the first press shows it";
        c.use();
        Frames(2);
        EXPECT_EQ(bar(), "<none>");
    }
    // A push of the stick counts as much as a press.
    input.InjectJoystickConnected(1, "pad");
    input.InjectJoystickAxis(1, 1, 0.9f);
    Frames(2);
    EXPECT_EQ(bar(), PadFocus());
    // Lets the stick go, so no push is still held when the test ends.
    input.InjectJoystickAxis(1, 1, 0);
    Frames(1);
}

TEST_F(MenuScene, TheStickMovesTheFocusOneStepAPush) {
    OpenMenu();
    auto& input = dv::InputSystem::Of(engine);
    input.InjectJoystickConnected(1, "pad");
    input.InjectJoystickAxis(1, 1, 0.9f); // pushed down (the stick reports down as positive)
    // There are no saves, so the focus starts on new game and one step leads to load game. A step
    // in each of the five frames would have carried it further.
    Frames(5);
    EXPECT_EQ(PadFocus(), "BtnLoadGame") << "held down, it moved once";
    // A frame at rest ends the first push, so the next one counts as new.
    input.InjectJoystickAxis(1, 1, 0);
    Frames(1);
    input.InjectJoystickAxis(1, 1, -0.9f);
    Frames(2);
    EXPECT_EQ(PadFocus(), "BtnNewGame");
}

TEST_F(MenuScene, WithThePadASaveIsLoadedFromTheList) {
    Save("afterPlanting", 30);
    // The older of the two, so it stands second in the list.
    const fs::path older = Save("quicksave2", 60);
    OpenMenu();
    Pad(GamepadUIList::downKey, 2); // continue, new game, load game
    ASSERT_EQ(PadFocus(), "BtnLoadGame");
    Pad(GamepadUIList::submitKey);
    ASSERT_TRUE(Object("Canvas/MainMenu/LoadGamePopup").ActiveSelf());
    EXPECT_EQ(PadList(), Object("Canvas/MainMenu/LoadGamePopup").GetComponent<GamepadUIList>())
        << "the popup took the pad, and the press that opened it pressed nothing in it";
    EXPECT_TRUE(LoadGameManager::SaveGamePath.empty());
    // The popup opens with its first row in focus, so one step down reaches the save that is 60
    // minutes old.
    Pad(GamepadUIList::downKey);
    Pad(GamepadUIList::submitKey);
    EXPECT_EQ(LoadGameManager::SaveGamePath, older.string());
}

TEST_F(MenuScene, BGoesBackFromAnArticleToTheListAndFromEachPopupToTheMainButtons) {
    OpenMenu();
    Pad(GamepadUIList::downKey, 2); // new game, load game, help
    ASSERT_EQ(PadFocus(), "BtnHelp");
    Pad(GamepadUIList::submitKey);
    EXPECT_EQ(PadFocus(), "Article1");
    // Two steps from Article1 lead to Article3, the article about weapons.
    Pad(GamepadUIList::downKey, 2);
    Pad(GamepadUIList::submitKey);
    EXPECT_TRUE(Object("HelpPopup/Article").ActiveSelf());
    EXPECT_EQ(Label("HelpPopup/Article/Body").rfind("You carry two weapons", 0), 0u);
    EXPECT_EQ(PadFocus(), "BtnBack");
    Pad(GamepadUIList::backKey);
    EXPECT_TRUE(Object("HelpPopup/Articles").ActiveSelf()) << "B is the way back to the list";
    Pad(GamepadUIList::backKey);
    EXPECT_FALSE(Object("Canvas/MainMenu/HelpPopup").ActiveSelf());
    EXPECT_EQ(PadFocus(), "BtnHelp") << "the main buttons have the pad again, where they were";

    // the settings: A steps the focused setting; the language choice has the pad while it shows
    Pad(GamepadUIList::downKey);
    // The focus was still on help, so one step down has reached settings and this opens it.
    Pad(GamepadUIList::submitKey);
    EXPECT_EQ(PadFocus(), "BtnGraphics");
    Pad(GamepadUIList::submitKey);
    // The fixture starts at Low, so one press gives the middle level.
    EXPECT_EQ(GameSettings::QualityLevel(), TypeQualityLevel::Middle);
    Pad(GamepadUIList::downKey, 2);
    EXPECT_EQ(PadFocus(), "BtnLanguage");
    Pad(GamepadUIList::submitKey);
    // The choice is looked up by name each time because it can be found only while it shows; after
    // closing, the same search gives null.
    ASSERT_NE(dv::GameObject::Find("SelectLanguagePopup"), nullptr);
    EXPECT_EQ(PadList(), dv::GameObject::Find("SelectLanguagePopup")->GetComponent<GamepadUIList>());
    // One press must close the choice alone. If the settings list also took it, both would close
    // and the check on the settings popup below would fail.
    Pad(GamepadUIList::backKey);
    EXPECT_EQ(dv::GameObject::Find("SelectLanguagePopup"), nullptr) << "B pressed its close button";
    EXPECT_EQ(PadFocus(), "BtnLanguage");
    EXPECT_TRUE(Object("Canvas/MainMenu/SettingsPopup").ActiveSelf()) << "one step back, not two";
    Pad(GamepadUIList::backKey);
    EXPECT_FALSE(Object("Canvas/MainMenu/SettingsPopup").ActiveSelf());
}

} // namespace

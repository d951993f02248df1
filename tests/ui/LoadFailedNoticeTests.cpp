// A load that fails in a location: the player reads why, and is offered the menu, or his game
// back where it still runs.
#include "core/GameManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "persistence/LoadGameManager.h"
#include "persistence/SaveFiles.h"
#include "persistence/SaveReader.h"
#include "persistence/SaveWriter.h"
#include "story/StoryManager.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"
#include "tests/persistence/GameInTestFolder.h"
#include "tests/persistence/TestFiles.h"
#include "ui/LoadFailedNotice.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace Duskvane;
namespace fs = std::filesystem;

// Runs real scenes with saves that cannot be restored and reads the notice the player then gets.
// The notice is installed in the engine before a scene loads, and each test writes its save files
// into a temporary folder. A load is started either by leaving a path in LoadGameManager's static
// fields and changing the scene, or by calling LoadGame in a running one. Frames then let the
// notice appear, and the tests read its text, press its buttons and check the freeze and the scene
// that follow.
class LoadFailure : public ::testing::Test {
protected:
    void SetUp() override { LoadFailedNotice::Install(engine); }
    // Both fields are static and outlive the engine, so a path left here would be taken up by the
    // next test that loads a scene.
    void TearDown() override {
        LoadGameManager::SaveGamePath.clear();
        LoadGameManager::SceneLoaded = false;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Step(1.0 / 60);
    }
    /// The new game moved to `location` at phase 3, saved as `name`.
    static fs::path Save(const std::string& name, const std::string& location) {
        // Starting from a real new game gives a complete document, so the location and the phase
        // are the two things that differ from a save the game itself would write.
        SaveDocument d = SaveFiles::Read(SaveFiles::WriteNewGame(), SaveReader::Records::OfEveryLocation);
        d.world.loc = location;
        d.story.currentPhase = 3;
        const fs::path file = SaveFiles::PathFor(name);
        SaveFiles::Write(file, d);
        return file;
    }
    // The notice is looked up again on each call because a scene change brings another one; do not
    // keep the reference across LoadScene. The exception turns a missing notice into a failed test
    // instead of a null dereference.
    LoadFailedNotice& Notice() {
        LoadFailedNotice* notice = engine.ActiveScene().FindObjectOfType<LoadFailedNotice>();
        if (!notice) throw std::runtime_error("the scene has no notice");
        return *notice;
    }
    // The path must match the notice's own object tree, Screen/Box/ and then the button's name.
    // Finding a button says nothing of whether it is shown; the tests ask ActiveSelf for that.
    static dv::GameObject& Button(const char* name) {
        dv::Transform* t =
            dv::GameObject::Find("LoadFailedNotice")->GetTransform().Find(std::string("Screen/Box/") + name);
        if (!t) throw std::runtime_error(std::string("no button ") + name);
        return t->GetGameObject();
    }
    // The handler is invoked directly, with no pointer input, so this does not show that the
    // button can be reached on the screen. The two frames let the handler's effects take place
    // before the test looks.
    void Click(const char* name) {
        Button(name).GetComponent<dv::Button>()->onClick.Invoke();
        Frames(2);
    }

    TempDir dir;
    dv::Engine engine;
    DuskvaneTest::GameInTestFolder game{dir.path};
};

TEST_F(LoadFailure, ALocationWhoseRestoreFailsSaysWhyAndOffersOnlyTheMenu) {
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"elsewhere", "belongs to l3_swamp"},
        {"garbage", "not an encrypted save"},
    };
    // One file is a valid save that names another location than the scene loaded below, the other
    // is plain bytes. They fail at different stages, so each has its own message.
    Save("elsewhere", "l3_swamp");
    DuskvaneTest::WriteAll(SaveFiles::PathFor("garbage"), "garbage!");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // As the menu leaves it: the save checked there, and then changed before the scene ran.
        LoadGameManager::SaveGamePath = SaveFiles::PathFor(c.name).string();
        LoadGameManager::SceneLoaded = true;
        ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));
        Frames(3);
        ASSERT_TRUE(Notice().IsShown());
        EXPECT_NE(Notice().ShownText().find(c.shown), std::string::npos) << Notice().ShownText();
        EXPECT_NE(Notice().ShownText().find(std::string(c.name) + ".xml"), std::string::npos);
        EXPECT_TRUE(Button("BtnMenu").ActiveSelf());
        EXPECT_FALSE(Button("BtnClose").ActiveSelf()) << "the location holds nothing of the game";
        EXPECT_TRUE(GameManager::FreezeGame());
        // The failed load must forget its path, or entering the next scene would try the same bad
        // save again.
        EXPECT_EQ(LoadGameManager::SaveGamePath, "");
        EXPECT_FALSE(LoadGameManager::SceneLoaded) << "the next load must change the scene";
        Click("BtnMenu");
        // The change of scene may take a number of frames, so the loop waits for it. The limit of
        // 600 frames, ten seconds of game time at 60 a second, makes a change that never comes a
        // failed check and not an endless test.
        for (int frame = 0; frame < 600 && engine.ActiveScene().Name() != "MainMenu"; ++frame)
            Frames(1);
        EXPECT_EQ(engine.ActiveScene().Name(), "MainMenu");
        EXPECT_FALSE(Notice().IsShown()) << "the menu's own notice starts hidden";
    }
}

TEST_F(LoadFailure, AFailedLoadInARunningGameSaysWhyAndClosingGivesTheGameBack) {
    // The good load comes first: phase 3 below shows that the save was really restored, which
    // gives the failed load a known state to leave untouched.
    LoadGameManager::SaveGamePath = Save("camp", "l1_vilage").string();
    ASSERT_TRUE(dv::SceneManager::LoadScene("l1_vilage"));
    Frames(3);
    ASSERT_FALSE(Notice().IsShown());
    ASSERT_EQ(int(StoryManager::Instance()->CurrentPhase()), 3);
    // The game is set running here so that the freeze checked later can only come from the notice,
    // and so that closing has a running game to give back.
    GameManager::SetFreezeGame(false);

    DuskvaneTest::WriteAll(SaveFiles::PathFor("broken"), "not a save");
    EXPECT_FALSE(LoadGameManager::Instance()->LoadGame(SaveFiles::PathFor("broken").string()));
    Frames(2);
    ASSERT_TRUE(Notice().IsShown());
    EXPECT_NE(Notice().ShownText().find("not a save of this game"), std::string::npos)
        << Notice().ShownText();
    EXPECT_TRUE(Button("BtnMenu").ActiveSelf());
    EXPECT_TRUE(Button("BtnClose").ActiveSelf());
    EXPECT_TRUE(GameManager::FreezeGame()) << "nothing moves behind the notice";
    Click("BtnClose");
    EXPECT_FALSE(Notice().IsShown());
    EXPECT_FALSE(GameManager::FreezeGame());
    EXPECT_EQ(engine.ActiveScene().Name(), "l1_vilage");
    EXPECT_EQ(int(StoryManager::Instance()->CurrentPhase()), 3) << "the game runs on as it was";
}

// A game whose folders are unusable keeps its saves where the system may delete them: the player,
// who sees no terminal, is told in the first screen, after any notice already waiting there.
TEST_F(LoadFailure, SavesKeptOnlyInATemporaryFolderAreWarnedOfInTheFirstSceneAfterTheNoticeBefore) {
    // Asked while the folder still works, the call must queue nothing and return false; otherwise
    // a needless warning would show in the next scene.
    EXPECT_FALSE(LoadFailedNotice::WarnOfTemporaryFoldersInNextScene()) << "its own folder is usable";

    ScopedEnv tmpdir("TMPDIR", (dir / "tmp").string());
    fs::create_directory(dir / "tmp");
    // This is a regular file, so creating a directory below it fails whatever the user's
    // permissions are. TMPDIR, set above, is then where the saves go.
    std::ofstream(dir / "a-file") << "x";
    dv::Paths::ResetForTests();
    dv::Paths::SetDataDirOverride(dir / "a-file" / "data"); // a folder that can never be made
    // The order of these two calls is what the test is about: the load error is queued first, the
    // folder warning second, and both wait for the same scene.
    LoadFailedNotice::ShowInNextScene(SaveError(SaveError::Failure::Truncated, "camp.xml", "ends early"));
    ASSERT_TRUE(LoadFailedNotice::WarnOfTemporaryFoldersInNextScene());

    ASSERT_TRUE(dv::SceneManager::LoadScene("MainMenu"));
    Frames(3);
    // The title is read afresh at each call, since the same label shows first the error's title
    // and then the warning's.
    auto title = [] {
        return dv::GameObject::Find("LoadFailedNotice")
            ->GetTransform()
            .Find("Screen/Box/Title")
            ->GetGameObject()
            .GetComponent<dv::Text>()
            ->text;
    };
    ASSERT_TRUE(Notice().IsShown());
    EXPECT_EQ(title(), "This save cannot be loaded");
    EXPECT_NE(Notice().ShownText().find("cut short"), std::string::npos) << Notice().ShownText();
    // Closing the first notice brings up the second within the two frames that Click runs; no
    // scene change is needed between them.
    Click("BtnClose");

    ASSERT_TRUE(Notice().IsShown()) << "the warning waited behind the first notice";
    EXPECT_EQ(title(), "Your saves may not last");
    const std::string shown = Notice().ShownText();
    EXPECT_NE(shown.find("temporary one that the system may empty"), std::string::npos) << shown;
    EXPECT_NE(shown.find((dir / "tmp").string()), std::string::npos) << "it names where they go: " << shown;
    EXPECT_FALSE(Button("BtnMenu").ActiveSelf()) << "the menu is where the player is";
    Click("BtnClose");
    EXPECT_FALSE(Notice().IsShown());
    EXPECT_EQ(engine.ActiveScene().Name(), "MainMenu");
    // The override is global, so it must not outlast the test whose folder it points into.
    dv::Paths::ResetForTests();
}

} // namespace

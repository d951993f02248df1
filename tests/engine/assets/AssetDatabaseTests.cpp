// Asset paths: lookup by path without extension, folder listing, and refusal of paths that would
// leave the content folder (they come from data files).
#include "engine/assets/AssetDatabase.h"
#include "tests/engine/assets/TestAssets.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

using dv::AssetDatabase;
using dv::AssetKind;

// The test framework builds a new fixture for each test, so the content root points at the fixture
// assets before the body runs and `root` is destroyed after it.
class AssetDatabaseTest : public ::testing::Test {
protected:
    ScopedAssetRoot root{ScopedAssetRoot::Fixtures("assets")};
};

TEST_F(AssetDatabaseTest, TextAssetsAreFoundByPathWithoutExtensionTryingXmlThenTxt) {
    auto table = AssetDatabase::FindText(std::string("Localization/UI") + "En");
    ASSERT_TRUE(table);
    EXPECT_NE(table->find("actionPick"), std::string::npos);
    auto notes = AssetDatabase::FindText("Notes/Intro");
    ASSERT_TRUE(notes);
    // An exact comparison, so the final newline must survive the reading.
    EXPECT_EQ(*notes, "Intro text.\n");
}

// One path has the wrong case in the file name, the other in the folder. Both must fail even where
// the file system ignores case, or a path could work on one platform and not on another.
TEST_F(AssetDatabaseTest, PathsAreCaseSensitive) {
    EXPECT_FALSE(AssetDatabase::FindText("Localization/uiEn"));
    EXPECT_FALSE(AssetDatabase::FindText("localization/UIEn"));
}

TEST_F(AssetDatabaseTest, MissingTextIsEmptyFromFindAndLoggedByPathFromGet) {
    LogCapture log;
    EXPECT_FALSE(AssetDatabase::FindText("Localization/UIXx"));
    // Checked before GetText is called, because the capture keeps collecting and the next call
    // does log an error.
    EXPECT_EQ(log.CountLevel(dv::LogLevel::Error), 0);
    EXPECT_FALSE(AssetDatabase::GetText("Localization/UIXx"));
    EXPECT_EQ(log.Count(dv::LogLevel::Error, "Localization/UIXx"), 1);
}

// One path may be listed under several kinds: item_a and item_b are both templates and texts,
// while notes is a text alone. A missing folder gives an empty list.
TEST_F(AssetDatabaseTest, FolderListingGivesAssetPathsOfOneKindSorted) {
    EXPECT_EQ(AssetDatabase::List("Items", AssetKind::Template),
              (std::vector<std::string>{"Items/item_a", "Items/item_b"}));
    EXPECT_EQ(AssetDatabase::List("Items", AssetKind::Text),
              (std::vector<std::string>{"Items/item_a", "Items/item_b", "Items/notes"}));
    EXPECT_TRUE(AssetDatabase::List("NoSuchFolder", AssetKind::Template).empty());
}

TEST_F(AssetDatabaseTest, PathsThatWouldLeaveTheFolderAreRefusedAndLogged) {
    // `why` is a fragment of the reason that IsValidPath must give for the path.
    struct Case {
        const char* path;
        const char* why;
    };
    const Case cases[] = {
        {"../tests/data/assets/Notes/Intro", "'..'"},
        {"Notes/../../assets/Notes/Intro", "'..'"},
        {"/etc/passwd", "absolute"},
        {"Notes\\Intro", "'\\'"},
        {"./Notes/Intro", "'.'"},
        {"Notes//Intro", "empty name"},
        {"Notes/", "empty name"},
        {"", "empty"},
        {"C:/Notes/Intro", "':'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string why;
        EXPECT_FALSE(AssetDatabase::IsValidPath(c.path, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // Created anew for each path, so the count of one belongs to this lookup alone.
        LogCapture log;
        EXPECT_FALSE(AssetDatabase::FindText(c.path));
        EXPECT_EQ(log.Count(dv::LogLevel::Error, "refused"), 1);
    }
    // A path that must pass, so a check that refused everything would not satisfy the test.
    EXPECT_TRUE(AssetDatabase::IsValidPath("Dialogs/npc_people_trader/0"));
}

TEST(AssetRoot, ComesFromTheEnvironmentFirstThenTheSourceTree) {
    {
        ScopedEnv env("DUSKVANE_ASSETS_DIR", ScopedAssetRoot::Fixtures("assets").string());
        // An empty path drops any root set explicitly and has it chosen again, here from the
        // variable. The call comes after the variable is set for that reason.
        AssetDatabase::SetRoot({});
        EXPECT_EQ(AssetDatabase::Root(), ScopedAssetRoot::Fixtures("assets"));
    }
    // Removes a value the surrounding shell may have set, which would otherwise win over the
    // source tree.
    ScopedEnv env("DUSKVANE_ASSETS_DIR", std::nullopt);
    AssetDatabase::SetRoot({});
    EXPECT_EQ(AssetDatabase::Root(), std::filesystem::path(DUSKVANE_SOURCE_DIR) / "assets");
}

TEST(AssetRoot, ChangingItChangesTheGenerationSoCachesDropWhatTheyRead) {
    const uint64_t before = AssetDatabase::Generation();
    ScopedAssetRoot root(ScopedAssetRoot::Fixtures("assets"));
    // Caches need to see a different number, so the test does not depend on how far it moves.
    EXPECT_NE(AssetDatabase::Generation(), before);
}

} // namespace

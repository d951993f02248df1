// Settings over the preferences store: defaults, the language rules, events that drop throwing
// listeners, and the device default of the quality level.
#include "core/GameSettings.h"
#include "core/GraphicsLevelHelper.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

#include "../engine/platform/ScopedEnv.h"
#include "../engine/platform/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace Duskvane;
using Helpers::GraphicsLevelHelper;

class GameSettingsTest : public ::testing::Test {
protected:
    // Both directories point into the temporary one before the caches are reset, so the tests
    // start from an empty store and leave the real preferences alone.
    GameSettingsTest()
        : config("DUSKVANE_CONFIG_DIR", dir.path.string()), data("DUSKVANE_DATA_DIR", dir.path.string()) {
        dv::Paths::ResetForTests();
        dv::Preferences::ResetInstanceForTests();
        dv::Device::SetSystemLanguageOverride(std::nullopt);
    }
    ~GameSettingsTest() override {
        dv::Device::SetSystemLanguageOverride(std::nullopt);
        dv::Preferences::ResetInstanceForTests();
        dv::Paths::ResetForTests();
        // The events are static and the listeners capture locals of the tests by reference, so any
        // left behind would be called with dangling references.
        GameSettings::OnQualityLevelChanged().Clear();
        GameSettings::OnAutoaimEnabledChanged().Clear();
    }
    dv::Preferences& Store() { return dv::Preferences::Instance(); }

    TempDir dir;
    ScopedEnv config;
    ScopedEnv data;
};

TEST_F(GameSettingsTest, AbsentSettingsReadTheirDefaults) {
    EXPECT_TRUE(GameSettings::MusicEnabled());
    EXPECT_TRUE(GameSettings::AutoaimByDistanceEnabled());
    EXPECT_EQ(GameSettings::RotationControll(), TypeRotationControll::Touchpad);
    EXPECT_EQ(GameSettings::SensetivityMovementAndRotation(), TypeSensetivityMovementAndRotation::Middle);
    EXPECT_EQ(GameSettings::MovementControl(), TypeMovementControll::Joystick);
    EXPECT_EQ(GameSettings::CurrentVersion(), "0.1.03");
    // The device default of the quality level is not written back.
    EXPECT_EQ(GameSettings::QualityLevel(), GraphicsLevelHelper::GetGraphicsLevelByDevice());
    // Reading must not store the default; otherwise the level would stay fixed even if the
    // device's default changed later.
    EXPECT_FALSE(Store().HasKey(PreferenceKeys::QualityLevel));
}

TEST_F(GameSettingsTest, BooleansAreStoredAsTrueAndFalseTextsAndUnparsableAutoaimReadsTrue) {
    GameSettings::SetMusicEnabled(false);
    EXPECT_EQ(Store().GetString(PreferenceKeys::Music), "False");
    EXPECT_FALSE(GameSettings::MusicEnabled());
    GameSettings::SetAutoaimByDistanceEnabled(false);
    EXPECT_EQ(Store().GetString(PreferenceKeys::AutoaimByDistance), "False");
    EXPECT_FALSE(GameSettings::AutoaimByDistanceEnabled());
    // The value stored just before was False, so the true read below comes from the fallback and
    // not from an earlier setting.
    Store().SetString(PreferenceKeys::AutoaimByDistance, "maybe");
    EXPECT_TRUE(GameSettings::AutoaimByDistanceEnabled());
}

TEST_F(GameSettingsTest, FirstLanguageComesFromTheDeviceAndIsWrittenBack) {
    struct Case {
        int device;
        int expected;
    };
    // Belarusian is served with Russian, supported languages map to themselves, and a language
    // without a translation, like an unknown one, falls back to English.
    const Case cases[] = {
        {Language::Belarusian, Language::Russian}, {14 /* French */, Language::English},
        {Language::German, Language::German},      {Language::Ukrainian, Language::Ukrainian},
        {42 /* unknown */, Language::English},
    };
    for (const Case& c : cases) {
        // Without the stored key every case is a first start again; otherwise the second case
        // would read the first one's language.
        Store().DeleteKey(PreferenceKeys::Lang);
        dv::Device::SetSystemLanguageOverride(c.device);
        EXPECT_EQ(GameSettings::CurrentLanguage(), c.expected) << "device language " << c.device;
        EXPECT_EQ(Store().GetInt(PreferenceKeys::Lang), c.expected);
        // Stored now: a changed device language no longer matters.
        dv::Device::SetSystemLanguageOverride(Language::German);
        EXPECT_EQ(GameSettings::CurrentLanguage(), c.expected);
    }
}

TEST_F(GameSettingsTest, RealSensitivityMapsLowAndHighAndEverythingElseTo66) {
    // Only 0 and 2 have values of their own. The middle value 66 also serves for numbers outside
    // the three settings, so a damaged store still gives a usable sensitivity.
    const std::pair<int, int> cases[] = {{0, 57}, {1, 66}, {2, 75}, {3, 66}, {-1, 66}, {99, 66}};
    for (auto [stored, expected] : cases) {
        Store().SetInt(PreferenceKeys::SensetivityMovementAndRotation, stored);
        EXPECT_EQ(GameSettings::MovementAndRotationRealSensetivity(), expected) << "stored " << stored;
    }
}

TEST_F(GameSettingsTest, AThrowingQualityListenerIsReportedAndAllListenersAreDropped) {
    int calls = 0;
    // Added before the listener that throws, so it runs once in the first raise. That the count
    // stays at 1 after the second raise shows that the whole list was cleared, not just the
    // failing entry.
    GameSettings::OnQualityLevelChanged().Add([&] { ++calls; });
    GameSettings::OnQualityLevelChanged().Add([] { throw std::runtime_error("listener failed"); });
    // The report of the failure is expected here, so it is kept out of the test output.
    dv::Log::SetStderr(false);
    GameSettings::SetQualityLevel(TypeQualityLevel::Low);
    dv::Log::SetStderr(true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(GameSettings::QualityLevel(), TypeQualityLevel::Low); // stored before the raise
    GameSettings::SetQualityLevel(TypeQualityLevel::High);
    EXPECT_EQ(calls, 1); // dropped
}

TEST_F(GameSettingsTest, AThrowingAutoaimListenerIsSwallowedAndAllListenersAreDropped) {
    int calls = 0;
    // The failing listener comes first this time: the raise stops at it and the counter is not
    // reached, and the second raise finds no listeners left.
    GameSettings::OnAutoaimEnabledChanged().Add([] { throw std::runtime_error("x"); });
    GameSettings::OnAutoaimEnabledChanged().Add([&] { ++calls; });
    EXPECT_NO_THROW(GameSettings::SetAutoaimByDistanceEnabled(false));
    EXPECT_EQ(calls, 0);
    GameSettings::SetAutoaimByDistanceEnabled(true);
    EXPECT_EQ(calls, 0);
}

TEST_F(GameSettingsTest, SettingTheActiveLanguageAgainStoresNothingNew) {
    // The language is stored directly, so setting German again starts from a state where it is
    // already active.
    Store().SetInt(PreferenceKeys::Lang, Language::German);
    GameSettings::SetCurrentLanguage(Language::German);
    EXPECT_EQ(GameSettings::CurrentLanguage(), Language::German);
    GameSettings::SetCurrentLanguage(Language::Russian);
    EXPECT_EQ(Store().GetInt(PreferenceKeys::Lang), Language::Russian);
    EXPECT_EQ(GameSettings::LanguageAlias(), "Ru");
}

// The limits belong to the lower level: 3072 is still Low and 3073 Middle, 8192 still Middle and
// 8193 High. An Android memory of 0 gives Low, while Linux gets High even with 1024.
TEST(GraphicsLevelHelper, DefaultQualityFollowsMemoryOnAndroidAndIsHighElsewhere) {
    const std::tuple<const char*, int, TypeQualityLevel> cases[] = {
        {"Android", 3072, TypeQualityLevel::Low},    {"Android", 3073, TypeQualityLevel::Middle},
        {"Android", 8192, TypeQualityLevel::Middle}, {"Android", 8193, TypeQualityLevel::High},
        {"Android", 0, TypeQualityLevel::Low},       {"Linux", 1024, TypeQualityLevel::High},
    };
    for (auto [platform, memory, expected] : cases)
        EXPECT_EQ(GraphicsLevelHelper::GetGraphicsLevelFor(platform, memory), expected)
            << platform << " " << memory;
}

} // namespace

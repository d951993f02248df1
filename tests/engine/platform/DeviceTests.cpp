// Device queries: the language from the locale, the browser launch and its guard, the id, the clipboard.
#include "engine/platform/Device.h"

#include "engine/platform/Paths.h"

#include "LogCapture.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

namespace fs = std::filesystem;
using dv::Device;
using dv::LogLevel;
using dv::SystemLanguageId;

// Checks Device against what the process environment, the config folder or an installed handler
// supplies. Device and Paths keep static state, so this fixture resets both before and after a
// test; its environment members are built before SetUp runs, so folders looked up afterwards lie
// in the temp directory. Tests replace the outside world with ScopedEnv variables, handlers passed
// to Device, or a script found through PATH, and use LogCapture to see which messages a call
// produced.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::ResetForTests();
        dv::Paths::ResetForTests();
    }
    void TearDown() override {
        Device::ResetForTests();
        dv::Paths::ResetForTests();
    }

    TempDir temp;
    ScopedEnv config{"DUSKVANE_CONFIG_DIR", (temp / "config").string()};
    ScopedEnv data{"DUSKVANE_DATA_DIR", (temp / "data").string()};
};

struct LocaleCase {
    const char* locale;
    SystemLanguageId expected;
};

TEST(DeviceLanguage, LocaleNamesMapToTheDeviceLanguageNumbering) {
    // The rows differ in how much of the name decides. zh needs the region (CN and SG simplified,
    // TW and HK traditional, none generic), while sr, hr and bs share one value, as do nb, nn and
    // no. "fil_PH" must not be cut to "fi", which is Finnish. An unrecognised name gives Unknown,
    // whereas an empty one, C and POSIX give English.
    const LocaleCase cases[] = {
        {"en_US.UTF-8", SystemLanguageId::English},
        {"de_DE.UTF-8", SystemLanguageId::German},
        {"ru_RU.UTF-8", SystemLanguageId::Russian},
        {"uk_UA.UTF-8", SystemLanguageId::Ukrainian},
        {"be_BY.UTF-8", SystemLanguageId::Belarusian},
        {"fr_FR", SystemLanguageId::French},
        {"en", SystemLanguageId::English},
        {"C", SystemLanguageId::English},
        {"C.UTF-8", SystemLanguageId::English},
        {"POSIX", SystemLanguageId::English},
        {"", SystemLanguageId::English},
        {"zh_CN.GB2312", SystemLanguageId::ChineseSimplified},
        {"zh_SG", SystemLanguageId::ChineseSimplified},
        {"zh_TW", SystemLanguageId::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguageId::ChineseTraditional},
        {"zh", SystemLanguageId::Chinese},
        {"sr_RS@latin", SystemLanguageId::SerboCroatian},
        {"hr_HR.UTF-8", SystemLanguageId::SerboCroatian},
        {"bs_BA", SystemLanguageId::SerboCroatian},
        {"nb_NO.UTF-8", SystemLanguageId::Norwegian},
        {"nn_NO", SystemLanguageId::Norwegian},
        {"no_NO", SystemLanguageId::Norwegian},
        {"pt-BR", SystemLanguageId::Portuguese},
        {"DE_de", SystemLanguageId::German},
        {"vi_VN", SystemLanguageId::Vietnamese},
        {"af_ZA", SystemLanguageId::Afrikaans},
        {"fil_PH", SystemLanguageId::Unknown},
        {"xx_YY.UTF-8", SystemLanguageId::Unknown},
        {"garbage", SystemLanguageId::Unknown},
    };
    for (const LocaleCase& c : cases)
        EXPECT_EQ(dv::LanguageFromLocale(c.locale), c.expected) << "locale '" << c.locale << "'";
}

// An absent value stands for an unset variable and an empty string for one set to nothing; the
// cases need both, since an empty LC_ALL has to be skipped too.
struct EnvironmentCase {
    const char* name;
    std::optional<std::string> lcAll, lcMessages, lang, language;
    int expected;
};

TEST(DeviceLanguage, SystemLanguageTakesTheFirstSetLocaleVariable) {
    // The search stops at the first variable with a value, in the order LC_ALL, LC_MESSAGES, LANG,
    // LANGUAGE. With only LANGUAGE set to "be_BY:ru:en" the first entry gives 3; with "::ru" the
    // two empty entries are passed over and ru gives 30. "C" counts as a value, so the "de" in
    // LANGUAGE is not reached.
    const EnvironmentCase cases[] = {
        {"LC_ALL wins", "de_DE.UTF-8", "ru_RU.UTF-8", "uk_UA.UTF-8", "fr", 15},
        {"empty LC_ALL is unset", "", "ru_RU.UTF-8", "uk_UA.UTF-8", "fr", 30},
        {"LANG after LC_MESSAGES", std::nullopt, std::nullopt, "uk_UA.UTF-8", "fr", 38},
        {"LANGUAGE last, first entry", std::nullopt, std::nullopt, std::nullopt, "be_BY:ru:en", 3},
        {"LANGUAGE skips empty entries", std::nullopt, std::nullopt, std::nullopt, "::ru", 30},
        {"C locale is English", "C", std::nullopt, std::nullopt, "de", 10},
        {"nothing set is English", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10},
    };
    // No fixture runs here, and an override left by another test would win over the variables set
    // below.
    Device::ResetForTests();
    for (const EnvironmentCase& c : cases) {
        ScopedEnv lcAll("LC_ALL", c.lcAll), lcMessages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang),
            language("LANGUAGE", c.language);
        EXPECT_EQ(Device::SystemLanguage(), c.expected) << c.name;
    }
}

TEST(DeviceLanguage, OverrideWinsOverTheEnvironmentUntilCleared) {
    ScopedEnv lcAll("LC_ALL", "de_DE.UTF-8");
    Device::SetSystemLanguageOverride(30);
    EXPECT_EQ(Device::SystemLanguage(), 30);
    Device::SetSystemLanguageOverride(std::nullopt);
    EXPECT_EQ(Device::SystemLanguage(), 15);
}

TEST_F(DeviceTest, OpenURLRefusesAnythingButAPlainWebAddress) {
    int calls = 0;
    Device::SetOpenURLHandler([&](std::string_view) {
        ++calls;
        return true;
    });
    LogCapture log;
    const std::string refused[] = {
        "file:///etc/passwd",  "javascript:alert(1)",
        "http://a b",          "https://example.com/\n",
        "https://x\x01y",      "http://",
        "https:///etc/passwd", "ftp://example.com",
        "httpx://example.com", "",
        "http://x\x7f",
    };
    for (const std::string& url : refused)
        EXPECT_FALSE(Device::OpenURL(url)) << url;
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), static_cast<int>(std::size(refused))) << log.All();
    // The address ending in a newline must not carry it into the log, where one message would look
    // like two.
    for (const auto& line : log.lines)
        EXPECT_EQ(line.second.find('\n'), std::string::npos) << line.second;
}

TEST_F(DeviceTest, OpenURLHandsAValidAddressToTheHandlerUnchanged) {
    std::vector<std::string> opened;
    Device::SetOpenURLHandler([&](std::string_view url) {
        opened.emplace_back(url);
        // True for the first call and false for the second, so both answers can be seen coming
        // back from OpenURL.
        return opened.size() == 1;
    });
    const std::string tricky = "https://example.com/a?x=1&y=$(id);z='q'|w`v`";
    EXPECT_TRUE(Device::OpenURL(tricky));
    EXPECT_FALSE(Device::OpenURL("HTTP://Example.com")); // the handler's answer is passed on
    EXPECT_EQ(opened, (std::vector<std::string>{tricky, "HTTP://Example.com"}));
}

// A stand-in xdg-open on PATH writes its argument count and first argument to a FIFO; reading the
// FIFO waits for the launch without any sleep.
TEST_F(DeviceTest, OpenURLLaunchesXdgOpenWithTheURLAsOneArgument) {
    const fs::path bin = temp / "bin";
    const fs::path fifo = temp / "launched";
    fs::create_directory(bin);
    ASSERT_TRUE(dv::Paths::WriteFileAtomic(bin / "xdg-open",
                                           "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$DV_TEST_FIFO\"\n"));
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ScopedEnv path("PATH", bin.string());
    ScopedEnv fifoEnv("DV_TEST_FIFO", fifo.string());

    // Opened before the launch so that the script's own open finds a reader. Without O_NONBLOCK
    // this open would wait for a writer that has not started yet, and O_CLOEXEC keeps the
    // descriptor out of the launched program.
    int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const std::string url = "https://example.com/a?x=1&y=$(id);z='q'|w";
    ASSERT_TRUE(Device::OpenURL(url));

    std::string received;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Only a guard against a hang when the launch is broken.
        ASSERT_GT(poll(&p, 1, 20000), 0) << "xdg-open did not report back";
        char buffer[512];
        // A negative result, such as nothing to read yet, matches neither test below and goes back
        // to poll.
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0) break; // the script closed its end
        if (n > 0) received.append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    // The leading 1 is the script's argument count: a shell in between would have split the
    // address at ; and | or expanded $(id).
    EXPECT_EQ(received, "1|" + url);
}

TEST_F(DeviceTest, OpenURLWithoutXdgOpenFailsWithAWarning) {
    // This folder is not created, so the search for xdg-open finds nothing.
    ScopedEnv path("PATH", (temp / "empty").string());
    LogCapture log;
    EXPECT_FALSE(Device::OpenURL("https://example.com"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "xdg-open"), 1) << log.All();
}

TEST_F(DeviceTest, DeviceIdIsStableAcrossCallsAndRestartsAndKeptInTheConfigDir) {
    const std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);
    // Stands in for a restart: the id now has to come from the file written by the first call.
    Device::ResetForTests();
    EXPECT_EQ(Device::DeviceUniqueIdentifier(), id);
    EXPECT_EQ(dv::Paths::ReadFile(temp / "config" / "device-id"), id + "\n");

    // Another installation gets another id.
    ScopedEnv otherConfig("DUSKVANE_CONFIG_DIR", (temp / "other").string());
    dv::Paths::ResetForTests();
    Device::ResetForTests();
    EXPECT_NE(Device::DeviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, DamagedDeviceIdFileIsReplacedByANewIdWithAWarning) {
    fs::create_directories(temp / "config");
    ASSERT_TRUE(dv::Paths::WriteFileAtomic(temp / "config" / "device-id", "not-a-device-id\n"));
    LogCapture log;
    const std::string id = Device::DeviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(dv::Paths::ReadFile(temp / "config" / "device-id"), id + "\n");
    EXPECT_EQ(log.Count(LogLevel::Warning, "device-id"), 1) << log.All();
}

TEST_F(DeviceTest, ClipboardWithoutAWindowKeepsTheTextAndSaysSoOnce) {
    LogCapture log;
    // Four clipboard calls without a window follow, this one included, yet the notice is expected
    // once.
    EXPECT_EQ(Device::GetClipboardText(), "");
    Device::SetClipboardText("первый");
    Device::SetClipboardText("second");
    EXPECT_EQ(Device::GetClipboardText(), "second");
    EXPECT_EQ(log.Count(LogLevel::Info, "clipboard unavailable without a window"), 1) << log.All();
}

TEST_F(DeviceTest, ClipboardGoesToTheWindowHandlerOnceInstalled) {
    std::string windowClipboard = "from the desktop";
    // The lambdas refer to the local string, so the handler must be removed before that string
    // goes out of scope.
    Device::SetClipboardHandler(
        {[&](std::string_view text) { windowClipboard = text; }, [&] { return windowClipboard; }});
    EXPECT_EQ(Device::GetClipboardText(), "from the desktop");
    Device::SetClipboardText("copied");
    EXPECT_EQ(windowClipboard, "copied");

    Device::SetClipboardHandler({}); // window closed
    LogCapture log;
    Device::SetClipboardText("kept");
    EXPECT_EQ(Device::GetClipboardText(), "kept");
    EXPECT_EQ(windowClipboard, "copied");
}

TEST(DeviceInfo, ReportsALinuxDesktopWithItsMemoryAndVersion) {
    EXPECT_EQ(Device::PlatformName(), "Linux");
    EXPECT_FALSE(Device::IsMobile());
    EXPECT_GT(Device::SystemMemoryMB(), 64);
    EXPECT_FALSE(Device::ApplicationVersion().empty());
}

} // namespace

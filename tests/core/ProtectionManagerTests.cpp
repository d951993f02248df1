// The save cipher: round trips, block lengths, pass phrase choice, strict Base64, agreement with the
// openssl command-line tool in both directions, and the duskvane-save tool end to end.
#include "core/ProtectionManager.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

#include "tests/engine/platform/LogCapture.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/engine/platform/TempDir.h"

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using Duskvane::ProtectionManager;

// Set by the fixture for in-process calls and inherited by the tools started through the shell, so
// both sides work under the same phrase.
constexpr const char* saveKeyEnv = "DUSKVANE_SAVE_KEY";
constexpr std::string_view testPhrase = "TestPhraseForSaveFiles";
constexpr std::string_view bom = "\xEF\xBB\xBF";

std::vector<uint8_t> Bytes(std::string_view s) {
    // Each char becomes one uint8_t with its bit pattern kept, so UTF-8 text gives one element per
    // byte, not per letter.
    return {s.begin(), s.end()};
}

std::string Repeat(std::string_view piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The file is read byte for byte, without newline translation. A file that cannot be opened
    // yields an empty string, so a missing output shows up as a failed comparison in the caller.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& file, std::string_view bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before a shell command started next can read it. The explicit length lets embedded NUL
    // bytes through.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Quoted(const fs::path& p) {
    // Single quotes make the shell take spaces and dollar signs in a temp path literally.
    return "'" + p.string() + "'";
}

// Exit code of a shell command, or -1 when it did not exit normally.
int RunShell(const std::string& command) {
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code itself, so the code has to be
    // extracted: a tool that exits with 2 gives 2 here, while one killed by a signal gives -1.
    return (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
}

// Every test runs under a pass phrase of its own, whatever the developer's shell has set, and with
// nothing configured; both are put back afterwards.
class ProtectionManagerTest : public ::testing::Test {
protected:
    // The configured phrase is static state that outlives a test, hence the reset on both sides.
    // Derived fixtures override SetUp and have to call this one first.
    void SetUp() override { ProtectionManager::SetConfiguredPassPhrase(""); }
    void TearDown() override { ProtectionManager::SetConfiguredPassPhrase(""); }

    // As a member it is constructed before SetUp runs and destroyed after TearDown, so the
    // variable is in place for the whole test. Tests that need another phrase, or none, call Set
    // on it.
    ScopedEnv saveKey{saveKeyEnv, std::string(testPhrase)};
};

TEST_F(ProtectionManagerTest, DecryptingAnEncryptedTextGivesTheSameTextBack) {
    // The samples cover multi-byte UTF-8, mixed line endings and a NUL. The explicit length 12
    // counts 8 letters, the NUL and 3 more letters; without it the string would end at the NUL.
    const std::string texts[] = {
        "",
        "plain ASCII text",
        "Привет, мир",
        "Grüße, Straße",
        "<section version=\"0.1.03\">\r\n  <world loc=\"l1_vilage\"/>\n</section>",
        std::string("embedded\0nul", 12),
        Repeat("Ёжик в тумане; ", 10000), // many blocks, well past one Base64 line of other encoders
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        const std::string cipher = ProtectionManager::Encrypt(text);
        // The output must stay inside the standard Base64 alphabet. A line break would fail here,
        // which matters for the long sample, since some encoders wrap their output.
        EXPECT_EQ(
            cipher.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
        const std::optional<std::string> back = ProtectionManager::Decrypt(cipher);
        // An ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
    }
}

TEST_F(ProtectionManagerTest, EncryptingTheSameTextTwiceGivesTheSameCiphertext) {
    const std::string text = "lastRespawnDateTime 06/14/2024 21:05:00";
    // Equal input and phrase must give equal output, with no random part. Other tests here depend
    // on this when they compare ciphertext by value, such as those against the openssl tool and
    // the duskvane-save output.
    EXPECT_EQ(ProtectionManager::Encrypt(text), ProtectionManager::Encrypt(text));
    EXPECT_NE(ProtectionManager::Encrypt(text), ProtectionManager::Encrypt(text + "."));
}

TEST_F(ProtectionManagerTest, CiphertextIsWholeBlocksWithPaddingAlwaysAdded) {
    struct Case {
        std::string_view text;
        size_t cipherBytes;
        size_t base64Chars;
    };
    // Padding adds 1 to 16 bytes, so n bytes of text become (n / 16 + 1) * 16 bytes of ciphertext:
    // 15 gives 16, 16 gives 32 and 31 gives 32. Base64 then turns every started group of 3 bytes
    // into 4 characters, so 16 bytes become 24 characters and 32 become 44.
    const Case cases[] = {
        {"", 16, 24},
        {"fifteen bytes!!", 16, 24},
        {"Привет, !", 16, 24}, // 9 letters, 15 UTF-8 bytes
        {"sixteen bytes!!!", 32, 44},
        {"üüüüüüüü", 32, 44}, // 8 letters, 16 UTF-8 bytes
        {"thirty-one bytes of plain text.", 32, 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The byte overload takes the phrase as an argument and returns raw ciphertext; the text
        // overload below uses the phrase in force and adds Base64. The lengths count UTF-8 bytes,
        // not letters.
        EXPECT_EQ(ProtectionManager::Encrypt(Bytes(c.text), testPhrase).size(), c.cipherBytes);
        EXPECT_EQ(ProtectionManager::Encrypt(c.text).size(), c.base64Chars);
    }
}

// Pins key derivation, cipher, padding and Base64 together; the values come from the openssl tool.
TEST_F(ProtectionManagerTest, KnownTextsEncryptToKnownCiphertexts) {
    struct Case {
        std::string_view plain;
        std::string_view cipher;
    };
    const Case cases[] = {
        {"<section version=\"0.1.03\"/>", "QV4Zj+hpPkAsEcqnrTEsAokc6olPT/yVLHv6dVtYMa0="},
        {"", "UqT5veFp1+tH5NT2BX+wDQ=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(ProtectionManager::Encrypt(c.plain), c.cipher);
        // The reverse direction is checked against the same fixed text, so a matching mistake in
        // both directions cannot pass as it could in a plain round trip.
        EXPECT_EQ(ProtectionManager::Decrypt(c.cipher), std::optional<std::string>(c.plain));
    }
}

TEST_F(ProtectionManagerTest, DataFromAnotherPassPhraseOrDamagedDataIsRejectedByTheCipher) {
    const std::vector<uint8_t> plain = Bytes("<section><world loc=\"l2_forest\"/></section>");
    // The text is 43 bytes long, so the ciphertext has 48 bytes, the last 5 of them from padding.
    // Text and phrases are fixed, which makes the rejections below repeatable.
    const std::vector<uint8_t> cipher = ProtectionManager::Encrypt(plain, testPhrase);

    EXPECT_EQ(ProtectionManager::InternalDecrypt(cipher, testPhrase), plain);
    EXPECT_EQ(ProtectionManager::InternalDecrypt(cipher, "AnotherPhraseEntirely"), std::nullopt);
    EXPECT_EQ(ProtectionManager::InternalDecrypt(cipher, ""), std::nullopt);

    std::vector<uint8_t> damaged = cipher;
    // Changing one byte of the last ciphertext block garbles that whole block on decryption,
    // including the padding at its end.
    damaged.back() ^= 0x5A;
    EXPECT_EQ(ProtectionManager::InternalDecrypt(damaged, testPhrase), std::nullopt);

    // 47 bytes are not a whole number of 16-byte blocks.
    std::vector<uint8_t> partial(cipher.begin(), cipher.end() - 1);
    EXPECT_EQ(ProtectionManager::InternalDecrypt(partial, testPhrase), std::nullopt);
    EXPECT_EQ(ProtectionManager::InternalDecrypt({}, testPhrase), std::nullopt);

    // The text form says the same without throwing: it is valid Base64, just not ours.
    EXPECT_EQ(ProtectionManager::Decrypt("AAAAAAAAAAAAAAAAAAAA"), std::nullopt); // 15 bytes
    EXPECT_EQ(ProtectionManager::Decrypt(""), std::nullopt);
}

TEST_F(ProtectionManagerTest, TextThatIsNotStandardBase64IsADecodingErrorForTheCaller) {
    struct Case {
        std::string_view input;
        std::string_view reason; // part of what()
    };
    // Offsets count bytes from 0. A wrong character is reported ahead of a wrong length:
    // "<section/>" has 10 characters, yet the reason names the '<'. Line breaks and blanks are
    // errors too, not skipped. An '=' is refused where data follows it or where it comes too early
    // in its group of four, and a byte outside ASCII is shown in hex.
    const Case cases[] = {
        {"<section/>", "'<' at offset 0"},
        {"abc", "not a multiple of 4"},
        {"QUJD\nREVG", "line break at offset 4"},
        {"QUJDREVG\r\n", "line break at offset 8"},
        {"QUJD REVG", "offset 4"},
        {"QUJD-_EV", "'-' at offset 4"},
        {"QU=D", "'=' at offset 2"},
        {"Q===", "'=' at offset 1"},
        {"=QUJ", "'=' at offset 0"},
        {"QUJD\xD0\x9F\xD0\x9F", "byte 0xD0 at offset 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // A plain try block replaces EXPECT_THROW because the message has to be examined as well.
        // Reaching the line after the call means that nothing was thrown; an exception of an
        // unrelated type is not caught here and fails the test.
        try {
            (void)ProtectionManager::Decrypt(c.input);
            ADD_FAILURE() << "no DecodeError";
        } catch (const ProtectionManager::DecodeError& e) {
            EXPECT_NE(std::string_view(e.what()).find(c.reason), std::string_view::npos) << e.what();
        }
    }
}

TEST_F(ProtectionManagerTest, OneLeadingByteOrderMarkIsSkippedOnDecryption) {
    struct Case {
        std::string plain;
        std::string expected;
    };
    const std::string b(bom);
    // Just one mark is removed, and only at the very start: of two leading marks the second
    // survives, and a mark in the middle is ordinary text.
    const Case cases[] = {
        {b + "<section/>", "<section/>"},
        {b, ""},
        {b + b + "x", b + "x"},
        {"in" + b + "side", "in" + b + "side"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Decrypt returns an optional, so a rejected text compares unequal to the expected string
        // instead of being dereferenced.
        EXPECT_EQ(ProtectionManager::Decrypt(ProtectionManager::Encrypt(c.plain)), c.expected);
    }
    // The byte form hands back exactly what was encrypted.
    const std::vector<uint8_t> withBom = Bytes(b + "x");
    EXPECT_EQ(ProtectionManager::InternalDecrypt(ProtectionManager::Encrypt(withBom, testPhrase), testPhrase),
              withBom);
}

TEST_F(ProtectionManagerTest, TheSettingReplacesTheBuiltInPassPhraseAndAnOverrideIsLoggedOnceWithoutIt) {
    TempDir config;
    // Points the preferences at a temp folder. The override comes before the reset, so that the
    // instance used from here on is created with the new location in force.
    dv::Paths::SetConfigDirOverride(config.path);
    dv::Preferences::ResetInstanceForTests();
    dv::Preferences::Instance().SetString(ProtectionManager::passPhraseSettingKey, "OurOwnSecretPhrase");
    // The environment outranks the configuration. With the fixture's variable still set,
    // PassPhrase() would return that phrase and the setting would go untested.
    saveKey.Set(std::nullopt);
    {
        LogCapture log;
        ProtectionManager::LoadConfiguredPassPhrase();
        // The second load is deliberate: the warning is expected once, although the override is
        // loaded twice.
        ProtectionManager::LoadConfiguredPassPhrase();
        EXPECT_EQ(ProtectionManager::PassPhrase(), "OurOwnSecretPhrase");
        EXPECT_EQ(log.Count(dv::LogLevel::Warning, "savePassPhrase", "cannot be read without it"), 1)
            << log.All();
        // Searches the complete captured log, not just the warning, so the phrase may not appear
        // in a message of any level.
        EXPECT_EQ(log.All().find("OurOwnSecretPhrase"), std::string::npos) << "never the value";
    }
    // Taken away again, the built-in one is back.
    dv::Preferences::Instance().DeleteKey(ProtectionManager::passPhraseSettingKey);
    // Deleting the key does not by itself change the phrase in force; loading again is what drops
    // the earlier value.
    ProtectionManager::LoadConfiguredPassPhrase();
    EXPECT_NE(ProtectionManager::PassPhrase(), "OurOwnSecretPhrase");
    // The instance and the folder override are global and the fixture's TearDown does not touch
    // them, so they are put back here, while the temp folder still exists.
    dv::Preferences::ResetInstanceForTests();
    dv::Paths::SetConfigDirOverride({});
}

TEST_F(ProtectionManagerTest, PassPhraseComesFromTheEnvironmentThenTheConfigurationThenTheGame) {
    struct Case {
        const char* name;
        std::optional<std::string> env;
        std::string configured;
        std::optional<std::string> expected; // nullopt: the built-in one
    };
    // The first source that is set wins: environment, then configuration, then the built-in
    // phrase. An empty value counts as not set at either of the first two levels, so the search
    // moves on to the next.
    const Case cases[] = {
        {"environment wins", "FromTheEnvironment", "FromTheConfiguration", "FromTheEnvironment"},
        {"empty environment is unset", "", "FromTheConfiguration", "FromTheConfiguration"},
        {"configuration without environment", std::nullopt, "FromTheConfiguration", "FromTheConfiguration"},
        {"nothing set", std::nullopt, "", std::nullopt},
        {"both empty", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // nullopt removes the variable, which is a different state from setting it to empty text;
        // the table has rows for both.
        saveKey.Set(c.env);
        ProtectionManager::SetConfiguredPassPhrase(c.configured);
        const std::string phrase = ProtectionManager::PassPhrase();
        if (c.expected) {
            EXPECT_EQ(phrase, *c.expected);
            continue;
        }
        // For the built-in phrase only the shape is checked, so the value itself does not appear
        // in the test.
        EXPECT_EQ(phrase.size(), 22u);
        bool upper = false, lower = false, letters = true;
        // The loop variable is unsigned char because std::isupper and its relatives have undefined
        // behaviour for negative values other than EOF, which a plain char can hold.
        for (unsigned char ch : phrase) {
            upper |= std::isupper(ch) != 0;
            lower |= std::islower(ch) != 0;
            // One failing character clears the flag for good. The 0x80 limit keeps out bytes that
            // some locales would count as letters.
            letters &= (ch < 0x80 && std::isalpha(ch) != 0);
        }
        EXPECT_TRUE(upper && lower && letters)
            << "the built-in pass phrase must be 22 ASCII letters, mixed case";
    }
}

TEST_F(ProtectionManagerTest, TextFormsUseTheEnvironmentKeyInsteadOfTheBuiltInOne) {
    const std::string text = "<section/>";
    const std::string underTestPhrase = ProtectionManager::Encrypt(text);

    // From here the built-in phrase applies, since the fixture has also cleared the configured
    // one.
    saveKey.Set(std::nullopt);
    const std::string underBuiltIn = ProtectionManager::Encrypt(text);
    EXPECT_NE(underBuiltIn, underTestPhrase);
    // Text written under the other phrase is still valid Base64, so it comes back as nullopt and
    // not as a DecodeError.
    EXPECT_EQ(ProtectionManager::Decrypt(underTestPhrase), std::nullopt);
    EXPECT_EQ(ProtectionManager::Decrypt(underBuiltIn), text);

    saveKey.Set(std::string(testPhrase));
    EXPECT_EQ(ProtectionManager::Decrypt(underBuiltIn), std::nullopt);
    EXPECT_EQ(ProtectionManager::Decrypt(underTestPhrase), text);
}

// The openssl command-line tool, with a key derived here straight from the PBKDF1 definition.
class ProtectionManagerOpenSslTest : public ProtectionManagerTest {
protected:
    void SetUp() override {
        ProtectionManagerTest::SetUp();
        // Skipping in SetUp also keeps the test body from running, so a machine without the tool
        // reports a skip rather than a failure.
        if (RunShell("command -v openssl >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "the openssl tool is not on PATH";
        unsigned char digest[SHA_DIGEST_LENGTH];
        SHA1(reinterpret_cast<const unsigned char*>(testPhrase.data()), testPhrase.size(), digest);
        // The hash of the phrase above is the first of 100 iterations and the loop adds the other
        // 99. Each round hashes the previous 20-byte digest in place; no salt goes in.
        for (int round = 1; round < 100; ++round)
            SHA1(digest, sizeof digest, digest);
        static constexpr char hex[] = "0123456789abcdef";
        // AES-128 needs 16 bytes, so the last 4 of the 20 digest bytes are dropped. High digit
        // first, byte 0xA7 is appended as "a7", giving the 32 hex digits that -K expects.
        for (int i = 0; i < 16; ++i)
            (keyHex += hex[digest[i] >> 4]) += hex[digest[i] & 0xF];
    }

    // openssl enc over `input`; nullopt when it fails.
    std::optional<std::string> OpenSsl(bool decrypt, std::string_view input) {
        // The input travels through a file, so quotes, line breaks and non-ASCII bytes in the text
        // do not pass through the shell.
        WriteAll(dir / "in", input);
        // -K hands over the finished key, so openssl derives nothing itself. -A keeps the Base64
        // on a single line in both directions, matching the unwrapped text that Encrypt produces.
        const std::string command = std::string("openssl enc ") + (decrypt ? "-d " : "") +
                                    "-aes-128-cbc -K " + keyHex +
                                    " -iv 00000000000000000000000000000000 -base64 -A -in " +
                                    Quoted(dir / "in") + " -out " + Quoted(dir / "out") + " 2>/dev/null";
        // Returning before the read matters: "out" may still hold the result of an earlier call,
        // which would otherwise be taken for this one's.
        if (RunShell(command) != 0) return std::nullopt;
        return ReadAll(dir / "out");
    }

    TempDir dir;
    // Filled once in SetUp from testPhrase, the phrase that the fixture's environment variable
    // also gives to ProtectionManager.
    std::string keyHex;
};

TEST_F(ProtectionManagerOpenSslTest, OpenSslAgreesWithTheCipherInBothDirections) {
    // "sixteen bytes!!!" fills its block exactly, so both sides have to agree on adding a full
    // extra block of padding.
    const std::string texts[] = {"", "Привет, мир", "Grüße, Straße", "sixteen bytes!!!",
                                 Repeat("<item id=\"knife\" state=\"0.75\"/>\n", 200)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        const std::string ours = ProtectionManager::Encrypt(text);
        EXPECT_EQ(OpenSsl(false, text), ours);
        EXPECT_EQ(OpenSsl(true, ours), text);
    }
}

// The tool as built, run through the shell like a user would.
class DuskvaneSaveToolTest : public ProtectionManagerTest {
protected:
    void SetUp() override {
        ProtectionManagerTest::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so a missing tool gives this
        // one message instead of a string of odd exit codes.
        ASSERT_TRUE(fs::exists(tool)) << tool << " is missing: build the duskvane-save target";
    }

    // Exit code; the tool's stderr is left in `errors`.
    int Save(const std::string& args, const std::string& envPrefix = "") {
        // The prefix stands in front of the command, where the shell reads NAME=value as a
        // variable for that single run. Without a prefix the tool inherits the fixture's phrase.
        // The redirection truncates the file, so errors holds the output of the latest run only.
        const int code = RunShell(envPrefix + Quoted(tool) + " " + args + " 2>" + Quoted(dir / "stderr"));
        errors = ReadAll(dir / "stderr");
        return code;
    }

    // DUSKVANE_BINARY_DIR has to be a string literal supplied by the build, since it is joined to
    // the tool's name at compile time.
    const fs::path tool = DUSKVANE_BINARY_DIR "/duskvane-save";
    TempDir dir;
    std::string errors;
};

TEST_F(DuskvaneSaveToolTest, EncryptThenDecryptGivesTheFileBackInTheGamesOwnForm) {
    const std::string document =
        "<section version=\"0.1.03\">\n  <world loc=\"l3_swamp\" name=\"Болото\"/>\n</section>\n";
    WriteAll(dir / "plain.xml", document);

    ASSERT_EQ(Save("encrypt " + Quoted(dir / "plain.xml") + " " + Quoted(dir / "save.xml")), 0) << errors;
    // The tool must write exactly what the game's own cipher produces, with no newline added at
    // the end.
    EXPECT_EQ(ReadAll(dir / "save.xml"), ProtectionManager::Encrypt(document));
    ASSERT_EQ(Save("decrypt " + Quoted(dir / "save.xml") + " " + Quoted(dir / "back.xml")), 0) << errors;
    EXPECT_EQ(ReadAll(dir / "back.xml"), document);

    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path))
        ++files;
    EXPECT_EQ(files, 4u) << "plain, save, back and stderr only: no temp file left behind";
}

TEST_F(DuskvaneSaveToolTest, FailuresExitNonZeroWithAReasonAndWriteNothing) {
    WriteAll(dir / "plain.xml", "<section/>");
    // Encrypted in this process under the fixture's phrase, so the case with another key differs
    // from a working decryption only in its environment prefix.
    WriteAll(dir / "save.xml", ProtectionManager::Encrypt("<section/>"));
    struct Case {
        const char* name;
        std::string args;
        std::string envPrefix;
        int exitCode;
        std::string_view message;
    };
    const std::string out = Quoted(dir / "out.xml");
    // Exit code 1 marks a run that failed on its files or key, 2 a command line that was not
    // understood. Messages are matched in part, so their wording around these pieces may change.
    const Case cases[] = {
        {"plain XML is not a save", "decrypt " + Quoted(dir / "plain.xml") + " " + out, "", 1,
         "not an encrypted save"},
        {"missing input", "decrypt " + Quoted(dir / "nothing.xml") + " " + out, "", 1, "cannot read input"},
        {"another key", "decrypt " + Quoted(dir / "save.xml") + " " + out,
         "DUSKVANE_SAVE_KEY=SomeOtherPhrase ", 1, "wrong key"},
        {"output folder missing",
         "encrypt " + Quoted(dir / "plain.xml") + " " + Quoted(dir / "no" / "out.xml"), "", 1,
         "cannot write output"},
        {"no arguments", "", "", 2, "usage:"},
        {"unknown command", "scramble a b", "", 2, "unknown command 'scramble'"},
        {"missing argument", "encrypt " + Quoted(dir / "plain.xml"), "", 2, "encrypt takes IN OUT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Save(c.args, c.envPrefix), c.exitCode);
        EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
        // All cases share the folder, and out.xml must be absent after each one, including the
        // decryptions that name it as their target.
        EXPECT_FALSE(fs::exists(dir / "out.xml"));
    }
}

} // namespace

// The save fuzz target's seed corpus and a small, fixed sweep of damage to it, through the same
// entry function: what CI can afford of the fuzzer (docs/fuzzing.md has the real run).
#include "tests/fuzz/SaveFuzzEntry.h"

#include "engine/core/Log.h"
#include "tests/engine/platform/ScopedEnv.h"
#include "tests/persistence/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using DuskvaneTest::ReadAll;

const fs::path corpus = fs::path(DUSKVANE_TEST_DATA).parent_path() / "fuzz" / "corpus";

bool Read(const std::string& bytes) {
    return DuskvaneFuzz::ReadOneSave(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// The encrypted seeds were made with the game's own pass phrase.
class SaveFuzzReplay : public ::testing::Test {
protected:
    void SetUp() override {
        Duskvane::ProtectionManager::SetConfiguredPassPhrase("");
        dv::Log::SetStderr(false);
    }
    void TearDown() override { dv::Log::SetStderr(true); }

    std::vector<fs::path> Seeds() const {
        std::vector<fs::path> seeds;
        for (const auto& entry : fs::directory_iterator(corpus))
            seeds.push_back(entry.path());
        std::sort(seeds.begin(), seeds.end());
        return seeds;
    }

    ScopedEnv noKey{"DUSKVANE_SAVE_KEY", std::nullopt};
};

TEST_F(SaveFuzzReplay, EverySeedReadsExactlyWhenItsNameSaysGood) {
    const std::vector<fs::path> seeds = Seeds();
    ASSERT_GE(seeds.size(), 8u) << corpus;
    for (const fs::path& seed : seeds) {
        const bool good = seed.filename().string().rfind("good-", 0) == 0;
        EXPECT_EQ(Read(ReadAll(seed)), good) << seed.filename();
    }
}

TEST_F(SaveFuzzReplay, CutAndFlippedSeedsAreRefusedOrReadButNeverCrash) {
    size_t inputs = 0;
    for (const fs::path& seed : Seeds()) {
        const std::string bytes = ReadAll(seed);
        const size_t step = std::max<size_t>(1, bytes.size() / 97);
        for (size_t cut = 0; cut < bytes.size(); cut += step, ++inputs)
            Read(bytes.substr(0, cut));
        for (size_t at = 0; at < bytes.size(); at += step) {
            for (const char replacement : {'\0', '<', '"', ';', '9', '\xFF'}) {
                std::string flipped = bytes;
                flipped[at] = replacement;
                Read(flipped);
                ++inputs;
            }
        }
    }
    EXPECT_GT(inputs, 5000u);
}

} // namespace

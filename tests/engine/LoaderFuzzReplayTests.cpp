// The loader fuzz targets' seed corpora and a small, fixed sweep of damage to them, through the same
// entry functions: what CI can afford of the fuzzers (docs/fuzzing.md has the real runs).
#include "tests/fuzz/LoaderFuzzEntries.h"

#include "tests/engine/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace DuskvaneFuzz {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to live in LoaderTarget's own
// namespace. With it, a failure shows the target's name instead of a dump of the object's bytes.
void PrintTo(const LoaderTarget& target, std::ostream* out) {
    *out << target.name;
}
} // namespace DuskvaneFuzz

namespace {

namespace fs = std::filesystem;
using DuskvaneFuzz::LoaderTarget;

// parent_path() drops the last component, so a data folder of tests/data leads to
// tests/fuzz/corpora beside it.
const fs::path corpora = fs::path(DUSKVANE_TEST_DATA).parent_path() / "fuzz" / "corpora";

class LoaderFuzzReplay : public ::testing::TestWithParam<LoaderTarget> {
protected:
    // The cache directory is set through a static call and outlives the fixture, so it is put back
    // to empty after each test.
    void TearDown() override { dv::NavMesh::SetCacheDirectory({}); }

    std::vector<fs::path> Seeds() const {
        std::vector<fs::path> seeds;
        for (const auto& entry : fs::directory_iterator(corpora / GetParam().name))
            seeds.push_back(entry.path());
        // directory_iterator gives no fixed order; sorting makes each run read the seeds in the
        // same sequence.
        std::sort(seeds.begin(), seeds.end());
        return seeds;
    }
    bool Read(const std::string& bytes) const { return GetParam().read(bytes); }
    // A file that cannot be read counts as empty input rather than ending the test.
    static std::string Bytes(const fs::path& file) { return dv::Paths::ReadFile(file).value_or(""); }

    // Declared before the engine, so it is built first and destroyed last and spans the engine's
    // whole lifetime.
    LogCapture quiet{dv::LogLevel::Error}; // refused inputs log why
    dv::Engine engine;
};

TEST_P(LoaderFuzzReplay, EverySeedReadsExactlyWhenItsNameSaysGood) {
    const std::vector<fs::path> seeds = Seeds();
    bool good = false, bad = false;
    for (const fs::path& seed : seeds) {
        const bool named = seed.filename().string().starts_with("good-");
        good = good || named;
        bad = bad || !named;
        EXPECT_EQ(Read(Bytes(seed)), named) << seed.filename();
    }
    // Without this check an empty or one-sided corpus would pass, since the loop would have
    // nothing to contradict.
    EXPECT_TRUE(good && bad) << "each corpus holds good and bad seeds: " << corpora / GetParam().name;
}

TEST_P(LoaderFuzzReplay, CutAndFlippedSeedsAreRefusedOrReadButNeverCrash) {
    for (const fs::path& seed : Seeds()) {
        SCOPED_TRACE(seed.filename().string());
        const std::string bytes = Bytes(seed);
        // Spreads the damage over the seed: 290 bytes give a step of 10 and 29 positions. Below 58
        // bytes the step is 1, so every byte is hit; the lower bound of 1 also keeps both loops
        // advancing.
        const size_t step = std::max<size_t>(1, bytes.size() / 29);
        // Starts with the empty input and stops short of the whole seed. The verdict is ignored,
        // because either answer is fine as long as the call returns.
        for (size_t cut = 0; cut < bytes.size(); cut += step)
            Read(bytes.substr(0, cut));
        for (size_t at = 0; at < bytes.size(); at += step) {
            for (const char replacement : {'\0', '<', '9', '\xFF'}) {
                // A fresh copy each time, so an input differs from its seed in one byte at most
                // and damage does not pile up.
                std::string flipped = bytes;
                flipped[at] = replacement;
                Read(flipped);
            }
        }
    }
}

// What the long runs found, minimised (tests/fuzz/grown/<name>): each input once, refused or read.
TEST_P(LoaderFuzzReplay, GrownInputsOfTheLongRunsAreRefusedOrReadButNeverCrash) {
    const fs::path grown = corpora.parent_path() / "grown" / GetParam().name;
    // Must come before the iterator, which throws on a missing directory. GTEST_SKIP also returns
    // from the test.
    if (!fs::is_directory(grown)) GTEST_SKIP() << "no long run kept for " << GetParam().name;
    for (const auto& entry : fs::directory_iterator(grown)) {
        SCOPED_TRACE(entry.path().filename().string());
        Read(Bytes(entry.path()));
    }
}

// The target's name becomes part of the test's name, so names must be unique and keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Loaders, LoaderFuzzReplay, ::testing::ValuesIn(DuskvaneFuzz::loaderTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

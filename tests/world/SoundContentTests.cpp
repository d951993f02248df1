#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// Every shipped clip decodes, is not silent and stays below full scale: a clipped or empty
// render of the content tools shows here rather than in a player's ears.
TEST(SoundContent, EveryClipDecodesWithAudibleUnclippedLevels) {
    const std::filesystem::path root = dv::AssetDatabase::Root() / "Audio";
    int clips = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (ext != ".ogg" && ext != ".wav") continue;
        ++clips;
        std::string error;
        const auto clip = dv::AudioClip::LoadFile(entry.path(), error);
        ASSERT_TRUE(clip) << entry.path() << ": " << error;
        int peak = 0;
        double energy = 0;
        for (const int16_t s : clip->Samples()) {
            peak = std::max(peak, std::abs(int(s)));
            energy += double(s) * s;
        }
        const double rms = std::sqrt(energy / double(std::max<size_t>(1, clip->Samples().size()))) / 32768.0;
        EXPECT_LT(peak, 32767) << entry.path() << " clips";
        EXPECT_GT(rms, 0.003) << entry.path() << " is (nearly) silent";
    }
    EXPECT_GT(clips, 0) << "no clips under " << root;
}

} // namespace

/*
 * Runs Texture2D through its public calls: PNG encoding and decoding, pixel reads and writes,
 * loading from disk and copying, then the lightmap set, which is static state. The picture from
 * Sample() goes out through EncodeToPNG and back in through LoadImage or Load, and GetPixels32 is
 * compared as a whole, so row order and every channel are checked at once. Files in other formats
 * are built in memory with Bytes or the JPEG writer, so these tests need no fixture folder.
 */
#include "engine/render/Lightmaps.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <utility>

namespace {

using dv::Color32;
using dv::Texture2D;

/// A 3x2 picture whose every pixel differs, so a flip or a shift shows.
Texture2D Sample() {
    Texture2D t(3, 2);
    // Red becomes 0, 80 or 160 with x, green 0 or 200 with y, and alpha 100 to 102, so no cast to
    // eight bits wraps. The alpha below 255 shows whether encoding keeps that channel.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            t.SetPixel32(x, y, Color32(uint8_t(x * 80), uint8_t(y * 200), 7, uint8_t(100 + x)));
    return t;
}

TEST(Texture2D, PngBytesDecodeBackToTheSamePixelsTheSameWayUp) {
    const Texture2D original = Sample();
    Texture2D decoded;
    std::string error;
    ASSERT_TRUE(decoded.LoadImage(original.EncodeToPNG(), &error)) << error;
    // The sizes are checked before the pixels because a 2x3 texture would hold the same number of
    // pixels as a 3x2 one.
    ASSERT_EQ(decoded.Width(), 3);
    ASSERT_EQ(decoded.Height(), 2);
    EXPECT_EQ(decoded.GetPixels32(), original.GetPixels32());
}

TEST(Texture2D, AnImageFileStoresTheTopRowFirst) {
    // Row 0 is the bottom row here; the PNG's first row must be our top row (y = 1).
    Texture2D t(1, 2);
    t.SetPixel32(0, 0, Color32(255, 0, 0));
    t.SetPixel32(0, 1, Color32(0, 0, 255));
    const std::string png = t.EncodeToPNG();
    Texture2D back;
    ASSERT_TRUE(back.LoadImage(png));
    // A flip on only one side of the round trip would swap blue and red, and both expectations
    // would fail.
    EXPECT_EQ(back.GetPixel32(0, 1), Color32(0, 0, 255));
    EXPECT_EQ(back.GetPixel32(0, 0), Color32(255, 0, 0));
}

TEST(Texture2D, DamagedImageDataIsRefusedAndTheTextureKeepsItsPixels) {
    Texture2D t = Sample();
    const auto before = t.GetPixels32();
    std::string png = Sample().EncodeToPNG();
    // The half PNG still begins with an intact signature, so it looks like an image until its
    // contents are read; the other two never do.
    for (const std::string& bad :
         {std::string(), std::string("not an image"), png.substr(0, png.size() / 2)}) {
        std::string error;
        EXPECT_FALSE(t.LoadImage(bad, &error)) << bad.size();
        EXPECT_FALSE(error.empty());
        // The same texture goes through all three cases without being reset, so its pixels must
        // outlast three refusals in a row.
        EXPECT_EQ(t.GetPixels32(), before);
        EXPECT_EQ(t.Width(), 3);
    }
}

// Takes ints so that values above 127 can be listed without a narrowing error; each becomes one
// byte. Zero bytes are kept, which a string built from a plain literal would lose.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(char(v));
    return out;
}

// Two pixels, red then blue, in the other formats a texture may come in.
TEST(Texture2D, BmpTgaAndJpegFilesDecodeToo) {
    const std::string tga =
        Bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20, 0, 0, 255, 255, 0, 0});
    const std::string bmp =
        "BM" + Bytes({62, 0, 0, 0, 0, 0, 0,  0, 54, 0, 0, 0, 40, 0, 0,   0,   2, 0, 0, 0,
                      1,  0, 0, 0, 1, 0, 24, 0, 0,  0, 0, 0, 8,  0, 0,   0,   0, 0, 0, 0,
                      0,  0, 0, 0, 0, 0, 0,  0, 0,  0, 0, 0, 0,  0, 255, 255, 0, 0, 0, 0});
    std::string jpeg;
    const unsigned char rgb[] = {255, 0, 0, 0, 0, 255};
    // The encoder may hand over its output in several pieces, so the callback appends each one to
    // the string passed as context.
    stbi_write_jpg_to_func(
        [](void* out, void* data, int size) {
            static_cast<std::string*>(out)->append(static_cast<char*>(data), size_t(size));
        },
        &jpeg, 2, 1, 3, rgb, 100);
    for (const auto& [name, file] : {std::pair{"tga", tga}, std::pair{"bmp", bmp}, std::pair{"jpeg", jpeg}}) {
        SCOPED_TRACE(name);
        Texture2D t;
        std::string error;
        ASSERT_TRUE(t.LoadImage(file, &error)) << error;
        EXPECT_EQ(t.Width(), 2);
        EXPECT_EQ(t.Height(), 1);
        // JPEG is lossy, so the channels are held to a threshold instead of an exact 255. Testing
        // red on the left and blue on the right still catches swapped channels or swapped pixels.
        EXPECT_GT(t.GetPixel32(0, 0).r, 200);
        EXPECT_GT(t.GetPixel32(1, 0).b, 200);
    }
}

// A modded folder may hold anything: other formats the decoder library knows are refused, and so
// is a header that asks for gigabytes.
TEST(Texture2D, OtherFormatsAndHugeImagesAreRefusedBeforeDecoding) {
    std::string png = Sample().EncodeToPNG();
    // Eight bytes replace eight, so nothing behind them moves: 0x1f40 is 8000, and 8000 x 8000 x 4
    // bytes gives the 256 MB. The image data is still that of the 3x2 picture.
    png.replace(16, 8, Bytes({0, 0, 0x1f, 0x40, 0, 0, 0x1f, 0x40})); // IHDR: 8000 x 8000, 256 MB
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"gif",
         "GIF89a" + Bytes({1, 0, 1, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b}),
         "not a PNG, JPEG, BMP or TGA"},
        {"portable pixmap", "P6\n1 1\n255\n" + Bytes({255, 0, 0}), "not a PNG, JPEG, BMP or TGA"},
        {"photoshop", "8BPS" + std::string(40, '\0'), "not a PNG, JPEG, BMP or TGA"},
        {"radiance", "#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n" + Bytes({1, 1, 1, 128}),
         "not a PNG, JPEG, BMP or TGA"},
        {"huge png", png, "larger than a texture may be"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D t;
        std::string error;
        EXPECT_FALSE(t.LoadImage(c.bytes, &error));
        // The reason is compared because such bytes could also fail later, inside a decoder; the
        // text proves that the intended check turned them away.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(Texture2D, LoadingAMissingFileGivesNullAndAReason) {
    std::string error;
    EXPECT_EQ(Texture2D::Load("/nonexistent/dir/sky.png", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(Texture2D, LoadsAPngFileAndNamesItAfterTheFile) {
    const auto file = std::filesystem::temp_directory_path() / "dv_texture_test_grass.png";
    {
        // The inner scope closes the stream, so all bytes are on disk before Load opens the file.
        std::ofstream out(file, std::ios::binary);
        const std::string png = Sample().EncodeToPNG();
        out.write(png.data(), std::streamsize(png.size()));
    }
    auto t = Texture2D::Load(file);
    // Removed before the assertions, since a failing ASSERT leaves the test at once and the file
    // would stay behind.
    std::filesystem::remove(file);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Name(), "dv_texture_test_grass");
    EXPECT_EQ(t->GetPixels32(), Sample().GetPixels32());
}

TEST(Texture2D, PixelAccessIsClampedOnReadAndIgnoredOutsideOnWrite) {
    Texture2D t = Sample();
    // Each coordinate is clamped on its own: (-5, -5) reads the corner (0, 0), and (99, 99) reads
    // (2, 1) in a 3x2 texture.
    EXPECT_EQ(t.GetPixel32(-5, -5), t.GetPixel32(0, 0));
    EXPECT_EQ(t.GetPixel32(99, 99), t.GetPixel32(2, 1));
    const auto before = t.GetPixels32();
    // Both writes miss by a single pixel. With a plain y * 3 + x index, (3, 0) would land on (0,
    // 1), so the whole array is compared afterwards.
    t.SetPixel32(3, 0, Color32(1, 2, 3));
    t.SetPixel32(0, -1, Color32(1, 2, 3));
    EXPECT_EQ(t.GetPixels32(), before);
}

TEST(Texture2D, SetPixelsRefusesAWrongCountAndApplyMovesTheUpdateCount) {
    Texture2D t(2, 2);
    // A 2x2 texture needs exactly four colours, so three are refused.
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
    EXPECT_TRUE(t.SetPixels32(std::vector<Color32>(4, Color32(9, 9, 9))));
    // Read after SetPixels32, so that the rise can only come from Apply.
    const uint64_t before = t.UpdateCount();
    t.Apply();
    EXPECT_GT(t.UpdateCount(), before);
    EXPECT_EQ(t.GetPixel32(1, 1), Color32(9, 9, 9));
}

TEST(Texture2D, ACopyHasTheSamePixelsUnderANewIdentityAndPaintingItLeavesTheSourceAlone) {
    Texture2D source = Sample();
    Texture2D copy(source);
    EXPECT_NE(copy.Id(), source.Id());
    copy.SetPixel32(0, 0, Color32(0, 0, 0, 0));
    EXPECT_NE(source.GetPixel32(0, 0), copy.GetPixel32(0, 0));
}

TEST(Lightmaps, InstallingANewSetReleasesTheOldTexturesNothingElseHolds) {
    // One texture keeps an owner in this test; the other will belong to the installed set alone,
    // and the weak pointer watches it without keeping it alive.
    auto held = std::make_shared<Texture2D>(4, 4);
    auto dropped = std::make_shared<Texture2D>(4, 4);
    std::weak_ptr<Texture2D> watch = dropped;
    dv::Lightmaps::Install({held, dropped});
    dropped.reset();
    EXPECT_EQ(dv::Lightmaps::Count(), 2);
    EXPECT_FALSE(watch.expired());
    const uint64_t v = dv::Lightmaps::Version();
    dv::Lightmaps::Install({std::make_shared<Texture2D>(4, 4)});
    EXPECT_TRUE(watch.expired());
    EXPECT_GT(dv::Lightmaps::Version(), v);
    // A count of one means the old set has let go of this texture too, leaving the test as its
    // only owner.
    EXPECT_EQ(held.use_count(), 1);
    // Index 1 was valid in the previous set of two but is past the end of the new set of one.
    EXPECT_EQ(dv::Lightmaps::Get(1), nullptr);
    EXPECT_EQ(dv::Lightmaps::Get(-1), nullptr);
    // The set is static, so it is emptied here to keep these textures from reaching later tests.
    dv::Lightmaps::Clear();
    EXPECT_EQ(dv::Lightmaps::Count(), 0);
}

} // namespace

// The glyph atlas of interface text and 3D labels: once full it starts over, and a glyph placed
// where an old one lay must show nothing of it (it did: thin bars beside the digits of the clock,
// faint boxes round the labels).
#include "engine/frontend/GlyphAtlas.h"
#include "engine/ui/FontFace.h"
#include "tests/frontend/PictureProbe.h"

#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cmath>
#include <vector>

namespace {

TEST(GlyphAtlas, AGlyphPlacedAfterTheAtlasStartedOverShowsNothingOfTheGlyphsBefore) {
    dv::DesktopFrontEnd frontEnd;
    std::string error;
    if (!dv::test::OpenHiddenWindow(frontEnd, error)) GTEST_SKIP() << "no window: " << error;
    const auto face = dv::FontFace::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_NE(face, nullptr);

    dv::GlyphAtlas atlas;
    dv::GlyphPlacement glyph;
    glyph.face = face.get();
    glyph.glyphIndex = face->GetGlyph(U'W').index;
    glyph.box = dv::Rect(0, 0, 1, 1);
    dv::GlyphAtlas::Quad quad;
    // Ever larger W's, as a label coming closer asks for, until one no longer fits.
    int size = 60;
    while (atlas.GetQuad(glyph, 1, quad) && size < 4000)
        glyph.fontSize = float(size++);
    ASSERT_LT(size, 4000) << "the atlas never filled";

    atlas.BeginFrame();
    EXPECT_EQ(atlas.GlyphCount(), 0) << "it starts over";
    glyph.glyphIndex = face->GetGlyph(U'.').index;
    glyph.fontSize = 14;
    ASSERT_TRUE(atlas.GetQuad(glyph, 1, quad));

    std::vector<uint8_t> texels(size_t(dv::GlyphAtlas::Size) * dv::GlyphAtlas::Size);
    glBindTexture(GL_TEXTURE_2D, atlas.Texture());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    // The dot's own texels, and the empty border round them that filtering reads.
    const float n = float(dv::GlyphAtlas::Size);
    const int x0 = int(std::lround(quad.uvMin.x * n)) - 1, x1 = int(std::lround(quad.uvMax.x * n)) + 1;
    const int y0 = int(std::lround(quad.uvMax.y * n)) - 1, y1 = int(std::lround(quad.uvMin.y * n)) + 1;
    int inkInside = 0, inkElsewhere = 0, inkOnBorder = 0;
    for (int y = 0; y < dv::GlyphAtlas::Size; ++y)
        for (int x = 0; x < dv::GlyphAtlas::Size; ++x) {
            if (!texels[size_t(y) * dv::GlyphAtlas::Size + size_t(x)]) continue;
            const bool inBox = x >= x0 && x < x1 && y >= y0 && y < y1;
            const bool onBorder = inBox && (x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1);
            (onBorder ? inkOnBorder : inBox ? inkInside : inkElsewhere)++;
        }
    EXPECT_GT(inkInside, 0) << "the dot is drawn";
    EXPECT_EQ(inkOnBorder, 0);
    EXPECT_EQ(inkElsewhere, 0) << "the old glyphs are gone";
}

} // namespace

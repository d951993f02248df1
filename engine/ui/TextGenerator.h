// Text layout: rich-text runs to glyphs placed in a rectangle, with kerning, line breaking by
// width at spaces (a word longer than the line breaks between letters), explicit line breaks,
// line spacing and alignment. The result is what the renderer draws, so what a headless run
// measures is exactly what a player sees.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

#include <string_view>
#include <vector>

namespace dv {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
DV_ENUM_NAMES(HorizontalWrapMode, {"Wrap", HorizontalWrapMode::Wrap},
              {"Overflow", HorizontalWrapMode::Overflow})
DV_ENUM_NAMES(VerticalWrapMode, {"Truncate", VerticalWrapMode::Truncate},
              {"Overflow", VerticalWrapMode::Overflow})

struct TextGenerationSettings {
    const Font* font = nullptr; ///< null: the default font
    float fontSize = 14.0f;     ///< pixels per em, in layout units
    FontStyle fontStyle = FontStyle::Normal;
    Color color = Color::white();
    float lineSpacing = 1.0f; ///< multiplies the distance from one line to the next
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    Rect rect; ///< the area, in the text's local space
};

struct GlyphPlacement {
    char32_t codepoint = 0;
    int glyphIndex = 0;
    const FontFace* face = nullptr; ///< null when no font could be loaded
    float fontSize = 0;             ///< pixels per em
    float scale = 0;                ///< pixels per font unit
    Vector2 origin;                 ///< pen position on the baseline
    Rect box;                       ///< ink box; empty for blanks
    float advance = 0;
    Color color;
    bool bold = false;
    bool italic = false;
    bool synthetic = false; ///< the style's own face is missing; the renderer may fake it
    int line = 0;
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0;  ///< without trailing blanks
    float height = 0; ///< tallest glyph run's line height
    float top = 0;    ///< in the rect's space
    float baseline = 0;
};

struct TextLayout {
    std::vector<GlyphPlacement> glyphs; ///< every character shown, blanks included, line breaks not
    std::vector<TextLine> lines;
    float width = 0;        ///< widest line
    float height = 0;       ///< from the first line's top to the last line's bottom
    bool truncated = false; ///< lines were dropped to fit the rect's height
};

class TextGenerator {
public:
    static TextLayout Generate(std::string_view text, const TextGenerationSettings& settings);
    /// Width of the text without wrapping (widest line).
    static float PreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    /// Height of the text wrapped at the settings' rect width, nothing truncated.
    static float PreferredHeight(std::string_view text, const TextGenerationSettings& settings);
};

} // namespace dv

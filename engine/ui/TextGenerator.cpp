/*
 * Lays text out in stages over one flat character array. Generate splits the string into styled
 * runs, AppendRun turns them into measured characters, and BreakLines returns lines as index
 * ranges into that array. Generate then measures the lines, drops those that don't fit when
 * truncating, aligns the block and emits glyphs from the top down, with y growing upwards.
 * PreferredWidth and PreferredHeight run the same pass with limits lifted, so measuring and
 * drawing follow the same rules. Results are not kept here between calls; caching is up to the
 * caller.
 */
#include "engine/ui/TextGenerator.h"

#include "engine/ui/RichText.h"
#include "engine/ui/Utf8.h"

#include <algorithm>
#include <limits>

namespace dv {

namespace {

// Stand-in metrics when no face could be loaded at all (fractions of the font size).
constexpr float kFallbackAdvance = 0.5f, kFallbackAscent = 0.8f, kFallbackDescent = -0.2f;

struct StyledChar {
    char32_t cp;
    const FontFace* face;
    const FontFace::Glyph* glyph; ///< null with no face
    float size;
    float scale;
    Color color;
    bool bold, italic, synthetic;
    float advance; ///< without kerning
};

bool IsBlank(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x3000;
}

FontStyle StyleOf(bool bold, bool italic) {
    if (bold && italic) return FontStyle::BoldAndItalic;
    if (bold) return FontStyle::Bold;
    if (italic) return FontStyle::Italic;
    return FontStyle::Normal;
}

void AppendRun(std::vector<StyledChar>& out, const Font& font, const TextRun& run, float baseSize,
               const Color& baseColor) {
    bool synthetic = false;
    const FontFace* face = font.Face(StyleOf(run.bold, run.italic), synthetic);
    const Font* fallback = Font::Default().get();
    const float size = run.size.value_or(baseSize);
    const Color color = run.color.value_or(baseColor);
    for (size_t pos = 0; pos < run.text.size();) {
        const char32_t cp = Utf8::Next(run.text, pos);
        // Dropping it makes "\r\n" count as a single line break.
        if (cp == '\r') continue;
        StyledChar c{cp, face, nullptr, size, 0, color, run.bold, run.italic, synthetic, 0};
        if (cp == '\n') {
            out.push_back(c);
            continue;
        }
        // A game font without a letter borrows it from the default font.
        if (face && !face->HasGlyph(cp) && fallback && &font != fallback) {
            bool fs = false;
            const FontFace* alt = fallback->Face(StyleOf(run.bold, run.italic), fs);
            // The synthetic flag moves with the face, because the default font may have the style
            // where the game font lacks it, or the reverse.
            if (alt && alt->HasGlyph(cp)) c.face = alt, c.synthetic = fs;
        }
        if (c.face) {
            c.scale = c.face->ScaleForEm(size);
            // A tab borrows the space glyph and is four spaces wide wherever it stands; there are
            // no tab stops.
            c.glyph = &c.face->GetGlyph(cp == '\t' ? U' ' : cp);
            c.advance = float(c.glyph->advance) * c.scale * (cp == '\t' ? 4.0f : 1.0f);
        } else {
            c.advance = size * kFallbackAdvance * (cp == '\t' ? 4.0f : 1.0f);
        }
        out.push_back(c);
    }
}

float Kern(const StyledChar& a, const StyledChar& b) {
    // Glyph indices mean something only within one face, and a single scale serves both only at
    // equal size, so pairs across a font or size change are not kerned.
    if (!a.face || a.face != b.face || a.size != b.size || !a.glyph || !b.glyph) return 0;
    return float(a.face->Kerning(a.glyph->index, b.glyph->index)) * a.scale;
}

struct LineRange {
    size_t begin, end; ///< chars, end exclusive, the '\n' excluded
};

// Greedy: fills a line until a character doesn't fit, then goes back to the last blank. With
// advances of 10 and a width of 30, "ab cd" reaches 30 after the blank (breakAt 3); c would need
// 40, so the lines become [0,3) and [3,5), the blank staying on the first.
std::vector<LineRange> BreakLines(const std::vector<StyledChar>& chars, bool wrap, float maxWidth) {
    std::vector<LineRange> lines;
    size_t lineStart = 0;
    size_t breakAt = 0; // where the next line would start at the last blank; 0 = none on this line
    float x = 0;
    // Slack for float rounding, so text put in a rect of its own preferred width doesn't wrap.
    const float limit = maxWidth + 1e-3f;
    auto measure = [&](size_t from, size_t to) {
        float w = 0;
        for (size_t k = from; k < to; ++k)
            w += chars[k].advance + (k > from ? Kern(chars[k - 1], chars[k]) : 0);
        return w;
    };
    for (size_t i = 0; i < chars.size(); ++i) {
        const StyledChar& c = chars[i];
        if (c.cp == '\n') {
            lines.push_back({lineStart, i});
            lineStart = i + 1;
            breakAt = 0;
            x = 0;
            continue;
        }
        if (wrap && !IsBlank(c.cp)) {
            float adv = c.advance + (i > lineStart ? Kern(chars[i - 1], c) : 0);
            // A character alone on its line is accepted however wide it is, which guarantees
            // progress. The test repeats because the word part carried over may still leave too
            // little room.
            while (i > lineStart && x + adv > limit) {
                if (breakAt > lineStart && breakAt <= i) {
                    lines.push_back({lineStart, breakAt});
                    lineStart = breakAt;
                    breakAt = 0;
                    // Measured afresh, as the carried characters start a new line and the first
                    // loses its kerning with the blank before it.
                    x = measure(lineStart, i);
                } else { // one word wider than the line: break between letters
                    lines.push_back({lineStart, i});
                    lineStart = i;
                    breakAt = 0;
                    x = 0;
                }
                adv = c.advance + (i > lineStart ? Kern(chars[i - 1], c) : 0);
            }
            x += adv;
        } else {
            x += c.advance + (i > lineStart ? Kern(chars[i - 1], c) : 0);
        }
        // Blanks don't trigger a wrap themselves and may hang past the limit; of several in a row
        // the last one sets the break, so the next line starts at the word.
        if (IsBlank(c.cp)) breakAt = i + 1;
    }
    lines.push_back({lineStart, chars.size()}); // the last line, empty after a final line break
    return lines;
}

struct LineMetrics {
    float ascent, height;
};

// The descent is negative below the baseline, so subtracting it adds: the fallback numbers at size
// 20 give an ascent of 16 and a height of 20.
LineMetrics MetricsOf(const FontFace* face, float size) {
    if (!face) return {size * kFallbackAscent, size * (kFallbackAscent - kFallbackDescent)};
    const float s = face->ScaleForEm(size);
    return {float(face->Ascent()) * s, float(face->Ascent() - face->Descent() + face->LineGap()) * s};
}

} // namespace

TextLayout TextGenerator::Generate(std::string_view text, const TextGenerationSettings& settings) {
    TextLayout layout;
    if (text.empty()) return layout;
    const Font* font = settings.font ? settings.font : Font::Default().get();
    const bool baseBold =
        settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldAndItalic;
    const bool baseItalic =
        settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldAndItalic;

    std::vector<TextRun> runs;
    if (settings.richText) {
        runs = RichText::Parse(text);
    } else {
        runs.emplace_back().text = std::string(text);
    }
    std::vector<StyledChar> chars;
    chars.reserve(text.size());
    for (TextRun& run : runs) {
        // Tags can add bold or italic to the label's own style but not take it away.
        run.bold = run.bold || baseBold;
        run.italic = run.italic || baseItalic;
        AppendRun(chars, *font, run, settings.fontSize, settings.color);
    }
    if (chars.empty()) return layout;

    const Rect& rect = settings.rect;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const auto ranges = BreakLines(chars, wrap, rect.width);

    // Vertical metrics per line: the largest run on a line sets its height.
    bool synthetic = false;
    const LineMetrics baseMetrics = MetricsOf(font->Face(settings.fontStyle, synthetic), settings.fontSize);
    struct Measured {
        LineRange range;
        LineMetrics metrics;
        float width;
    };
    std::vector<Measured> lines;
    lines.reserve(ranges.size());
    for (const LineRange& r : ranges) {
        LineMetrics m{0, 0};
        float width = 0, pen = 0;
        for (size_t k = r.begin; k < r.end; ++k) {
            const LineMetrics cm = MetricsOf(chars[k].face, chars[k].size);
            m.ascent = std::max(m.ascent, cm.ascent);
            m.height = std::max(m.height, cm.height);
            pen += chars[k].advance + (k > r.begin ? Kern(chars[k - 1], chars[k]) : 0);
            // Trailing blanks don't count, so right and centre alignment go by the visible text:
            // "ab " at 10 each moves the pen to 30 but has width 20.
            if (!IsBlank(chars[k].cp)) width = pen;
        }
        // An empty line has no characters to measure, so it takes the label's base style and size.
        if (r.begin == r.end) m = baseMetrics;
        lines.push_back({r, m, width});
    }

    // Keep the lines that fit the rect's height when truncating.
    size_t kept = lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        float y = 0; // top of line i below the block's top
        for (size_t i = 0; i < lines.size(); ++i) {
            if (y + lines[i].metrics.height > rect.height + 1e-3f) {
                kept = i;
                layout.truncated = true;
                break;
            }
            y += lines[i].metrics.height * settings.lineSpacing;
        }
    }
    // The block's height ends at the last kept line's bottom.
    float blockHeight = 0;
    for (size_t i = 0; i < kept; ++i)
        blockHeight +=
            i + 1 < kept ? lines[i].metrics.height * settings.lineSpacing : lines[i].metrics.height;

    const float vfrac = VerticalFraction(settings.alignment);
    const float hfrac = HorizontalFraction(settings.alignment);
    // A block taller than the rect makes the difference negative, so centred text overflows
    // equally above and below, and bottom-aligned text grows upwards.
    float top = rect.yMax() - (rect.height - blockHeight) * vfrac;
    layout.height = blockHeight;
    for (size_t li = 0; li < kept; ++li) {
        const Measured& m = lines[li];
        TextLine line;
        line.firstGlyph = int(layout.glyphs.size());
        line.width = m.width;
        line.height = m.metrics.height;
        line.top = top;
        line.baseline = top - m.metrics.ascent;
        float pen = rect.xMin() + (rect.width - m.width) * hfrac;
        for (size_t k = m.range.begin; k < m.range.end; ++k) {
            const StyledChar& c = chars[k];
            if (k > m.range.begin) pen += Kern(chars[k - 1], c);
            GlyphPlacement g;
            g.codepoint = c.cp;
            g.glyphIndex = c.glyph ? c.glyph->index : 0;
            g.face = c.face;
            g.fontSize = c.size;
            g.scale = c.scale;
            g.origin = Vector2(pen, line.baseline);
            if (c.glyph && c.glyph->x1 > c.glyph->x0 && !IsBlank(c.cp))
                g.box = Rect::MinMaxRect(
                    pen + float(c.glyph->x0) * c.scale, line.baseline + float(c.glyph->y0) * c.scale,
                    pen + float(c.glyph->x1) * c.scale, line.baseline + float(c.glyph->y1) * c.scale);
            else
                g.box = Rect(pen, line.baseline, 0, 0);
            g.advance = c.advance;
            g.color = c.color;
            g.bold = c.bold;
            g.italic = c.italic;
            g.synthetic = c.synthetic;
            g.line = int(li);
            layout.glyphs.push_back(g);
            pen += c.advance;
        }
        line.glyphCount = int(layout.glyphs.size()) - line.firstGlyph;
        layout.lines.push_back(line);
        layout.width = std::max(layout.width, m.width);
        top -= m.metrics.height * settings.lineSpacing;
    }
    return layout;
}

float TextGenerator::PreferredWidth(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    // With both limits lifted the rect's size has no influence on the width, so callers may pass
    // an empty one.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return Generate(text, s).width;
}

float TextGenerator::PreferredHeight(std::string_view text, const TextGenerationSettings& settings) {
    TextGenerationSettings s = settings;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    return Generate(text, s).height;
}

} // namespace dv

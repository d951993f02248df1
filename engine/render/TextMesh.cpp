/*
 * Lays text out at the fixed size LayoutEm and keeps the result until a field in the key changes.
 * characterSize is not in the key: LocalBounds multiplies the cached box by it, so resizing the
 * text needs no new layout.
 */
#include "engine/render/TextMesh.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Font.h"

namespace dv {

void TextMesh::Reflect(TypeBuilder<TextMesh, Component>& b) {
    b.Inherit<Renderer>()
        .Field("text", &TextMesh::text)
        .Field("font", &TextMesh::font)
        .Field("characterSize", &TextMesh::characterSize)
        .Field("fontSize", &TextMesh::fontSize)
        .Field("lineSpacing", &TextMesh::lineSpacing)
        .Field("anchor", &TextMesh::anchor)
        .Field("alignment", &TextMesh::alignment)
        .Field("color", &TextMesh::color)
        .Field("richText", &TextMesh::richText);
}

const TextLayout& TextMesh::Layout() const {
    Key key{text, font, lineSpacing, anchor, alignment, color, richText};
    if (cached_ && key == key_) return layout_;
    key_ = std::move(key);
    cached_ = true;

    auto fontRef = Font::Get(font);
    TextGenerationSettings s;
    s.font = fontRef.get();
    s.fontSize = LayoutEm;
    s.color = color;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    // Lines align inside the block by `alignment`; the block sits on the origin by `anchor`.
    s.alignment = TextAnchor(int(anchor) / 3 * 3 + int(alignment) % 3);
    const float width = TextGenerator::PreferredWidth(text, s);
    // Puts the anchor at x = 0: a width of 40 and a fraction of 0.5 give a block from -20 to 20.
    // The rect has no height, so the anchor's row, kept in s.alignment, decides the vertical
    // place.
    s.rect = Rect(-width * HorizontalFraction(anchor), 0, width, 0);
    layout_ = TextGenerator::Generate(text, s);

    const float k = 1.0f / LayoutEm;
    if (layout_.glyphs.empty()) {
        bounds_ = dv::Bounds();
    } else {
        // Both corners start at y = 0, so the box includes the origin's height even when the lines
        // lie wholly above or below it.
        Vector3 lo{s.rect.xMin(), 0, 0}, hi = lo;
        for (const TextLine& line : layout_.lines) {
            lo = Vector3::Min(lo, {s.rect.xMin(), line.top - line.height, 0});
            hi = Vector3::Max(hi, {s.rect.xMax(), line.top, 0});
        }
        bounds_ = dv::Bounds::FromMinMax(lo * k, hi * k);
    }
    return layout_;
}

dv::Bounds TextMesh::LocalBounds() const {
    // Called for its side effect: it brings bounds_ up to date before the box is scaled.
    Layout();
    dv::Bounds b = bounds_;
    b.center = b.center * characterSize;
    b.extents = b.extents * characterSize;
    return b;
}

} // namespace dv

/*
 * Feeds a label's fields to TextGenerator and keeps what comes back, so that repeated questions
 * about size and glyphs cost little. The caches for layout, width and height each hold the Key
 * they were computed from and are checked against the live fields on each call, so nothing has to
 * be told that a field was edited. LayoutInputChanged compares with a Key of its own, so reading a
 * cached result does not hide an edit from its caller.
 */
#include "engine/ui/Text.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace dv {

void Text::Reflect(TypeBuilder<Text, Component>& b) {
    b.Inherit<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow);
}

const Font& Text::GetFont() const {
    // The name is compared on every call, so assigning the font field is enough to switch fonts.
    if (!fontRef_ || fontRefName_ != font) {
        fontRef_ = Font::Get(font);
        fontRefName_ = font;
    }
    return *fontRef_;
}

Text::Key Text::CurrentKey() const {
    // Positional, so the order must follow Key's members; a new field that affects layout also
    // belongs in Matches and GetGenerationSettings.
    return Key{text,
               font,
               fontSize,
               fontStyle,
               lineSpacing,
               supportRichText,
               alignment,
               horizontalOverflow,
               verticalOverflow,
               color};
}

bool Text::Matches(const Key& k, bool withColor) const {
    return k.text == text && k.font == font && k.fontSize == fontSize && k.fontStyle == fontStyle &&
           k.lineSpacing == lineSpacing && k.richText == supportRichText && k.alignment == alignment &&
           k.horizontal == horizontalOverflow && k.vertical == verticalOverflow &&
           (!withColor || k.color == color);
}

Rect Text::CurrentRect() const {
    RectTransform* rt = GetRectTransform();
    return rt ? rt->GetRect() : Rect();
}

TextGenerationSettings Text::GetGenerationSettings(const Rect& rect) const {
    TextGenerationSettings s;
    s.font = &GetFont();
    s.fontSize = float(fontSize > 0 ? fontSize : 1);
    s.fontStyle = fontStyle;
    s.color = color;
    s.lineSpacing = lineSpacing;
    s.richText = supportRichText;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.rect = rect;
    return s;
}

const TextLayout& Text::GetLayout() const {
    const Rect rect = CurrentRect();
    // Glyphs store their colour and their position in the rect's space, so a recolour or a mere
    // shift of the rect also rebuilds.
    if (!layoutValid_ || rect != layoutRect_ || !Matches(layoutKey_, true)) {
        layout_ = TextGenerator::Generate(text, GetGenerationSettings(rect));
        layoutKey_ = CurrentKey();
        layoutRect_ = rect;
        layoutValid_ = true;
    }
    return layout_;
}

float Text::PreferredWidth() const {
    // Colour does not move glyphs, so it is left out of the size caches.
    if (!widthValid_ || !Matches(widthKey_, false)) {
        preferredWidth_ = TextGenerator::PreferredWidth(text, GetGenerationSettings(Rect()));
        widthKey_ = CurrentKey();
        widthValid_ = true;
    }
    return preferredWidth_;
}

float Text::PreferredHeight() const {
    const Rect rect = CurrentRect();
    if (!heightValid_ || rect.width != heightForWidth_ || !Matches(heightKey_, false)) {
        preferredHeight_ =
            TextGenerator::PreferredHeight(text, GetGenerationSettings(Rect(0, 0, rect.width, 0)));
        heightKey_ = CurrentKey();
        heightForWidth_ = rect.width;
        heightValid_ = true;
    }
    return preferredHeight_;
}

bool Text::LayoutInputChanged() {
    // Reports an edit once: watched_ is overwritten, so the next call returns false. A new label
    // differs from the empty Key (size 14 against 0), so its first call returns true.
    if (Matches(watched_, false)) return false;
    watched_ = CurrentKey();
    return true;
}

} // namespace dv

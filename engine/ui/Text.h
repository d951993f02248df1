// An interface label: UTF-8 text in a font, size, colour and alignment, wrapped to its rect, with
// optional rich-text tags. Its glyph layout (GetLayout) is what the renderer draws; its preferred
// width and height feed layout groups and content size fitters. Fields are plain: the canvas
// notices edits on its next update.
#pragma once

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextGenerator.h"

#include <memory>
#include <string>

namespace dv {

class Text : public ComponentT<Text, Graphic>, public ILayoutElement, public ILayoutInput {
public:
    static void Reflect(TypeBuilder<Text, Component>& b);

    std::string text;
    std::string font = Font::kDefaultName; ///< font name, see Font::Get
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    const Font& GetFont() const;
    TextGenerationSettings GetGenerationSettings(const Rect& rect) const;
    /// Glyphs placed in the current rect, as drawn (kept until a field or the rect changes).
    const TextLayout& GetLayout() const;

    float PreferredWidth() const override;  ///< unwrapped
    float PreferredHeight() const override; ///< wrapped at the current width
    float MinWidth() const override { return 0; }
    float MinHeight() const override { return 0; }

    /// Texts draw from GetLayout(); they add no rectangle geometry.
    void PopulateMesh(std::vector<UiVertex>&) const override {}
    bool LayoutInputChanged() override;

private:
    struct Key {
        std::string text, font;
        int fontSize = 0;
        FontStyle fontStyle = FontStyle::Normal;
        float lineSpacing = 0;
        bool richText = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        HorizontalWrapMode horizontal = HorizontalWrapMode::Wrap;
        VerticalWrapMode vertical = VerticalWrapMode::Truncate;
        Color color;
        bool operator==(const Key&) const = default;
    };
    Key CurrentKey() const;
    /// Compares without copying the text (the canvas asks every frame).
    bool Matches(const Key& key, bool withColor) const;
    Rect CurrentRect() const;

    mutable std::shared_ptr<const Font> fontRef_;
    mutable std::string fontRefName_;
    mutable Key layoutKey_;
    mutable Rect layoutRect_;
    mutable bool layoutValid_ = false;
    mutable TextLayout layout_;
    mutable Key widthKey_;
    mutable float preferredWidth_ = 0;
    mutable bool widthValid_ = false;
    mutable Key heightKey_;
    mutable float heightForWidth_ = 0;
    mutable float preferredHeight_ = 0;
    mutable bool heightValid_ = false;
    Key watched_;
};

} // namespace dv

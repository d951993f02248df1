// A text label standing in the 3D world (names over heads, damage numbers): laid out with the
// interface's text generator, so rich text and Cyrillic work as they do on screen. It lies in its
// object's XY plane and reads left to right for a camera looking along the object's +Z axis.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextGenerator.h"

#include <string>

namespace dv {

template <class T, class Owner> class TypeBuilder;

class TextMesh : public ComponentT<TextMesh, Renderer> {
public:
    std::string text;
    std::string font = "DejaVuSans";
    float characterSize = 1.0f; ///< world units per em
    float fontSize = 48.0f;     ///< glyph raster size in pixels per em (sharpness only)
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;    ///< which point of the text sits on the object
    TextAnchor alignment = TextAnchor::MiddleCenter; ///< only the horizontal part is used
    Color color = Color::white();
    bool richText = true;

    /// Layout units per em: the layout is made at this font size and scaled by characterSize / it.
    static constexpr float LayoutEm = 100.0f;
    /// Layout in layout units with y up and the anchor point at the origin; re-made when a field
    /// changes.
    const TextLayout& Layout() const;
    dv::Bounds LocalBounds() const override;
    static void Reflect(TypeBuilder<TextMesh, Component>& b);

private:
    struct Key {
        std::string text, font;
        float lineSpacing = 0;
        TextAnchor anchor{}, alignment{};
        Color color;
        bool richText = false;
        bool operator==(const Key&) const = default;
    };
    mutable Key key_;
    mutable bool cached_ = false;
    mutable TextLayout layout_;
    mutable dv::Bounds bounds_;
};

} // namespace dv

// A font family by name with its regular, bold, italic and bold-italic faces. Looked up in the
// game's assets (assets/Fonts/<name>.ttf, "<name>-Bold.ttf", "<name>-Oblique.ttf" or "-Italic",
// "<name>-BoldOblique.ttf" or "-BoldItalic") first, then in the system DejaVu folder. A missing
// font is an error in the log, once, and the default font (DejaVuSans) stands in.
#pragma once

#include "engine/assets/EnumNames.h"
#include "engine/ui/FontFace.h"

#include <memory>
#include <string>
#include <string_view>

namespace dv {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
DV_ENUM_NAMES(FontStyle, {"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold},
              {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic})

class Font {
public:
    static constexpr const char* kDefaultName = "DejaVuSans";

    /// "DejaVuSans" or "Fonts/DejaVuSans"; never null (a font without any face measures with
    /// fixed fallback metrics, see TextGenerator).
    static std::shared_ptr<const Font> Get(std::string_view name);
    static std::shared_ptr<const Font> Default() { return Get(kDefaultName); }

    const std::string& Name() const { return name_; }
    /// The face for a style; when the family has no such face the regular one is returned and
    /// `synthetic` is set (the renderer may embolden or slant it). Null only if nothing loaded.
    const FontFace* Face(FontStyle style, bool& synthetic) const;
    const FontFace* Regular() const { return faces_[0].get(); }

private:
    std::string name_;
    std::shared_ptr<const FontFace> faces_[4]; ///< indexed by FontStyle
};

} // namespace dv

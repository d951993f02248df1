// Reading a drawn picture in tests: average colours of regions and the way a colour leans, so that
// checks say "sky is blue above, ground is green below" rather than match exact pixels.
#pragma once

#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Screen.h"

#include <cstdlib>
#include <ostream>
#include <string>

namespace dv::test {

/// Without a display the front end tests draw through SDL's off-screen driver; sound is silent.
inline void UseOffscreenDriverWithoutDisplay() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// Opens the front end in a hidden, silent window at the default screen size; false (with the
/// reason) when this machine gives no window.
inline bool OpenHiddenWindow(DesktopFrontEnd& frontEnd, std::string& error) {
    UseOffscreenDriverWithoutDisplay();
    Screen::Reset();
    FrontEndDef def;
    def.window.hidden = true;
    def.sound = false;
    return frontEnd.Open(def, error);
}

struct Rgb {
    float r = 0, g = 0, b = 0; ///< 0..255
    float Brightness() const { return (r + g + b) / 3; }
    bool Bluish() const { return b > r + 10 && b > g; }
    bool Greenish() const { return g > b + 10 && g > r; }
    float DistanceTo(const Rgb& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ")";
}

/// Mean colour of the pixels in [x0, x1) x [y0, y1), y from the bottom; fractions of the size.
inline Rgb Average(const Texture2D& picture, float x0, float y0, float x1, float y1) {
    const int ax = int(x0 * float(picture.Width())), bx = int(x1 * float(picture.Width()));
    const int ay = int(y0 * float(picture.Height())), by = int(y1 * float(picture.Height()));
    Rgb sum;
    int n = 0;
    for (int y = ay; y < by; ++y)
        for (int x = ax; x < bx; ++x) {
            const Color32 c = picture.GetPixel32(x, y);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            ++n;
        }
    if (n) sum.r /= float(n), sum.g /= float(n), sum.b /= float(n);
    return sum;
}

/// Mean colour of a square of `radius` pixels around a pixel.
inline Rgb AverageAround(const Texture2D& picture, int x, int y, int radius) {
    const float w = float(picture.Width()), h = float(picture.Height());
    return Average(picture, float(x - radius) / w, float(y - radius) / h, float(x + radius + 1) / w,
                   float(y + radius + 1) / h);
}

/// How many pixels of the box [x0, x1) x [y0, y1) are pure red, as an outline is drawn.
inline int CountRed(const Texture2D& picture, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color32 c = picture.GetPixel32(x, y);
            n += c.r > 200 && c.g < 50 && c.b < 50;
        }
    return n;
}

} // namespace dv::test

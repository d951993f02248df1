/*
 * Keeps one process-wide screen description that the setters normalise and the getters read back.
 * Each setter also raises a version number, even when the value is unchanged, so users can detect
 * changes by comparing versions.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace dv {

namespace {

struct ScreenState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    Rect safeArea{0, 0, 1280, 720};
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    uint64_t version = 1;
};

ScreenState& S() {
    static ScreenState state;
    return state;
}

} // namespace

int Screen::Width() {
    return S().width;
}
int Screen::Height() {
    return S().height;
}
float Screen::Dpi() {
    return S().dpi;
}
Rect Screen::SafeArea() {
    return S().safeArea;
}
ScreenOrientation Screen::Orientation() {
    return S().orientation;
}
uint64_t Screen::Version() {
    return S().version;
}

void Screen::SetResolution(int width, int height) {
    ScreenState& s = S();
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    // This discards an earlier safe area, so SetSafeArea has to come after SetResolution.
    s.safeArea = Rect(0, 0, float(s.width), float(s.height));
    ++s.version;
}

void Screen::SetDpi(float dpi) {
    S().dpi = dpi > 0 ? dpi : 96.0f;
    ++S().version;
}

void Screen::SetSafeArea(const Rect& area) {
    ScreenState& s = S();
    float x0 = std::clamp(area.xMin(), 0.0f, float(s.width));
    float y0 = std::clamp(area.yMin(), 0.0f, float(s.height));
    // Using x0 as the lower bound keeps the range valid and the width non-negative: on a 1280-wide
    // screen, an area from 1300 to 1400 collapses to zero width at 1280.
    float x1 = std::clamp(area.xMax(), x0, float(s.width));
    float y1 = std::clamp(area.yMax(), y0, float(s.height));
    s.safeArea = Rect::MinMaxRect(x0, y0, x1, y1);
    ++s.version;
}

void Screen::SetOrientation(ScreenOrientation orientation) {
    S().orientation = orientation;
    ++S().version;
}

void Screen::Reset() {
    // The counter continues across the reset, say from 7 to 8. Falling back to 1 could match a
    // version someone had already seen.
    uint64_t version = S().version;
    S() = ScreenState{};
    S().version = version + 1;
}

} // namespace dv

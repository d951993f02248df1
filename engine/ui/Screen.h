// The screen the interface is laid out on: size in pixels, density, safe area and orientation.
// The front end (or a test) sets it; canvases re-scale when Version() moves. Default 1280x720 at 96 dpi.
#pragma once

#include "engine/math/Rect.h"

#include <cstdint>

namespace dv {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    static int Width();
    static int Height();
    static float Dpi();
    /// Part of the screen free of notches and rounded corners, in pixels from the bottom-left.
    static Rect SafeArea();
    static ScreenOrientation Orientation();

    /// Sizes below 1 pixel are raised to 1. The safe area becomes the whole screen.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    /// Clipped to the screen.
    static void SetSafeArea(const Rect& area);
    static void SetOrientation(ScreenOrientation orientation);

    /// Bumped on every change.
    static uint64_t Version();
    /// Back to the defaults (tests call it so that one test's screen never leaks into the next).
    static void Reset();
};

} // namespace dv

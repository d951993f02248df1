// Application-wide switches the game sets: quitting and the target frame rate.
#pragma once

namespace dv {

class Application {
public:
    static void Quit(); ///< ends the frame loop after the current frame
    static bool IsQuitting();
    static int TargetFrameRate(); ///< -1 = as fast as the display allows
    static void SetTargetFrameRate(int fps);
    static bool IsHeadless();
    static void SetHeadless(bool headless); ///< set by the runner at start-up
};

} // namespace dv

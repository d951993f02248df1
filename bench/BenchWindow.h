// The window the drawing benchmarks draw into: hidden, 1280 x 720, no vsync and no sound, on SDL's
// off-screen driver where there is no display.
#pragma once

#include "engine/frontend/DesktopFrontEnd.h"
#include "engine/ui/Screen.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace DuskvaneBench {

/// Opens `frontEnd`'s window; false, with the benchmark skipped and the reason given, when none opens.
inline bool OpenBenchWindow(benchmark::State& state, dv::DesktopFrontEnd& frontEnd) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    dv::Screen::Reset();
    dv::FrontEndDef def;
    def.window.width = 1280;
    def.window.height = 720;
    def.window.vsync = false;
    def.window.hidden = true;
    def.sound = false;
    std::string error;
    if (frontEnd.Open(def, error)) return true;
    state.SkipWithError(("no window: " + error).c_str());
    return false;
}

} // namespace DuskvaneBench

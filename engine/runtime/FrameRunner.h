// Drives an engine's frame loop: a fixed frame time for tests and automation (deterministic,
// never sleeps), or the wall clock paced to the target frame rate.
#pragma once

#include <cstdint>
#include <functional>

namespace dv {

class Engine;

struct FrameRunnerDef {
    int64_t frames = -1;                           ///< frames to run; -1 = until quit
    double fixedDt = 0;                            ///< > 0: every frame advances exactly this much time
    std::function<void(int64_t frame)> afterFrame; ///< optional hook (automation, screenshots)
};

class FrameRunner {
public:
    /// Returns the number of frames run. Stops early when the application quits.
    static int64_t Run(Engine& engine, const FrameRunnerDef& def);
    static void InstallSignalHandlers(); ///< SIGINT/SIGTERM ask the loop to quit
};

/// Hash of a scene's state (names, active flags, world poses) plus the frame count: the
/// determinism check compares it between runs.
uint64_t SceneStateHash(Engine& engine);

} // namespace dv

// Picture-quality switches the graphics settings set: level-of-detail bias and vertical sync.
// (Frame rate is Application's, resolution is Screen's.)
#pragma once

namespace dv {

class QualitySettings {
public:
    /// Multiplies the distances at which detail gives way (2 is neutral, the middle of the game's
    /// 0.85..2.2): terrain grass reaches detailObjectDistance x lodBias / 2, and the built-in round
    /// shapes switch to their coarse meshes below 80 / lodBias pixels across.
    static float LodBias();
    static void SetLodBias(float bias); ///< clamped to >= 0.01
    /// 0 = no vertical sync, 1 = wait for every refresh (the front end applies it; default 1).
    static int VSyncCount();
    static void SetVSyncCount(int count);
    static void ResetToDefaults();
};

} // namespace dv

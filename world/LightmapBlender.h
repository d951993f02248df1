// Re-tints the scene's baked lightmaps with the time of day's colour: every pixel's red, green and
// blue times the tint's, alpha kept. The untinted lightmaps are captured once and never changed;
// each paint makes copies, installs them, and releases the copies painted before. During play the
// painting is spread over frames, at most 32,769 pixels a frame.
#pragma once

#include "engine/scene/Managers.h"

#include "core/MyBehaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Duskvane {

class LightmapBlender : public MyBehaviour {
public:
    static constexpr int maxPaintedPixelsInFrame = 32768;

    using Lightmaps = std::vector<std::shared_ptr<dv::Texture2D>>;

    static LightmapBlender* Instance() { return dv::Managers::Get<LightmapBlender>(); }

    /// Paints copies of `source` (none: the captured lightmaps) and installs them now.
    void PaintLightmapImmediately(const dv::Color& color,
                                  const std::optional<Lightmaps>& source = std::nullopt);
    /// Stops a painting under way and paints the captured lightmaps over the coming frames.
    void PaintLightmapAsync(const dv::Color& color);
    bool IsPainting() const { return painting.IsRunning(); }

    /// The tint as a table per channel: painted = table[channel][value].
    struct Tint {
        std::array<std::array<uint8_t, 256>, 3> table;
        explicit Tint(const dv::Color& color);
        dv::Color32 Paint(dv::Color32 c) const { return {table[0][c.r], table[1][c.g], table[2][c.b], c.a}; }
    };
    /// Paints pixels [begin, end) of `texture` in place.
    static void PaintPixels(dv::Texture2D& texture, const Tint& tint, size_t begin, size_t end);

    const Lightmaps& SourceTextures() const { return sourceTextures; }
    const Lightmaps& PreviousPaintedTextures() const { return previousPaintedTextures; }

    void Awake() override;

    Lightmaps sourceTextures;          ///< the scene's untinted lightmaps
    Lightmaps previousPaintedTextures; ///< the painted set now installed

private:
    void CaptureSources();
    void InstallPainted(Lightmaps painted);
    dv::Routine Paint(dv::Color color);

    dv::RoutineHandle painting;
};

} // namespace Duskvane

/*
 * Multiplies lightmap pixels by a colour, through lookup tables, on copies of the source textures.
 * Both paint calls capture the sources if needed and stop a painting in progress, then build a
 * full new set. The immediate one does so in a single call, the other in a routine that yields
 * between slices. Either way the set is installed only when complete, so the old lightmaps stay on
 * show until then.
 */
#include "world/LightmapBlender.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/render/Lightmaps.h"

#include <cmath>

namespace Duskvane {

// Filled once per paint, so each pixel costs three lookups. Factor 0.5 maps 255 to 127.5, rounded
// to 128; factor 1.5 maps 200 to 300, clamped to 255.
LightmapBlender::Tint::Tint(const dv::Color& color) {
    const float factors[3] = {color.r, color.g, color.b};
    for (int channel = 0; channel < 3; ++channel)
        for (int v = 0; v < 256; ++v)
            table[size_t(channel)][size_t(v)] =
                uint8_t(dv::Mathf::Clamp(std::round(float(v) * factors[channel]), 0.0f, 255.0f));
}

void LightmapBlender::PaintPixels(dv::Texture2D& texture, const Tint& tint, size_t begin, size_t end) {
    std::vector<dv::Color32>& pixels = texture.MutablePixels32();
    for (size_t i = begin; i < end; ++i)
        pixels[i] = tint.Paint(pixels[i]);
}

void LightmapBlender::Awake() {
    CaptureSources();
}

void LightmapBlender::CaptureSources() {
    // The scene's look may install its lightmaps after this woke; nothing painted is a source.
    if (sourceTextures.empty() && previousPaintedTextures.empty()) sourceTextures = dv::Lightmaps::Textures();
}

// Installs first, so the old textures are still held by the member while the switch happens.
void LightmapBlender::InstallPainted(Lightmaps painted) {
    dv::Lightmaps::Install(painted);
    previousPaintedTextures = std::move(painted); // the set painted before is released here
}

void LightmapBlender::PaintLightmapImmediately(const dv::Color& color,
                                               const std::optional<Lightmaps>& source) {
    CaptureSources();
    // A routine left running would finish later and install its older tint over this one.
    StopRoutine(painting);
    const Tint tint(color);
    Lightmaps painted;
    for (const auto& texture : source ? *source : sourceTextures) {
        if (!texture) {
            // An empty slot stays empty, keeping the painted list's indices equal to the source's.
            painted.push_back(nullptr);
            continue;
        }
        auto copy = std::make_shared<dv::Texture2D>(*texture);
        PaintPixels(*copy, tint, 0, copy->GetPixels32().size());
        copy->Apply();
        painted.push_back(std::move(copy));
    }
    InstallPainted(std::move(painted));
}

void LightmapBlender::PaintLightmapAsync(const dv::Color& color) {
    CaptureSources();
    StopRoutine(painting);
    painting = StartRoutine(Paint(color));
}

dv::Routine LightmapBlender::Paint(dv::Color color) {
    const Tint tint(color);
    const Lightmaps sources = sourceTextures; // kept alive for the whole painting
    Lightmaps painted;
    // Carries over between textures: 40,000 pixels go as 32,769 and 7,231, and the next texture's
    // first slice is then at most 25,538.
    int paintedSinceWait = 0;
    for (const auto& texture : sources) {
        if (!texture) {
            painted.push_back(nullptr);
            continue;
        }
        auto copy = std::make_shared<dv::Texture2D>(*texture);
        const size_t count = copy->GetPixels32().size();
        size_t done = 0;
        while (done < count) {
            // The counter passes the limit on the 32,769th pixel, and the frame ends there.
            const size_t slice =
                std::min(count - done, size_t(maxPaintedPixelsInFrame + 1 - paintedSinceWait));
            PaintPixels(*copy, tint, done, done + slice);
            done += slice;
            paintedSinceWait += int(slice);
            if (paintedSinceWait > maxPaintedPixelsInFrame) {
                paintedSinceWait = 0;
                co_await dv::WaitForEndOfFrame();
            }
        }
        copy->Apply();
        painted.push_back(std::move(copy));
        co_await dv::WaitForEndOfFrame();
    }
    InstallPainted(std::move(painted));
}

} // namespace Duskvane

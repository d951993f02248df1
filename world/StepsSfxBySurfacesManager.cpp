/*
 * Turns the scene's list of surfaces into a lookup from tag to loaded clips and picks footsteps
 * from it. Awake builds the table and the default set once; later calls only read them. A position
 * is resolved to a ground tag, the tag to its clips, and the default set covers whatever fails on
 * the way.
 */
#include "world/StepsSfxBySurfacesManager.h"

#include "core/GroundTagExtension.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Random.h"

namespace Duskvane::Level {

void StepsSfxBySurfacesManager::SfxBySurface::Reflect(dv::TypeBuilder<SfxBySurface, SfxBySurface>& b) {
    b.Field("SurfaceTag", &SfxBySurface::SurfaceTag).Field("AudioClips", &SfxBySurface::AudioClips);
}

void StepsSfxBySurfacesManager::Reflect(dv::TypeBuilder<StepsSfxBySurfacesManager>& b) {
    b.Field("sfxBySurfacesSource", &StepsSfxBySurfacesManager::sfxBySurfacesSource)
        .Field("defaultSurfaceTag", &StepsSfxBySurfacesManager::defaultSurfaceTag);
}

void StepsSfxBySurfacesManager::Awake() {
    sfxBySurfaces.clear();
    for (const SfxBySurface& entry : sfxBySurfacesSource) {
        Clips clips;
        for (const dv::SoundRef& ref : entry.AudioClips) {
            // Clips that don't load are dropped here, so a non-empty list never yields a null
            // clip.
            if (auto clip = dv::AudioClip::Get(ref.Path())) clips.push_back(std::move(clip));
        }
        sfxBySurfaces[entry.SurfaceTag] = std::move(clips); // a later entry of a tag replaces it
    }
    // Looked up after the loop, when the table is complete; an unknown default tag leaves an empty
    // set and therefore silence.
    const auto found = sfxBySurfaces.find(defaultSurfaceTag);
    defaultSfx = found != sfxBySurfaces.end() ? found->second : Clips{};
}

std::shared_ptr<const dv::AudioClip> StepsSfxBySurfacesManager::Pick(const Clips& clips) {
    if (clips.empty()) return nullptr;
    return clips[size_t(dv::Random::Global().RangeExclusive(0, int(clips.size())))];
}

std::shared_ptr<const dv::AudioClip>
StepsSfxBySurfacesManager::GetClipForCurrentSurface(const dv::Vector3& agentPosition) const {
    // With a single surface there is nothing to tell apart, so the probe is skipped.
    if (sfxBySurfaces.size() == 1) return Pick(defaultSfx);
    if (const auto tag = GroundTagExtension::GetGroundTag(agentPosition)) {
        // A tag missing from the table and a tag with no clips both fall through to the default.
        if (const Clips* clips = GetSfxByTag(*tag); clips && !clips->empty()) return Pick(*clips);
    }
    return Pick(defaultSfx);
}

// Uses find, as indexing would add an empty entry for an unknown tag. The pointer refers into the
// table, so it is valid only until Awake rebuilds it.
const Clips* StepsSfxBySurfacesManager::GetSfxByTag(const std::string& tag) const {
    const auto found = sfxBySurfaces.find(tag);
    return found != sfxBySurfaces.end() ? &found->second : nullptr;
}

} // namespace Duskvane::Level

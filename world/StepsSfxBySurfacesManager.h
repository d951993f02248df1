// Footstep sounds by the kind of ground: a table from surface tag to clips, the default surface
// for ground without a tag (or without clips of its own), and the probe below a position. The
// player's steps and the characters' steps both ask it.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Managers.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Duskvane::Level {

using Clips = std::vector<std::shared_ptr<const dv::AudioClip>>;

class StepsSfxBySurfacesManager : public dv::ComponentT<StepsSfxBySurfacesManager, MyBehaviour> {
public:
    static constexpr float rayDistance = 1.25f; ///< how far below a position the ground is looked for

    struct SfxBySurface {
        std::string SurfaceTag;
        std::vector<dv::SoundRef> AudioClips;
        static void Reflect(dv::TypeBuilder<SfxBySurface, SfxBySurface>& b);
    };

    static StepsSfxBySurfacesManager* Instance() { return dv::Managers::Get<StepsSfxBySurfacesManager>(); }

    /// A random clip of the surface under `agentPosition` (the default surface where the ground
    /// has no tag or its tag no clips); null when even the default has none.
    std::shared_ptr<const dv::AudioClip> GetClipForCurrentSurface(const dv::Vector3& agentPosition) const;
    /// The clips of `tag`, or null when the table has none for it.
    const Clips* GetSfxByTag(const std::string& tag) const;

    void Awake() override;
    static void Reflect(dv::TypeBuilder<StepsSfxBySurfacesManager>& b);

    // Scene data.
    std::vector<SfxBySurface> sfxBySurfacesSource;
    std::string defaultSurfaceTag;

private:
    static std::shared_ptr<const dv::AudioClip> Pick(const Clips& clips);

    std::map<std::string, Clips> sfxBySurfaces;
    Clips defaultSfx;
};

} // namespace Duskvane::Level

// Switches its own object on or off by the current graphics quality level. It stays subscribed
// while switched off, so it can switch itself on again.
#pragma once

#include "core/GameSettings.h"
#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"

#include <vector>

namespace Duskvane {

struct ActiveByQualityLevel {
    TypeQualityLevel QualityLevel = TypeQualityLevel::Low;
    bool Active = true;
    static void Reflect(dv::TypeBuilder<ActiveByQualityLevel, ActiveByQualityLevel>& b);
};

class RenderByGraphicsLevelController : public MyBehaviour {
public:
    std::vector<ActiveByQualityLevel> qualityLevels = {
        {TypeQualityLevel::Low, true}, {TypeQualityLevel::Middle, true}, {TypeQualityLevel::High, true}};

    void Awake() override;
    void OnDestroy() override;
    /// The first entry for the current level decides; without one nothing changes.
    void Apply();

    static void Reflect(dv::TypeBuilder<RenderByGraphicsLevelController>& b);

private:
    dv::EventToken subscription;
};

} // namespace Duskvane

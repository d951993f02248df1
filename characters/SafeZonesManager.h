// The safe zones of a scene (one manager per scene): whether the player stands in any of them.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/scene/Managers.h"

#include <vector>

namespace Duskvane {

class SafeZone;

class SafeZonesManager : public MyBehaviour {
public:
    static SafeZonesManager* Instance() { return dv::Managers::Get<SafeZonesManager>(); }

    /// True when any safe zone has the player inside; false before the zones are gathered.
    bool IsPlayerInSafeZone() const;
    /// The same through the scene's manager; false in a scene without one (it then has no safe zones).
    static bool PlayerInSafeZone();

    void Start() override;

private:
    std::vector<dv::Handle<SafeZone>> allSafeZones;
    bool gathered = false;
};

} // namespace Duskvane

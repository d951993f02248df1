// A trigger volume in which the player is left alone by zone characters.
#pragma once

#include "core/MyBehaviour.h"

namespace Duskvane {

class SafeZone : public MyBehaviour {
public:
    bool IsPlayerInside = false;

    void OnTriggerEnter(dv::Collider& other) override;
    void OnTriggerExit(dv::Collider& other) override;
};

} // namespace Duskvane

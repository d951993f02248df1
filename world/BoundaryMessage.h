// A volume at the edge of a location: the player walking into it is told that the way ends here
// (the help text "boundaryMessage"); walking out hides the help text again.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace Duskvane {

class BoundaryMessage : public dv::ComponentT<BoundaryMessage, MyBehaviour> {
public:
    static constexpr const char* messageKey = "boundaryMessage";

    void OnTriggerEnter(dv::Collider& other) override;
    void OnTriggerExit(dv::Collider& other) override;
    static void Reflect(dv::TypeBuilder<BoundaryMessage>&) {}
};

} // namespace Duskvane

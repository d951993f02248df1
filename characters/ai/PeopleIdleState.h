// A person at rest: it stands, looks for enemies, takes a guard point from its spawn zone, and is
// kept on the navigation mesh.
#pragma once

#include "characters/ai/CommonIdleState.h"
#include "engine/math/Vector3.h"

#include <optional>

namespace Duskvane::AI {

class PeopleIdleState : public CommonIdleState {
public:
    void Handle(Context& context) override;
    const char* TypeName() const override { return "PeopleIdleState"; }

private:
    std::optional<dv::Vector3> previousPosition; ///< where it was last put on the mesh
};

} // namespace Duskvane::AI

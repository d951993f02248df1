// An exit of a location: the player walking into its volume is asked whether to travel to
// jumpingLocationName, where he appears at jump point jumpPointIndex. In the story phases listed
// in excludedPhases the exit is closed and says so instead.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

#include <string>
#include <vector>

namespace Duskvane {

class JumpToLevel : public dv::ComponentT<JumpToLevel, MyBehaviour> {
public:
    std::string jumpingLocationName;
    int jumpPointIndex = 0;
    std::vector<int> excludedPhases; ///< story phase numbers

    /// Closed in the current story phase (no story manager: open).
    bool IsExcluded() const;
    /// Travels, once the player said yes.
    void Jump();

    void OnTriggerEnter(dv::Collider& other) override;
    static void Reflect(dv::TypeBuilder<JumpToLevel>& b);
};

} // namespace Duskvane

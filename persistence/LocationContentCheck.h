// The content check of the locations, run by `duskvane --validate-assets`: every mesh, material,
// texture and heightmap a scene, template or material names exists; chest ids are valid element
// names and used once in the whole game; every exit leads to a scene that has the jump point it
// names. Each problem names the file and line.
#pragma once

#include "engine/assets/LoadReport.h"

namespace Duskvane {

class LocationContentCheck {
public:
    /// Checks every scene, template and material under the asset root.
    static void Run(dv::LoadReport& report);
};

} // namespace Duskvane

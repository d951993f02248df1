// The built-in test scene the game starts in until scenes are loaded from files: a handful of
// drifting objects driven by routines and the seeded random source, so that a run shows the
// frame loop at work and two runs with the same seed and frame time can be compared.
#pragma once

#include "engine/core/Scene.h"

#include <memory>
#include <string>

namespace Duskvane {

/// Null (with a logged error) for names it does not know.
std::unique_ptr<dv::Scene> BuildSandboxScene(const std::string& name);

} // namespace Duskvane

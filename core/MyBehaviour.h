// Base of every scene component of the game. Its cached lookups of the engine components on its
// own object (transform, renderer, audio source, ...) come with the foundation issue of Part 1.1;
// until then it is a plain component, and derived classes already name it as their base.
#pragma once

#include "engine/core/Component.h"

namespace Duskvane {

class MyBehaviour : public dv::Component {};

} // namespace Duskvane

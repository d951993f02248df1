/*
 * Marks its own object's position, read once at start, on the minimap.
 */
#include "story/chapter1/AfterPlanting.h"

#include "engine/core/Transform.h"
#include "story/StoryScript.h"

namespace Duskvane {

void AfterPlanting::Start() {
    StoryScript::CloseAllExits();
    StoryScript::PointMinimap(GetGameObject().GetTransform().Position());
}

} // namespace Duskvane

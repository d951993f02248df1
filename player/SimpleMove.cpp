/*
 * Latches a flag on the first Space press and from then on moves the object every frame,
 * regardless of its own rotation.
 */
#include "player/SimpleMove.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace Duskvane {

void SimpleMove::Update() {
    if (dv::Input::GetKeyDown(dv::KeyCode::Space)) started = true;
    if (started)
        cacheTransform()->Translate(dv::Vector3::left() * (speed * dv::Time::DeltaTime()), dv::Space::World);
}

} // namespace Duskvane

#include "services/FPSCount.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"

#include <cmath>
#include <string>

namespace Duskvane {

void FPSCount::Update() {
    const float delta = dv::Time::DeltaTime();
    dv::Text* label = TextBox.Get();
    if (!label || delta <= 0) return; // a frozen frame has no rate; the last one stays up
    label->text = std::to_string(int(std::nearbyint(1.0 / double(delta))));
}

} // namespace Duskvane

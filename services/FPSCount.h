// Development frame-rate label: every frame shows 1 / the frame time, rounded half to even.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/ui/Text.h"

namespace Duskvane {

class FPSCount : public MyBehaviour {
public:
    dv::Handle<dv::Text> TextBox; ///< scene data

    void Update() override;
    static void Reflect(dv::TypeBuilder<FPSCount>& b) { b.Field("TextBox", &FPSCount::TextBox); }
};

} // namespace Duskvane

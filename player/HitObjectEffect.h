// Blood or dust where a blow or a bullet struck, stuck to what it struck, gone when it has played.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace dv {
class ParticleSystem;
}

namespace Duskvane {

class HitObjectEffect : public MyBehaviour {
public:
    /// Type 0 shows blood, any other dust; placed at `position` under `newParent`, turned toward the
    /// player with 45 degrees of yaw.
    void SetEffectData(int type, const dv::Vector3& position, dv::Transform* newParent);

    static void Reflect(dv::TypeBuilder<HitObjectEffect>& b);

    dv::Handle<dv::ParticleSystem> bloodEffect, dustEffect;

private:
    dv::Routine DestroyWhenStopped();
    dv::Handle<dv::ParticleSystem> currentEffect;
};

} // namespace Duskvane

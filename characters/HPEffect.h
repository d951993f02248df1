// The floating damage number over a hit character: "-12 HP" rising and fading, gone when its
// animation has played once.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace dv {
class Animator;
class TextMesh;
} // namespace dv

namespace Duskvane::NPC {

class HPEffect : public MyBehaviour {
public:
    /// Text "-{hp} HP" at a world position, turned by Euler angles.
    void Init(int hp, const dv::Vector3& startPosition, const dv::Vector3& rotation);

    void Start() override;
    static void Reflect(dv::TypeBuilder<HPEffect>& b);

    dv::Handle<dv::TextMesh> hpText;
    dv::Handle<dv::Animator> animator;

private:
    dv::Routine DestroyWhenPlayed();
};

} // namespace Duskvane::NPC

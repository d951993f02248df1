// A capsule that follows a figure's pose: standing, sitting or lying, it is fitted round the limbs
// of the figure's ragdoll as its bones are posed now, so that looking at the figure finds it and
// looking where a standing figure's head would be does not.
#pragma once

namespace dv {
class CapsuleCollider;
class GameObject;
} // namespace dv

namespace Duskvane {

/// Fits `capsule` round the limb capsules under `figure` (the capsule itself left out), in the space
/// of the capsule's object: along the longest side of the box round them, as thick as the box is
/// across the other two. Changes it only when some measure is off by more than `slack`; false
/// when it was left as it was (also when the figure has no limbs).
bool FitCapsuleRoundLimbs(dv::CapsuleCollider& capsule, const dv::GameObject& figure, float slack);

} // namespace Duskvane

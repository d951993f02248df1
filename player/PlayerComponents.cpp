// Every component class of player/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "player/PlayerComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "items/Item.h" // WeaponController.h reads its handles inline
#include "player/GamepadControll.h"
#include "player/HeadBob.h"
#include "player/HitObjectEffect.h"
#include "player/JoysticPlacementArea.h"
#include "player/Joystick.h"
#include "player/JumpButton.h"
#include "player/MoveButton.h"
#include "player/MoveControl.h"
#include "player/PlayerBullet.h"
#include "player/PlayerStats.h"
#include "player/RangedWeaponController.h"
#include "player/RotationArea.h"
#include "player/SimpleMove.h"
#include "player/SleepManager.h"
#include "player/StaminaParameter.h"
#include "player/WeaponController.h"

namespace Duskvane {

void RegisterPlayerComponents() {
    using R = dv::ComponentRegistry;
    R::Register<GamepadControll>();
    R::Register<HeadBob>();
    R::Register<UI::JoysticPlacementArea>();
    R::Register<Joystick>();
    R::RegisterManager<JumpButton>();
    R::Register<MoveButton>();
    R::RegisterManager<MoveControl>();
    R::RegisterManager<PlayerStats>();
    R::RegisterManager<SleepManager>();
    R::Register<SleepZone>();
    R::Register<RotationArea>();
    R::Register<SimpleMove>();
    R::Register<Player::StaminaParameter>();
    R::RegisterManager<WeaponController, WeaponHolder>(); // found as either
    R::Register<HitObjectEffect>();
    R::Register<PlayerBullet>();
    R::Register<RangedWeaponController>();
}

} // namespace Duskvane

// What the code below the interface (items, the player's weapons and controls, dialogs, exits)
// asks of the scene's heads-up display, without including it. The display implements these and
// each scene finds it under this class as one of its managers.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/scene/Managers.h"

#include <functional>
#include <string>
#include <string_view>

namespace dv {
class GameObject;
}

namespace Duskvane {

class GameDisplay : public MyBehaviour {
public:
    /// The scene's display; null, with one error naming it, when the scene has none.
    static GameDisplay* Instance() { return dv::Managers::Get<GameDisplay>(); }

    /// Weapon condition ring: v in 0..1, below 0 for no weapon.
    virtual void SetWeaponStateValue(float v) = 0;
    /// Outfit condition ring: v in 0..1, below 0 for no outfit.
    virtual void SetOutfitStateLine(float v) = 0;
    /// The ammunition label for that ammunition's id, empty for none.
    virtual void UpdateCountAmmo(std::string_view itemID) = 0;
    /// The weapon slot button, shown only while both slots hold items.
    virtual void UpdateSlotButtonVisible() = 0;
    virtual void SetBreakMessageVisible(bool visible) = 0;
    /// false hides the movement controls; true shows the chosen ones again.
    virtual void SetMovementControllVisiblity(bool visibility) = 0;
    /// The display's own movement joystick, look joystick and look area (any may be unset).
    virtual dv::GameObject* MovementJoystickObject() const = 0;
    virtual dv::GameObject* RotationJoystickObject() const = 0;
    virtual dv::GameObject* RotationAreaObject() const = 0;
    /// The interface button sound.
    virtual void PlayButtonSound() = 0;
    virtual void SetFixPopupVisible(bool visible) = 0;
    virtual void ShowNotAviableLocationPopup() = 0;
    /// Asks before travelling to `locationName`; OK runs `actionSucces`.
    virtual void ShowAcceptJumpToLevel(const std::string& locationName,
                                       std::function<void()> actionSucces) = 0;
    virtual void HideAcceptJumpToLevel() = 0;
    /// A talk is on screen (the inventory stays shut, a story step may wait for it).
    virtual bool IsDialogVisible() const = 0;
};

} // namespace Duskvane

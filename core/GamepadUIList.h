// A list of buttons worked with a gamepad: up and down (the d-pad or the left stick) move the
// focus, A presses the focused button, B goes back. Of the lists shown at one time the one shown
// last has the pad (a popup's over the menu's), so closing the popup hands the pad back. The
// focused button carries a bar in `focusColor` on its left edge while its list has the pad and
// the pad is what the player uses: the bar shows from the first press or push of the pad, and goes
// again when the mouse moves or clicks or the screen is touched.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Color.h"

#include <vector>

namespace dv {
class Button;
class GameObject;
} // namespace dv

namespace Duskvane {

class GamepadUIList : public dv::ComponentT<GamepadUIList, MyBehaviour> {
public:
    static constexpr dv::KeyCode submitKey = dv::KeyCode::JoystickButton0; ///< A
    static constexpr dv::KeyCode backKey = dv::KeyCode::JoystickButton1;   ///< B
    static constexpr dv::KeyCode upKey = dv::KeyCode::JoystickButton11;    ///< d-pad up
    static constexpr dv::KeyCode downKey = dv::KeyCode::JoystickButton12;  ///< d-pad down
    static constexpr const char* stickAxis = "GamepadVerticalMovement";    ///< up is positive
    static constexpr float stickPush = 0.5f;    ///< a stick pushed this far moves the focus one step
    static constexpr float stickRelease = 0.3f; ///< and must come back within this before the next

    /// Scene data: the buttons in order; empty, the buttons shown among its children, in order.
    std::vector<dv::Handle<dv::Button>> buttons;
    dv::Handle<dv::Button> backButton; ///< scene data: what B presses while it is shown
    bool hideOnBack = false;           ///< scene data: B hides the list's object when no back button is shown
    dv::Color focusColor{0.886f, 0.718f, 0.4f, 1};

    /// Replaces the buttons (rows made at run time); the focus goes back to the first.
    void FillButtonsArray(const std::vector<dv::Button*>& list);
    /// The buttons the pad moves over now: shown and interactable, in order.
    std::vector<dv::Button*> Buttons() const;
    /// The button A would press now; null without one.
    dv::Button* Focused() const;
    /// Shown, and the last of the shown lists to appear.
    bool HasGamepad() const;
    /// The pad was pressed or pushed since the mouse or a touch was last used (false at start).
    static bool PadInUse();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<GamepadUIList>& b);

private:
    /// Notes which the player used this frame, the pad or the mouse and touches.
    static void NoticeDevice();
    void Move(int step, size_t count);
    void Back();
    void ShowFocus(dv::Button* button);
    void HideFocus();

    size_t focus_ = 0;
    bool hadGamepad_ = false;
    bool stickHeld_ = false;
    dv::Handle<dv::GameObject> marker_;
};

} // namespace Duskvane

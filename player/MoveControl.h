// Moves the player's body (a character controller) and turns the first-person view: the body turns
// about its vertical axis, the camera only pitches. Every frame it reads the gamepad, Space, the
// selected look control, the desktop keys (W A S D and the arrow keys, Left Shift to run), the
// on-screen arrows and the movement stick, all through one movement step; it also runs the jump
// with its landing animation, re-centres the pitch after the player walks on, drives the camera's
// head bob, and captures the mouse for looking while the game runs.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Managers.h"

#include <optional>

namespace dv {
class Animator;
class CharacterController;
class Transform;
} // namespace dv

namespace Duskvane {

class GamepadControll;
class IMovementController;
class JumpButton;
class Joystick;
class RotationArea;
namespace Player {
class StaminaParameter;
}

class MoveControl : public MyBehaviour {
public:
    enum class MovementType { None = 0, Normal = 1, Run = 2 };

    static constexpr const char* groundingClipName = "CameraGrounding";
    static constexpr float minXAngleToAutoCenter = 5;       ///< degrees of pitch
    static constexpr float minDistanceToAutoRotateWalk = 4; ///< walked since the last look-around
    static constexpr float minDistanceToAutoRotateRun = 7;
    static constexpr float smoothCenterSpeed = 1.5f; ///< degrees per frame, times the time scale
    static constexpr float normalMovementSpeed = 6;
    static constexpr float runMovementSpeed = 10;
    static constexpr float MaxCameraAngleOffset = 80;
    static constexpr float landingPause = 0.4f;          ///< seconds after a landing before the next jump
    static constexpr float mouseDegreesPerPixel = 0.15f; ///< the captured mouse at middle sensitivity

    static MoveControl* Instance() { return dv::Managers::Get<MoveControl>(); }

    bool BlockingMove() const { return blockingMove; }
    /// While set no walking, running or jumping; looking still works. Also hides (true) or shows
    /// again (false) the on-screen movement controls.
    void SetBlockingMove(bool value);

    /// The arrow buttons' requests of this frame, cleared at its end.
    bool MovedFront = false, MovedBack = false, MovedRight = false, MovedLeft = false;

    MovementType CurrentMovementType() const { return currentMovementType; }
    /// A finger is on the selected look control.
    bool NowRotating() const;

    float CameraRotationXAngle = 0; ///< the camera's pitch, degrees, kept within +-80
    /// Remembers where the body is as the reference for re-centring the pitch.
    void UpdatePositionAutoCenterCounter();
    void UpdateSensetivity();
    void UpdateRotationController();
    /// Clamps CameraRotationXAngle to +-80 and writes it as the camera's local pitch.
    void UpdateCameraRotation();
    /// A jump request (Space or the jump button).
    void OnPlayerJumped();

    /// The look factor of a sensitivity setting for the rotation stick or the touch area (0 for an
    /// unknown setting).
    static float SensetivityFor(int setting, bool touchArea);

    bool IsJumping() const { return jumpRoutine.IsRunning(); }
    bool IsCentering() const { return centerRoutine.IsRunning(); }
    /// Ends a running re-centring of the pitch (the automatic aim takes the camera over).
    void StopAutoCenter() { StopRoutine(centerRoutine); }
    /// Set while the automatic aim turns the view: no re-centring starts meanwhile.
    bool rotatingToEnemy = false;
    const std::optional<dv::Vector3>& PositionAutoCenterCounter() const { return positionAutoCenterCounter; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Reflect(dv::TypeBuilder<MoveControl>& b);

    // Scene data.
    float jumpDuration = 0.25f;            ///< seconds the jump pushes upward
    float jumpVelocity = 14;               ///< upward speed while pushing, against gravity
    float jumpStartDirectionFactor = 0.8f; ///< on the horizontal velocity at take-off
    dv::Handle<dv::CharacterController> movedCharacterController;
    dv::Handle<dv::Transform> rotatedCamera;
    dv::Handle<Joystick> rotationJoystick;
    dv::Handle<Joystick> movementJoystick;
    dv::Handle<RotationArea> rotationArea;

    bool blockingMove = false;
    dv::Vector3 moveDirection;
    dv::Handle<dv::Transform> movedTransform;
    dv::Handle<dv::Animator> cameraAnimator;
    dv::Handle<GamepadControll> gamepadMovement;
    dv::Handle<JumpButton> jumpButton;
    std::optional<dv::Vector3> positionAutoCenterCounter;
    MovementType currentMovementType = MovementType::None;
    bool lastIsRunningNow = false;
    dv::Handle<Player::StaminaParameter> staminaParameter;

private:
    IMovementController* RotationController() const;
    /// One source's movement: (x, y) in the body's local plane, running if asked and allowed.
    void Move(const dv::Vector2& input, bool running);
    /// Yaw by x x frame time degrees, pitch by y x -0.75 x frame time.
    void Turn(const dv::Vector2& by);
    void LookAround();
    void DesktopKeys();
    void SetCameraSpeed(float speed);
    dv::Routine Jump();
    dv::Routine SmoothCenter();

    enum class RotationKind { Joystick, Touchpad };
    RotationKind rotationKind = RotationKind::Joystick;
    int sensetivitySetting = 1;
    dv::RoutineHandle jumpRoutine;
    dv::RoutineHandle centerRoutine;
    bool jumpSubscribed = false;
};

DV_ENUM_NAMES(MoveControl::MovementType, {"None", MoveControl::MovementType::None},
              {"Normal", MoveControl::MovementType::Normal}, {"Run", MoveControl::MovementType::Run})

} // namespace Duskvane

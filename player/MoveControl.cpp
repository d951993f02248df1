/*
 * Turns the frame's movement and look input into motion of the body and pitch of the camera.
 * Update is the hub: it resets the movement type, applies gravity, then hands the movement sources
 * to Move and the look sources to Turn or LookAround. moveDirection is shared state: Move leaves a
 * velocity in it and Jump takes its start velocity from it. Jump and SmoothCenter are routines
 * that go on over many frames beside Update, and their handles keep a second one from starting.
 * Start has to come first, since Update moves nothing until movedTransform is filled.
 */
#include "player/MoveControl.h"

#include "core/GameDisplay.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/GroundTagExtension.h"
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Managers.h"
#include "player/GamepadControll.h"
#include "player/Joystick.h"
#include "player/JumpButton.h"
#include "player/PlayerStats.h"
#include "player/RotationArea.h"
#include "player/StaminaParameter.h"
#include "world/SoundStepsManager.h"

#include <cmath>

namespace Duskvane {

// Runtime handles such as movedTransform and cameraAnimator are left out, because Start derives
// them from the handles listed here.
void MoveControl::Reflect(dv::TypeBuilder<MoveControl>& b) {
    b.Field("jumpDuration", &MoveControl::jumpDuration)
        .Field("jumpVelocity", &MoveControl::jumpVelocity)
        .Field("jumpStartDirectionFactor", &MoveControl::jumpStartDirectionFactor)
        .Field("movedCharacterController", &MoveControl::movedCharacterController)
        .Field("rotatedCamera", &MoveControl::rotatedCamera)
        .Field("rotationJoystick", &MoveControl::rotationJoystick)
        .Field("movementJoystick", &MoveControl::movementJoystick)
        .Field("rotationArea", &MoveControl::rotationArea);
}

// For the rotation stick the result ends up as degrees of yaw per second: with 110, a normalized x
// of 1 and a frame of 0.02 s, Turn yaws the body by 2.2 degrees.
float MoveControl::SensetivityFor(int setting, bool touchArea) {
    switch (TypeSensetivityMovementAndRotation(setting)) {
    case TypeSensetivityMovementAndRotation::Low:
        return touchArea ? 375.0f : 95.0f;
    case TypeSensetivityMovementAndRotation::Middle:
        return touchArea ? 750.0f : 110.0f;
    case TypeSensetivityMovementAndRotation::High:
        return touchArea ? 1300.0f : 125.0f;
    }
    return 0;
}

namespace {
/// The T on the display's control object, or on its children.
template <class T> dv::Handle<T> ControlOf(dv::GameObject* go) {
    return go ? dv::Handle<T>(go->GetComponentInChildren<T>(true)) : dv::Handle<T>();
}
} // namespace

void MoveControl::Start() {
    // The rig and the display are separate templates: controls the rig was not given are the
    // display's.
    if (const GameDisplay* ui = dv::Managers::Find<GameDisplay>()) {
        // A handle already set by the scene data wins; the display fills only the empty ones.
        if (!movementJoystick) movementJoystick = ControlOf<Joystick>(ui->MovementJoystickObject());
        if (!rotationJoystick) rotationJoystick = ControlOf<Joystick>(ui->RotationJoystickObject());
        if (!rotationArea) rotationArea = ControlOf<RotationArea>(ui->RotationAreaObject());
    }
    if (auto* body = movedCharacterController.Get())
        movedTransform = &body->GetTransform();
    else
        dv::Log::Error("MoveControl on '", GetGameObject().Name(),
                       "' has no movedCharacterController: the player cannot move");
    if (auto* camera = rotatedCamera.Get())
        cameraAnimator = camera->GetGameObject().GetComponent<dv::Animator>();
    gamepadMovement = GetComponent<GamepadControll>();
    jumpButton = dv::Managers::Find<JumpButton>(); // a scene without the display has none
    UpdateSensetivity();
    UpdateRotationController();
    // Writes the starting pitch at once, so the camera does not keep the local x angle it was
    // placed with until the first look.
    UpdateCameraRotation();
    // The flag keeps one click from asking for two jumps should Start run again.
    if (auto* button = jumpButton.Get(); button && !jumpSubscribed) {
        button->OnClick.Add(this, &MoveControl::OnPlayerJumped);
        jumpSubscribed = true;
    }
    if (PlayerStats* stats = PlayerStats::Instance()) staminaParameter = stats->StaminaParameter();
    if (!staminaParameter)
        dv::Log::Error(
            "MoveControl: the scene has no PlayerStats with a StaminaParameter, so the player cannot run");
}

// Update no longer runs once the component is disabled, so the cursor has to be released here.
void MoveControl::OnDisable() {
    dv::Cursor::SetLocked(false);
}

// A jump already under way still finishes: Move and OnPlayerJumped test the flag, the Jump loop
// does not.
void MoveControl::SetBlockingMove(bool value) {
    blockingMove = value;
    if (GameDisplay* ui = dv::Managers::Find<GameDisplay>()) ui->SetMovementControllVisiblity(!value);
}

// The result is null when the selected control's handle is empty, so callers test it before use.
IMovementController* MoveControl::RotationController() const {
    if (rotationKind == RotationKind::Touchpad) return rotationArea.Get();
    return rotationJoystick.Get();
}

bool MoveControl::NowRotating() const {
    const IMovementController* controller = RotationController();
    return controller && controller->IsUsingNow();
}

void MoveControl::UpdatePositionAutoCenterCounter() {
    if (auto* body = movedTransform.Get()) positionAutoCenterCounter = body->Position();
}

void MoveControl::UpdateSensetivity() {
    sensetivitySetting = int(GameSettings::SensetivityMovementAndRotation());
}

void MoveControl::UpdateRotationController() {
    // A setting that matches neither case leaves the previous kind in force.
    switch (GameSettings::RotationControll()) {
    case TypeRotationControll::Touchpad:
        rotationKind = RotationKind::Touchpad;
        break;
    case TypeRotationControll::Joystick:
        rotationKind = RotationKind::Joystick;
        break;
    }
}

// Callers add to CameraRotationXAngle without a bound and rely on the clamp here. It comes before
// the camera test, so the field stays in range even without a camera.
void MoveControl::UpdateCameraRotation() {
    CameraRotationXAngle =
        dv::Mathf::Clamp(CameraRotationXAngle, -MaxCameraAngleOffset, MaxCameraAngleOffset);
    dv::Transform* camera = rotatedCamera.Get();
    if (!camera) return;
    const dv::Vector3 e = camera->LocalEulerAngles();
    camera->SetLocalEulerAngles({CameraRotationXAngle, e.y, e.z});
}

void MoveControl::SetCameraSpeed(float speed) {
    if (auto* animator = cameraAnimator.Get()) animator->speed = speed;
}

void MoveControl::Update() {
    // The mouse looks around while the game runs and points at the interface while it is frozen,
    // or while Left Alt is held (for the display's buttons during play).
    dv::Cursor::SetLocked(!GameManager::FreezeGame() && !dv::Input::GetKey(dv::KeyCode::LeftAlt));

    // Last frame's type has to be saved before the reset below. Move needs it to tell a continued
    // run from a new one, and LookAround to choose the distance for re-centring.
    lastIsRunningNow = currentMovementType == MovementType::Run;
    currentMovementType = MovementType::None;
    dv::CharacterController* body = movedCharacterController.Get();
    // Move, Turn and LookAround use the body or its transform without a test of their own, so this
    // return must stay ahead of them.
    if (!body || !movedTransform) return;

    if (const GamepadControll* pad = gamepadMovement.Get()) {
        const dv::Vector2 movement = pad->NormalizedMovement();
        // The gamepad passes false for running, so it moves the body at walking speed only.
        if (movement != dv::Vector2::zero()) Move(movement, false);
        const dv::Vector2 rotation = pad->NormalizedRotation();
        if (rotation != dv::Vector2::zero()) Turn(rotation);
    }
    // At this point moveDirection still holds what the last movement step left in it, as the
    // gravity step below has not yet replaced it.
    if (dv::Input::GetKeyDown(dv::KeyCode::Space)) OnPlayerJumped();
    LookAround();

    // The fall does not accelerate: each frame moves the body by gravity times the frame time,
    // which amounts to a constant speed. With no movement input, moveDirection keeps this value
    // until the next frame.
    moveDirection = dv::Physics::Gravity() * dv::Time::DeltaTime();
    body->Move(moveDirection);

    // Front and back win over right and left, and front wins over back, so the arrow buttons never
    // give a diagonal.
    if (MovedFront || MovedBack)
        Move({0, MovedFront ? 1.0f : -1.0f}, dv::Input::GetKey(dv::KeyCode::LeftShift));
    else if (MovedRight || MovedLeft)
        Move({MovedRight ? 1.0f : -1.0f, 0}, dv::Input::GetKey(dv::KeyCode::LeftShift));
    DesktopKeys();
    if (Joystick* stick = movementJoystick.Get(); stick && stick->IsUsingNow()) {
        const dv::Vector2 n = stick->GetNormalizedPosition();
        Move(n, stick->IsRunning);
    }

    // During a jump the routine owns the animator's speed; setting it here as well would undo the
    // stop at take-off and the landing clip's speed.
    if (!jumpRoutine.IsRunning()) {
        switch (currentMovementType) {
        case MovementType::Normal:
            SetCameraSpeed(1);
            break;
        case MovementType::Run:
            SetCameraSpeed(2);
            break;
        case MovementType::None:
            SetCameraSpeed(0);
            break;
        }
    }
    // An arrow button has to raise its request again every frame to keep the player moving.
    MovedFront = MovedBack = MovedRight = MovedLeft = false;
}

void MoveControl::DesktopKeys() {
    using dv::Input;
    using dv::KeyCode;
    dv::Vector2 keys;
    // Opposite keys cancel out: W with S gives y = 0.
    if (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) keys.y += 1;
    if (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) keys.y -= 1;
    if (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) keys.x += 1;
    if (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) keys.x -= 1;
    // Without this return an idle keyboard would still call Move, which would mark the frame as
    // Normal and overwrite a run set by the arrow buttons.
    if (keys == dv::Vector2::zero()) return;
    // A diagonal is as fast as a straight line.
    Move(keys.Normalized(), Input::GetKey(KeyCode::LeftShift));
}

void MoveControl::Move(const dv::Vector2& input, bool running) {
    // Returning before the type is set leaves it at None, so the camera animation stands still
    // while movement is blocked.
    if (blockingMove) return;
    const Player::StaminaParameter* stamina = staminaParameter.Get();
    // Starting a run needs the cooldown to be reached, while continuing one needs only
    // IsRunningAvailable. Without a stamina meter the player always walks.
    const bool runs = running && stamina && stamina->IsRunningAvailable() &&
                      (lastIsRunningNow || stamina->IsRunningCulldownReached());
    currentMovementType = runs ? MovementType::Run : MovementType::Normal;
    moveDirection = {input.x, 0, input.y};
    dv::CharacterController* body = movedCharacterController.Get();
    if (!body->IsGrounded()) return;
    // This is kept as a velocity per second, with the frame time applied only in the call below,
    // because Jump scales it as a velocity: walking at 6 takes off at 6 x 0.8 = 4.8.
    moveDirection =
        movedTransform->TransformDirection(moveDirection) * (runs ? runMovementSpeed : normalMovementSpeed);
    body->Move(moveDirection * dv::Time::DeltaTime());
    if (SoundStepsManager* steps = dv::Managers::Find<SoundStepsManager>()) {
        steps->SetIntervalBetweenSteps(runs ? SoundStepsManager::IntervalBetweenStepsType::Run
                                            : SoundStepsManager::IntervalBetweenStepsType::Normal);
        steps->CheckStep();
    }
}

void MoveControl::Turn(const dv::Vector2& by) {
    const float dt = dv::Time::DeltaTime();
    movedTransform->Rotate({0, by.x * dt, 0}, dv::Space::Self);
    // Pitch turns at three quarters of the yaw rate and against the sign of y: by.y = 110 over
    // 0.02 s lowers the angle by 1.65 degrees.
    CameraRotationXAngle += by.y * -0.75f * dt;
    UpdateCameraRotation();
}

void MoveControl::LookAround() {
    if (IMovementController* controller = RotationController(); controller && controller->IsUsingNow()) {
        const float factor = SensetivityFor(sensetivitySetting, rotationKind == RotationKind::Touchpad);
        Turn(controller->GetNormalizedPosition() * factor);
        // Looking around restarts the walked distance and ends a running re-centring, which would
        // otherwise pull against the player's input.
        UpdatePositionAutoCenterCounter();
        StopRoutine(centerRoutine);
        return;
    }
    if (const dv::Vector2 mouse = dv::Input::MouseMotion(); mouse != dv::Vector2::zero()) {
        // The captured mouse turns by degrees per pixel, at the rotation stick's sensitivity.
        const float factor =
            mouseDegreesPerPixel * SensetivityFor(sensetivitySetting, false) / SensetivityFor(1, false);
        movedTransform->Rotate({0, mouse.x * factor, 0}, dv::Space::Self);
        CameraRotationXAngle -= mouse.y * factor;
        UpdateCameraRotation();
        UpdatePositionAutoCenterCounter();
        StopRoutine(centerRoutine);
        return;
    }
    // The reference position is empty until the first look or jump sets it, and it is dereferenced
    // below, so an empty one has to end the method here.
    if (rotatingToEnemy || centerRoutine.IsRunning() || !positionAutoCenterCounter || !rotatedCamera) return;
    // Brings the angle into the signed half-turn range, so that 358 counts as -2 and stays under
    // the 5 degree threshold.
    const float pitch = dv::Mathf::NormalizeAngle180(rotatedCamera->LocalEulerAngles().x);
    const float needed = lastIsRunningNow ? minDistanceToAutoRotateRun : minDistanceToAutoRotateWalk;
    if (std::fabs(pitch) >= minXAngleToAutoCenter &&
        dv::Vector3::Distance(movedTransform->Position(), *positionAutoCenterCounter) >= needed) {
        StopRoutine(centerRoutine);
        centerRoutine = StartRoutine(SmoothCenter());
    }
}

dv::Routine MoveControl::SmoothCenter() {
    // Ends within one degree of level, not at exactly 0. At time scale 1 a pitch of 10 goes 8.5,
    // 7, 5.5, 4, 2.5, 1 and stops; at time scale 0 the step is 0 and the pitch waits.
    while (std::fabs(CameraRotationXAngle) > 1) {
        CameraRotationXAngle =
            dv::Mathf::MoveTowards(CameraRotationXAngle, 0, smoothCenterSpeed * dv::Time::TimeScale());
        UpdateCameraRotation();
        co_await dv::WaitForEndOfFrame();
    }
}

void MoveControl::OnPlayerJumped() {
    // The routine counts as running through the landing pause too, so a request made in that time
    // is dropped, not queued.
    if (blockingMove || jumpRoutine.IsRunning() || !movedTransform) return;
    if (!GroundTagExtension::GetGroundTag(movedTransform->Position())) return;
    jumpRoutine = StartRoutine(Jump());
}

dv::Routine MoveControl::Jump() {
    SetCameraSpeed(0);
    if (SoundStepsManager* steps = dv::Managers::Find<SoundStepsManager>()) steps->PlayStartJumping();
    float timer = 0;
    const dv::Vector3 startVelocity = moveDirection * jumpStartDirectionFactor;
    while (true) {
        // The handle is read anew each frame because the body may be gone after a wait.
        dv::CharacterController* body = movedCharacterController.Get();
        if (!body) co_return;
        // The ground is still within reach at take-off, so landing is tested only once the push is
        // over; otherwise the jump could end in its first frame.
        if (timer > jumpDuration && GroundTagExtension::GetGroundTag(movedTransform->Position())) {
            if (SoundStepsManager* steps = dv::Managers::Find<SoundStepsManager>()) steps->PlayGrounding();
            // The animator has stood at speed 0 since take-off, so the speed has to be restored
            // for the landing clip to play.
            SetCameraSpeed(1);
            if (auto* animator = cameraAnimator.Get()) animator->Play(groundingClipName);
            co_await dv::WaitForSeconds(landingPause);
            co_return;
        }
        const float dt = dv::Time::DeltaTime();
        float vertical = 0;
        // With frames of 0.02 s and a duration of 0.25 the push lasts 13 frames, 13 x 0.02 x 14 =
        // 3.64 units of rise before gravity, which Update goes on applying.
        if (timer <= jumpDuration) {
            vertical = jumpVelocity;
            timer += dt;
        }
        dv::Vector2 horizontal(startVelocity.x, startVelocity.z);
        // A horizontal take-off velocity is held for the whole jump; without one, moveDirection is
        // read again every frame.
        if (horizontal.x == 0 && horizontal.y == 0)
            horizontal = dv::Vector2(moveDirection.x, moveDirection.z) * 0.5f;
        body->Move(dv::Vector3(horizontal.x, vertical, horizontal.y) * dt);
        // Moving the reference along keeps the distance flown from counting towards re-centring.
        UpdatePositionAutoCenterCounter();
        co_await dv::WaitNextFrame();
    }
}

} // namespace Duskvane

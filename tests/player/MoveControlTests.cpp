// The movement rules on the test ground: which arrow wins, the stick's axis lock and over-touch
// running, the gamepad never running, the pitch limit and its re-centring, the jump's landing
// pause and blocked movement.
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "player/Joystick.h"
#include "player/RotationArea.h"
#include "tests/player/PlayerGround.h"

#include <cmath>

namespace {

using Duskvane::Joystick;
using Duskvane::MoveControl;
using dv::Vector2;
using dv::Vector3;

class MoveControlTest : public PlayerGround {
protected:
    /// Frames with the arrow requests set before each, as the arrow buttons set them.
    void HoldArrows(bool front, bool back, bool right, bool left, int frames) {
        for (int i = 0; i < frames; ++i) {
            move->MovedFront = front, move->MovedBack = back, move->MovedRight = right,
            move->MovedLeft = left;
            Frames(1);
        }
    }
    // Moves the one shared event and returns a reference to it, so a second call also changes what
    // the first one returned. Pass the result straight to a handler.
    dv::PointerEventData& At(Vector2 screen) {
        pointer.position = screen;
        return pointer;
    }
    dv::PointerEventData pointer;
    Joystick& Stick() { return *move->movementJoystick.Get(); }
    static constexpr Vector2 stickCentre{220, 220}; ///< where the test ground's stick sits on screen
};

TEST_F(MoveControlTest, FrontAndBackWinOverTheSidesAndFrontAndRightWinTies) {
    struct Case {
        bool front, back, right, left;
        Vector3 direction;
    } cases[] = {
        {true, true, false, false, {0, 0, 1}},   {true, false, true, false, {0, 0, 1}},
        {false, true, false, true, {0, 0, -1}},  {false, false, true, true, {1, 0, 0}},
        {false, false, false, true, {-1, 0, 0}},
    };
    // The player isn't put back between cases, so each one measures from where the last ended.
    // Walking covers 3 units in 30 frames, or 0.1 a frame, a figure the later tests also rest on.
    for (const Case& c : cases) {
        const Vector3 start = Position();
        HoldArrows(c.front, c.back, c.right, c.left, 30);
        Vector3 moved = Position() - start;
        // Height is dropped so that settling on the ground counts neither as distance nor as a
        // change of direction.
        moved.y = 0;
        EXPECT_NEAR(moved.Magnitude(), 3.0f, 0.15f) << "half a second at walking speed";
        // A dot product of 0.999 allows about 2.5 degrees off the expected direction, so a
        // diagonal mix of two arrows fails.
        EXPECT_GT(Vector3::Dot(moved.Normalized(), c.direction), 0.999f)
            << c.front << c.back << c.right << c.left << " moved " << moved;
    }
}

TEST_F(MoveControlTest, TheAxisADragStartsAlongKeepsPriorityForTheWholeDrag) {
    // Starts mostly sideways: forward below 0.5 stays exactly 0, beyond it counts.
    Stick().OnBeginDrag(At(stickCentre + Vector2(80, 20)));
    // The rim is 100 from the centre, so the finger reads as (0.8, 0.2); the 0.2 forward is under
    // 0.5 and becomes exactly 0.
    EXPECT_EQ(Stick().GetNormalizedPosition(), Vector2(0.8f, 0));
    Stick().OnDrag(At(stickCentre + Vector2(10, 45)));
    EXPECT_EQ(Stick().GetNormalizedPosition().y, 0) << "0.45 forward is inside the side drag's dead zone";
    Stick().OnDrag(At(stickCentre + Vector2(10, 60)));
    // Beyond the dead zone the value is passed on unscaled: 60 of 100 gives 0.6, not a share of
    // the range that remains above 0.5.
    EXPECT_NEAR(Stick().GetNormalizedPosition().y, 0.6f, 1e-4f);
    EXPECT_NEAR(Stick().GetNormalizedPosition().x, 0.1f, 1e-4f) << "the priority axis has no dead zone";
    Stick().OnEndDrag(At(stickCentre));
    EXPECT_FALSE(Stick().IsUsingNow());
    // The lock has to go with the drag, or the forward drag below would still be treated as a
    // sideways one.
    EXPECT_FALSE(Stick().priorityAxisLocker.has_value());

    // Starts mostly forward: the side axis is locked instead.
    Stick().OnBeginDrag(At(stickCentre + Vector2(20, 80)));
    Stick().OnDrag(At(stickCentre + Vector2(40, 80)));
    // 40 sideways is 0.4, inside the dead zone that now applies to the side axis.
    EXPECT_EQ(Stick().GetNormalizedPosition().x, 0);
    EXPECT_NEAR(Stick().GetNormalizedPosition().y, 0.8f, 1e-4f);
    Stick().ForceRelease();
    EXPECT_EQ(Stick().joystick->AnchoredPosition(), Vector2::zero()) << "the knob is back in the middle";
}

TEST_F(MoveControlTest, OnlyAFingerPushedFarPastTheRimStraightAheadRuns) {
    struct Case {
        // Distance and direction must both fit. (100, 150) is about 180 long, past 160, and its
        // forward share is 150 / 180 = 0.83, so it runs. (120, 120) is about 170 long, but its
        // share of 0.71 is below 0.8. The knob stays on the rim in every case, hence the
        // unit-length values.
        Vector2 finger; // from the stick's centre; the rim is 100 away, over-touching from 160
        bool running;
        Vector2 knob; // normalized
    } cases[] = {
        {{0, 150}, false, {0, 1}},              // past the rim but not far enough
        {{0, 170}, true, {0, 1}},               // far past, ahead
        {{170, 0}, false, {1, 0}},              // far past, sideways
        {{0, -170}, false, {0, -1}},            // far past, backwards
        {{100, 150}, true, {0.5547f, 0.8321f}}, // far past, ahead enough (0.83 >= 0.8)
        {{120, 120}, false, {0.7071f, 0.7071f}},
    };
    for (const Case& c : cases) {
        Stick().OnBeginDrag(At(stickCentre + Vector2(0, 1)));
        Stick().priorityAxisLocker.reset(); // no dead zone, to see the raw knob
        Stick().OnDrag(At(stickCentre + c.finger));
        // Read before the release below, which puts the knob back in the middle and ends running.
        const Vector2 n = Stick().GetNormalizedPosition();
        EXPECT_EQ(Stick().IsRunning, c.running) << c.finger;
        EXPECT_NEAR(n.x, c.knob.x, 1e-3f) << c.finger;
        EXPECT_NEAR(n.y, c.knob.y, 1e-3f) << c.finger;
        Stick().ForceRelease();
        EXPECT_FALSE(Stick().IsRunning);
    }
}

TEST_F(MoveControlTest, TheGamepadNeverRunsEvenWithShiftHeld) {
    // Run time is left on the meter, so an empty one can't be the reason the player walks.
    Stamina().SetRunDurationLeft(5);
    Play("1 press LeftShift\n1 axis GamepadVerticalMovement -1\n"); // the stick pushed up
    const Vector3 start = Position();
    // One frame more than the half second that covers 3 units; the extra 0.1 unit fits in the
    // tolerance of 0.2.
    Frames(31);
    EXPECT_EQ(move->CurrentMovementType(), MoveControl::MovementType::Normal);
    EXPECT_NEAR(Position().z - start.z, 3.0f, 0.2f);
    EXPECT_GT(Stamina().RunDurationLeft(), 5.0f) << "nothing drained, the meter refills";
}

TEST_F(MoveControlTest, ThePitchNeverLeavesEightyDegreesEitherWay) {
    for (float angle : {200.0f, 81.0f, -500.0f}) {
        move->CameraRotationXAngle = angle;
        // Setting the field alone limits nothing. This call clamps it and turns the camera, so
        // both the field and the camera are checked afterwards.
        move->UpdateCameraRotation();
        EXPECT_FLOAT_EQ(std::fabs(move->CameraRotationXAngle), 80.0f) << angle;
        // A pitch of -80 can also be written as 280; normalizing before taking the absolute value
        // makes both count as 80.
        EXPECT_NEAR(std::fabs(dv::Mathf::NormalizeAngle180(move->rotatedCamera->LocalEulerAngles().x)), 80.0f,
                    1e-3f);
    }
    // A look-around pushed hard for many frames stops at the limit too.
    auto* area = move->rotationArea.Get();
    area->OnBeginDrag(At({900, 300}));
    for (int i = 1; i <= 60; ++i) {
        area->OnDrag(At({900, 300.0f + 40.0f * float(i)}));
        Frames(1);
    }
    EXPECT_FLOAT_EQ(move->CameraRotationXAngle, -80.0f) << "pushing up raises the view";
    area->ForceRelease();
}

TEST_F(MoveControlTest, TheViewReCentresAfterWalkingFarEnoughWithoutLooking) {
    struct Case {
        float pitch;
        bool running;
        // The cases sit on both sides of the limits: walking starts to centre between 3.5 and 4.2
        // units, running between 6.5 and 7.3. A pitch of 3 is too small to centre even after 10.
        float walked; // units moved since the last look-around
        bool centres;
    } cases[] = {
        {3, false, 10, false},    {20, false, 3.5f, false}, {20, false, 4.2f, true},
        {-20, false, 4.2f, true}, {20, true, 6.5f, false},  {20, true, 7.3f, true},
    };
    for (const Case& c : cases) {
        move->CameraRotationXAngle = c.pitch;
        move->UpdateCameraRotation();
        // Makes the current position the point the distance is counted from. It has to come before
        // the dereference below, so that the loop measures from the same point as the movement
        // does.
        move->UpdatePositionAutoCenterCounter();
        const Vector3 from = *move->PositionAutoCenterCounter();
        Stamina().SetRunDurationLeft(5);
        if (c.running) Play("1 press LeftShift\n");
        // Gives the pressed Shift a frame to take effect before the run is measured; a walk needs
        // none.
        Frames(c.running ? 1 : 0);
        bool centred = false;
        // Stops at the first sign of centring, so a case that expects none has to cover its whole
        // distance.
        while ((Position() - from).Magnitude() < c.walked && !centred) {
            HoldArrows(true, false, false, false, 1);
            centred = move->IsCentering();
        }
        EXPECT_EQ(centred, c.centres) << "pitch " << c.pitch << " after " << c.walked << " units";
        if (c.running) Play("1 release LeftShift\n");
        if (c.centres) {
            // At 1.5 degrees a frame, a pitch of 20 needs about 14 frames, so 30 are ample.
            Frames(30);
            EXPECT_LE(std::fabs(move->CameraRotationXAngle), 1.0f) << "1.5 degrees a frame";
        }
        // Drops the starting point, so the distance of this case isn't carried into the next.
        move->positionAutoCenterCounter.reset();
        Frames(2);
    }
}

TEST_F(MoveControlTest, LookingAroundStopsTheReCentring) {
    move->CameraRotationXAngle = 40;
    move->UpdateCameraRotation();
    move->UpdatePositionAutoCenterCounter();
    // About 4.5 units, just past the walking limit. Centring can have run for roughly 10 frames,
    // some 15 of the 40 degrees, so it is still under way when the finger goes down.
    HoldArrows(true, false, false, false, 45);
    ASSERT_TRUE(move->IsCentering());
    // Taken before the drag starts, so the comparison below also covers the frame in which
    // centring stops.
    const float during = move->CameraRotationXAngle;
    EXPECT_LT(during, 40.0f);
    move->rotationArea->OnBeginDrag(At({900, 300}));
    Frames(1);
    EXPECT_FALSE(move->IsCentering());
    Frames(10);
    EXPECT_FLOAT_EQ(move->CameraRotationXAngle, during) << "a resting finger neither turns nor re-centres";
    move->rotationArea->ForceRelease();
}

TEST_F(MoveControlTest, AJumpRisesLandsAndIgnoresRequestsDuringTheLandingPause) {
    const float ground = Position().y;
    move->OnPlayerJumped();
    ASSERT_TRUE(move->IsJumping());
    float top = ground;
    int airborne = 0;
    // The body can still count as grounded in the first frames after take-off; without the minimum
    // of 5 the loop could end before the jump has risen.
    for (; !body->IsGrounded() || airborne < 5; ++airborne) {
        ASSERT_LT(airborne, 120) << "never landed";
        Frames(1);
        top = std::max(top, Position().y);
    }
    EXPECT_GT(top, ground + 0.8f);
    EXPECT_NEAR(Position().y, ground, 0.06f);
    EXPECT_TRUE(move->cameraAnimator->IsInState(MoveControl::groundingClipName));
    // The pause after landing: every request is ignored until it ends.
    int pause = 0;
    // IsJumping stays true after touchdown until the pause is over, so the passes of this loop
    // measure its length: 24 frames at 60 a second are 0.4 seconds.
    for (; move->IsJumping(); ++pause) {
        ASSERT_LT(pause, 60) << "the landing pause never ends";
        move->OnPlayerJumped();
        Frames(1);
        EXPECT_LT(Position().y, ground + 0.06f) << "a jump started " << pause << " frames into the pause";
    }
    EXPECT_NEAR(pause, 24, 2) << "0.4 seconds";
    move->OnPlayerJumped();
    EXPECT_TRUE(move->IsJumping()) << "idle again after the pause";
}

TEST_F(MoveControlTest, AJumpNeedsGroundWithinReachBelow) {
    body->GetTransform().SetPosition(Position() + Vector3(0, 3, 0));
    // Asked for with no frame in between, so the body has had no time to fall back within reach of
    // the ground.
    move->OnPlayerJumped();
    EXPECT_FALSE(move->IsJumping());
}

TEST_F(MoveControlTest, BlockedMovementStillLooksAround) {
    move->SetBlockingMove(true);
    const Vector3 start = Position();
    const float yaw = body->GetTransform().EulerAngles().y;
    Play("1 press W\n1 axis GamepadHorizontalRotation 1\n");
    Frames(2);
    move->OnPlayerJumped();
    // Together with the W key and the jump above, this tries three kinds of request against the
    // block.
    HoldArrows(true, false, false, false, 30);
    EXPECT_FALSE(move->IsJumping());
    // The full distance, height included, so a hop would fail this as well as a step.
    EXPECT_NEAR((Position() - start).Magnitude(), 0.0f, 0.02f);
    EXPECT_EQ(move->CurrentMovementType(), MoveControl::MovementType::None);
    // 32 frames at 110 degrees a second turn about 58 degrees, well over 30. DeltaAngle keeps the
    // result right if the yaw passes 360 on the way.
    EXPECT_GT(std::fabs(dv::Mathf::DeltaAngle(yaw, body->GetTransform().EulerAngles().y)), 30.0f)
        << "110 degrees a second";
    move->SetBlockingMove(false);
}

TEST_F(MoveControlTest, TheMouseIsCapturedWhileTheGameRunsAndFreeWhileFrozenOrWithLeftAltHeld) {
    struct Case {
        bool frozen, alt, captured;
    } cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        dv::Time::SetTimeScale(c.frozen ? 0.0f : 1.0f);
        Play(c.alt ? "1 press LeftAlt\n" : "1 release LeftAlt\n");
        Frames(1);
        EXPECT_EQ(dv::Cursor::Locked(), c.captured) << "frozen " << c.frozen << ", alt " << c.alt;
    }
    // The last case leaves the time scale at 0, and the setting is static rather than part of this
    // fixture.
    dv::Time::SetTimeScale(1);
    move->SetEnabled(false);
    EXPECT_FALSE(dv::Cursor::Locked()) << "a movement switched off lets go of the mouse";
}

} // namespace

// The player on the test ground, driven as a player would drive it: desktop keys, then the touch
// controls, with where the body ends up and what the run meter holds checked along the way.
#include "player/Joystick.h"
#include "tests/player/PlayerGround.h"

#include <algorithm>

namespace {

using Duskvane::MoveControl;

/// What the frames of a stretch of play showed.
struct Stretch {
    int runFrames = 0, walkFrames = 0;
    float lowestMeter = 1e9f, top = -1e9f;
};

class MovementScript : public PlayerGround {
protected:
    Stretch Watch(int frames) {
        Stretch s;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            s.runFrames += move->CurrentMovementType() == MoveControl::MovementType::Run;
            s.walkFrames += move->CurrentMovementType() == MoveControl::MovementType::Normal;
            s.lowestMeter = std::min(s.lowestMeter, Stamina().RunDurationLeft());
            s.top = std::max(s.top, Position().y);
        }
        return s;
    }
};

TEST_F(PlayerGround, WalksForwardWithWOnTheGround) {
    const dv::Vector3 start = Position();
    EXPECT_TRUE(body->IsGrounded());
    Play("1 press W\n+60 release W\n");
    Frames(61);
    const dv::Vector3 end = Position();
    EXPECT_NEAR(end.z - start.z, 6.0f, 0.3f) << "a second of walking at 6 units a second";
    EXPECT_NEAR(end.x, start.x, 0.05f);
    EXPECT_TRUE(body->IsGrounded());
}

TEST_F(MovementScript, DesktopKeysWalkRunUntilTheMeterEmptiesJumpAndLand) {
    Stamina().SetRunDurationLeft(2); // two seconds of running at stamina 0 (a full meter is 8)
    const dv::Vector3 start = Position();
    const float ground = start.y;
    Play(R"(1 press W
+60 release W
+0 press S
+0 press LeftShift
+240 release S
+0 release LeftShift
+30 tap Space
)");
    Stretch walk = Watch(60);
    EXPECT_EQ(walk.walkFrames, 60);
    EXPECT_NEAR(Position().z - start.z, 6.0f, 0.2f) << "a second of walking at 6 units a second";
    EXPECT_NEAR(Stamina().RunDurationLeft(), 2.0f + 0.3f, 1e-3f) << "walking refills it at 0.3 a second";

    // Backwards with Left Shift: runs until the meter is empty, then walks on with Shift still held.
    const float runFrom = Position().z;
    Stretch run = Watch(240);
    EXPECT_NEAR(run.runFrames, 138, 2) << "2.3 seconds of meter at 1 a second";
    EXPECT_EQ(run.runFrames + run.walkFrames, 240);
    EXPECT_LT(run.lowestMeter, 0.02f);
    EXPECT_EQ(move->CurrentMovementType(), MoveControl::MovementType::Normal) << "an empty meter walks";
    EXPECT_NEAR(runFrom - Position().z, 2.3f * 10 + 1.7f * 6, 0.5f);
    EXPECT_NEAR(Position().x, start.x, 0.05f);

    // Space: up and down again on the same spot.
    const dv::Vector3 beforeJump = Position();
    Stretch jump = Watch(120);
    EXPECT_GT(jump.top, ground + 0.8f);
    EXPECT_TRUE(body->IsGrounded());
    EXPECT_FALSE(move->IsJumping());
    EXPECT_NEAR((Position() - beforeJump).Magnitude(), 0.0f, 0.1f);
    EXPECT_EQ(move->CurrentMovementType(), MoveControl::MovementType::None);
}

TEST_F(MovementScript, TouchStickWalksRunsPastTheRimOnceTheMeterAllowsAndTheJumpButtonJumps) {
    Stamina().SetRunDurationLeft(0); // at stamina 0 a run may start from 0.8 s of meter
    const dv::Vector3 start = Position();
    const float ground = start.y;
    // The finger goes down on the stick's centre and slides straight up 240 pixels over 240 frames:
    // a walk that speeds up with the knob; from 160 pixels out (frame 160) a run, which the meter
    // allows from then on (0.3 s of meter a second of walking) for 0.8 s; a walk again when it is
    // empty. Then a tap on the jump button.
    Play(R"(1 drag 220 220 220 460 steps 240
+260 touch 1130 150
)");
    Stretch drag = Watch(242);
    EXPECT_FALSE(move->movementJoystick->IsUsingNow()) << "released one frame after the last move";
    EXPECT_NEAR(drag.runFrames, 48, 3);
    EXPECT_LT(Stamina().RunDurationLeft(), 0.2f);
    EXPECT_GT(drag.walkFrames, 180);
    EXPECT_NEAR(Position().x, start.x, 0.05f) << "the side axis is locked";
    EXPECT_GT(Position().z - start.z, 20.0f);

    Stretch wait = Watch(15);
    EXPECT_EQ(wait.walkFrames + wait.runFrames, 0);
    const dv::Vector3 beforeJump = Position();
    Stretch jump = Watch(100);
    EXPECT_GT(jump.top, ground + 0.8f) << "the jump button";
    EXPECT_TRUE(body->IsGrounded());
    EXPECT_NEAR((Position() - beforeJump).Magnitude(), 0.0f, 0.1f);
}

} // namespace

// The player on the test ground, driven as a player would drive it: desktop keys, then the touch
// controls, with where the body ends up and what the run meter holds checked along the way.
#include "tests/player/PlayerGround.h"

namespace {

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

} // namespace

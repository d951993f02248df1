// The jump button: a press raises its listeners; one that throws is reported and every listener is
// dropped, and the game goes on. It hides while the player is looking around.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "player/JumpButton.h"
#include "player/RotationArea.h"
#include "tests/engine/platform/LogCapture.h"
#include "tests/player/PlayerGround.h"

#include <stdexcept>

namespace {

using Duskvane::JumpButton;

class JumpButtonTest : public PlayerGround {
protected:
    JumpButton& Button() { return *dv::Managers::Find<JumpButton>(); }
    dv::PointerEventData press;
};

TEST_F(JumpButtonTest, APressJumpsAndAThrowingListenerIsReportedAndDropsEveryListener) {
    Button().OnPointerDown(press);
    EXPECT_TRUE(move->IsJumping()) << "MoveControl listens to the button";
    // Two seconds at 60 frames a second, enough for the jump and its landing pause to end; until
    // then a new press is ignored.
    Frames(120);
    ASSERT_FALSE(move->IsJumping());

    int calls = 0;
    Button().OnClick.Add([] { throw std::runtime_error("broken listener"); });
    // Added after the throwing listener, so a count of 0 shows that it is neither reached during
    // the throwing press nor kept for the next one.
    Button().OnClick.Add([&] { ++calls; });
    LogCapture log(dv::LogLevel::Error);
    Button().OnPointerDown(press);
    EXPECT_NE(log.All().find("broken listener"), std::string::npos) << log.All();
    // Lets any jump begun by the throwing press finish; otherwise IsJumping could still be true
    // from it when the next press is checked.
    Frames(120);
    Button().OnPointerDown(press);
    EXPECT_FALSE(move->IsJumping()) << "the movement's listener went with the others";
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Button().OnClick.Count(), 1u) << "one empty action left";
}

TEST_F(JumpButtonTest, TheButtonHidesWhileTheViewIsTurned) {
    // The canvas group is read only after a frame has run, here and after each change to the drag
    // below.
    Frames(1);
    EXPECT_EQ(Button().canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(Button().canvasGroup->interactable);
    dv::PointerEventData finger;
    finger.position = {900, 300};
    move->rotationArea->OnBeginDrag(finger);
    Frames(1);
    EXPECT_EQ(Button().canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(Button().canvasGroup->interactable);
    move->rotationArea->ForceRelease();
    Frames(1);
    EXPECT_EQ(Button().canvasGroup->alpha, 1.0f);
}

} // namespace

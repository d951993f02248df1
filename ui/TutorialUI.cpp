/*
 * Walks the player through the interface while the game is frozen. Enabling the object freezes the
 * game and starts a routine that takes the steps for the chosen controls, lays out the frame and
 * the text for one after another and waits in between. When the steps run out the routine just
 * raises a flag, and Update does the closing. A double touch reaches the same closing method
 * directly; it unfreezes the game and deactivates the object.
 */
#include "ui/TutorialUI.h"

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiTexts.h"
#include "world/SoundManager.h"

namespace Duskvane {

void TutorialUI::UiTutorialInterfacePhase::Reflect(
    dv::TypeBuilder<UiTutorialInterfacePhase, UiTutorialInterfacePhase>& b) {
    using P = UiTutorialInterfacePhase;
    b.Field("anchorMinFocusImage", &P::anchorMinFocusImage)
        .Field("anchorMaxFocusImage", &P::anchorMaxFocusImage)
        .Field("anchoredPositionFocusImage", &P::anchoredPositionFocusImage)
        .Field("anchoredSizeFocusImage", &P::anchoredSizeFocusImage)
        .Field("scaleFocusImage", &P::scaleFocusImage)
        .Field("anchorMinInfoText", &P::anchorMinInfoText)
        .Field("anchorMaxInfoText", &P::anchorMaxInfoText)
        .Field("anchoredPositionInfoText", &P::anchoredPositionInfoText)
        .Field("keyInUiText", &P::keyInUiText)
        .Field("time", &P::time);
}

void TutorialUI::Reflect(dv::TypeBuilder<TutorialUI>& b) {
    b.Field("phaseForMovementJoystick", &TutorialUI::phaseForMovementJoystick)
        .Field("phaseForMovementArrows", &TutorialUI::phaseForMovementArrows)
        .Field("phaseForRotationJoystick", &TutorialUI::phaseForRotationJoystick)
        .Field("phaseForRotationTouchpad", &TutorialUI::phaseForRotationTouchpad)
        .Field("otherPhases", &TutorialUI::otherPhases)
        .Field("imageFocus", &TutorialUI::imageFocus)
        .Field("helpText", &TutorialUI::helpText);
}

std::vector<const TutorialUI::UiTutorialInterfacePhase*> TutorialUI::Steps() const {
    std::vector<const UiTutorialInterfacePhase*> steps;
    steps.push_back(GameSettings::MovementControl() == TypeMovementControll::Arrows
                        ? &phaseForMovementArrows
                        : &phaseForMovementJoystick);
    steps.push_back(GameSettings::RotationControll() == TypeRotationControll::Touchpad
                        ? &phaseForRotationTouchpad
                        : &phaseForRotationJoystick);
    for (const UiTutorialInterfacePhase& step : otherPhases)
        steps.push_back(&step);
    return steps;
}

void TutorialUI::OnEnable() {
    GameManager::SetFreezeGame(true);
    if (SoundManager* sound = dv::Managers::Find<SoundManager>()) sound->BackroundPlayed(true);
    toursEnd = false;
    // A routine left from an earlier run would move the frame in turn with the new one.
    StopRoutine(mainRoutine);
    mainRoutine = StartRoutine(MainRoutine());
}

void TutorialUI::OnDisable() {
    waitingSecondTouch = false;
    current = nullptr;
}

dv::Routine TutorialUI::MainRoutine() {
    // The list is taken once, so controls changed during the tour count from the next time it is
    // enabled.
    const std::vector<const UiTutorialInterfacePhase*> steps = Steps();
    for (const UiTutorialInterfacePhase* step : steps) {
        SetNewPhase(*step);
        co_await dv::WaitForSecondsRealtime(timeOnOnePhase);
    }
    toursEnd = true;
}

void TutorialUI::Update() {
    // Closing deactivates the object, which ends its routines; done from here, MainRoutine never
    // has to stop itself halfway.
    if (toursEnd) ClosePopup();
}

void TutorialUI::SetNewPhase(const UiTutorialInterfacePhase& step) {
    current = &step;
    // The frame and the text are handled apart, so a scene that lacks one of them still shows the
    // other.
    if (dv::RectTransform* frame = imageFocus.Get()) {
        frame->SetAnchorMin(step.anchorMinFocusImage);
        frame->SetAnchorMax(step.anchorMaxFocusImage);
        frame->SetAnchoredPosition(step.anchoredPositionFocusImage);
        frame->SetSizeDelta(step.anchoredSizeFocusImage);
        frame->SetLocalScale(step.scaleFocusImage);
    }
    if (dv::Text* label = helpText.Get()) {
        if (dv::RectTransform* rect = dv::RectTransform::Of(label->GetGameObject())) {
            rect->SetAnchorMin(step.anchorMinInfoText);
            rect->SetAnchorMax(step.anchorMaxInfoText);
            rect->SetAnchoredPosition(step.anchoredPositionInfoText);
        }
        // The texts colour their key words with these two tags.
        label->text = UiTexts::Format(UiTexts::Get(step.keyInUiText), {"<color=#FFB700>", "</color>"});
    }
}

// The first touch opens a window of doubleTouchWindow seconds and a second one inside it closes
// the tour. Touches at 0 and 0.6 seconds close it; with touches at 0 and 1.4 the second counts as
// a new first one.
void TutorialUI::CheckDoubleTouchAndClose() {
    if (waitingSecondTouch) {
        ClosePopup();
        return;
    }
    waitingSecondTouch = true;
    StopRoutine(doubleTouch);
    doubleTouch = StartRoutine(DoubleTouchWindow());
}

dv::Routine TutorialUI::DoubleTouchWindow() {
    co_await dv::WaitForSecondsRealtime(doubleTouchWindow);
    waitingSecondTouch = false;
}

void TutorialUI::ClosePopup() {
    toursEnd = false;
    GameManager::SetFreezeGame(false);
    StopRoutine(doubleTouch);
    waitingSecondTouch = false;
    // Deactivating stops this object's routines, the main one included.
    GetGameObject().SetActive(false);
}

} // namespace Duskvane

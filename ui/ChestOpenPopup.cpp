/*
 * Turns presses and releases, from the pointer or from E, into actions on the bound chest. A press
 * on a chest that needs a refill starts a countdown routine, and a release before its end cancels
 * it. A release with no countdown running opens a chest that needs no refill. The flag timerRuns
 * is what tells Release which of the two cases it is in.
 */
#include "ui/ChestOpenPopup.h"

#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "items/ChestModel.h"
#include "text/TextFormat.h"
#include "text/UIText.h"

#include <string>

namespace Duskvane::UI {

namespace {

std::string Ui(std::string_view key) {
    const UIText* texts = dv::Managers::Find<UIText>();
    return texts ? texts->GetTextFromDict(key) : std::string(UIText::missingText);
}

void SetText(const dv::Handle<dv::Text>& text, const std::string& value) {
    if (dv::Text* label = text.Get()) label->text = value;
}

} // namespace

void ChestOpenPopup::Reflect(dv::TypeBuilder<ChestOpenPopup>& b) {
    b.Inherit<Popup>()
        .Field("buttonCaption", &ChestOpenPopup::buttonCaption)
        .Field("textTimer", &ChestOpenPopup::textTimer)
        .Field("remainsToRefill", &ChestOpenPopup::remainsToRefill);
}

void ChestOpenPopup::Initialize(ChestModel& chestModel) {
    targetChest = &chestModel;
    FillTexts();
}

ChestModel* ChestOpenPopup::TargetChest() const {
    return targetChest.Get();
}

void ChestOpenPopup::FillTexts() {
    // Both are cleared first, so that no earlier value stays on the paths that return early or
    // show no hours.
    SetText(textTimer, "");
    SetText(remainsToRefill, "");
    const ChestModel* chest = targetChest.Get();
    if (!chest) return;
    if (chest->NeedsToRefill()) {
        SetText(buttonCaption, Ui("chestRefill"));
        return;
    }
    SetText(buttonCaption, Ui("chestOpen"));
    if (chest->IsFilledByRandom)
        SetText(remainsToRefill, Ui("chestRefillTimeTo") + " " + std::to_string(chest->HoursLeftToRefill()) +
                                     " " + Ui("reducedHours"));
}

void ChestOpenPopup::Update() {
    if (GameManager::FreezeGame()) {
        Close();
        return;
    }
    if (dv::Input::GetKeyDown(dv::KeyCode::E)) Press();
    if (dv::Input::GetKeyUp(dv::KeyCode::E)) Release();
}

void ChestOpenPopup::OnPointerDown(dv::PointerEventData&) {
    Press();
}

void ChestOpenPopup::OnPointerUp(dv::PointerEventData&) {
    Release();
}

void ChestOpenPopup::Press() {
    PlayUiButtonSound();
    const ChestModel* chest = targetChest.Get();
    // The flag keeps a second press, such as E while the pointer is held down, from starting a
    // second countdown.
    if (!timerRuns && chest && chest->NeedsToRefill()) {
        timerRuns = true;
        timer = StartRoutine(RefillTimer());
    }
}

void ChestOpenPopup::Release() {
    if (timerRuns) {
        StopTimer(); // held too short
        return;
    }
    ChestModel* chest = targetChest.Get();
    if (chest && !chest->NeedsToRefill()) chest->OpenChest();
}

void ChestOpenPopup::StopTimer() {
    StopRoutine(timer);
    timerRuns = false;
    SetText(textTimer, "");
}

dv::Routine ChestOpenPopup::RefillTimer() {
    // Shows 3, 2 and 1 for a second each.
    for (int left = secondsToRefill; left > 0; --left) {
        SetText(textTimer, FormatText("{0} s", {std::to_string(left)}, GameSettings::LanguageAlias()));
        co_await dv::WaitForSecondsRealtime(1.0);
    }
    co_await dv::WaitForEndOfFrame();
    SetText(textTimer, "");
    timerRuns = false;
    // The handle is resolved after the waits rather than kept as a pointer across them, since the
    // chest may go away during the countdown.
    if (ChestModel* chest = targetChest.Get()) chest->OpenChest();
    FillTexts();
}

} // namespace Duskvane::UI

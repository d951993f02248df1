// The display's bars, counters and short timed messages.
#include "ui/GameUIManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "player/WeaponController.h"
#include "ui/UiTexts.h"

#include <cstdio>

namespace Duskvane {

namespace {

// Shared by the weapon and outfit rings. A negative value means there is nothing to measure and
// empties the ring, while 0.5 gives a fill of 0.167. Values above 1 are not clamped here, so
// callers keep to the range.
void SetRing(const dv::Handle<dv::Image>& ring, float v) {
    if (dv::Image* image = ring.Get())
        image->SetFillAmount(v < 0 ? 0.0f : v * GameUIManager::radialProgressBarMaxFill);
}

} // namespace

// Returns the raw fill, not the value given to SetHealthLineValue: after setting 1 this reads
// 0.334. Passing the result back to the setter would scale it a second time, to about 0.11.
// Without a ring it reads 0.
float GameUIManager::HealthLineValue() const {
    const dv::Image* ring = healthLine.Get();
    return ring ? ring->FillAmount() : 0.0f;
}

void GameUIManager::SetHealthLineValue(float v) {
    if (dv::Image* ring = healthLine.Get()) ring->SetFillAmount(v * radialProgressBarMaxFill);
}

void GameUIManager::SetWeaponStateValue(float v) {
    SetRing(stateLine, v);
}

void GameUIManager::SetOutfitStateLine(float v) {
    SetRing(outfitStateLine, v);
}

void GameUIManager::SetPlayerLevel(int level) {
    if (dv::Text* label = playerLevel.Get()) label->text = std::to_string(level);
}

void GameUIManager::UpdateCountAmmo(std::string_view itemID) {
    dv::Text* label = countAmmo.Get();
    if (!label) return;
    if (itemID.empty()) {
        // Only the text is cleared; the colour stays as it was until the next call with an item
        // id, which sets both.
        label->text.clear();
        return;
    }
    const ItemsManager* items = ItemsManager::Instance();
    // Without an items manager the count is 0, so the label shows a red "0" rather than going
    // blank.
    const int count = items ? items->GetCountAmmoOnBelt(itemID) : 0;
    label->text = std::to_string(count);
    label->color = count <= 0 ? dv::Color(1, 0, 0, 1) : dv::Color::white();
}

void GameUIManager::UpdateSlotButtonVisible() {
    const WeaponController* weapons = WeaponController::Instance();
    if (dv::GameObject* button = buttonChangeSlot.Get())
        button->SetActive(weapons && weapons->CapableChangeSlot());
    // Slots are numbered from 1. Without a weapon controller the button is hidden but the first
    // label is still set bold; a slot other than 1 or 2 would leave both labels regular.
    const int current = weapons ? weapons->CurrentSlot() : 1;
    if (dv::Text* first = textChangeSlotFirst.Get())
        first->font = current == 1 ? fontBenderBold : fontBenderRegular;
    if (dv::Text* second = textChangeSlotSecond.Get())
        second->font = current == 2 ? fontBenderBold : fontBenderRegular;
}

void GameUIManager::UpdateFreeExperience() {
    dv::GameObject* badge = freeExperiencePoints.Get();
    if (!badge) return;
    const PlayerStats* stats = PlayerStats::Instance();
    const int points = stats ? stats->FreeScores() : 0;
    badge->SetActive(points > 0);
    // With no points the label keeps its old text, which is out of sight on the hidden badge and
    // is rewritten before the next points show.
    if (points <= 0) return;
    if (dv::Text* label = badge->GetComponentInChildren<dv::Text>(true))
        label->text = "+" + std::to_string(points);
}

void GameUIManager::ShowGameTime(const DateTime& time) {
    // Serves both labels in turn, each text being assigned before the buffer is reused. The longer
    // one, such as "05.03.2031", needs 11 bytes with its terminator.
    char buffer[16];
    if (dv::Text* label = textTime.Get()) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", time.Hour(), time.Minute());
        label->text = buffer;
    }
    if (dv::Text* label = textDate.Get()) {
        std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", time.Day(), time.Month(), time.Year());
        label->text = buffer;
    }
}

void GameUIManager::ShowAddedScoresMessage(int countAdded, int bonusScores) {
    // Resetting the shared timer is what prolongs a message already on screen: a second award 1.5
    // s after the first keeps it up for 3.5 s in total. The text is replaced by the latest award,
    // not summed.
    timerToAddedScores = addedScoresShowTime;
    dv::Text* label = addedScoresText.Get();
    if (!label) return;
    std::string text = UiTexts::Format(UiTexts::Get("addedExperience"), {std::to_string(countAdded)});
    if (bonusScores > 0)
        text = UiTexts::Format("{0} <b><color=#FFC64B>+{1}</color></b>", {text, std::to_string(bonusScores)});
    label->text = std::move(text);
    // One routine at a time may count the timer down; two would each subtract the frame time and
    // halve the display time.
    if (!addedScoresShowing) StartRoutine(ShowingAddedScores());
}

dv::Routine GameUIManager::ShowingAddedScores() {
    addedScoresShowing = true;
    // Also when the routine dies with its object: by then the manager may be gone, so it is held
    // by a handle, which lets go when the manager is destroyed.
    struct Done {
        dv::Handle<GameUIManager> self;
        ~Done() {
            if (GameUIManager* manager = self.Get()) manager->addedScoresShowing = false;
        }
    } done{dv::Handle<GameUIManager>(this)};
    if (dv::Text* label = addedScoresText.Get()) label->GetGameObject().SetActive(true);
    while (timerToAddedScores > 0) {
        co_await dv::WaitNextFrame();
        timerToAddedScores -= dv::Time::DeltaTime();
    }
    // The label is fetched again from its handle because it may have been destroyed during the
    // waits.
    if (dv::Text* label = addedScoresText.Get()) label->GetGameObject().SetActive(false);
}

void GameUIManager::ShowNewLevelMessage(int bonusFreeScores) {
    StartRoutine(ShowingNewLevelMessage(bonusFreeScores));
}

dv::Routine GameUIManager::ShowingNewLevelMessage(int bonusFreeScores) {
    dv::GameObject* message = newLevelMessage.Get();
    if (!message) co_return;
    std::string text = UiTexts::Get("newLevel");
    if (bonusFreeScores > 0)
        text = UiTexts::Format(
            "{0} +{1} {2}", {text, std::to_string(bonusFreeScores), UiTexts::Get("newLevelBonusFreeScores")});
    if (dv::Text* label = message->GetComponentInChildren<dv::Text>(true)) label->text = std::move(text);
    message->SetActive(true);
    // The handle replaces the raw pointer across the waits, so a message destroyed meanwhile is
    // skipped at the end.
    dv::Handle<dv::GameObject> shown(message);
    float timer = newLevelShowTime;
    while (true) {
        // Time is subtracted before the wait, so the starting frame counts too: with frames of 0.5
        // s the routine waits three times and ends on the fourth subtraction. While the time scale
        // is 0 the message stays.
        timer -= dv::Time::DeltaTime();
        if (timer <= 0) break;
        co_await dv::WaitNextFrame();
    }
    if (dv::GameObject* m = shown.Get()) m->SetActive(false);
}

void GameUIManager::ShowDamageAnimation() {
    // The empty check keeps the random index within the list; without marks the image keeps its
    // present sprite.
    if (dv::Image* image = hitDamageImage.Get(); image && !bloodMarks.empty())
        image->sprite = bloodMarks[size_t(dv::Random::Global().RangeExclusive(0, int(bloodMarks.size())))];
    dv::Animator* animator = hitDamageAnim.Get();
    // A hit during a running animation still changes the mark above but does not restart the
    // animation.
    if (animator && !animator->IsInState("Damage")) animator->Play("Damage");
}

} // namespace Duskvane

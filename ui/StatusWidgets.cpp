/*
 * Drives three independent pieces of the status display, which find their managers by lookup when
 * they need them and do nothing useful until those exist. The run meter is pushed by the stamina
 * parameter's event, the first-aid button checks its conditions on a timer, and the hunger watch
 * polls the player's stats each frame. The button's and the watch's memory is limited to a timer
 * and an armed flag; the rest is recomputed from the managers.
 */
#include "ui/StatusWidgets.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "items/ItemsManager.h"
#include "items/Provision.h"
#include "player/PlayerStats.h"
#include "player/StaminaParameter.h"
#include "story/StoryManager.h"
#include "ui/GameUIManager.h"
#include "world/SoundManager.h"

#include <algorithm>

namespace Duskvane::UI {

namespace {

// Null while there is no PlayerStats, as can happen during scene teardown, so callers check the
// result.
Player::StaminaParameter* Stamina() {
    const PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    return stats ? stats->StaminaParameter() : nullptr;
}

} // namespace

// --- Run meter ---

void RunningDurationLeftProgressBar::Reflect(dv::TypeBuilder<RunningDurationLeftProgressBar>& b) {
    b.Field("line", &RunningDurationLeftProgressBar::line)
        .Field("group", &RunningDurationLeftProgressBar::group);
}

void RunningDurationLeftProgressBar::Start() {
    if (Player::StaminaParameter* stamina = Stamina())
        token = stamina->OnRunDurationChanged.Add(this, &RunningDurationLeftProgressBar::Refresh);
    // The event reports later changes only; this call sets the meter's first state.
    Refresh();
}

void RunningDurationLeftProgressBar::OnDestroy() {
    if (Player::StaminaParameter* stamina = Stamina()) stamina->OnRunDurationChanged.Remove(token);
}

void RunningDurationLeftProgressBar::Refresh() {
    const Player::StaminaParameter* stamina = Stamina();
    if (!stamina) return;
    const float value = stamina->Stamina();
    // The full run grows with stamina from 8 to 20: a stamina of 0.5 gives 8 + 12 * 0.5 = 14,
    // values above 1 count as 1, and negative ones give 8.
    const float full = value < 0 ? 8.0f : 8.0f + 12.0f * std::min(value, 1.0f);
    const float ratio = stamina->RunDurationLeft() / full;
    // With 7 left of a full 14 the ratio is 0.5 and the line is half filled. At 1 or more the
    // group turns transparent and the fill keeps its last amount, unseen.
    if (dv::CanvasGroup* g = group.Get()) g->alpha = ratio >= 1 ? 0.0f : 1.0f;
    if (ratio < 1)
        if (dv::Image* fill = line.Get()) fill->SetFillAmount(ratio);
}

// --- First aid ---

void FirstAidButton::Reflect(dv::TypeBuilder<FirstAidButton>& b) {
    b.Field("medicineItem", &FirstAidButton::medicineItem)
        .Field("excludePhases", &FirstAidButton::excludePhases)
        .Field("button", &FirstAidButton::button)
        .Field("buttonObject", &FirstAidButton::buttonObject);
}

void FirstAidButton::Start() {
    if (dv::Button* b = button.Get())
        b->onClick.AddListener([self = dv::Handle<FirstAidButton>(this)] {
            if (FirstAidButton* aid = self.Get()) aid->OnUseMedicine();
        });
    if (dv::GameObject* object = buttonObject.Get()) object->SetActive(ShouldShow());
}

bool FirstAidButton::ShouldShow() const {
    const StoryManager* story = dv::Managers::Find<StoryManager>();
    const PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!stats || !items || medicineItem.empty()) return false;
    // Without a story manager no phase is excluded.
    if (story && std::find(excludePhases.begin(), excludePhases.end(), int(story->CurrentPhase())) !=
                     excludePhases.end())
        return false;
    const auto* medicine = dynamic_cast<const Behaviour::Inventory::Types::Provision*>(
        ItemsManager::FindItemTemplate(medicineItem));
    // An id that is no provision counts as healing 0. Otherwise health must leave room for the
    // whole dose: with a maximum of 100 and a recovery of 30, the button may show at 70 but not at
    // 71.
    const int recovery = medicine ? medicine->HealthRecovery : 0;
    // Only a medicine in the bag can be used from here; one on the belt or in a slot is not offered.
    return stats->Health() <= PlayerStats::maxHealth - recovery && items->IndexItemInBag(medicineItem) >= 0;
}

void FirstAidButton::OnUseMedicine() {
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    // The index is looked up at the press, because the bag may have changed since the last timed
    // check.
    const int index = items ? items->IndexItemInBag(medicineItem) : -1;
    if (index < 0) return;
    items->UseProvision(index);
    if (SoundManager* sound = dv::Managers::Find<SoundManager>()) sound->PlayMedicineClip();
    // Updates the button at once instead of leaving it up to a second out of date.
    if (dv::GameObject* object = buttonObject.Get()) object->SetActive(ShouldShow());
}

void FirstAidButton::Update() {
    // Unscaled time keeps the checks going while the game's time scale is 0.
    timer += dv::Time::UnscaledDeltaTime();
    if (timer < updateInterval) return;
    timer = 0;
    if (dv::GameObject* object = buttonObject.Get()) {
        const bool show = ShouldShow();
        if (object->ActiveSelf() != show) object->SetActive(show);
    }
}

// --- Hunger ---

void HungerWatch::Update() {
    const PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    GameUIManager* ui = dv::Managers::Find<GameUIManager>();
    if (!stats || !ui) return;
    // The player's Agility value is what this class treats as satiety.
    const float satiety = stats->Agility();
    ui->SetHungerIconVisible(satiety <= hungerSatiety);
    // Only rising above the threshold arms the offer again: with a threshold of 20, going from 0
    // to 15 and back to 0 opens nothing, while reaching 21 in between does.
    if (satiety > hungerSatiety) {
        offerArmed = true;
        return;
    }
    // Never over another screen or the death screen: it waits until the game runs again.
    if (!offerArmed || satiety > 0 || GameManager::FreezeGame() || stats->IsFailed) return;
    // Disarmed before opening, so the following frames at satiety 0 do not open the popup again.
    offerArmed = false;
    ui->ShowRetentionHungerPopup();
}

} // namespace Duskvane::UI

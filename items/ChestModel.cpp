/*
 * Decides what a chest holds and when that changes. OpenChest refills a chest that is due, then
 * raises an event for a popup to show the content; CloseChest takes back what is left. The three
 * events are shared by all chests, so a listener tells them apart by the chest or id passed along.
 */
#include "items/ChestModel.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "items/PlayerRequests.h"
#include "world/GameTimeManager.h"

#include <algorithm>

namespace Duskvane {

// LastRefillDate is not registered here, so it stays empty unless other code sets it.
void ChestModel::Reflect(dv::TypeBuilder<ChestModel>& b) {
    b.Field("UniqueId", &ChestModel::UniqueId)
        .Field("IsFilledByRandom", &ChestModel::IsFilledByRandom)
        .Field("HoursToRefill", &ChestModel::HoursToRefill)
        .Field("Icon", &ChestModel::Icon)
        .Field("needToSave", &ChestModel::needToSave)
        .Field("refillSettings", &ChestModel::refillSettings)
        .Field("CurrentContent", &ChestModel::CurrentContent);
}

dv::Event<ChestModel&, bool&>& ChestModel::OnOpenRequested() {
    static dv::Event<ChestModel&, bool&> event;
    return event;
}

dv::Event<bool&>& ChestModel::OnPickingPopupAsked() {
    static dv::Event<bool&> event;
    return event;
}

dv::Event<const std::string&>& ChestModel::OnDiscovered() {
    static dv::Event<const std::string&> event;
    return event;
}

namespace {

std::optional<DateTime> Now() {
    const GameTimeManager* clock = dv::Managers::Find<GameTimeManager>();
    if (!clock) return std::nullopt;
    return clock->GameTime();
}

constexpr int64_t secondsPerHour = 3600;

} // namespace

bool ChestModel::NeedsToRefill() const {
    if (!IsFilledByRandom) return false;
    // A chest never refilled is due even without a clock; once it has a date, a missing clock
    // means not due.
    if (!LastRefillDate) return true;
    const std::optional<DateTime> now = Now();
    return now && now->SecondsSince(*LastRefillDate) >= int64_t(HoursToRefill) * secondsPerHour;
}

int ChestModel::HoursLeftToRefill() const {
    const std::optional<DateTime> now = Now();
    if (!IsFilledByRandom || !LastRefillDate || !now) return 0;
    const int64_t left = int64_t(HoursToRefill) * secondsPerHour - now->SecondsSince(*LastRefillDate);
    // Adding 3599 before dividing rounds up: with a 24-hour refill and 3601 seconds gone, 82799
    // seconds are left, which gives 23 hours.
    return left <= 0 ? 0 : int((left + secondsPerHour - 1) / secondsPerHour);
}

float ChestModel::GetRandomChance() const {
    const float luck = std::clamp(float(PlayerRequests::Luck()) / 100.0f, 0.0f, 1.0f);
    // Luck 40 adds 0.4 * 0.25 = 0.1, so a roll of 0.85 becomes 0.95.
    return std::clamp(dv::Random::Global().Value() + luck * maxBoostFromLuckSkill, 0.0f, 1.0f);
}

void ChestModel::Refill() {
    Refill(GetRandomChance());
}

void ChestModel::Refill(float roll) {
    // Pointers are sorted so that `refillSettings` keeps its own order. Between equal chances the
    // earlier setting wins. With chances 0.9, 0.5 and 0.2, a roll of 0.6 takes the 0.5 content and
    // a roll of 0.1 leaves the chest empty.
    std::vector<const RandomRefillSettings*> byChance;
    for (const RandomRefillSettings& setting : refillSettings)
        byChance.push_back(&setting);
    std::stable_sort(
        byChance.begin(), byChance.end(),
        [](const RandomRefillSettings* a, const RandomRefillSettings* b) { return a->Chance > b->Chance; });
    auto reached = std::find_if(byChance.begin(), byChance.end(),
                                [roll](const RandomRefillSettings* s) { return s->Chance <= roll; });
    CurrentContent = reached == byChance.end() ? std::vector<SerializedItem>() : (*reached)->Items;
    if (const std::optional<DateTime> now = Now())
        LastRefillDate = *now;
    else
        dv::Log::Error("[ChestModel] ", UniqueId, ": the scene has no clock, so the refill date is not kept");
}

void ChestModel::OpenChest() {
    bool popupShown = false;
    OnPickingPopupAsked().Invoke(popupShown);
    if (popupShown) return;
    if (needToSave) OnDiscovered().Invoke(UniqueId);
    // Comes before the request below, so that the popup is given the new content.
    if (NeedsToRefill()) Refill();
    bool opened = false;
    OnOpenRequested().Invoke(*this, opened);
    if (!opened) dv::Log::Error("[ChestModel] ", UniqueId, ": nothing shows a chest's content in this scene");
}

void ChestModel::CloseChest(std::vector<SerializedItem> items) {
    CurrentContent = std::move(items);
}

} // namespace Duskvane

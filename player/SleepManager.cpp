/*
 * Carries a sleep from the zone to the morning. A trigger leads to EnterToSleepZone, which raises
 * one of two visibility events; StartSleep then sets isSleep and an end time, Update fills the
 * progress bar until that time, and WakeUp lifts the freeze and applies the results. lastSleepDate
 * closes the loop: WakeUp writes it and CapableSleep measures from it.
 */
#include "player/SleepManager.h"

#include "core/GameLayers.h"
#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "player/PlayerStats.h"
#include "world/GameTimeManager.h"

namespace Duskvane {

void SleepManager::Reflect(dv::TypeBuilder<SleepManager>& b) {
    b.Field("sleepLength", &SleepManager::sleepLength).Field("sleepEffect", &SleepManager::sleepEffect);
}

bool SleepManager::CapableSleep() const {
    const GameTimeManager* clock = GameTimeManager::Instance();
    const PlayerStats* stats = PlayerStats::Instance();
    if (!clock || !stats) return false;
    // From 22:00 to 10:00 the next day is 43200 s, or 12 hours, which is enough when the stats ask
    // for 12 or less.
    const double hours = double(clock->GameTime().SecondsSince(lastSleepDate)) / 3600.0;
    return hours >= double(stats->MinGameHoursForSleep());
}

void SleepManager::EnterToSleepZone() {
    if (CapableSleep())
        OnSleepButtonVisible.Invoke(true);
    else
        OnUnaviableSleepTextVisible.Invoke(true);
}

void SleepManager::ExitFromSleepZone() {
    // Either one may be showing, depending on the check made at entry, so both are hidden.
    OnSleepButtonVisible.Invoke(false);
    OnUnaviableSleepTextVisible.Invoke(false);
}

void SleepManager::StartSleep() {
    OnSleepButtonVisible.Invoke(false);
    isSleep = true;
    GameManager::SetFreezeGame(true);
    if (dv::GameObject* effect = sleepEffect.Get()) effect->SetActive(true);
    startSleepTime = WallClock::Now();
    endSleepTime = startSleepTime + std::chrono::duration_cast<WallClock::Clock::duration>(
                                        std::chrono::duration<double>(sleepLength));
}

void SleepManager::Update() {
    if (!isSleep) return;
    const WallClock::TimePoint now = WallClock::Now();
    if (now >= endSleepTime) {
        WakeUp();
        return;
    }
    dv::GameObject* effect = sleepEffect.Get();
    dv::Transform* bar = effect ? effect->GetTransform().Find("ProgressBar") : nullptr;
    if (dv::Image* image = bar ? bar->GetGameObject().GetComponent<dv::Image>() : nullptr) {
        const double left = std::chrono::duration<double>(endSleepTime - now).count();
        const double total = std::chrono::duration<double>(endSleepTime - startSleepTime).count();
        // With 5 s in all and 2 s left the bar stands at 1 - 2 / 5 = 0.6.
        image->SetFillAmount(float(1.0 - left / total));
    }
}

void SleepManager::WakeUp() {
    if (dv::GameObject* effect = sleepEffect.Get()) effect->SetActive(false);
    isSleep = false;
    GameManager::SetFreezeGame(false);
    if (GameTimeManager* clock = GameTimeManager::Instance()) {
        clock->SetGameTimeWithoutNotify(clock->GameTime().AddSeconds(int64_t(sleepGameHours) * 3600));
        clock->SetSkyboxAndColorByCurrentTimeOfDay(false);
        // Read after the clock has moved on, so the hours slept do not count towards the next
        // sleep.
        lastSleepDate = clock->GameTime();
    } else {
        dv::Log::Error("SleepManager: the scene has no GameTimeManager; the night did not pass");
    }
    // Applied even when there was no clock to move.
    if (PlayerStats* stats = PlayerStats::Instance()) {
        stats->SetHealth(stats->Health() + sleepHealing);
        stats->SetAgility(stats->Agility() * 0.5f);
    }
}

void SleepZone::OnTriggerEnter(dv::Collider& other) {
    // Other bodies, such as a passing character, must not bring up or hide the player's button.
    if (other.GetGameObject().Layer() != GameLayers::Player) return;
    if (SleepManager* sleep = SleepManager::Instance()) sleep->EnterToSleepZone();
}

void SleepZone::OnTriggerExit(dv::Collider& other) {
    if (other.GetGameObject().Layer() != GameLayers::Player) return;
    if (SleepManager* sleep = SleepManager::Instance()) sleep->ExitFromSleepZone();
}

} // namespace Duskvane

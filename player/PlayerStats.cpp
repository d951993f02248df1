#include "player/PlayerStats.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "items/ItemsManager.h"

#include <algorithm>
#include <array>

namespace Duskvane {

namespace {
constexpr std::array<int, 9> CountOfScoresToUpLevel = {10, 50, 100, 200, 200, 200, 300, 450, 500};
constexpr int CountFreeScoresForNewLevel = 10;
constexpr float freeScoresFactorForNewLevel = 1.5f;
} // namespace

void PlayerStats::HitDamage(int countDamage) {
    ItemsManager* items = ItemsManager::Instance();
    const float protection = items ? items->ProtectionPercent() : 0.0f;
    const int taken = dv::Mathf::RoundToInt(std::max(0.0f, float(countDamage) - protection));
    SetHealth(health - taken);
    if (items) items->TakeDamageOutfit();
}

int PlayerStats::NeedScoresToUpLevel() const {
    return CountOfScoresToUpLevel[size_t(std::clamp(level, 1, 9) - 1)];
}

void PlayerStats::SetScoresToNextLevel(int value) {
    const int award = value - scoresToNextLevel;
    const int bonus = dv::Mathf::CeilToInt(float(award) * 0.5f);
    scoresToNextLevel = value + bonus;
    const int extra = dv::Mathf::CeilToInt(CountFreeScoresForNewLevel * freeScoresFactorForNewLevel) -
                      CountFreeScoresForNewLevel;
    while (scoresToNextLevel >= NeedScoresToUpLevel()) {
        scoresToNextLevel -= NeedScoresToUpLevel();
        ++level;
        freeScores += CountFreeScoresForNewLevel + extra;
    }
}

} // namespace Duskvane

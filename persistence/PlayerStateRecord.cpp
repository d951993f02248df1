/*
 * Copies the clock, the last sleep and the player's values between the running scene's managers
 * and a save document, one function for each direction. Each manager is looked up on its own and
 * passed over when the scene lacks it. A value added to one function needs its counterpart in the
 * other, or it is lost over a save and load.
 */
#include "persistence/PlayerStateRecord.h"

#include "engine/scene/Managers.h"
#include "persistence/SaveDocument.h"
#include "player/PlayerStats.h"
#include "player/SleepManager.h"
#include "player/StaminaParameter.h"
#include "world/GameTimeManager.h"

namespace Duskvane {

void CapturePlayerState(SaveDocument& document) {
    if (const GameTimeManager* clock = dv::Managers::Find<GameTimeManager>())
        document.world.date = clock->GameTime();
    if (const SleepManager* sleep = dv::Managers::Find<SleepManager>())
        document.params.lastSleep = sleep->lastSleepDate;
    const PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    // The clock and last sleep are already in the document by now, so a scene without a player
    // still saves them.
    if (!stats) return;
    PlayerParamsRecord& p = document.params;
    p.health = stats->Health();
    p.level = stats->Level();
    p.scoresToLevel = stats->ScoresToNextLevel();
    p.agility = stats->Agility();
    p.scores = stats->FreeScores();
    p.accuracy = stats->Accuracy;
    p.interval = stats->Interval();
    p.luck = stats->Luck();
    p.money = stats->Money();
    p.levelAds = stats->LevelsIncreasedFreeScoresForAds;
    if (const Player::StaminaParameter* stamina = stats->StaminaParameter()) {
        p.stamina = stamina->Stamina();
        p.runDurationLeft = stamina->RunDurationLeft();
    }
}

void RestorePlayerState(const SaveDocument& document) {
    if (GameTimeManager* clock = dv::Managers::Find<GameTimeManager>())
        clock->SetGameTime(document.world.date);
    PlayerStats* stats = dv::Managers::Find<PlayerStats>();
    if (!stats) return;
    const PlayerParamsRecord& p = document.params;
    // Must return before the general part: the fields this layout lacks hold only the record's
    // defaults, and applying them would, for example, set the level to 0.
    if (document.IsLegacy()) {
        // It holds nothing else; what it lacks stays as the player has it.
        stats->SetHealth(p.health);
        stats->SetInterval(p.interval);
        stats->SetMoney(p.money);
        return;
    }
    stats->SetHealth(p.health);
    stats->SetLevel(p.level);
    stats->scoresToNextLevel = p.scoresToLevel; // straight into the field: no award
    stats->SetAgility(p.agility);
    if (SleepManager* sleep = dv::Managers::Find<SleepManager>()) sleep->lastSleepDate = p.lastSleep;
    stats->SetFreeScores(p.scores);
    stats->Accuracy = p.accuracy;
    stats->SetInterval(p.interval);
    stats->SetLuck(p.luck);
    if (Player::StaminaParameter* stamina = stats->StaminaParameter()) {
        stamina->SetStamina(p.stamina);
        // Without a saved value the meter is filled to the current run duration, asked for only
        // after the saved stamina has been set.
        stamina->SetRunDurationLeft(p.runDurationLeft.value_or(stamina->GetCurrentRunDuration()));
    }
    stats->money = p.money; // straight into the field, as saved
    stats->LevelsIncreasedFreeScoresForAds = p.levelAds;
}

} // namespace Duskvane

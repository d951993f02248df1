/*
 * Maps script names to factories that create the script on a game object. Add and Remove change
 * one shared registry, and Launch consults nothing else. The fixed name list serves only IsKnown
 * and StoryScriptNames, so a name can be known and still fail to launch until its factory is
 * added.
 */
#include "text/DialogScripts.h"

#include <algorithm>
#include <array>
#include <map>

namespace Duskvane {

namespace {

// Built on first use, so registering during static initialisation works whatever the order of the
// source files. The transparent comparison lets lookups take a string_view without building a
// string.
std::map<std::string, DialogScripts::Factory, std::less<>>& Registry() {
    static std::map<std::string, DialogScripts::Factory, std::less<>> registry;
    return registry;
}

// The size must match the list: too many names won't compile, while too few leave empty entries
// that would make the empty name known.
constexpr std::array<std::string_view, 37> storyScripts = {
    "MovingPlantedFromJail",
    "MovingToCommandantAterPlanting",
    "MovingToTraderSpeaking",
    "SpawnTraderItems",
    "TraderToComandant",
    "SpawnForestGroup",
    "JumpToForestWithGroup",
    "JumpToVilageAfterKillMonsters",
    "SpawnMechanicAndHealer",
    "MechanicSpawnKit",
    "SpeakWithHiller",
    "CreateSproutsForHealer",
    "SetPhaseSpeakBeforeEastBattle",
    "SpawnEastVilageEnemy",
    "SetPhaseClosingEnters",
    "SpawnEnemiesInCave",
    "SpawnGroupInForestAfterCave",
    "SpawnEnemyAndSetTarget",
    "JumpWoundedToCave",
    "SetPhaseSpeakWithComendantBeforeSwamp",
    "SpawnGroupOnSwampAndSetPhase",
    "SetShootingOnSwampPhase",
    "SpawnAgroForSwamp",
    "SpawnDogsForAgro",
    "SpawnSwampLeader",
    "SetPhaseWaitSpawnGuardForKillAgro",
    "SetPhaseKillLeader",
    "SetPhaseLastSpeakWithCommandant",
    "SetPhaseJailDelivery",
    "SetPhaseFightWithCommandant",
    "SetPhaseSpeakWithSwampLeaderAfterKillCommandant",
    "SetPhaseSpeakWithCommandantForProtectSwamp",
    "SetPhaseWaitSpawnEnemiesOnSawmill",
    "EndGame",
    "ShowEndGamePopup",
    "CampGateTrue",
    "CampGateFalse",
};

} // namespace

void DialogScripts::Add(std::string_view name, Factory factory) {
    // Adding a name again replaces its factory.
    Registry()[std::string(name)] = std::move(factory);
}

void DialogScripts::Remove(std::string_view name) {
    if (auto it = Registry().find(name); it != Registry().end()) Registry().erase(it);
}

bool DialogScripts::IsRegistered(std::string_view name) {
    return Registry().contains(name);
}

// "EndGame" is known even before its class is registered, though Launch would still refuse it
// then.
bool DialogScripts::IsKnown(std::string_view name) {
    return IsRegistered(name) ||
           std::find(storyScripts.begin(), storyScripts.end(), name) != storyScripts.end();
}

std::span<const std::string_view> DialogScripts::StoryScriptNames() {
    return storyScripts;
}

ILaunchFromDialog* DialogScripts::Launch(std::string_view name, dv::GameObject& attachTo,
                                         std::string& error) {
    // The lookup comes before any factory call, so an unknown name leaves `attachTo` unchanged. On
    // success `error` is not touched.
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        error = "Type " + std::string(name) + " is not script that launched from dialog";
        return nullptr;
    }
    return it->second(attachTo);
}

} // namespace Duskvane

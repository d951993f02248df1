// Phase 10: the trader's two lost things wait in two chests of the village; the minimap leads
// to each in turn and then back to him.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <array>
#include <utility>

namespace Duskvane {

class FindingTraderItems : public dv::ComponentT<FindingTraderItems, MyBehaviour> {
public:
    /// Each quest item with the chest it is kept in.
    static constexpr std::array<std::pair<const char*, const char*>, 2> QuestItems = {{
        {"nouse_photo_quest", "VillageTraderQuest1"},
        {"nouse_music_quest", "VillageTraderQuest2"},
    }};
    static constexpr const char* traderName = "npc_people_trader";

    dv::Handle<dv::GameObject> targetExceptVillage; ///< scene data outside the village

    void Start() override;
    static void Reflect(dv::TypeBuilder<FindingTraderItems>& b) {
        b.Field("targetExceptVillage", &FindingTraderItems::targetExceptVillage);
    }

    /// Puts each quest item back into its chest unless the player carries it; one lying loose in
    /// the scene is taken away first.
    static void ReturnQuestItemsToChests();

private:
    dv::Routine Guide();
};

} // namespace Duskvane

/*
 * Registers callbacks through which an automation runner reads the running game and sends it
 * commands. Managers and the scene are looked up at each call, so no pointer is kept from one
 * scene to the next. Values come back as text, and nullopt marks one that cannot be read, which a
 * script can tell from a real 0.
 */
#include "ui/ConsoleAutomation.h"

#include "characters/NPCController.h"
#include "core/GameManager.h"
#include "engine/automation/AutomationRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Managers.h"
#include "items/ItemsManager.h"
#include "player/PlayerStats.h"
#include "story/StoryManager.h"
#include "ui/ConsoleCommands.h"
#include "ui/ConsoleWindow.h"

#include <optional>
#include <string>

namespace Duskvane {

namespace {

using Value = std::optional<std::string>;

constexpr const char* PlayerObject = "PlayerRig";

// Adds up the item's bag stacks, then one for each belt place, slot and outfit that holds it.
// Stacks of 5 and 2 in the bag and one on the belt give 5 + 2 + 1 = 8.
int CountItems(const std::string& id) {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!items) return 0;
    const InventoryContent& content = items->ItemsInInventory;
    int count = 0;
    // The null test comes first because a place may hold no item, and such a place matches no id.
    auto is = [&](const dv::Handle<InventoryContent::Item>& item) { return item && item->ID == id; };
    // The two lists run in parallel: the same index gives the item in a bag slot and the size of
    // its stack.
    for (size_t i = 0; i < content.ItemsInBag.size(); ++i)
        if (is(content.ItemsInBag[i])) count += content.CountInBagSlot[i];
    for (const auto& item : content.ItemsOnBelt)
        count += is(item);
    count += is(content.ItemInSlot1) + is(content.ItemInSlot2) + is(content.Outfit);
    return count;
}

} // namespace

void ConnectAutomation(dv::AutomationRunner& runner) {
    runner.playerObject = PlayerObject;
    runner.consoleHandler = [](const std::string& command, std::string& reply) {
        // Through the window where there is one, so that the line shows in its output.
        auto* window = dv::Engine::Current().ActiveScene().FindObjectOfType<ConsoleWindow>(true);
        // Both ways give the same kind of reply, so the script gets the same flag and text with or
        // without a window.
        const ConsoleReply answer = window ? window->Submit(command) : ConsoleCommands::Run(command);
        reply = answer.text;
        return answer.ok;
    };
    runner.SetValue("phase", [](const std::string&) -> Value {
        const StoryManager* story = dv::Managers::Find<StoryManager>();
        if (!story) return std::nullopt;
        return std::to_string(int(story->CurrentPhase()));
    });
    runner.SetValue("health", [](const std::string&) -> Value {
        const PlayerStats* stats = dv::Managers::Find<PlayerStats>();
        if (!stats) return std::nullopt;
        return std::to_string(stats->Health());
    });
    runner.SetValue("dead", [](const std::string&) -> Value {
        const PlayerStats* stats = dv::Managers::Find<PlayerStats>();
        if (!stats) return std::nullopt;
        return stats->IsFailed ? "1" : "0";
    });
    runner.SetValue("item", [](const std::string& id) -> Value {
        // The manager is tested here because CountItems gives 0 without one, which would read as a
        // game where the player has none of the item.
        if (id.empty() || !dv::Managers::Find<ItemsManager>()) return std::nullopt;
        return std::to_string(CountItems(id));
    });
    runner.SetValue("alive", [](const std::string& id) -> Value {
        if (id.empty() || !dv::Engine::HasCurrent()) return std::nullopt;
        // Characters are matched by object name and counted only with health above 0: two living
        // and one dead of the same name give 2.
        int alive = 0;
        for (const NPCController* npc :
             dv::Engine::Current().ActiveScene().FindObjectsOfType<NPCController>(true))
            alive += npc->GetGameObject().Name() == id && npc->Health() > 0;
        return std::to_string(alive);
    });
    // The living character of the id nearest the player: the next monster of a pack, not the
    // first of its name, who may lie dead.
    runner.SetFinder("nearest", [](const std::string& id) -> dv::GameObject* {
        if (id.empty() || !dv::Engine::HasCurrent()) return nullptr;
        dv::Scene& scene = dv::Engine::Current().ActiveScene();
        const dv::GameObject* player = scene.Find(PlayerObject);
        // Without a player the distances are taken from the default vector, and a living character
        // is still found.
        const dv::Vector3 from = player ? player->GetTransform().Position() : dv::Vector3();
        dv::GameObject* nearest = nullptr;
        float best = 0;
        for (NPCController* npc : scene.FindObjectsOfType<NPCController>(true)) {
            dv::GameObject& character = npc->GetGameObject();
            if (character.Name() != id || npc->Health() <= 0) continue;
            const float d = dv::Vector3::Distance(character.GetTransform().Position(), from);
            // The first match is taken at any distance, so best needs no large starting value. On
            // a tie the earlier character stays.
            if (!nearest || d < best) {
                nearest = &character;
                best = d;
            }
        }
        return nearest;
    });
    runner.SetValue("frozen",
                    [](const std::string&) -> Value { return GameManager::FreezeGame() ? "1" : "0"; });
}

} // namespace Duskvane

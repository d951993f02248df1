// What the phrases' actions do: items and money change hands, the healer heals, story scripts start,
// trading opens.
#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/TradingScreen.h"
#include "player/PlayerStats.h"
#include "text/DialogScripts.h"
#include "text/IDialog.h"
#include "text/ItemsText.h"
#include "ui/DialogScreen.h"

#include <charconv>

namespace Duskvane {

namespace {

// Without an ItemsText in the scene the fixed text stands in for the name, so the history entry is
// still written.
std::string ItemName(std::string_view id) {
    const ItemsText* texts = ItemsText::Instance();
    return texts ? texts->GetItemName(id) : "MISSING_ITEM_NAME";
}

// Strips spaces only, not tabs or line ends. The result is a view into the caller's text and must
// not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

// Ends in one of three ways: an item that cannot be given is logged and the talk goes on, a
// refused move to the bag ends the talk, and a successful one adds an entry and draws the answers.
void DialogScreen::GiveItem(std::string_view itemID, const DialogPhrase& phrase) {
    ItemsManager* items = ItemsManager::Instance();
    const auto* itemTemplate = ItemsManager::FindItemTemplate(itemID);
    if (!items || !itemTemplate) {
        // A gift that cannot be made must not cost the player the rest of the talk.
        dv::Log::Error("[DialogScreen] phrase '", phrase.ID, "': the item '", itemID, "' cannot be given",
                       items ? "" : " (the scene has no ItemsManager)");
        DrawActionAnswers(phrase);
        return;
    }
    if (!items->MoveToBag(*itemTemplate)) {
        // The talk is closed before the message is asked for, and no "given" entry is written
        // because nothing changed hands.
        ExitDialog();
        if (InventoryScreen* inventory = InventoryScreen::Instance()) inventory->ShowNoFreeSpaceMessage();
        return;
    }
    PutActionEntry("dialogsGiveItems", ItemName(itemID));
    DrawActionAnswers(phrase);
}

void DialogScreen::GetItem(std::string_view items, const DialogPhrase& phrase) {
    ItemsManager* manager = ItemsManager::Instance();
    std::string names;
    size_t start = 0;
    // The bound is inclusive so that the last id, which has no comma after it, leaves the loop
    // cleanly. For "a, b" the first pass takes "a" and sets start to 2, the second takes "b" and
    // sets it to 5, past the size of 4.
    while (start <= items.size()) {
        const size_t comma = std::min(items.find(',', start), items.size());
        const std::string_view id = Trim(items.substr(start, comma - start));
        start = comma + 1;
        // The index is looked up afresh for each id, right before the removal, so an earlier
        // removal in the same list cannot leave it stale.
        const int index = manager ? manager->IndexItemInBag(id) : -1;
        if (index < 0) {
            // Taking what is not there would remove the wrong stack; the item is skipped instead.
            dv::Log::Error("[DialogScreen] phrase '", phrase.ID, "': the bag holds no '", id, "' to take");
            continue;
        }
        manager->RemoveFromInventory(SelectedType::Bag, index);
        names += ItemName(id) + ", ";
    }
    // Drops the separator after the last name: "A, B, " becomes "A, B". If nothing was taken,
    // names is empty and the entry is still put with an empty payload.
    if (names.size() >= 2) names.resize(names.size() - 2);
    PutActionEntry("dialogsLostItems", names);
    DrawActionAnswers(phrase);
}

void DialogScreen::GiveMoney(std::string_view moneyCount, const DialogPhrase& phrase) {
    int amount = 0;
    const std::string_view text = Trim(moneyCount);
    // std::from_chars reads a minus but not a plus, so a leading plus is stepped over: "+50" gives
    // 50 and "-50" gives -50.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const char* end = text.data() + text.size();
    // Leftover characters make the text invalid: "50x" stops at the x, is logged and changes no
    // money.
    if (text.empty() || std::from_chars(begin, end, amount).ptr != end) {
        dv::Log::Error("[DialogScreen] phrase '", phrase.ID, "': '", moneyCount,
                       "' is not an amount of money");
    } else if (PlayerStats* stats = PlayerStats::Instance()) {
        // The sum is made in long long so a large amount cannot overflow int before the clamp.
        // Taking 50 from a player who has 30 leaves 0.
        stats->SetMoney(int(std::clamp<long long>((long long)stats->Money() + amount, 0, 1000000)));
        PutActionEntry("dialogsGiveMoney", moneyCount);
    } else {
        dv::Log::Error("[DialogScreen] the scene has no PlayerStats to give money to");
    }
    DrawActionAnswers(phrase);
}

// Puts the outcome into the history but draws no answers, unlike the item and money actions.
void DialogScreen::HillPlayer() {
    PlayerStats* stats = PlayerStats::Instance();
    if (!stats) {
        dv::Log::Error("[DialogScreen] the scene has no PlayerStats to heal");
        return;
    }
    std::string key;
    // Health is tested before money, so a player at full health is told so and is not charged.
    if (stats->Health() >= PlayerStats::maxHealth) {
        key = "dialogsHealingNotNeed";
    } else if (stats->Money() >= healingPrice) {
        key = "dialogsHealing";
        stats->SetHealth(PlayerStats::maxHealth);
        stats->SetMoney(stats->Money() - healingPrice);
    } else {
        key = "dialogsNotEnoughMoneyForHealing";
    }
    PutInFront("<color=#6FE889FF><b>" + Name() + "</b></color>\n" + UiText(key) + "\n\n");
}

// The phrase's NPCPhrase is not shown as speech here: it tells DialogScripts what to launch. The
// script then names the next phrase, and an empty name ends the talk.
void DialogScreen::LaunchScript(const DialogPhrase& phrase) {
    GameManager* manager = GameManager::Instance();
    std::string error;
    ILaunchFromDialog* script =
        manager ? DialogScripts::Launch(phrase.NPCPhrase, manager->GetGameObject(), error) : nullptr;
    if (!script) {
        dv::Log::Error("[DialogScreen] ",
                       manager ? error : "the scene has no GameManager to run a dialog script on");
        ExitDialog();
        return;
    }
    const std::string next = script->NextAction();
    if (next.empty())
        ExitDialog();
    else
        DrawCurrentPhrase(next);
}

void DialogScreen::OpenTrading(const IDialog& npc) {
    if (TradingScreen* trading = TradingScreen::Instance())
        trading->Open(npc.TradingSchemaName(), npc.CharacterName());
    else
        dv::Log::Error("[DialogScreen] the scene has no TradingScreen");
}

} // namespace Duskvane

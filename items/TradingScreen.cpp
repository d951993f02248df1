/*
 * Reads a trader's XML rules, draws the trader's stock beside the player's bag, and moves money
 * and items when a deal is struck. Open stores the rules and redraws; a click on a cell goes to
 * SelectItem, which sets the item, side, index and count that the count buttons and
 * ActionButton_Click then work from. A completed deal ends in AfterDeal, which drops that
 * selection and redraws both sides. Buying does not reduce the trader's stock, as the rules stay
 * unchanged.
 */
#include "items/TradingScreen.h"

#include "core/AudioManager.h"
#include "core/GameSettings.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/DataDocument.h"
#include "engine/assets/LoadReport.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "items/InventoryScreen.h"
#include "items/Item.h"
#include "items/ItemsManager.h"
#include "items/Outfit.h"
#include "items/PlayerRequests.h"
#include "items/Weapon.h"
#include "text/ItemsText.h"
#include "text/TextFormat.h"
#include "text/UIText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Duskvane {

namespace Types = Behaviour::Inventory::Types;
using Types::Item;

namespace {

constexpr dv::Color refusedTint{0.75f, 0, 0, 1};

std::string Ui(std::string_view key) {
    const UIText* texts = dv::Managers::Find<UIText>();
    return texts ? texts->GetTextFromDict(key) : std::string(UIText::missingText);
}

std::string CostText(int cost) {
    return FormatText(Ui("inventoryCost"), {std::to_string(cost)}, GameSettings::LanguageAlias());
}

std::string ItemName(const Item& item) {
    const ItemsText* names = dv::Managers::Find<ItemsText>();
    return names ? names->GetItemName(item.ID) : item.ID;
}

// Null when the cell, the named child or its component is missing, so callers need a single test.
template <class T> T* Part(const dv::Transform* cell, const char* name) {
    if (!cell) return nullptr;
    const dv::Transform* part = cell->Find(name);
    return part ? part->GetGameObject().GetComponent<T>() : nullptr;
}

// The scene numbers its cells from 1, so index 0 is the child "Slot1".
dv::Transform* Cell(const dv::Handle<dv::Transform>& cells, int index) {
    const dv::Transform* parent = cells.Get();
    return parent ? parent->Find("Slot" + std::to_string(index + 1)) : nullptr;
}

void SetText(const dv::Handle<dv::Text>& text, const std::string& value) {
    if (dv::Text* label = text.Get()) label->text = value;
}

void SetShown(dv::Component* widget, bool shown) {
    if (widget) widget->GetGameObject().SetActive(shown);
}

bool IsWeaponOrOutfit(const Item& item) {
    return dynamic_cast<const Types::Weapon*>(&item) || dynamic_cast<const Types::Outfit*>(&item);
}

// Accepts the whole text or nothing: from_chars stops at the first character it cannot use, so
// "1.5x" fails the end test. It also reads "inf" and "nan", which the isfinite test turns away.
std::optional<float> ParseFloat(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "12a" fails the end test, and a number too large for int comes back as an error.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

// --- The trader's file ---

std::optional<TradingScreen::TraderRules> TradingScreen::ReadTraderFile(std::string_view schemaName,
                                                                        dv::LoadReport& report) {
    // The asset is read by a path without extension; ".xml" is added only to name the file in
    // reports.
    const std::string path = std::string(tradersFolder) + "/" + std::string(schemaName);
    const std::optional<std::string> text = dv::AssetDatabase::Read(path, dv::AssetKind::Text);
    if (!text) {
        report.Error(path + ".xml", 0, "file not found");
        return std::nullopt;
    }
    return ParseTraderFile(*text, path + ".xml", report);
}

std::optional<TradingScreen::TraderRules>
TradingScreen::ParseTraderFile(std::string_view text, std::string file, dv::LoadReport& report) {
    dv::DataDocument document;
    if (!document.Parse(text, std::move(file), report)) return std::nullopt;
    const dv::DataNode root = document.Root();
    if (!root || root.Name() != "section") {
        report.Error(document.File(), root ? document.LineOf(root) : 0, "the root element must be <section>");
        return std::nullopt;
    }
    auto problem = [&](const dv::DataNode& node, const std::string& message) {
        report.Error(document.File(), document.LineOf(node), message);
    };
    // Collects the "id" of each child; an entry without one is reported and skipped, and the rest
    // of the list still counts.
    auto ids = [&](const dv::DataNode& list) {
        std::vector<std::string> out;
        for (const dv::DataNode& entry : list.Children()) {
            if (auto id = entry.Attribute("id"))
                out.emplace_back(*id);
            else
                problem(entry, "an entry without \"id\"");
        }
        return out;
    };
    // An unreadable number leaves the rule unset instead of making it 0, so a bad "minState" or
    // "sellModifier" acts as if the element were absent.
    auto value = [&](const dv::DataNode& node) -> std::optional<float> {
        const auto text = node.Attribute("value");
        const std::optional<float> parsed = text ? ParseFloat(*text) : std::nullopt;
        if (!parsed)
            problem(node,
                    "<" + std::string(node.Name()) + "> needs a number \"value\"; the rule is left out");
        return parsed;
    };

    TraderRules rules;
    // Elements with other names are passed over without a report. A repeated list or number
    // replaces the earlier one, while several "range" elements add up to one stock.
    for (const dv::DataNode& node : root.Children()) {
        const std::string_view name = node.Name();
        if (name == "notBuy") {
            rules.notBuyItems = ids(node);
        } else if (name == "buyList") {
            // An empty list still sets the rule, and then the trader buys nothing; without the
            // element there is no such limit.
            rules.buyListItems = ids(node);
        } else if (name == "minState") {
            rules.minStateToSell = value(node);
        } else if (name == "sellModifier") {
            rules.sellModifier = value(node);
        } else if (name == "range") {
            for (const dv::DataNode& entry : node.Children()) {
                const auto id = entry.Attribute("id");
                if (!id) {
                    problem(entry, "a stock position without \"id\"");
                    continue;
                }
                // The stock points at the Item on the template itself, not at an instance, so
                // nothing is created in the scene for goods on show.
                const dv::GameObject* prototype = dv::Templates::Find("Items/" + std::string(*id));
                const Item* item = prototype ? prototype->GetComponent<Item>() : nullptr;
                if (!item) {
                    problem(entry,
                            "no item template \"Items/" + std::string(*id) + "\"; the position is left out");
                    continue;
                }
                // Without "count" the position holds one item. "20" makes it a lot of 20; "-3" or
                // "x" is reported and counts as 0.
                TraderPosition position{item, 1};
                if (const auto countText = entry.Attribute("count")) {
                    const std::optional<int> parsed = ParseInt(*countText);
                    if (!parsed || *parsed < 0)
                        problem(entry, "\"count\" of \"" + std::string(*id) +
                                           "\" is not a whole number; it counts as 0");
                    position.Count = parsed && *parsed >= 0 ? *parsed : 0;
                }
                rules.tradingRange.push_back(position);
            }
        }
    }
    // The extra positions stay in the rules, but only cellsCount cells are drawn and wired, so
    // they cannot be picked.
    if (rules.tradingRange.size() > size_t(cellsCount))
        report.Error(document.File(), 0,
                     "the screen shows " + std::to_string(cellsCount) +
                         " stock positions; the rest are left out");
    return rules;
}

void TradingScreen::CheckTraderFiles(dv::LoadReport& report) {
    for (const std::string& path : dv::AssetDatabase::List(tradersFolder, dv::AssetKind::Text))
        ReadTraderFile(std::string_view(path).substr(std::string_view(tradersFolder).size() + 1), report);
}

// --- The screen ---

void TradingScreen::Reflect(dv::TypeBuilder<TradingScreen>& b) {
    b.Field("tradingScreen", &TradingScreen::tradingScreen)
        .Field("traderMoney", &TradingScreen::traderMoney)
        .Field("playerMoney", &TradingScreen::playerMoney)
        .Field("traderName", &TradingScreen::traderName)
        .Field("alert", &TradingScreen::alert)
        .Field("selectedName", &TradingScreen::selectedName)
        .Field("selectedDescription", &TradingScreen::selectedDescription)
        .Field("selectedCost", &TradingScreen::selectedCost)
        .Field("countText", &TradingScreen::countText)
        .Field("selectedIcon", &TradingScreen::selectedIcon)
        .Field("actionButton", &TradingScreen::actionButton)
        .Field("minCount", &TradingScreen::minCount)
        .Field("plusCount", &TradingScreen::plusCount)
        .Field("closeButton", &TradingScreen::closeButton)
        .Field("traderCells", &TradingScreen::traderCells)
        .Field("playerCells", &TradingScreen::playerCells)
        .Field("availableLevelColor", &TradingScreen::availableLevelColor)
        .Field("unavailableLevelColor", &TradingScreen::unavailableLevelColor)
        .Field("audioClipSlot", &TradingScreen::audioClipSlot)
        .Field("audioClipButton", &TradingScreen::audioClipButton)
        .Field("maxItemsCount", &TradingScreen::maxItemsCount)
        .Field("adsPropositionContent", &TradingScreen::adsPropositionContent)
        .Field("adsResultContent", &TradingScreen::adsResultContent)
        .Field("adsRemaningCaption", &TradingScreen::adsRemaningCaption)
        .Field("adsButtonShow", &TradingScreen::adsButtonShow)
        .Field("adsButtonColorAvailable", &TradingScreen::adsButtonColorAvailable)
        .Field("adsButtonColorUnavailable", &TradingScreen::adsButtonColorUnavailable);
}

// The bonus date is set before the routines that watch it are started; when the file gives no
// date, the current local time stands in.
void TradingScreen::Start() {
    WireCells();
    nowAvailableDateBonusUse =
        ReadBonusFile(dv::Paths::DataDir() / bonusFileName).value_or(DateTime::Local(wallClock()));
    StartRoutine(WatchBonusDate());
    StartRoutine(WatchRewardedAvailability());
}

void TradingScreen::Update() {
    if (IsOpen() && dv::Input::GetKeyDown(dv::KeyCode::Escape)) Close();
}

// Listeners are added once; a click on an empty cell finds nothing to select.
void TradingScreen::WireCells() {
    // Both Start and the Open overloads call this, so cells work whichever comes first. Without
    // the guard a second pass would add second listeners and run each click twice.
    if (wired) return;
    wired = true;
    // The listeners hold a handle instead of a raw pointer, so a click that outlives the screen
    // does nothing.
    const dv::Handle<TradingScreen> self(this);
    auto onClick = [&](dv::Button* button, auto run) {
        if (button)
            button->onClick.AddListener([self, run] {
                if (TradingScreen* screen = self.Get()) run(*screen);
            });
    };
    auto button = [](dv::Transform* cell) {
        return cell ? cell->GetGameObject().GetComponent<dv::Button>() : nullptr;
    };
    // The index is captured by value, as each listener needs the number of its own cell after the
    // loop has ended.
    for (int i = 0; i < cellsCount; ++i) {
        onClick(button(Cell(traderCells, i)), [i](TradingScreen& s) { s.SelectItem(TypeSelected::NPC, i); });
        onClick(button(Cell(playerCells, i)),
                [i](TradingScreen& s) { s.SelectItem(TypeSelected::Player, i); });
    }
    onClick(actionButton.Get(), [](TradingScreen& s) { s.ActionButton_Click(); });
    onClick(plusCount.Get(), [](TradingScreen& s) { s.PlusItemsCount(); });
    onClick(minCount.Get(), [](TradingScreen& s) { s.MinItemsCount(); });
    onClick(closeButton.Get(), [](TradingScreen& s) { s.Close(); });
    onClick(adsButtonShow.Get(), [](TradingScreen& s) { s.AdsButton_Click(); });
}

// Reads the rules by the NPC's name and passes them to the other overload. When the file cannot be
// read it returns before touching the screen, which stays as it was.
void TradingScreen::Open(std::string_view npcName, std::string_view localizedName) {
    WireCells();
    dv::LoadReport report;
    std::optional<TraderRules> read = ReadTraderFile(npcName, report);
    if (!read) {
        dv::Log::Error("[TradingScreen] no trading with ", localizedName, ": the trader file \"",
                       tradersFolder, "/", npcName, "\" cannot be read");
        return;
    }
    Open(npcName, localizedName, std::move(*read));
}

void TradingScreen::Open(std::string_view npcName, std::string_view localizedName, TraderRules traderRules) {
    WireCells();
    // The root is checked before the rules are replaced, so a failed opening leaves the previous
    // trader's state whole.
    dv::GameObject* root = tradingScreen.Get();
    if (!root) {
        dv::Log::Error("[TradingScreen] the screen has no root object to show");
        return;
    }
    rules = std::move(traderRules);
    npcID = npcName;
    traderName_ = localizedName;
    root->SetActive(true);
    ShowAdsOffer();
    SetText(traderName, traderName_);
    // A clearing routine left from an earlier alert would otherwise run on and wipe a newer alert
    // too early.
    StopRoutine(alertRoutine);
    SetText(alert, "");
    // The old index refers to the previous trader's stock, so the selection has to go now that the
    // rules are replaced.
    ClearSelection();
    DrawTraderCells();
    DrawPlayerCells();
}

// Only hides the screen and ends the alert; rules and selection remain until the next Open resets
// them.
void TradingScreen::Close() {
    StopRoutine(alertRoutine);
    SetText(alert, "");
    if (dv::GameObject* root = tradingScreen.Get()) root->SetActive(false);
}

bool TradingScreen::IsOpen() const {
    const dv::GameObject* root = tradingScreen.Get();
    // Asks for activity in the hierarchy, so a screen under a hidden parent counts as closed.
    return root && root->ActiveInHierarchy();
}

// The side in typeSelected is left alone: with a null item and index -1, Selected() returns null
// for either side.
void TradingScreen::ClearSelection() {
    selected = nullptr;
    indexInPlayer = -1;
    count = 1;
    SetText(selectedName, "");
    SetText(selectedDescription, "");
    SetText(selectedCost, "");
    SetText(countText, "");
    if (dv::Image* icon = selectedIcon.Get()) {
        icon->sprite.clear();
        // With no sprite the image is made fully transparent, so no blank square shows.
        icon->color.a = 0;
    }
    SetShown(actionButton.Get(), false);
    SetShown(minCount.Get(), false);
    SetShown(plusCount.Get(), false);
}

void TradingScreen::DrawTraderCells() {
    // The trader's money stays blank, and sales are not limited by any sum the trader holds.
    SetText(traderMoney, "");
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    const int level = items ? items->PlayerLevel() : 1;
    for (int i = 0; i < cellsCount; ++i) {
        const dv::Transform* cell = Cell(traderCells, i);
        // Cells beyond the stock get a null position and are drawn empty, which also wipes what an
        // earlier trader left in them.
        const TraderPosition* position =
            size_t(i) < rules.tradingRange.size() ? &rules.tradingRange[size_t(i)] : nullptr;
        const Item* item = position ? position->Item : nullptr;
        if (dv::Image* icon = Part<dv::Image>(cell, "Icon")) {
            icon->sprite = item ? item->Icon.Path() : std::string();
            icon->color = item ? dv::Color(1, 1, 1, 1) : dv::Color(1, 1, 1, 0);
        }
        // Only lots carry a number: a count of 20 shows "x20", while 1 and 0 show nothing.
        if (dv::Text* label = Part<dv::Text>(cell, "Count"))
            label->text = position && position->Count > 1 ? "x" + std::to_string(position->Count) : "";
        if (dv::Text* mark = Part<dv::Text>(cell, "Level")) {
            // At player level 3 an item needing 5 gets the unavailable colour. The level only
            // colours the mark; buying does not check it.
            const int minLevel = item ? InventoryScreen::MinLevelOf(*item) : 0;
            mark->text = minLevel > 0 ? InventoryScreen::LevelMarkText(minLevel) : "";
            mark->color = level < minLevel ? unavailableLevelColor : availableLevelColor;
        }
    }
}

void TradingScreen::DrawPlayerCells() {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    for (int i = 0; i < cellsCount; ++i) {
        const dv::Transform* cell = Cell(playerCells, i);
        const Item* item = BagItem(i);
        // CapableBuy has to be given a place for its reason, but here only the yes or no matters,
        // for the tint.
        std::string reason;
        if (dv::Image* icon = Part<dv::Image>(cell, "Icon")) {
            icon->sprite = item ? item->Icon.Path() : std::string();
            icon->color = !item                       ? dv::Color(1, 1, 1, 0)
                          : CapableBuy(*item, reason) ? dv::Color(1, 1, 1, 1)
                                                      : refusedTint;
        }
        if (dv::Text* label = Part<dv::Text>(cell, "Count"))
            label->text = item ? "x" + std::to_string(BagCount(i)) : "";
        if (dv::Text* mark = Part<dv::Text>(cell, "Level")) mark->text.clear();
    }
    // The money is blank, not 0, when either the items manager or the player's stats are missing.
    const std::optional<int> money = PlayerRequests::Money();
    SetText(playerMoney, items && money ? std::to_string(*money) : std::string());
}

// Null for a negative index, one past the end of the bag, or a slot whose handle is empty.
const Item* TradingScreen::BagItem(int index) const {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!items || index < 0) return nullptr;
    const InventoryContent& c = items->ItemsInInventory;
    return size_t(index) < c.ItemsInBag.size() ? c.ItemsInBag[size_t(index)].Get() : nullptr;
}

// The counts are a separate list beside the items, so they get their own bounds check.
int TradingScreen::BagCount(int index) const {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!items || index < 0) return 0;
    const auto& counts = items->ItemsInInventory.CountInBagSlot;
    return size_t(index) < counts.size() ? counts[size_t(index)] : 0;
}

// An index of -1 becomes a huge value as size_t and fails the bounds test, so no selection means
// no lot.
bool TradingScreen::IsLot() const {
    return typeSelected == TypeSelected::NPC && size_t(indexInPlayer) < rules.tradingRange.size() &&
           rules.tradingRange[size_t(indexInPlayer)].Count > 1;
}

// The bag can change after a click, so a player's item counts only while its slot still holds that
// same item. The trader's goods are templates and need no such check.
const Item* TradingScreen::Selected() const {
    if (!selected || indexInPlayer < 0) return nullptr;
    if (typeSelected == TypeSelected::Player) return BagItem(indexInPlayer) == selected ? selected : nullptr;
    return selected;
}

// Tests the drop flag and the lists first, then the condition, and writes a reason only on
// refusal. With minStateToSell 0.5 a weapon at 0.4 is refused and one at 0.5 accepted; items other
// than weapons and outfits skip that test.
bool TradingScreen::CapableBuy(const Item& item, std::string& reasonLocalizationKey) const {
    auto listed = [&](const std::optional<std::vector<std::string>>& list) {
        return list && std::find(list->begin(), list->end(), item.ID) != list->end();
    };
    if (!item.IsDroped() || listed(rules.notBuyItems) ||
        (rules.buyListItems && !listed(rules.buyListItems))) {
        reasonLocalizationKey = impossibleToSellUniversalReasonLocalizationKey;
        return false;
    }
    if (rules.minStateToSell && IsWeaponOrOutfit(item) && item.State() < *rules.minStateToSell) {
        reasonLocalizationKey = impossibleToSellLowStateLocalizationKey;
        return false;
    }
    return true;
}

// Gives the price of one unit, or of the whole lot when a lot is selected. On a sale the modifier
// is applied and rounded up per unit: a cost of 15 at 0.5 becomes 8, so three bring 24, not 23.
int TradingScreen::costOfSelectedItem() const {
    const Item* item = Selected();
    if (!item) return 0;
    if (typeSelected == TypeSelected::NPC) return item->Cost;
    const int cost = item->GetCostWithState();
    return rules.sellModifier ? int(std::ceil(double(cost) * double(*rules.sellModifier))) : cost;
}

void TradingScreen::SelectItem(TypeSelected type, int index) {
    // Clearing first means that an empty cell or a refused item leaves nothing selected from the
    // click before.
    ClearSelection();
    const Item* item = nullptr;
    if (type == TypeSelected::NPC) {
        item = size_t(index) < rules.tradingRange.size() ? rules.tradingRange[size_t(index)].Item : nullptr;
    } else {
        item = BagItem(index);
        std::string reason;
        if (item && !CapableBuy(*item, reason)) {
            // Shown, not selected: nothing to press.
            SetText(selectedName, ItemName(*item));
            SetText(selectedDescription, Ui(reason));
            if (dv::Image* icon = selectedIcon.Get()) {
                icon->sprite = item->Icon.Path();
                icon->color = dv::Color(1, 1, 1, 1);
            }
            PlayClip(audioClipSlot);
            return;
        }
    }
    if (!item) return;
    // All three fields must be set before costOfSelectedItem runs, because it finds the item
    // through Selected().
    selected = item;
    typeSelected = type;
    indexInPlayer = index;
    PlayClip(audioClipSlot);
    ShowSelected(*item, costOfSelectedItem());
}

void TradingScreen::ShowSelected(const Item& item, int unitPrice) {
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    SetText(selectedName, ItemName(item));
    SetText(selectedCost, CostText(unitPrice));
    SetText(selectedDescription, InventoryScreen::DescriptionOf(item, items ? items->PlayerLevel() : 1));
    if (dv::Image* icon = selectedIcon.Get()) {
        icon->sprite = item.Icon.Path();
        icon->color = dv::Color(1, 1, 1, 1);
    }
    const bool lot = IsLot();
    // A lot is sold whole, so its count is fixed at the lot's size and the plus and minus buttons
    // are hidden.
    count = lot ? rules.tradingRange[size_t(indexInPlayer)].Count : 1;
    SetText(countText, std::to_string(count));
    SetShown(minCount.Get(), !lot);
    SetShown(plusCount.Get(), !lot);
    if (dv::Button* button = actionButton.Get()) {
        button->GetGameObject().SetActive(true);
        if (dv::Text* caption = Part<dv::Text>(&button->GetGameObject().GetTransform(), "Text"))
            caption->text = Ui(typeSelected == TypeSelected::Player ? "tradingSell" : "tradingBuy");
    }
}

// Three units at 40 show 120. Both callers return early for lots, whose price already covers all
// their items and must not be multiplied.
void TradingScreen::ShowCountAndCost() {
    SetText(countText, std::to_string(count));
    SetText(selectedCost, CostText(count * costOfSelectedItem()));
}

void TradingScreen::PlusItemsCount() {
    if (!Selected() || IsLot()) return;
    // Goods from the trader are capped by maxItemsCount, the player's own by the stack in the
    // slot. The inner max keeps the upper bound at 1 or more, as std::clamp requires bounds in
    // order.
    const int most = typeSelected == TypeSelected::NPC ? maxItemsCount : BagCount(indexInPlayer);
    count = std::clamp(count + 1, 1, std::max(1, most));
    ShowCountAndCost();
}

void TradingScreen::MinItemsCount() {
    if (!Selected() || IsLot()) return;
    count = std::max(1, count - 1);
    ShowCountAndCost();
}

void TradingScreen::ActionButton_Click() {
    PlayClip(audioClipButton);
    if (typeSelected == TypeSelected::Player)
        SaleSelected();
    else
        BuySelected();
}

void TradingScreen::BuySelected() {
    const Item* item = Selected();
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!item || typeSelected != TypeSelected::NPC || !items) return;
    const bool lot = IsLot();
    const int n = count;
    // A lot of 20 with Cost 50 costs 50 in all, while three single items at 50 cost 150.
    const int price = lot ? item->Cost : item->Cost * n;
    // Without player stats the money counts as 0, so anything with a positive price is refused.
    const int money = PlayerRequests::Money().value_or(0);
    // Both refusals come before any money or item moves, so a refused purchase changes nothing and
    // keeps the selection.
    if (money < price) return ShowAlert(Ui("tradingNotMoney"));
    // Room for every item, not just for one stack: a lot of 20 needs two stacks' worth.
    if (items->RoomInBagFor(*item) < n) return ShowAlert(Ui("tradingNotSpace"));
    PlayerRequests::SetMoney(money - price);
    for (int i = 0; i < n; ++i)
        if (!items->MoveToBag(*item))
            dv::Log::Error("[TradingScreen] ", item->ID, " did not fit after the room was checked");
    AfterDeal();
}

void TradingScreen::SaleSelected() {
    const Item* item = Selected();
    ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!item || typeSelected != TypeSelected::Player || !items) return;
    std::string reason;
    if (!CapableBuy(*item, reason)) return;
    // The stack may have shrunk since the count was chosen, so no more is sold than the slot still
    // holds.
    const int n = std::min(count, BagCount(indexInPlayer));
    // The sum is worked out before anything is removed: once the slot no longer holds the item,
    // Selected() is null and the price would be 0.
    const int earned = n * costOfSelectedItem();
    const int index = indexInPlayer;
    PlayerRequests::SetMoney(PlayerRequests::Money().value_or(0) + earned);
    // One call per unit, all on the same slot index.
    for (int i = 0; i < n; ++i)
        items->RemoveFromInventory(SelectedType::Bag, index);
    AfterDeal();
}

// The selection goes first because the slot it refers to may have changed or emptied; redrawing
// the player's side also refreshes the money.
void TradingScreen::AfterDeal() {
    ClearSelection();
    DrawTraderCells();
    DrawPlayerCells();
}

void TradingScreen::ShowAlert(const std::string& text) {
    dv::Text* line = alert.Get();
    // Pressing again while the same alert is up returns here, so the text keeps its first
    // deadline.
    if (!line || line->text == text) return;
    // The earlier alert's routine is stopped so that it cannot clear the new text before its own
    // time is up.
    StopRoutine(alertRoutine);
    line->text = text;
    alertRoutine = StartRoutine(ClearAlertLater());
}

std::string TradingScreen::ShownAlert() const {
    const dv::Text* line = alert.Get();
    return line ? line->text : std::string();
}

dv::Routine TradingScreen::ClearAlertLater() {
    co_await dv::WaitForSecondsRealtime(alertSeconds); // the screen stands over a frozen game
    // The label is looked up after the wait, since it may be gone by then.
    if (dv::Text* line = alert.Get()) line->text.clear();
}

// Stays silent when the reference is empty, there is no audio manager or the clip does not load; a
// missing sound does not hold up the click.
void TradingScreen::PlayClip(const dv::SoundRef& clip) const {
    if (clip.Empty()) return;
    AudioManager* audio = dv::Managers::Find<AudioManager>();
    if (!audio) return;
    if (auto loaded = dv::AudioClip::Get(clip.Path())) audio->PlayUIClip(std::move(loaded));
}

} // namespace Duskvane

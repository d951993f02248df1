// The trading screen, opened from a trader's dialog over the dialog screen: the trader's stock on
// the left, the player's bag on the right, the selected item's name, description, price and count
// with one button to buy or sell it. The trader's file "Trading/" + schema name lists the stock
// (unlimited: the same position can be bought again) and what the trader will buy back, and at
// which price; the trader's money is unlimited too.
#pragma once

#include "core/DateTime.h"
#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/scene/Managers.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv {
class Button;
class GameObject;
class Image;
class LoadReport;
class Text;
class Transform;
} // namespace dv

namespace Duskvane {

namespace Behaviour::Inventory::Types {
class Item;
}

class TradingScreen : public MyBehaviour {
public:
    using Item = Behaviour::Inventory::Types::Item;

    enum class TypeSelected { NPC = 0, Player = 1 };

    /// One stock position: the item's template, sold in lots of `Count` (above 1: the lot is bought whole).
    struct TraderPosition {
        const Behaviour::Inventory::Types::Item* Item = nullptr;
        int Count = 1;
    };
    /// What a trader's file says. Absent lists and values mean no such rule.
    struct TraderRules {
        std::optional<std::vector<std::string>> notBuyItems;  ///< ids the trader never buys
        std::optional<std::vector<std::string>> buyListItems; ///< if present, the only ids bought
        std::optional<float> minStateToSell;                  ///< weapons and outfits below it are not bought
        std::optional<float> sellModifier;                    ///< factor on what the trader pays
        std::vector<TraderPosition> tradingRange;
    };

    static constexpr int minutesBetweenUsingBonus = 20;
    static constexpr const char* impossibleToSellUniversalReasonLocalizationKey =
        "tradingImpossibleToSellUniversalReason";
    static constexpr const char* impossibleToSellLowStateLocalizationKey = "tradingImpossibleToSellLowState";
    static constexpr double alertSeconds = 2.0; ///< real time
    static constexpr int cellsCount = 20;
    static constexpr const char* tradersFolder = "Trading";
    static constexpr double adsCheckSeconds = 0.5; ///< real time between looks at the offer
    static constexpr int moneyForAds = 50;         ///< paid for a watched advertisement
    static constexpr const char* bonusFileName = "bonuses.xml";

    static TradingScreen* Instance() { return dv::Managers::Get<TradingScreen>(); }

    /// Reads the trader file "Trading/" + `schemaName`. A stock id without an item template or an
    /// unreadable number is reported with its file and line and the rest still counts (an
    /// unreadable "count" counts as 0, an unreadable "value" as absent); empty when the file is
    /// missing or is not XML.
    static std::optional<TraderRules> ReadTraderFile(std::string_view schemaName, dv::LoadReport& report);
    /// The same for the text of a trader file; `file` names it in the report.
    static std::optional<TraderRules> ParseTraderFile(std::string_view text, std::string file,
                                                      dv::LoadReport& report);
    /// Reads every trader file, for the asset check.
    static void CheckTraderFiles(dv::LoadReport& report);

    /// Shows the screen for the trader with his file's stock and rules, headed by his displayed
    /// name; a trader file that cannot be read leaves the screen closed (logged).
    void Open(std::string_view npcName, std::string_view localizedName);
    /// Opens with rules already read.
    void Open(std::string_view npcName, std::string_view localizedName, TraderRules traderRules);
    void Close();
    bool IsOpen() const;

    /// Selects a stock position (NPC) or a bag stack (Player) and shows it with the count 1 (a lot
    /// shows its whole count and no count buttons). A bag stack the trader will not buy is shown
    /// with the reason, without being selected.
    void SelectItem(TypeSelected type, int index);
    void PlusItemsCount();
    void MinItemsCount();
    /// Buys the shown count of the selected stock position, or says why not (money, room): the
    /// money is taken only when every item fits into the bag.
    void BuySelected();
    /// Sells the shown count of the selected bag stack.
    void SaleSelected();
    /// The action button: buys a stock selection, sells a bag one.
    void ActionButton_Click();
    /// Whether the trader buys the item; else `reasonLocalizationKey` is the refusal's text key.
    bool CapableBuy(const Item& item, std::string& reasonLocalizationKey) const;
    /// The unit price of the selection: a stock item's cost; for a bag item its cost at its
    /// condition, times the trader's modifier rounded up.
    int costOfSelectedItem() const;

    const std::string& SchemaName() const { return npcID; }
    const std::string& TraderName() const { return traderName_; }
    const TraderRules& Rules() const { return rules; }
    /// The selected stock template or bag item, or null.
    const Item* Selected() const;
    TypeSelected SelectedKind() const { return typeSelected; }
    int SelectedIndex() const { return indexInPlayer; }
    int ShownCount() const { return count; }
    /// The warning line's text while it shows, else empty.
    std::string ShownAlert() const;

    /// The offer's remaining-time text: "tradingRemaningToBonus" with "{0:00}:{1:00}" minutes and
    /// seconds, "00:{0:00}" below a minute; empty when nothing remains.
    static std::string RemainingTimeText(int64_t secondsLeft);
    /// The date from which the bonus may be used, from the encrypted bonus file (its "deviceKey"
    /// must be this device's, else the file is deleted); empty without a readable one.
    static std::optional<DateTime> ReadBonusFile(const std::filesystem::path& file);
    /// The offer button: shows a rewarded advertisement, and once it was watched pays
    /// `moneyForAds` and offers the next in `minutesBetweenUsingBonus` minutes.
    void AdsButton_Click();
    /// Brings the offer up to date at once (its routines do it every half second).
    void UpdateAdsOffer();
    /// The player's wall clock, which the offer's waiting time is measured by; a test gives its own.
    std::function<std::chrono::system_clock::time_point()> wallClock = [] {
        return std::chrono::system_clock::now();
    };
    DateTime nowAvailableDateBonusUse; ///< from when the offer may be used, on the player's clock

    void Start() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<TradingScreen>& b);

    // Scene data.
    dv::Handle<dv::GameObject> tradingScreen; ///< what shows and hides
    dv::Handle<dv::Text> traderMoney, playerMoney, traderName, alert;
    dv::Handle<dv::Text> selectedName, selectedDescription, selectedCost, countText;
    dv::Handle<dv::Image> selectedIcon;
    dv::Handle<dv::Button> actionButton; ///< with a child "Text"
    dv::Handle<dv::Button> minCount, plusCount, closeButton;
    dv::Handle<dv::Transform> traderCells, playerCells; ///< "Slot1".."Slot20" with "Icon", "Count", "Level"
    dv::Color availableLevelColor{0.79f, 0.64f, 0.35f, 1};
    dv::Color unavailableLevelColor{0.9f, 0.33f, 0.24f, 1};
    dv::SoundRef audioClipSlot, audioClipButton;
    int maxItemsCount = 10; ///< the most items of one stock position bought in one deal
    /// The advertisement area: the offer (its button, or the time until it may be used again) and
    /// the result of a watched one.
    dv::Handle<dv::GameObject> adsPropositionContent, adsResultContent; ///< the result with a child "Text"
    dv::Handle<dv::Text> adsRemaningCaption;
    dv::Handle<dv::Button> adsButtonShow; ///< with a child "Text"
    dv::Color adsButtonColorAvailable{0.75f, 0.54f, 0.24f, 1};
    dv::Color adsButtonColorUnavailable{0.35f, 0.38f, 0.42f, 1};

private:
    void WireCells();
    void ClearSelection();
    void DrawTraderCells();
    void DrawPlayerCells();
    void ShowSelected(const Item& item, int unitPrice);
    void ShowCountAndCost();
    void ShowAlert(const std::string& text);
    dv::Routine ClearAlertLater();
    void AfterDeal();
    void PlayClip(const dv::SoundRef& clip) const;
    dv::Routine WatchBonusDate();
    dv::Routine WatchRewardedAvailability();
    void ShowAdsOffer();
    void ShowBonusWait();
    void CheckAdAvailability();
    void ShowAdsAvailability(bool available);
    void AdsRewarded();
    const Item* BagItem(int index) const;
    int BagCount(int index) const;
    bool IsLot() const;

    TraderRules rules;
    std::string npcID;
    std::string traderName_;
    const Item* selected = nullptr;
    TypeSelected typeSelected = TypeSelected::NPC;
    int indexInPlayer = -1;
    int count = 1;
    dv::RoutineHandle alertRoutine;
    std::optional<bool> shownAdAvailable; ///< as the offer button last showed it
    bool wired = false;
};

} // namespace Duskvane

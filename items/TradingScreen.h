// The trading screen of the game scene, opened from a trader's dialog over the dialog screen. Only
// opening and closing so far; the trader's stock, prices and the deals come with the item screens
// issue (TODO(#18)).
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Managers.h"

#include <string>
#include <string_view>

namespace dv {
class GameObject;
}

namespace Duskvane {

class TradingScreen : public MyBehaviour {
public:
    static TradingScreen* Instance() { return dv::Managers::Get<TradingScreen>(); }

    /// Shows the screen for the trader stock file "Trading/" + `schemaName`, headed by the trader's name.
    void Open(std::string_view schemaName, std::string_view characterName);
    void Close();
    bool IsOpen() const;

    const std::string& SchemaName() const { return schemaName_; }
    const std::string& TraderName() const { return traderName_; }

    static void Reflect(dv::TypeBuilder<TradingScreen>& b) {
        b.Field("tradingScreen", &TradingScreen::tradingScreen);
    }

    dv::Handle<dv::GameObject> tradingScreen; ///< the screen's root

private:
    std::string schemaName_;
    std::string traderName_;
};

} // namespace Duskvane

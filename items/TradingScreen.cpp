#include "items/TradingScreen.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Duskvane {

void TradingScreen::Open(std::string_view schemaName, std::string_view characterName) {
    schemaName_ = schemaName;
    traderName_ = characterName;
    dv::Log::Info("[TradingScreen] trading with ", characterName, " (Trading/", schemaName, ")");
    if (dv::GameObject* root = tradingScreen.Get())
        root->SetActive(true);
    else
        dv::Log::Error("[TradingScreen] the screen has no root object to show");
}

void TradingScreen::Close() {
    if (dv::GameObject* root = tradingScreen.Get()) root->SetActive(false);
}

bool TradingScreen::IsOpen() const {
    const dv::GameObject* root = tradingScreen.Get();
    return root && root->ActiveInHierarchy();
}

} // namespace Duskvane

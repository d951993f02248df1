// A rewarded advertisement as the advertising kit would hand one in: ready or not, answering with an
// error, and giving its reward only when the test says the user watched it.
#pragma once

#include "core/AdsManager.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace DuskvaneTest {

class FakeRewardedAd : public Duskvane::RewardedAd {
public:
    bool ready = true;
    bool failAsking = false;
    bool failShowing = false;
    int shown = 0;

    bool CanShowAd() override {
        if (failAsking) throw std::runtime_error("the kit lost its advertisement");
        return ready;
    }
    void Show(std::function<void()> onReward) override {
        if (failShowing) throw std::runtime_error("the kit cannot show it");
        ++shown;
        pendingReward = std::move(onReward);
    }
    /// The user watched to the end.
    void Watched() {
        if (auto reward = std::exchange(pendingReward, nullptr)) reward();
    }

    /// Hands a new one to the game's advertising, as the kit does when it loaded one.
    static std::shared_ptr<FakeRewardedAd> Install() {
        auto ad = std::make_shared<FakeRewardedAd>();
        Duskvane::AdsManager::SetRewardedAd(ad);
        return ad;
    }

private:
    std::function<void()> pendingReward;
};

} // namespace DuskvaneTest

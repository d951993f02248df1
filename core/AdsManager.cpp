#include "core/AdsManager.h"

#include "core/ExceptionSink.h"

#include <exception>
#include <utility>

namespace Duskvane {

void AdsManager::SetRewardedAd(std::shared_ptr<RewardedAd> ad) {
    rewardedAd = std::move(ad);
}

bool AdsManager::IsRewardedAvailable() {
    if (!rewardedAd) return false;
    try {
        return rewardedAd->CanShowAd();
    } catch (...) {
        ExceptionSink::Report(std::current_exception());
        return false;
    }
}

bool AdsManager::ShowRewarded(std::function<void()> onSuccess) {
    if (!IsRewardedAvailable()) return false;
    onSuccessRewarded = std::move(onSuccess);
    const std::shared_ptr<RewardedAd> ad = rewardedAd; // the reward may come before Show returns
    try {
        ad->Show([] { OnRewarded(); });
        return true;
    } catch (...) {
        ExceptionSink::Report(std::current_exception());
        onSuccessRewarded = nullptr;
        return false;
    }
}

void AdsManager::OnRewarded() {
    std::function<void()> onSuccess = std::exchange(onSuccessRewarded, nullptr);
    // A shown advertisement is spent: the kit loads the next one and hands it in.
    rewardedAd.reset();
    if (!onSuccess) return;
    try {
        onSuccess();
    } catch (...) {
        ExceptionSink::Report(std::current_exception());
    }
}

} // namespace Duskvane

// Rewarded advertisements for the offers that pay with one (the hunger popup): whether one is ready
// now, and showing it with what runs once the player has earned the reward. The advertising kit
// hands in the advertisement it loaded; until one is there (the desktop game links no kit) nothing
// is ready, so the offers show their no-internet state and no reward is ever given.
#pragma once

#include <functional>
#include <memory>

namespace Duskvane {

/// One loaded rewarded advertisement of the advertising kit.
class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual bool CanShowAd() = 0;
    /// Shows it over the game; `onReward` runs on the main thread once the user earned the reward.
    virtual void Show(std::function<void()> onReward) = 0;
};

class AdsManager {
public:
    /// A rewarded advertisement is loaded and can be shown now; an error asking counts as none.
    static bool IsRewardedAvailable();
    /// Shows the advertisement; false (and `onSuccess` never runs) when none is ready or showing
    /// failed. `onSuccess` runs once the user earned the reward, and the advertisement is used up.
    static bool ShowRewarded(std::function<void()> onSuccess);

    /// The kit's newly loaded advertisement (none drops it).
    static void SetRewardedAd(std::shared_ptr<RewardedAd> ad);

private:
    static void OnRewarded();

    static inline std::shared_ptr<RewardedAd> rewardedAd;
    static inline std::function<void()> onSuccessRewarded;
};

} // namespace Duskvane

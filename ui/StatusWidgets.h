// Small widgets of the display: the run meter, the first-aid button, and the hunger warning and
// offer that follow the player's satiety.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace dv {
class Button;
class CanvasGroup;
class GameObject;
class Image;
} // namespace dv

namespace Duskvane::UI {

/// The run meter: hidden while full, else the share of the full run that is left.
class RunningDurationLeftProgressBar : public dv::ComponentT<RunningDurationLeftProgressBar, MyBehaviour> {
public:
    void Start() override;
    void OnDestroy() override;
    /// The meter for the player's run and stamina now.
    void Refresh();
    static void Reflect(dv::TypeBuilder<RunningDurationLeftProgressBar>& b);

    dv::Handle<dv::Image> line;
    dv::Handle<dv::CanvasGroup> group;

private:
    dv::EventToken token;
};

/// Offers the medicine while it would heal its whole worth and the bag holds one; a press uses it.
class FirstAidButton : public dv::ComponentT<FirstAidButton, MyBehaviour> {
public:
    static constexpr float updateInterval = 1.0f; ///< seconds of real time

    /// Whether the button shows now.
    bool ShouldShow() const;
    /// Uses one medicine from the bag and plays the medicine sound.
    void OnUseMedicine();

    void Start() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<FirstAidButton>& b);

    std::string medicineItem; ///< the medicine's item id
    std::vector<int> excludePhases;
    dv::Handle<dv::Button> button;
    dv::Handle<dv::GameObject> buttonObject;

private:
    float timer = 0;
};

/// The hunger icon, shown while the satiety is at or below `hungerSatiety`, and the hunger offer,
/// opened once when the satiety runs out while the game runs; eating above `hungerSatiety` again
/// lets it open the next time the satiety runs out.
class HungerWatch : public dv::ComponentT<HungerWatch, MyBehaviour> {
public:
    float hungerSatiety = 20; ///< of 100
    bool offerArmed = true;   ///< the offer opens when the satiety next reaches 0

    void Update() override;
    static void Reflect(dv::TypeBuilder<HungerWatch>& b) {
        b.Field("hungerSatiety", &HungerWatch::hungerSatiety);
    }
};

} // namespace Duskvane::UI

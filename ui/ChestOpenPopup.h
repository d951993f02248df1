// The small popup shown while the player looks at a chest: a button that opens it on a tap, or,
// when the chest's refill is due, searches it anew after being held for 3 seconds of real time. On
// desktop the action key E does the same as touching the button. It closes itself while the game is
// frozen.
#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/EventInterfaces.h"
#include "ui/Popup.h"

namespace dv {
class Text;
}

namespace Duskvane {
class ChestModel;
}

namespace Duskvane::UI {

class ChestOpenPopup : public dv::ComponentT<ChestOpenPopup, Popup>,
                       public dv::IPointerDownHandler,
                       public dv::IPointerUpHandler {
public:
    static constexpr int secondsToRefill = 3;

    /// Binds the popup to a chest and fills its texts.
    void Initialize(ChestModel& chestModel);
    ChestModel* TargetChest() const;
    bool TimerRuns() const { return timerRuns; }

    void OnPointerDown(dv::PointerEventData& eventData) override;
    void OnPointerUp(dv::PointerEventData& eventData) override;
    /// The press and release of the button, whatever made them.
    void Press();
    void Release();

    void Update() override;
    static void Reflect(dv::TypeBuilder<ChestOpenPopup>& b);

    // Scene data.
    dv::Handle<dv::Text> buttonCaption, textTimer, remainsToRefill;

private:
    void FillTexts();
    void StopTimer();
    dv::Routine RefillTimer();

    dv::Handle<ChestModel> targetChest;
    dv::RoutineHandle timer;
    bool timerRuns = false;
};

} // namespace Duskvane::UI

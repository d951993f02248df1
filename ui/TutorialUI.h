// The interface tour over the frozen game: a frame highlights one control after another with a
// line that explains it, 7.5 seconds of real time each (the movement and look steps follow the
// chosen controls); a double touch ends it early.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventInterfaces.h"

#include <string>
#include <vector>

namespace dv {
class RectTransform;
class Text;
} // namespace dv

namespace Duskvane {

class TutorialUI : public dv::ComponentT<TutorialUI, MyBehaviour>, public dv::IPointerDownHandler {
public:
    static constexpr float timeOnOnePhase = 7.5f;    ///< seconds of real time per step
    static constexpr float doubleTouchWindow = 1.0f; ///< seconds of real time

    /// One step: where the frame and the text sit, in the layout's anchor terms, and the text.
    struct UiTutorialInterfacePhase {
        dv::Vector2 anchorMinFocusImage, anchorMaxFocusImage, anchoredPositionFocusImage,
            anchoredSizeFocusImage;
        dv::Vector3 scaleFocusImage{1, 1, 1};
        dv::Vector2 anchorMinInfoText, anchorMaxInfoText, anchoredPositionInfoText;
        std::string keyInUiText;
        float time = 0; ///< unused: every step lasts timeOnOnePhase
        static void Reflect(dv::TypeBuilder<UiTutorialInterfacePhase, UiTutorialInterfacePhase>& b);
    };

    void SetNewPhase(const UiTutorialInterfacePhase& step);
    /// Unfreezes the game and hides the tour.
    void ClosePopup();
    /// A touch on the tour: a second one within a second closes it.
    void CheckDoubleTouchAndClose();
    /// The steps in the order the tour shows them for the current settings.
    std::vector<const UiTutorialInterfacePhase*> Steps() const;
    const UiTutorialInterfacePhase* CurrentStep() const { return current; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(dv::PointerEventData&) override { CheckDoubleTouchAndClose(); }
    static void Reflect(dv::TypeBuilder<TutorialUI>& b);

    // Scene data.
    UiTutorialInterfacePhase phaseForMovementJoystick, phaseForMovementArrows;
    UiTutorialInterfacePhase phaseForRotationJoystick, phaseForRotationTouchpad;
    std::vector<UiTutorialInterfacePhase> otherPhases;
    dv::Handle<dv::RectTransform> imageFocus;
    dv::Handle<dv::Text> helpText;

private:
    dv::Routine MainRoutine();
    dv::Routine DoubleTouchWindow();

    dv::RoutineHandle mainRoutine, doubleTouch;
    bool waitingSecondTouch = false;
    bool toursEnd = false; ///< the last step ran out; closed from Update, outside the routine
    const UiTutorialInterfacePhase* current = nullptr;
};

} // namespace Duskvane

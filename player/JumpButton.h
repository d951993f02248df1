// The on-screen jump button: a press raises OnClick (MoveControl listens); it hides while the
// player is looking around, so a thumb sliding over it while turning does not jump.
#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Managers.h"
#include "engine/ui/EventInterfaces.h"

namespace dv {
class CanvasGroup;
}

namespace Duskvane {

class MoveControl;

class JumpButton : public dv::ComponentT<JumpButton>, public dv::IPointerDownHandler {
public:
    static JumpButton* Instance() { return dv::Managers::Get<JumpButton>(); }

    /// Starts as one empty action. A listener that throws is reported and all listeners are dropped.
    dv::Event<> OnClick;

    // Scene data.
    dv::Handle<dv::CanvasGroup> canvasGroup; ///< the button's visuals
    dv::Handle<MoveControl> moveControl;

    /// Alpha 1 and interactable, or alpha 0 and not.
    void SetVisible(bool visible);

    void OnPointerDown(dv::PointerEventData& eventData) override;
    void Awake() override;
    void Update() override;
    static void Reflect(dv::TypeBuilder<JumpButton>& b);
};

} // namespace Duskvane

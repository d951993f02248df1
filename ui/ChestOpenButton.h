// Shows the chest popup while the player looks at a chest and takes it away when the look leaves
// every chest. Idle while the game is frozen.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/scene/Managers.h"

namespace Duskvane::UI {

class ChestOpenPopup;

class ChestOpenButton : public dv::ComponentT<ChestOpenButton, MyBehaviour> {
public:
    ChestOpenPopup* OpenedPopup() const { return openedPopup.Get(); }

    void Update() override;
    static void Reflect(dv::TypeBuilder<ChestOpenButton>&) {}

private:
    dv::Handle<ChestOpenPopup> openedPopup;
};

} // namespace Duskvane::UI

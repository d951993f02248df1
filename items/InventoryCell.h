// A cell of the inventory panel that the mouse (or a finger) drags its item from and drops items
// onto: the panel decides what a drop from one cell onto another does.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventInterfaces.h"
#include "items/SelectedType.h"

namespace Duskvane {

class InventoryScreen;

class InventoryCell : public dv::ComponentT<InventoryCell>,
                      public dv::IBeginDragHandler,
                      public dv::IDragHandler,
                      public dv::IEndDragHandler,
                      public dv::IDropHandler {
public:
    SelectedType type = SelectedType::Bag;
    int index = 0; ///< in its container (slots: 0 outfit, 1 and 2 weapons)

    void OnBeginDrag(dv::PointerEventData& eventData) override;
    void OnDrag(dv::PointerEventData& eventData) override;
    void OnEndDrag(dv::PointerEventData& eventData) override;
    void OnDrop(dv::PointerEventData& eventData) override;
};

} // namespace Duskvane

/*
 * Passes the pointer's drag events on a cell to the inventory screen, naming the cell by container
 * and index. Without a screen the events do nothing.
 */
#include "items/InventoryCell.h"

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "items/InventoryScreen.h"

namespace Duskvane {

namespace {

InventoryScreen* Screen() {
    return dv::Managers::Find<InventoryScreen>();
}

} // namespace

void InventoryCell::OnBeginDrag(dv::PointerEventData& eventData) {
    if (InventoryScreen* screen = Screen()) screen->BeginCellDrag(type, index, eventData.position);
}

void InventoryCell::OnDrag(dv::PointerEventData& eventData) {
    if (InventoryScreen* screen = Screen()) screen->MoveCellDrag(eventData.position);
}

void InventoryCell::OnEndDrag(dv::PointerEventData&) {
    if (InventoryScreen* screen = Screen()) screen->EndCellDrag();
}

void InventoryCell::OnDrop(dv::PointerEventData& eventData) {
    // The drop arrives at the target cell, so the source is looked up on the dragged object; one
    // that is not an inventory cell is ignored.
    const dv::GameObject* from = eventData.pointerDrag.Get();
    const InventoryCell* source = from ? from->GetComponent<InventoryCell>() : nullptr;
    InventoryScreen* screen = Screen();
    if (source && screen) screen->MoveByDrag(source->type, source->index, type, index);
}

} // namespace Duskvane

/*
 * Tints the cross image with one of two scene colours, the free one from Awake on; without an
 * image nothing happens.
 */
#include "ui/CrossView.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"

namespace Duskvane::UI {

void CrossView::Awake() {
    SetColorAimFree();
}

void CrossView::SetColorAimLocked() {
    if (dv::Image* image = crossImage.Get()) image->color = colorAimLocked;
}

void CrossView::SetColorAimFree() {
    if (dv::Image* image = crossImage.Get()) image->color = colorAimFree;
}

} // namespace Duskvane::UI

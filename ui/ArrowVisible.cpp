/*
 * Two sources drive the arrow's renderers: a routine that polls the belt, and the bow's animation
 * events. They meet in endShoting, which a launch clears and the return to idle sets; while it is
 * false the poll leaves the renderers alone.
 */
#include "ui/ArrowVisible.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "items/ItemsManager.h"
#include "player/WeaponController.h"

namespace Duskvane {

void ArrowVisible::Reflect(dv::TypeBuilder<ArrowVisible>& b) {
    b.Field("arrowModel", &ArrowVisible::arrowModel).Field("endShoting", &ArrowVisible::endShoting);
}

bool ArrowVisible::OnAnimationEvent(const dv::AnimationEvent& e) {
    if (e.functionName == "OnStartIdle") {
        OnStartIdle();
        return true;
    }
    if (e.functionName == "OnLaunchArrow") {
        OnLaunchArrow();
        return true;
    }
    return false;
}

// Setting endShoting keeps a shot cut short by disabling from hiding the arrow until the next idle
// event. The old routine is stopped first so that two polls never run side by side.
void ArrowVisible::OnEnable() {
    endShoting = true;
    StopRoutine(checking);
    checking = StartRoutine(Checking());
}

void ArrowVisible::OnDisable() {
    StopRoutine(checking);
}

void ArrowVisible::OnLaunchArrow() {
    // Without this the next poll would show the arrow again mid-shot if the belt still holds ammo.
    // Hiding it here also avoids waiting up to 0.5 s for that poll.
    endShoting = false;
    SetArrowShown(false);
}

dv::Routine ArrowVisible::Checking() {
    while (true) {
        // Mid-shot the arrow is left as the shot left it.
        if (endShoting) SetArrowShown(BeltHoldsAmmo());
        co_await dv::WaitForSeconds(checkInterval);
    }
}

// A missing manager or an empty ammo id counts as no ammo, so the arrow is hidden.
bool ArrowVisible::BeltHoldsAmmo() {
    const WeaponController* weapons = dv::Managers::Find<WeaponController>();
    const ItemsManager* items = dv::Managers::Find<ItemsManager>();
    if (!weapons || !items) return false;
    const std::string ammo = weapons->AmmoID();
    return !ammo.empty() && items->GetCountAmmoOnBelt(ammo) > 0;
}

// One enabled renderer is enough to count as shown.
bool ArrowVisible::ArrowShown() const {
    const dv::GameObject* arrow = arrowModel.Get();
    if (!arrow) return false;
    for (const dv::Renderer* renderer : arrow->GetComponentsInChildren<dv::Renderer>(true))
        if (renderer->Enabled()) return true;
    return false;
}

void ArrowVisible::SetArrowShown(bool shown) {
    dv::GameObject* arrow = arrowModel.Get();
    if (!arrow) return;
    for (dv::Renderer* renderer : arrow->GetComponentsInChildren<dv::Renderer>(true))
        if (renderer->Enabled() != shown) renderer->SetEnabled(shown);
}

} // namespace Duskvane

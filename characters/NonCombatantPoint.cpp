/*
 * Gives the scene data access to the point's action and switches the marker's renderer off once;
 * markerHidden makes later enablings do nothing.
 */
#include "characters/NonCombatantPoint.h"

#include "engine/render/MeshRenderer.h"

namespace Duskvane {

void NonCombatantPoint::Reflect(dv::TypeBuilder<NonCombatantPoint>& b) {
    b.Field("actionOnPoint", &NonCombatantPoint::actionOnPoint);
}

void NonCombatantPoint::OnEnable() {
    if (markerHidden) return;
    markerHidden = true;
    if (auto* marker = GetGameObject().GetComponent<dv::MeshRenderer>()) marker->SetEnabled(false);
}

} // namespace Duskvane

/*
 * Sets the object's active state from the first table entry that matches the current quality
 * level, once on waking and again on each change event. The subscription runs from Awake to
 * OnDestroy.
 */
#include "core/RenderByGraphicsLevelController.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"

namespace Duskvane {

void ActiveByQualityLevel::Reflect(dv::TypeBuilder<ActiveByQualityLevel, ActiveByQualityLevel>& b) {
    b.Field("QualityLevel", &ActiveByQualityLevel::QualityLevel)
        .Field("Active", &ActiveByQualityLevel::Active);
}

void RenderByGraphicsLevelController::Reflect(dv::TypeBuilder<RenderByGraphicsLevelController>& b) {
    b.Field("qualityLevels", &RenderByGraphicsLevelController::qualityLevels);
}

void RenderByGraphicsLevelController::Awake() {
    subscription = GameSettings::OnQualityLevelChanged().Add(this, &RenderByGraphicsLevelController::Apply);
    Apply();
}

void RenderByGraphicsLevelController::OnDestroy() {
    // The subscription was made with this component's pointer, so it must end before the component
    // does.
    GameSettings::OnQualityLevelChanged().Remove(subscription);
}

void RenderByGraphicsLevelController::Apply() {
    const TypeQualityLevel level = GameSettings::QualityLevel();
    for (const ActiveByQualityLevel& entry : qualityLevels) {
        // With {Low, false} before {Low, true}, level Low switches the object off and the second
        // entry is never reached.
        if (entry.QualityLevel != level) continue;
        GetGameObject().SetActive(entry.Active);
        return;
    }
}

} // namespace Duskvane

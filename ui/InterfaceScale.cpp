/*
 * Scales a layout by changing its CanvasScaler's reference resolution according to a stored
 * percentage. SetPercent writes the preference and then raises one event shared by all instances;
 * each subscribed layout reads the value back and recomputes from the design size it recorded on
 * waking.
 */
#include "ui/InterfaceScale.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasScaler.h"

namespace Duskvane::UI {

dv::Event<>& InterfaceScale::Changed() {
    static dv::Event<> event;
    return event;
}

// Clamped on reading as well as on writing, so a stored 200 from elsewhere still yields 125.
int InterfaceScale::Percent() {
    return dv::Mathf::Clamp(dv::Preferences::Instance().GetInt(preferenceKey, defaultPercent), minPercent,
                            maxPercent);
}

void InterfaceScale::SetPercent(int percent) {
    dv::Preferences::Instance().SetInt(preferenceKey, dv::Mathf::Clamp(percent, minPercent, maxPercent));
    // Raised after storing, because Apply takes no argument and reads the preference again.
    Changed().Invoke();
}

void InterfaceScale::Awake() {
    const dv::CanvasScaler* scaler = GetComponent<dv::CanvasScaler>();
    if (!scaler || scaler->uiScaleMode != dv::CanvasScaler::ScaleMode::ScaleWithScreenSize) {
        dv::Log::Error("InterfaceScale on '", GetGameObject().Name(),
                       "' needs a CanvasScaler that follows the screen size");
        return;
    }
    // Must be recorded before the first Apply overwrites it. Later changes start from this value,
    // so they do not compound: a design width of 1920 becomes 1536 at 125 percent and returns to
    // 1920 at 100.
    designResolution = scaler->referenceResolution;
    token = Changed().Add(this, &InterfaceScale::Apply);
    Apply();
}

void InterfaceScale::OnDestroy() {
    Changed().Remove(token);
}

void InterfaceScale::Apply() {
    // A smaller design size fills the same window with larger pieces.
    if (dv::CanvasScaler* scaler = GetComponent<dv::CanvasScaler>())
        scaler->referenceResolution = designResolution * (100.0f / float(Percent()));
}

} // namespace Duskvane::UI

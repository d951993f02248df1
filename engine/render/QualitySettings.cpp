/*
 * Holds two process-wide values and limits them as they are set: a bias of 0 is stored as 0.01, a
 * sync count of 9 as 4.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace dv {

namespace {
float g_lodBias = 2.0f;
int g_vSync = 1;
} // namespace

float QualitySettings::LodBias() {
    return g_lodBias;
}
void QualitySettings::SetLodBias(float bias) {
    g_lodBias = std::max(bias, 0.01f);
}
int QualitySettings::VSyncCount() {
    return g_vSync;
}
void QualitySettings::SetVSyncCount(int count) {
    g_vSync = std::clamp(count, 0, 4);
}
void QualitySettings::ResetToDefaults() {
    g_lodBias = 2.0f;
    g_vSync = 1;
}

} // namespace dv

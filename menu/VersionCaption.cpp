/*
 * Joins the version the device reports and the fixed suffix, so "1.2" becomes "1.2 (61)", and
 * writes the result to the label once, at start.
 */
#include "menu/VersionCaption.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"

namespace Duskvane::MainMenu {

std::string VersionCaption::Caption() {
    return dv::Device::ApplicationVersion() + buildSuffix;
}

void VersionCaption::Start() {
    if (dv::Text* text = _versionCaption.Get()) text->text = Caption();
}

} // namespace Duskvane::MainMenu

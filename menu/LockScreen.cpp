/*
 * Compares the text typed into the field with the code kept in the preferences, and on a match
 * switches the component's own object off; without a field the click does nothing.
 */
#include "menu/LockScreen.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/InputField.h"

namespace Duskvane {

std::string LockScreen::AccessCode() {
    return dv::Preferences::Instance().GetString(accessCodeKey, defaultAccessCode);
}

void LockScreen::ButtonEnter_Click() {
    const dv::InputField* input = field.Get();
    if (input && input->GetText() == AccessCode()) GetGameObject().SetActive(false);
}

} // namespace Duskvane

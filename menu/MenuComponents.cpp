// Every component class of menu/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "menu/MenuComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Button.h" // fields read inline
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "menu/HelpPopup.h"
#include "menu/LoadGamePopup.h"
#include "menu/LockScreen.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuSettingsPopup.h"
#include "menu/VersionCaption.h"

namespace Duskvane {

void RegisterMenuComponents() {
    using R = dv::ComponentRegistry;
    R::Register<HelpPopup>();
    R::Register<LoadGamePopup>();
    R::Register<LockScreen>();
    R::RegisterManager<MainMenuManager>();
    R::Register<MenuSettingsPopup>();
    R::Register<MainMenu::VersionCaption>();
}

} // namespace Duskvane

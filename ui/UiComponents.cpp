// Every component class of ui/; a new one is one more line here. Managers (one per scene,
// found through dv::Managers) register as such.
#include "ui/UiComponents.h"

#include "core/GameDisplay.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h" // fields of the popups, read inline
#include "engine/ui/Text.h"
#include "ui/AimColliderScaler.h"
#include "ui/AimLockPointerEvent.h"
#include "ui/AimLockTutorialPopup.h"
#include "ui/ArrowVisible.h"
#include "ui/BigMapPopup.h"
#include "ui/ChestOpenButton.h"
#include "ui/ChestOpenPopup.h"
#include "ui/ConsoleWindow.h"
#include "ui/CorpseItemsPanel.h"
#include "ui/CrossView.h"
#include "ui/DeadScreen.h"
#include "ui/DialogPreview.h"
#include "ui/DialogScreen.h"
#include "ui/EndMovie.h"
#include "ui/EnemyAutoFinder.h"
#include "ui/FixPopup.h"
#include "ui/GameUIManager.h"
#include "ui/GraduallyTextWritten.h"
#include "ui/InterfaceScale.h"
#include "ui/LoadFailedNotice.h"
#include "ui/MessagesBarService.h"
#include "ui/MinimapCanvas.h"
#include "ui/MinimapManager.h"
#include "ui/MovementPopup.h"
#include "ui/NotepadScreen.h"
#include "ui/PickItemsPopup.h"
#include "ui/PlayerStatsPanel.h"
#include "ui/PopupManager.h"
#include "ui/PopupRetentionHunger.h"
#include "ui/RayCastManager.h"
#include "ui/RotateToEnemy.h"
#include "ui/SafeAreaResizer.h"
#include "ui/SelectLanguagePopup.h"
#include "ui/StateAnimationView.h"
#include "ui/StatusWidgets.h"
#include "ui/StoryDisplay.h"
#include "ui/TargetPointer.h"
#include "ui/TutorialUI.h"

namespace Duskvane {

// Tells the component registry about the classes of ui/. RegisterManager is for those looked up
// through dv::Managers, Register for the ordinary ones; a class moved from the first group to the
// second can no longer be counted on to turn up in such a lookup. The templates take the class
// itself, which is why each one's header is included above.
void RegisterUiComponents() {
    using R = dv::ComponentRegistry;
    // The second type is declared in core/, so code there can ask for the display without
    // including anything from ui/.
    R::RegisterManager<GameUIManager, GameDisplay>(); // found as either
    R::RegisterManager<MinimapManager>();
    R::RegisterManager<MinimapCanvas>();
    R::RegisterManager<BigMapPopup>();
    // Not a registration but a static call that StoryDisplay needs made once at start-up, like
    // AnswerChestRequests further down; neither creates a component here.
    StoryDisplay::Connect();
    R::RegisterManager<NotepadScreen>();
    R::RegisterManager<UI::MessagesBarService>();
    R::Register<UI::AimLockTutorialPopup>();
    R::RegisterManager<UI::CrossView>();
    R::Register<EndMovie>();
    R::RegisterManager<GraduallyTextWritten>();
    R::Register<UI::MovementPopup>();
    R::Register<UI::PickItemsPopup>();
    R::RegisterManager<CorpseItemsPanel>();
    R::Register<UI::ChestOpenPopup>();
    R::Register<UI::ChestOpenButton>();
    R::Register<FixPopup>();
    // The popup class is registered a few lines above; this call ties it to the chests, which so
    // need not include ui/ headers.
    UI::PickItemsPopup::AnswerChestRequests(); // chests ask for it from below
    R::RegisterManager<UI::PopupManager>();
    R::Register<SafeAreaResizer>();
    R::Register<UI::InterfaceScale>();
    R::Register<UI::StateAnimationView>();
    R::Register<UI::SelectLanguagePopup>();
    R::RegisterManager<RayCastManager>();
    R::RegisterManager<EnemyAutoFinder>();
    R::RegisterManager<RotateToEnemy>();
    R::Register<AimColliderScaler>();
    R::Register<AimLockPointerEvent>();
    R::Register<DeadScreen>();
    R::Register<ConsoleWindow>();
    R::Register<LoadFailedNotice>();
    R::Register<PlayerStatsPanel>();
    // An ordinary component although it marks the one story target: other code needs a handle to
    // it, not a manager lookup.
    R::Register<UI::TargetPointer>();
    R::Register<UI::RunningDurationLeftProgressBar>();
    R::Register<UI::FirstAidButton>();
    R::Register<UI::HungerWatch>();
    R::Register<UI::PopupRetentionHunger>();
    R::Register<ArrowVisible>();
    // Also an ordinary component: it starts its work when its object is enabled.
    R::Register<TutorialUI>();
    R::RegisterManager<DialogScreen>();
    R::Register<DialogPreview>();
}

} // namespace Duskvane

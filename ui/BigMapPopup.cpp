/*
 * Fills the map each time it is shown: Refresh places the player and target marks, adds icons for
 * caches that have none yet and sets the name. The location picture is set up on the first Refresh
 * alone. Parts missing from the scene data are skipped, but without minimapTransform Refresh does
 * nothing at all.
 */
#include "ui/BigMapPopup.h"

#include "core/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "persistence/SavedCachesService.h"
#include "ui/MinimapCanvas.h"
#include "ui/MinimapManager.h"
#include "ui/UiTexts.h"

namespace Duskvane {

void BigMapPopup::Reflect(dv::TypeBuilder<BigMapPopup>& b) {
    b.Inherit<UI::ScreenPopup>()
        .Field("screen", &BigMapPopup::screen)
        .Field("locationName", &BigMapPopup::locationName)
        .Field("locationMapImage", &BigMapPopup::locationMapImage)
        .Field("minimapTransform", &BigMapPopup::minimapTransform)
        .Field("playerPicTransform", &BigMapPopup::playerPicTransform)
        .Field("targetPicTransform", &BigMapPopup::targetPicTransform)
        .Field("cacheIcon", &BigMapPopup::cacheIcon)
        .Field("openButton", &BigMapPopup::openButton);
}

void BigMapPopup::Start() {
    ScreenPopup::Start();
    BindButton(openButton.Get(), &BigMapPopup::OpenPopup);
    // The template stays inactive; copies of it are switched on one by one in AddCachesIcons.
    if (dv::GameObject* icon = cacheIcon.Get()) icon->SetActive(false);
    if (dv::GameObject* root = screen.Get()) root->SetActive(false);
}

void BigMapPopup::Update() {
    if (!dv::Input::GetKeyDown(dv::KeyCode::M)) return;
    // Tested before the freeze, because the open map freezes the game itself: with the tests
    // swapped, M could no longer close it.
    if (Visible())
        ClosePopup();
    else if (!GameManager::FreezeGame())
        OpenPopup(); // not over another screen
}

void BigMapPopup::Refresh() {
    dv::RectTransform* map = minimapTransform.Get();
    if (!map) return;
    if (!pictureShown) {
        if (dv::Image* image = locationMapImage.Get()) MapMarks::ShowLocationPicture(*image, *map);
        pictureShown = true;
    }
    if (dv::RectTransform* mark = playerPicTransform.Get()) MapMarks::PlacePlayer(*map, *mark);
    if (dv::RectTransform* mark = targetPicTransform.Get()) {
        const MinimapManager* minimap = dv::Managers::Find<MinimapManager>();
        // The target is optional and is read below only when present; without one the mark is
        // hidden, so an old place does not linger.
        const bool hasTarget = minimap && minimap->TargetPosition.has_value();
        mark->GetGameObject().SetActive(hasTarget);
        if (hasTarget) MapMarks::Place(*map, *mark, *minimap->TargetPosition);
    }
    AddCachesIcons();
    // The active scene's name serves as the text key, looked up on each Refresh.
    if (dv::Text* label = locationName.Get()) label->text = UiTexts::Get(dv::SceneManager::ActiveSceneName());
}

// Can run on every showing without doubling icons, since ids already in the map are skipped. With
// caches a and b marked and c newly saved, one icon is added. A marked cache keeps its first place
// even if its position changes.
void BigMapPopup::AddCachesIcons() {
    const Level::SavedCachesService* caches = dv::Managers::Find<Level::SavedCachesService>();
    const MinimapManager* minimap = dv::Managers::Find<MinimapManager>();
    dv::GameObject* iconTemplate = cacheIcon.Get();
    dv::RectTransform* map = minimapTransform.Get();
    if (!caches || !minimap || !iconTemplate || !map) return;
    for (const auto& [id, position] : caches->GetSavedCachesForCurrentLevel()) {
        if (instantiatedCachesIcons.contains(id)) continue;
        dv::GameObject* icon = dv::GameObject::Instantiate(*iconTemplate, map);
        if (!icon) continue;
        icon->SetName(id);
        // Needed because the template it was copied from is inactive.
        icon->SetActive(true);
        if (dv::RectTransform* rect = dv::RectTransform::Of(*icon))
            MapMarks::Place(*map, *rect, minimap->WorldPosToMinimapPercents(position));
        // Recorded even when the icon has no RectTransform, so the next Refresh does not copy it
        // again.
        instantiatedCachesIcons.emplace(id, dv::Handle<dv::GameObject>(icon));
    }
}

} // namespace Duskvane

/*
 * Fills the popup with rows for saved games, made from a scene template, and hands the path of a
 * chosen one to the main menu.
 */
#include "menu/LoadGamePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "menu/MainMenuManager.h"
#include "ui/SaveListRows.h"

namespace Duskvane {

void LoadGamePopup::Reflect(dv::TypeBuilder<LoadGamePopup>& b) {
    b.Field("listParent", &LoadGamePopup::listParent).Field("rowTemplate", &LoadGamePopup::rowTemplate);
}

void LoadGamePopup::FillList() {
    dv::Transform* parent = listParent.Get();
    const dv::GameObject* original = rowTemplate.Get();
    if (!parent || !original) {
        dv::Log::Error("[LoadGamePopup] the scene gives no listParent or rowTemplate");
        return;
    }
    SaveListRows::Fill(
        *parent,
        [original](dv::Transform& rows) {
            // The copy is switched on here, so the template itself can stay inactive.
            dv::GameObject* row = dv::GameObject::Instantiate(*original, &rows);
            row->SetActive(true);
            return row;
        },
        [](const std::string& path) {
            // The menu is looked up only when a path arrives; without one nothing is loaded.
            if (MainMenuManager* menu = MainMenuManager::Instance()) menu->LoadGame(path);
        });
}

} // namespace Duskvane

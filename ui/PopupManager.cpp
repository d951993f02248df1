/*
 * Both ways of opening inspect a template's prototype before anything is instantiated, so a
 * request that matches no popup adds nothing to the scene. Place then makes the copy for either of
 * them.
 */
#include "ui/PopupManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Templates.h"

#include <typeindex>

namespace Duskvane::UI {

Popup* PopupManager::Open(const std::type_info& type, const std::string& typeName) {
    for (const dv::TemplateRef& popupTemplate : popups) {
        const dv::GameObject* prototype = dv::Templates::Get(popupTemplate.Path());
        // A template without a prototype is skipped, and the search goes on with the next one.
        if (!prototype) continue;
        // The dynamic types must be equal: a popup derived from the asked type does not match.
        for (const Popup* popup : prototype->GetComponents<Popup>())
            if (std::type_index(typeid(*popup)) == std::type_index(type)) return Place(popupTemplate);
    }
    dv::Log::Error("Cant find popup with type ", typeName);
    return nullptr;
}

Popup* PopupManager::OpenPopup(const dv::TemplateRef& popupTemplate) {
    const dv::GameObject* prototype = dv::Templates::Get(popupTemplate.Path());
    if (prototype && !prototype->GetComponent<Popup>()) {
        dv::Log::Error("The template '", popupTemplate.Path(), "' holds no popup");
        return nullptr;
    }
    // A missing prototype ends here with null, without the message above.
    return prototype ? Place(popupTemplate) : nullptr;
}

Popup* PopupManager::Place(const dv::TemplateRef& popupTemplate) {
    dv::GameObject* popup = dv::Templates::Instantiate(popupTemplate, popupsParent.Get());
    if (!popup) return nullptr;
    popup->GetTransform().SetAsLastSibling();
    return popup->GetComponent<Popup>();
}

} // namespace Duskvane::UI

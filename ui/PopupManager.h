// Opens popups of a scene: each from the first of the scene's templates whose popup has exactly the
// asked type, as the newest (topmost) child of the popups' parent.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/AssetRef.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/scene/Managers.h"
#include "ui/Popup.h"

#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace dv {
class Transform;
}

namespace Duskvane::UI {

class PopupManager : public dv::ComponentT<PopupManager, MyBehaviour> {
public:
    static PopupManager* Instance() { return dv::Managers::Get<PopupManager>(); }

    /// A new popup of type T on top of the others; null, with the error "Cant find popup with type "
    /// and the type's name logged, when no template holds one.
    template <class T> T* OpenPopup() { return static_cast<T*>(Open(typeid(T), PopupTypeName<T>())); }
    /// A new popup from `popupTemplate` on top of the others; null (logged) when it is no popup.
    Popup* OpenPopup(const dv::TemplateRef& popupTemplate);

    static void Reflect(dv::TypeBuilder<PopupManager>& b) {
        b.Field("popupsParent", &PopupManager::popupsParent).Field("popups", &PopupManager::popups);
    }

    // Scene data.
    dv::Handle<dv::Transform> popupsParent;
    std::vector<dv::TemplateRef> popups; ///< the popup templates of this scene

private:
    template <class T> static std::string PopupTypeName();
    Popup* Open(const std::type_info& type, const std::string& typeName);
    Popup* Place(const dv::TemplateRef& popupTemplate);
};

} // namespace Duskvane::UI

#include "engine/assets/ComponentRegistry.h"

template <class T> std::string Duskvane::UI::PopupManager::PopupTypeName() {
    const dv::ComponentType* type = dv::ComponentRegistry::Find(typeid(T));
    return type ? type->Name() : typeid(T).name();
}

// The menu's list of saves: each time it is shown it lists the saves newest first, by their
// localized names and dates; a click on a row starts that save.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

namespace dv {
class GameObject;
class Transform;
} // namespace dv

namespace Duskvane {

class LoadGamePopup : public dv::ComponentT<LoadGamePopup, MyBehaviour> {
public:
    dv::Handle<dv::Transform> listParent;
    dv::Handle<dv::GameObject> rowTemplate; ///< an inactive button with one label, cloned per row

    /// Replaces the rows by one per save on the device.
    void FillList();

    void OnEnable() override { FillList(); }

    static void Reflect(dv::TypeBuilder<LoadGamePopup>& b);
};

} // namespace Duskvane

// The game's version in a corner of the menu, followed by its build number.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

#include <string>

namespace dv {
class Text;
}

namespace Duskvane::MainMenu {

class VersionCaption : public dv::ComponentT<VersionCaption, MyBehaviour> {
public:
    static constexpr const char* buildSuffix = " (61)";

    dv::Handle<dv::Text> _versionCaption;

    static std::string Caption();
    void Start() override;
    static void Reflect(dv::TypeBuilder<VersionCaption>& b) {
        b.Field("_versionCaption", &VersionCaption::_versionCaption);
    }
};

} // namespace Duskvane::MainMenu

// An overlay that only the access code removes. The code is a setting ("lockScreenAccessCode")
// with the shipped code as its default, so it can be changed without a new build.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"

#include <string>

namespace dv {
class InputField;
}

namespace Duskvane {

class LockScreen : public dv::ComponentT<LockScreen, MyBehaviour> {
public:
    static constexpr const char* accessCodeKey = "lockScreenAccessCode";
    static constexpr const char* defaultAccessCode = "mapleduck";

    dv::Handle<dv::InputField> field;

    static std::string AccessCode();
    /// Hides the overlay when the field holds the access code exactly (letter case counts).
    void ButtonEnter_Click();

    static void Reflect(dv::TypeBuilder<LockScreen>& b) { b.Field("field", &LockScreen::field); }
};

} // namespace Duskvane

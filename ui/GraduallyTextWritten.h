// The help panel the story and the location edges write into: the message fades in over a second of
// game time (standing still while the game is frozen), and the panel grows to fit the text.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Managers.h"

#include <string>

namespace dv {
class Text;
}

namespace Duskvane {

class GraduallyTextWritten : public dv::ComponentT<GraduallyTextWritten, MyBehaviour> {
public:
    static constexpr float heightPadding = 5; ///< layout units above the text's own height

    static GraduallyTextWritten* Instance() { return dv::Managers::Get<GraduallyTextWritten>(); }

    /// Replaces any message by `text`, sizes the panel to it and fades it in from transparent.
    void ShowText(const std::string& text);
    /// Empties the panel and makes it transparent at once.
    void HideAllText();

    void Awake() override;

    static void Reflect(dv::TypeBuilder<GraduallyTextWritten>& b) {
        b.Field("textField", &GraduallyTextWritten::textField);
    }

    dv::Handle<dv::Text> textField; ///< scene data

private:
    dv::Routine FadeIn();
    void SetAlpha(float alpha);

    dv::RoutineHandle fade;
};

} // namespace Duskvane

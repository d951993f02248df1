// The end of the story: four closing texts typed out one character at a time, each left up for a
// few seconds, then the credits. The game's sounds stay muted while it shows.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>

namespace dv {
class GameObject;
class Text;
} // namespace dv

namespace Duskvane {

class EndMovie : public dv::ComponentT<EndMovie, MyBehaviour> {
public:
    static constexpr float characterInterval = 0.025f; ///< seconds of scaled time per character
    static constexpr float pauseAfterText = 4.0f;      ///< seconds of scaled time
    static constexpr int lastTextIndex = 3;            ///< texts "endMovie0".."endMovie3"

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(dv::TypeBuilder<EndMovie>& b) {
        b.Field("typewriterText", &EndMovie::typewriterText).Field("creditsParent", &EndMovie::creditsParent);
    }

    // Scene data.
    dv::Handle<dv::Text> typewriterText;
    dv::Handle<dv::GameObject> creditsParent;

    int currentTextIndex = 0;

private:
    dv::Routine TypeTexts();
    void SetMuting(bool muting);

    bool muting = false;
};

} // namespace Duskvane

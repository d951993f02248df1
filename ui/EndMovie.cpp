/*
 * Plays the closing texts from a routine started when the component is enabled, and keeps the
 * game's sounds muted until it is disabled or destroyed. The muting flag makes the switch happen
 * once per change, however many of those calls arrive.
 */
#include "ui/EndMovie.h"

#include "core/AudioManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "ui/UiTexts.h"

namespace Duskvane {

void EndMovie::OnEnable() {
    SetMuting(true);
    StartRoutine(TypeTexts());
}

void EndMovie::OnDisable() {
    SetMuting(false);
}

void EndMovie::OnDestroy() {
    SetMuting(false);
}

void EndMovie::SetMuting(bool mute) {
    // OnDisable and OnDestroy both unmute; whichever comes second finds the flag already cleared
    // and returns.
    if (muting == mute) return;
    muting = mute;
    if (AudioManager* audio = AudioManager::Instance())
        audio->SetMutingForEnding(mute);
    else
        dv::Log::Error("EndMovie: the scene has no AudioManager to mute for the ending");
}

dv::Routine EndMovie::TypeTexts() {
    while (true) {
        const std::string text = UiTexts::Get("endMovie" + std::to_string(currentTextIndex));
        if (dv::Text* label = typewriterText.Get()) label->text.clear();
        // Characters, not bytes: the Russian and Ukrainian endings are two bytes a letter.
        size_t position = 0;
        while (position < text.size()) {
            dv::Utf8::Next(text, position);
            co_await dv::WaitForSeconds(characterInterval);
            if (dv::Text* label = typewriterText.Get()) label->text.assign(text, 0, position);
        }
        co_await dv::WaitForSeconds(pauseAfterText);
        // Tested before the increment, so currentTextIndex stays at lastTextIndex after the last
        // text and does not run past the existing texts.
        if (currentTextIndex >= lastTextIndex) break;
        ++currentTextIndex;
    }
    if (dv::GameObject* credits = creditsParent.Get()) credits->SetActive(true);
}

} // namespace Duskvane

/*
 * Draws a character's level as a text label that faces the player. Start finds the character,
 * reads the label's words and starts Follow, which sets the label's turn, size, text and colour
 * anew each frame until the character dies or is gone. A change of language reads the words again,
 * and Follow shows them from its next pass on.
 */
#include "characters/NpcLevelIndicator.h"

#include "characters/NPCController.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Managers.h"
#include "player/PlayerStats.h"
#include "text/TextFormat.h"
#include "text/UIText.h"

#include <cmath>

namespace Duskvane {

void NpcLevelIndicator::Reflect(dv::TypeBuilder<NpcLevelIndicator>& b) {
    b.Field("lowerLevel", &NpcLevelIndicator::lowerLevel)
        .Field("equalLevel", &NpcLevelIndicator::equalLevel)
        .Field("upperLever", &NpcLevelIndicator::upperLever);
}

// Grows in a straight line from 25 at 10 units to 200 at 70 units. At 40 units d is 30, half the
// span of 60, so 0.5 * 175 + 25 = 112.5, floored to 112. Nearer than 10 units d is held at 0,
// which gives 25.
int NpcLevelIndicator::FontSizeAt(float distance) {
    const float span = maxDistance - minDistance;
    const float d = std::max(0.0f, distance - minDistance);
    if (d > span) return 0;
    return int(
        std::floor(dv::Mathf::Clamp01(d / span) * float(maxFontSize - minFontSize) + float(minFontSize)));
}

float NpcLevelIndicator::CharacterSizeAt(float distance) {
    // The font size alone would hold the label's size on screen only from 10 units on; nearer, the
    // same world size grows on screen as the player closes in, up to a label filling the view.
    const float nearness = dv::Mathf::Clamp01(distance / minDistance);
    // At 5 units this is 25 * 0.01 * 0.5 = 0.125, half of the 0.25 at 10 units, so both look
    // equally large.
    return float(FontSizeAt(distance)) * unitsPerFontSize * nearness;
}

void NpcLevelIndicator::Start() {
    character = GetGameObject().GetComponentInParent<NPCController>(true);
    if (UIText* ui = UIText::Instance())
        languageToken = ui->EventUpdateByNewLanguage.Add(this, &NpcLevelIndicator::ReadLocalizedText);
    ReadLocalizedText();
    StartRoutine(Follow());
}

void NpcLevelIndicator::OnDestroy() {
    if (UIText* ui = dv::Managers::Find<UIText>()) ui->EventUpdateByNewLanguage.Remove(languageToken);
}

void NpcLevelIndicator::ReadLocalizedText() {
    const UIText* ui = UIText::Instance();
    localizedText = ui ? ui->GetTextFromDict(levelLocalizationKey) : std::string(UIText::missingText);
    // Read together with the text, so that Follow formats the words by the rules of their own
    // language.
    languageAlias = GameSettings::LanguageAlias();
}

dv::Routine NpcLevelIndicator::Follow() {
    dv::TextMesh* label = GetGameObject().GetComponent<dv::TextMesh>();
    while (true) {
        const NPCController* npc = character.Get();
        const PlayerStats* stats = PlayerStats::Instance();
        if (!label || !npc || npc->Health() <= 0) break;
        const GameManager* manager = dv::Managers::Find<GameManager>();
        const dv::Transform* player =
            manager ? manager->GetTransform().Parent() : nullptr; // the player's root
        if (player && stats) {
            dv::Transform& transform = GetTransform();
            const dv::Vector3 away = transform.Position() - player->Position();
            // The label's forward axis points away from the player. With both at the same spot
            // there is no direction to look in, so the last rotation stays.
            if (away.SqrMagnitude() > 1e-8f) transform.SetRotation(dv::Quaternion::LookRotation(away));
            const float distance = away.Magnitude();
            const int size = FontSizeAt(distance);
            // Set before the size is tested: beyond 70 units it becomes 0, which hides the label
            // while its text and colour wait unchanged.
            label->characterSize = CharacterSizeAt(distance);
            if (size > 0) {
                label->fontSize = float(size);
                // The table's text may hold the level's place itself ("Lv. {0}").
                const std::string level = std::to_string(npc->Level());
                label->text = localizedText.find("{0}") != std::string::npos
                                  ? FormatText(localizedText, {level}, languageAlias)
                                  : FormatText("{0} {1}", {localizedText, level}, languageAlias);
                const int own = stats->Level();
                label->color = own == npc->Level()  ? equalLevel
                               : own < npc->Level() ? upperLever
                                                    : lowerLevel;
            }
        }
        co_await dv::WaitNextFrame();
    }
    if (label) label->characterSize = 0;
}

} // namespace Duskvane

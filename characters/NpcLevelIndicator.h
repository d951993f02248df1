// The level label over a character's head: "Level 4", coloured against the player's level, turned
// to the player and growing with distance so that it stays readable, hidden beyond 70 units and
// for good once the character is dead or gone. Nearer than 10 units it shrinks with the distance, so
// that a character beside the player wears a label no larger on screen than one 10 units off.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

#include <string>

namespace dv {
class TextMesh;
}

namespace Duskvane {

class NPCController;

class NpcLevelIndicator : public MyBehaviour {
public:
    static constexpr float minDistance = 10, maxDistance = 70;
    static constexpr int minFontSize = 25, maxFontSize = 200;
    static constexpr const char* levelLocalizationKey = "inventoryLevelIcon";
    /// World units per em for each point of font size: the engine's font size only sets sharpness, so
    /// the label's growth with distance is carried by its character size.
    static constexpr float unitsPerFontSize = 0.01f;

    /// The font size for a distance to the player, or 0 when the label is hidden there.
    static int FontSizeAt(float distance);
    /// The label's world units per em for a distance to the player; 0 when it is hidden there.
    static float CharacterSizeAt(float distance);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(dv::TypeBuilder<NpcLevelIndicator>& b);

    dv::Color lowerLevel = dv::Color(0, 1, 0, 1);      ///< the character is below the player
    dv::Color equalLevel = dv::Color(1, 0.486f, 0, 1); ///< the same level
    dv::Color upperLever = dv::Color(1, 0, 0, 1);      ///< the character is above the player

private:
    dv::Routine Follow();
    void ReadLocalizedText();

    std::string localizedText;
    std::string languageAlias; ///< of localizedText, for its plural words
    dv::Handle<NPCController> character;
    dv::EventToken languageToken;
};

} // namespace Duskvane

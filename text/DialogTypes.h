// What a dialog file holds: phases of linked phrases, each phrase a character's line (or an action's
// payload) with the player's answers. Phrases remember the line they were read from, so the content
// check can name it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Duskvane {

struct DialogTypes {
    /// What happens when an answer leads to a phrase; the numbers are the files' "act" values.
    enum class PhraseAction : int32_t {
        Text = 0,         ///< the answer is echoed and the phrase shown
        GiveItem = 1,     ///< the text is an item id given to the player
        GetItem = 2,      ///< the text is item ids joined by ",", taken from the bag
        GiveMoney = 3,    ///< the text is a signed amount added to the player's money
        GetMoney = 4,     ///< as Text
        Exit = 5,         ///< the dialog closes
        CheckPhase = 6,   ///< as Text
        LaunchScript = 7, ///< the text names a story script, which is started
        Trading = 8,      ///< the trading screen opens for this character
        Fix = 9,          ///< the repair popup opens
        Hill = 10,        ///< the character heals the player for money
    };
    static constexpr int lastAction = 10;

    struct PlayerPhrase {
        std::string Title; ///< the answer's text
        std::string Link;  ///< the id of the phrase it leads to
        int line = 0;      ///< where the file wrote it
    };

    struct DialogPhrase {
        std::string ID;
        std::string NPCPhrase; ///< the character's line, or the action's payload
        PhraseAction Action = PhraseAction::Text;
        std::vector<PlayerPhrase> PlayerAnswers;
        int line = 0;
    };

    struct DialogPhase {
        std::vector<DialogPhrase> Phrases;
        int line = 0;
    };
};

} // namespace Duskvane

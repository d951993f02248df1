// The console's commands: a table of names, their words and what they do to the running game
// (the story phase, items, characters, the player's place, the clock, saves). A line is split into
// words with "double quotes" keeping spaces; nothing goes through a shell. Unknown commands and
// bad words answer with a message and change nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Duskvane {

struct ConsoleReply {
    bool ok = true;
    std::string text;
};

class ConsoleCommands {
public:
    using Words = std::vector<std::string>;
    struct Command {
        const char* name;
        const char* usage; ///< its words, as help shows them
        const char* help;
        ConsoleReply (*run)(const Words& words); ///< the words after the name
    };
    static const std::vector<Command>& Table();

    /// Runs one line; an empty line answers nothing and is ok.
    static ConsoleReply Run(std::string_view line);
    /// Splits a line into words; false with the reason when a quote is left open.
    static bool Split(std::string_view line, Words& words, std::string& why);

    /// A save's name as the player typed it ("camp", "camp.xml"): letters, digits, '_' and '-'
    /// only, so that it stays a file in the saves folder; empty when it is not one.
    static std::string PlainSaveName(std::string_view typed);
};

/// Writes what a save would hold now, as the JSON summary "duskvane-save inspect" prints, to
/// `file` (replaced whole or not at all); false with the reason outside a game or when it cannot
/// be written.
bool DumpGameState(const std::string& file, std::string& error);

} // namespace Duskvane

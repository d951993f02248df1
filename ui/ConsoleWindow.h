// The in-game console: the key under Escape opens and closes it, over the top of the screen, with
// its output lines and an input line; Return runs the line (ui/ConsoleCommands), Up and Down walk
// the lines typed before, Escape closes it. While it is open the game is frozen and gets no keys,
// mouse motion or wheel, so typing moves no one.
#pragma once

#include "core/MyBehaviour.h"
#include "engine/assets/TypeBuilder.h"
#include "ui/ConsoleCommands.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace dv {
class Engine;
class Text;
} // namespace dv

namespace Duskvane {

class ConsoleWindow : public dv::ComponentT<ConsoleWindow, MyBehaviour> {
public:
    static constexpr int maxOutputLines = 12; ///< as many as the panel shows
    static constexpr int maxHistory = 50;
    static constexpr const char* objectName = "Console";

    /// Puts a console into every scene `engine` loads from now on (and the one it runs).
    static void Install(dv::Engine& engine);

    bool IsOpen() const { return open; }
    void Open();
    void Close();
    /// Runs a line as if it were typed and entered: it joins the history, it and the reply are
    /// shown.
    ConsoleReply Submit(const std::string& line);
    /// Shows a line of output (a script's console command, say).
    void Print(const std::string& text);

    const std::deque<std::string>& OutputLines() const { return output; }
    const std::string& InputLine() const { return input; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Reflect(dv::TypeBuilder<ConsoleWindow>&) {}

private:
    void Build();
    void Show();
    void Block(bool on);
    void Recall(int step);

    bool open = false;
    bool blocked = false; ///< the game's input is held back
    bool closing = false; ///< closed, the input given back next frame
    int64_t closedFrame = 0;
    bool frozeGame = false; ///< the console froze it, so it lets it go
    std::string input;
    std::deque<std::string> output;
    std::vector<std::string> history;
    size_t historyAt = 0; ///< history.size() = the line being typed
    std::string typing;   ///< the line being typed while the history is walked
    dv::Handle<dv::GameObject> panel;
    dv::Handle<dv::Text> outputText, inputText;
};

} // namespace Duskvane

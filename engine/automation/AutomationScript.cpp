#include "engine/automation/AutomationScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dv {

namespace {

/// Splits a line into words; "double quotes" keep spaces, '#' after a space starts a comment.
bool Tokenize(std::string_view line, std::vector<std::string>& out, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size() || line[i] == '#') return true;
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string_view::npos) {
                why = "a quote is not closed";
                return false;
            }
            out.emplace_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
            ++i;
        out.emplace_back(line.substr(start, i - start));
    }
    return true;
}

bool Integer(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool Number(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

/// Reads the words of one command after its frame; throws the message for a bad line.
class LineReader {
public:
    LineReader(const std::vector<std::string>& words, size_t first) : words_(words), at_(first) {}

    bool More() const { return at_ < words_.size(); }
    const std::string& Word(const char* what) {
        if (!More()) throw std::string("missing ") + what;
        return words_[at_++];
    }
    float Float(const char* what) {
        const std::string& w = Word(what);
        float v;
        if (!Number(w, v)) throw std::string(what) + " must be a number, not '" + w + "'";
        return v;
    }
    int Int(const char* what, int64_t lo, int64_t hi) {
        const std::string& w = Word(what);
        int64_t v;
        if (!Integer(w, v) || v < lo || v > hi)
            throw std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not '" + w + "'";
        return int(v);
    }
    Vector2 Point(const char* what) {
        const float x = Float(what);
        const float y = Float(what);
        return {x, y};
    }
    KeyCode Key() {
        const std::string& w = Word("a key");
        const std::optional<KeyCode> k = KeyCodeFromName(w);
        if (!k) throw "unknown key '" + w + "'";
        return *k;
    }
    /// Trailing "name value" options such as "steps 10" or "finger 1".
    void Options(AutomationCommand& c, std::initializer_list<const char*> allowed) {
        while (More()) {
            const std::string name = Word("an option");
            if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return name == a; }) ==
                allowed.end())
                throw "unexpected '" + name + "'";
            if (name == "finger")
                c.finger = Int("finger", 0, 99);
            else
                c.steps = Int(name.c_str(), 1, 100000);
        }
    }
    void End() {
        if (More()) throw "unexpected '" + words_[at_] + "'";
    }

private:
    const std::vector<std::string>& words_;
    size_t at_;
};

AutomationCommand ReadCommand(const std::string& verb, LineReader& r) {
    AutomationCommand c;
    using A = AutomationAction;
    if (verb == "press" || verb == "release" || verb == "tap") {
        c.action = verb == "press" ? A::Press : verb == "release" ? A::Release : A::Tap;
        c.key = r.Key();
        r.End();
    } else if (verb == "touch") {
        c.action = A::Touch;
        c.from = c.to = r.Point("a screen point");
        r.Options(c, {"hold", "finger"});
    } else if (verb == "drag") {
        c.action = A::Drag;
        c.from = r.Point("a start point");
        c.to = r.Point("an end point");
        c.steps = 10;
        r.Options(c, {"steps", "finger"});
    } else if (verb == "click") {
        c.action = A::Click;
        c.text = r.Word("an element path");
        r.Options(c, {"finger"});
    } else if (verb == "axis") {
        c.action = A::Axis;
        c.text = r.Word("an axis name");
        c.value = r.Float("the axis value");
        r.End();
    } else if (verb == "mouse") {
        c.action = A::MouseMove;
        c.from = r.Point("a screen point");
        r.End();
    } else if (verb == "mousedown" || verb == "mouseup") {
        c.action = verb == "mousedown" ? A::MouseDown : A::MouseUp;
        c.button = r.More() ? r.Int("the button", 0, 6) : 0;
        r.End();
    } else if (verb == "scroll") {
        c.action = A::Scroll;
        c.from = {0, r.Float("the scroll amount")};
        r.End();
    } else if (verb == "gamepad") {
        const std::string& what = r.Word("connect or disconnect");
        if (what == "connect") {
            c.action = A::GamepadConnect;
            c.text = r.More() ? r.Word("a name") : "Gamepad";
        } else if (what == "disconnect") {
            c.action = A::GamepadDisconnect;
        } else {
            throw "gamepad takes connect or disconnect, not '" + what + "'";
        }
        r.End();
    } else if (verb == "screenshot") {
        c.action = A::Screenshot;
        c.text = r.Word("a file name");
        r.End();
    } else if (verb == "quit") {
        c.action = A::Quit;
        r.End();
    } else {
        throw "unknown command '" + verb + "'";
    }
    return c;
}

} // namespace

std::optional<AutomationScript> AutomationScript::Parse(std::string_view text, std::string& error,
                                                        std::string_view origin) {
    AutomationScript script;
    std::string problems;
    int64_t previous = 0;
    int lineNumber = 0;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        std::vector<std::string> words;
        std::string why;
        try {
            if (!Tokenize(line, words, why)) throw why;
            if (words.empty()) continue;
            const std::string& when = words[0];
            int64_t frame = 0;
            const bool relative = when[0] == '+';
            if (!Integer(relative ? when.substr(1) : when, frame) || frame < 0)
                throw "a line starts with its frame (a number, or +N after the previous line), not '" + when +
                    "'";
            // Bounded so that a frame plus a drag's steps can never overflow.
            if (frame > MaxFrame || (relative && frame > MaxFrame - previous))
                throw "frames end at " + std::to_string(MaxFrame) + ", not '" + when + "'";
            if (relative) frame += previous;
            if (frame < 1) throw std::string("frames count from 1");
            if (words.size() < 2) throw std::string("a command must follow the frame");
            LineReader reader(words, 2);
            AutomationCommand c = ReadCommand(words[1], reader);
            c.frame = frame;
            c.line = lineNumber;
            previous = frame;
            script.commands.push_back(std::move(c));
        } catch (const std::string& message) {
            problems += std::string(origin) + ":" + std::to_string(lineNumber) + ": " + message + "\n";
        }
    }
    if (!problems.empty()) {
        problems.pop_back();
        error = problems;
        return std::nullopt;
    }
    return script;
}

int64_t AutomationScript::LastFrame() const {
    int64_t last = 0;
    for (const AutomationCommand& c : commands) {
        int64_t f = c.frame;
        switch (c.action) {
        case AutomationAction::Tap:
        case AutomationAction::Click:
            f += 1;
            break;
        case AutomationAction::Touch:
            f += c.steps;
            break;
        case AutomationAction::Drag:
            f += c.steps + 1;
            break;
        default:
            break;
        }
        last = std::max(last, f);
    }
    return last;
}

} // namespace dv

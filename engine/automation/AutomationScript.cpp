/*
 * Turns the text of a player script into a checked list of commands and answers a few questions
 * about that list. Parse cuts the text into lines, SplitWords cuts a line into words, and
 * ReadCommand takes the words after the frame through a LineReader, with ReadCondition for the
 * lines that test the game. A bad word is reported by throwing a std::string, which Parse catches
 * line by line, so one run collects problems from the whole text. LastFrame, ValueNames and
 * FinderNames only read the finished list.
 */
#include "engine/automation/AutomationScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace dv {

namespace {

// The whole word has to be a number: from_chars takes no leading space or '+', and "12x" fails
// because the scan stops before the end. A value too large for int64_t fails through ec.
bool Integer(const std::string& s, int64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// strtof also accepts "inf" and "nan" and turns an overflow such as 1e99 into infinity; isfinite
// refuses all three. The end pointer test refuses trailing characters, as in "5m".
bool Number(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

/// Reads the words of one command after its frame; throws the message for a bad line.
class LineReader {
public:
    // The words are held by reference, so the vector must outlive the reader.
    LineReader(const std::vector<std::string>& words, size_t first) : words_(words), at_(first) {}

    bool More() const { return at_ < words_.size(); }
    bool Next(const char* word) const { return More() && words_[at_] == word; }
    const std::string& Back() const { return words_[at_ - 1]; } ///< the word just read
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
        // The range is tested on the 64-bit value, before the cast, so 4294967297 is refused
        // instead of wrapping to 1.
        if (!Integer(w, v) || v < lo || v > hi)
            throw std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not '" + w + "'";
        return int(v);
    }
    Vector2 Point(const char* what) {
        // Reading a word moves at_ on, so x has to be read before y.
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
            // An allowed name other than "finger" lands in steps, so "hold 20" and "steps 20" both
            // store 20 there; a new option needs a branch of its own. When an option is repeated,
            // the last one wins.
            if (name == "finger")
                c.finger = Int("finger", 0, 99);
            else
                c.steps = Int(name.c_str(), 1, 100000);
        }
    }
    void End() {
        if (More()) throw "unexpected '" + words_[at_] + "'";
    }
    /// The seconds after "timeout", when the next words are one.
    float Timeout() {
        // Next only peeks, so without the word "timeout" nothing is consumed and a following End
        // still sees what is left.
        if (!Next("timeout")) return AutomationScript::DefaultTimeout;
        ++at_;
        const float seconds = Float("the timeout");
        // Zero is refused, which lets walk-to use a timeout of 0 to mean that none was given.
        if (!(seconds > 0) || seconds > AutomationScript::MaxTimeout)
            throw "the timeout must be more than 0 and at most " +
                std::to_string(int(AutomationScript::MaxTimeout)) + " seconds";
        return seconds;
    }

private:
    const std::vector<std::string>& words_;
    size_t at_;
};

bool ComparisonOp(const std::string& w, AutomationCondition::Op& op) {
    using Op = AutomationCondition::Op;
    // Words are compared whole, so the order of the table does not matter: "<" cannot match "<=".
    static const std::pair<const char*, Op> ops[] = {{"==", Op::Equal},  {"!=", Op::NotEqual},
                                                     {"<", Op::Less},    {"<=", Op::LessOrEqual},
                                                     {">", Op::Greater}, {">=", Op::GreaterOrEqual}};
    for (const auto& [name, o] : ops)
        if (w == name) {
            op = o;
            return true;
        }
    return false;
}

/// "[not] exists PATH", "[not] active PATH", "[not] text WORDS", "[not] near PATH PATH R" or
/// "[not] NAME[:ARG] OP VALUE"; stops before a trailing "timeout".
AutomationCondition ReadCondition(LineReader& r) {
    using K = AutomationCondition::Kind;
    AutomationCondition c;
    // One "not" is taken; a second would be read as the name of a value.
    if (r.Next("not")) {
        r.Word("not");
        c.negated = true;
    }
    const std::string first = r.Word("a condition");
    if (first == "exists" || first == "active") {
        c.kind = first == "exists" ? K::Exists : K::Active;
        c.subject = r.Word("an object path");
        c.source = first + " " + c.subject;
    } else if (first == "text") {
        c.kind = K::TextShown;
        c.subject = r.Word("the words to look for");
        // A pair of quotes with nothing between them is a word too, so Word alone does not rule
        // this out.
        if (c.subject.empty()) throw std::string("text needs some words to look for");
        c.source = "text \"" + c.subject + "\"";
    } else if (first == "near") {
        c.kind = K::Near;
        c.subject = r.Word("an object path");
        c.argument = r.Word("a second object path");
        c.distance = r.Float("the distance");
        if (!(c.distance >= 0)) throw std::string("the distance must not be negative");
        // Back returns the distance as typed, so the message shows 2.5 and not the 2.500000 that
        // std::to_string would give.
        c.source = "near " + c.subject + " " + c.argument + " " + r.Back();
    } else {
        c.kind = K::Compare;
        // Splits at the first colon: "alive:Wolf" gives subject "alive" and argument "Wolf".
        // Without a colon, substr takes the whole word and the argument stays empty.
        const size_t colon = first.find(':');
        c.subject = first.substr(0, colon);
        if (colon != std::string::npos) c.argument = first.substr(colon + 1);
        const bool named = !c.subject.empty() && std::all_of(c.subject.begin(), c.subject.end(), [](char ch) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char may hold for non-ASCII bytes.
            return std::isalnum((unsigned char)ch) || ch == '_' || ch == '-';
        });
        // The operator must stand apart: "phase>=2" is a single word, and its '>' fails the name
        // test here.
        if (!named)
            throw "a condition is exists, active, text, near or a value compared ('phase >= 2'), not '" +
                first + "'";
        const std::string op = r.Word("a comparison (== != < <= > >=)");
        if (!ComparisonOp(op, c.op)) throw "a comparison is one of == != < <= > >=, not '" + op + "'";
        // Kept as text, since the value may be compared with a number or with a word.
        c.operand = r.Word("the value to compare with");
        c.source = first + " " + op + " " + c.operand;
    }
    if (c.negated) c.source = "not " + c.source;
    return c;
}

// Every branch ends in End, Options or a loop that uses up the words, so leftovers are an error
// and never ignored. The frame, line and pair are not set here; Parse fills them in.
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
        // Set before Options runs, so that a written "steps" replaces it.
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
    } else if (verb == "console") {
        c.action = A::Console;
        c.text = r.Word("a console command");
        if (c.text.empty()) throw std::string("the console command is empty");
        r.End();
    } else if (verb == "wait" || verb == "check") {
        c.action = verb == "wait" ? A::Wait : A::Check;
        c.condition = ReadCondition(r);
        // A check takes no timeout, so the word "timeout" after its condition is refused by End.
        if (c.action == A::Wait) c.timeout = r.Timeout();
        r.End();
    } else if (verb == "look") {
        c.action = A::Look;
        c.from = r.Point("the motion in pixels");
        r.End();
    } else if (verb == "repeat") {
        c.action = A::Repeat;
        if (r.Word("until") != "until") throw std::string("repeat is followed by until and a condition");
        c.condition = ReadCondition(r);
        c.timeout = r.Timeout();
        r.End();
    } else if (verb == "end") {
        c.action = A::End;
        r.End();
    } else if (verb == "look-at") {
        c.action = A::LookAt;
        c.text = r.Word("an object path");
        c.timeout = r.Timeout();
        r.End();
    } else if (verb == "walk-to") {
        c.action = A::WalkTo;
        c.text = r.Word("an object path");
        c.value = 1.5f;
        // The options may come in any order: "run within 3" gives run = true, value = 3 and,
        // through the line after the loop, the default timeout.
        while (r.More()) {
            if (r.Next("within")) {
                r.Word("within");
                c.value = r.Float("the distance");
                if (!(c.value > 0)) throw std::string("the distance must be more than 0");
            } else if (r.Next("run")) {
                r.Word("run");
                c.run = true;
            } else if (r.Next("timeout")) {
                c.timeout = r.Timeout();
            } else {
                // More() is true here, so End throws; that keeps the loop from spinning on a word
                // it does not know.
                r.End();
            }
        }
        if (c.timeout == 0) c.timeout = AutomationScript::DefaultTimeout;
    } else {
        throw "unknown command '" + verb + "'";
    }
    return c;
}

} // namespace

// Words are appended to out, which is not cleared first, and those found before an open quote stay
// in it.
bool SplitWords(std::string_view line, std::vector<std::string>& out, std::string& why, bool comments) {
    size_t i = 0;
    while (i < line.size()) {
        // '\r' counts as a blank, so lines ending in "\r\n" read the same as lines ending in '\n'.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // Only a '#' at the start of a word begins a comment; "Wolf#2" stays one word.
        if (i >= line.size() || (comments && line[i] == '#')) return true;
        if (line[i] == '"') {
            // A quoted word ends at the very next quote, with no escape for a quote inside. Text
            // right after the closing quote starts a new word: "a b"c gives two.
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

// Reads on after a bad line to gather more problems, but returns a script only when there are
// none; error is left untouched on success. Nothing of a failed line is kept, because its command
// is stored as the last step.
std::optional<AutomationScript> AutomationScript::Parse(std::string_view text, std::string& error,
                                                        std::string_view origin) {
    AutomationScript script;
    std::string problems;
    std::vector<size_t> open; // the repeats whose ends have not come yet, innermost last
    int64_t previous = 0;
    int lineNumber = 0;
    size_t at = 0;
    // at may equal the size, which gives an empty last line that is skipped; the step to end + 1
    // then ends the loop.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // Counted before anything can skip the line, so blank and comment lines keep the numbers
        // in messages right.
        ++lineNumber;
        std::vector<std::string> words;
        std::string why;
        try {
            if (!SplitWords(line, words, why, true)) throw why;
            if (words.empty()) continue;
            const std::string& when = words[0];
            int64_t frame = 0;
            const bool relative = when[0] == '+';
            // from_chars does read a minus sign, hence the test for negatives, which also refuses
            // "+-5".
            if (!Integer(relative ? when.substr(1) : when, frame) || frame < 0)
                throw "a line starts with its frame (a number, or +N after the previous line), not '" + when +
                    "'";
            // Bounded so that a frame plus a drag's steps can never overflow.
            if (frame > MaxFrame || (relative && frame > MaxFrame - previous))
                throw "frames end at " + std::to_string(MaxFrame) + ", not '" + when + "'";
            // The test above leaves room for this sum: after frame 999999990, +10 is accepted and
            // +11 is not.
            if (relative) frame += previous;
            // Refuses a plain 0, and also +0 on the first command, where previous is still 0.
            if (frame < 1) throw std::string("frames count from 1");
            if (words.size() < 2) throw std::string("a command must follow the frame");
            LineReader reader(words, 2);
            AutomationCommand c = ReadCommand(words[1], reader);
            c.frame = frame;
            c.line = lineNumber;
            if (c.action == AutomationAction::Repeat) {
                // This is the index the command gets when it is pushed below.
                open.push_back(script.commands.size());
            } else if (c.action == AutomationAction::End) {
                if (open.empty()) throw std::string("an end without a repeat");
                // Links both ends by index: a repeat at 3 closed by an end at 5 gets pair 5, and
                // the end gets pair 3. Taking the last open repeat makes nesting work.
                c.pair = open.back();
                script.commands[open.back()].pair = script.commands.size();
                open.pop_back();
            }
            // A plain frame is not compared with the one before, so the script may step back: 30
            // after 100 is accepted, and a following +5 means 35.
            previous = frame;
            script.commands.push_back(std::move(c));
        } catch (const std::string& message) {
            problems += std::string(origin) + ":" + std::to_string(lineNumber) + ": " + message + "\n";
        }
    }
    for (const size_t repeat : open)
        problems += std::string(origin) + ":" + std::to_string(script.commands[repeat].line) +
                    ": this repeat has no end\n";
    if (!problems.empty()) {
        // Drops the newline after the last problem.
        problems.pop_back();
        error = problems;
        return std::nullopt;
    }
    return script;
}

// Gives 0 for a script without commands.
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
            // A drag at frame 30 with 10 steps counts to frame 41, while a touch held for 10
            // counts to 40.
            f += c.steps + 1;
            break;
        // Waits, walks and repeats count as their own frame alone, and the lines inside a repeat
        // count once.
        default:
            break;
        }
        // The last line need not end last: a long drag can outlast it, or its frame can be
        // earlier.
        last = std::max(last, f);
    }
    return last;
}

// Pairs each name with its script line and keeps duplicates, so a message can point at each use.
// The argument after the colon is left out.
std::vector<std::pair<int, std::string>> AutomationScript::ValueNames() const {
    std::vector<std::pair<int, std::string>> names;
    for (const AutomationCommand& c : commands)
        if ((c.action == AutomationAction::Wait || c.action == AutomationAction::Check ||
             c.action == AutomationAction::Repeat) &&
            c.condition.kind == AutomationCondition::Kind::Compare)
            names.emplace_back(c.line, c.condition.subject);
    return names;
}

std::vector<std::pair<int, std::string>> AutomationScript::FinderNames() const {
    std::vector<std::pair<int, std::string>> names;
    // Looks only at the part before the first slash: "nearest:Wolf/Head" yields "nearest", while a
    // path without a colon there adds nothing.
    auto add = [&](int line, const std::string& path) {
        const std::string first = path.substr(0, path.find('/'));
        const size_t colon = first.find(':');
        if (colon != std::string::npos) names.emplace_back(line, first.substr(0, colon));
    };
    using A = AutomationAction;
    using K = AutomationCondition::Kind;
    for (const AutomationCommand& c : commands) {
        if (c.action == A::Click || c.action == A::WalkTo || c.action == A::LookAt) add(c.line, c.text);
        if (c.action != A::Wait && c.action != A::Check && c.action != A::Repeat) continue;
        // The subject of a text or compare condition is not a path, so those kinds are passed
        // over.
        if (c.condition.kind == K::Exists || c.condition.kind == K::Active || c.condition.kind == K::Near)
            add(c.line, c.condition.subject);
        if (c.condition.kind == K::Near) add(c.line, c.condition.argument);
    }
    return names;
}

} // namespace dv

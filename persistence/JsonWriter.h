// A small streaming JSON writer for the save reports (the save tool's, the game's state dump):
// two-space indentation, keys in the order written, strings escaped, floats in the save's own
// shortest form (null when not finite).
#pragma once

#include <ostream>
#include <string_view>
#include <vector>

namespace Duskvane::SaveTool {

class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    JsonWriter& BeginObject() { return Open('{'); }
    JsonWriter& EndObject() { return Close('}'); }
    JsonWriter& BeginArray() { return Open('['); }
    /// An array written on one line, for short lists of numbers such as vectors.
    JsonWriter& BeginInlineArray() {
        Open('[');
        levels_.back().inlined = true;
        return *this;
    }
    JsonWriter& EndArray() { return Close(']'); }
    /// The next member's name; the value follows.
    JsonWriter& Key(std::string_view key);

    JsonWriter& String(std::string_view value);
    JsonWriter& Int(long long value);
    JsonWriter& Float(float value);
    JsonWriter& Bool(bool value);
    JsonWriter& Null();

    /// Ends the document with a line break.
    void Finish() { out_ << '\n'; }

private:
    struct Level {
        bool first = true;
        bool object = false;
        bool inlined = false;
    };

    JsonWriter& Open(char bracket);
    JsonWriter& Close(char bracket);
    void BeforeValue();
    void NewLine();
    void WriteEscaped(std::string_view text);

    std::ostream& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};

} // namespace Duskvane::SaveTool

/*
 * Writes JSON straight to the stream, with a stack of open objects and arrays deciding what goes
 * between values. Keys, values and opening brackets pass through BeforeValue, which writes the
 * comma, line break and indent due before them. Callers keep the order: a Key before each member's
 * value, one End for each Begin.
 */
#include "persistence/JsonWriter.h"

#include "core/TypeConverter.h"

#include <cmath>
#include <utility>

namespace Duskvane::SaveTool {

void JsonWriter::NewLine() {
    out_ << '\n';
    for (size_t i = 0; i < levels_.size(); ++i)
        out_ << "  ";
}

void JsonWriter::BeforeValue() {
    // The key has already written the separator, so its value follows on the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    // Reads and clears the mark in one step: 1 and 2 in an inline array give [1, 2].
    const bool first = std::exchange(level.first, false);
    if (level.inlined) {
        if (!first) out_ << ", ";
        return;
    }
    if (!first) out_ << ',';
    NewLine();
}

JsonWriter& JsonWriter::Open(char bracket) {
    BeforeValue();
    out_ << bracket;
    levels_.push_back({true, bracket == '{'});
    return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
    // Copied because pop_back destroys the level. Popping first puts the bracket at the parent's
    // indent; an empty object stays {}.
    const Level level = levels_.back();
    levels_.pop_back();
    if (!level.first && !level.inlined) NewLine();
    out_ << bracket;
    return *this;
}

JsonWriter& JsonWriter::Key(std::string_view key) {
    BeforeValue();
    WriteEscaped(key);
    out_ << ": ";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::String(std::string_view value) {
    BeforeValue();
    WriteEscaped(value);
    return *this;
}

JsonWriter& JsonWriter::Int(long long value) {
    BeforeValue();
    out_ << value;
    return *this;
}

JsonWriter& JsonWriter::Float(float value) {
    // Null calls BeforeValue itself; calling it here as well would write a second comma.
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    out_ << TypeConverter::FloatToString(value);
    return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ << (value ? "true" : "false");
    return *this;
}

JsonWriter& JsonWriter::Null() {
    BeforeValue();
    out_ << "null";
    return *this;
}

void JsonWriter::WriteEscaped(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    out_ << '"';
    for (const char ch : text) {
        // Unsigned, so that UTF-8 bytes from 0x80 up cannot turn negative and pass for control
        // characters.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out_ << "\\\"";
            break;
        case '\\':
            out_ << "\\\\";
            break;
        case '\n':
            out_ << "\\n";
            break;
        case '\r':
            out_ << "\\r";
            break;
        case '\t':
            out_ << "\\t";
            break;
        default:
            if (c < 0x20)
                out_ << "\\u00" << hex[c >> 4] << hex[c & 0xF];
            else
                out_ << ch;
        }
    }
    out_ << '"';
}

} // namespace Duskvane::SaveTool

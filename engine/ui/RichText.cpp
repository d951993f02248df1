/*
 * Turns marked-up interface text into styled runs in three passes over one token list. Tokenize
 * cuts the source into text and well-formed tags, Match marks the tags that have a partner, and
 * Parse walks the tokens with a style stack, merging neighbouring pieces of equal style. Tokens
 * hold offsets into the source rather than copies, so a tag left unmatched can be shown exactly as
 * typed. StripTags goes through Parse too, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace dv {

namespace {

enum class TagKind { Bold, Italic, Color, Size };

// A stretch of plain text or one tag. `matched` stays false until Match finds a partner, and Parse
// shows an unmatched tag as text. `color` and `size` are filled in just for opening tags of those
// kinds.
struct Token {
    size_t begin = 0, end = 0; ///< source range
    bool isTag = false;
    bool closing = false;
    bool matched = false;
    TagKind kind = TagKind::Bold;
    Color color;
    float size = 0;
};

std::optional<Color> NamedColor(std::string_view name) {
    struct Named {
        const char* name;
        const char* hex;
    };
    static constexpr Named kNames[] = {
        {"aqua", "#00FFFF"},   {"black", "#000000"},     {"blue", "#0000FF"},    {"brown", "#A52A2A"},
        {"cyan", "#00FFFF"},   {"darkblue", "#0000A0"},  {"fuchsia", "#FF00FF"}, {"green", "#008000"},
        {"grey", "#808080"},   {"lightblue", "#ADD8E6"}, {"lime", "#00FF00"},    {"magenta", "#FF00FF"},
        {"maroon", "#800000"}, {"navy", "#000080"},      {"olive", "#808000"},   {"orange", "#FFA500"},
        {"purple", "#800080"}, {"red", "#FF0000"},       {"silver", "#C0C0C0"},  {"teal", "#008080"},
        {"white", "#FFFFFF"},  {"yellow", "#FFFF00"},
    };
    // The comparison is case-sensitive: <color=red> works but <color=Red> stays literal, although
    // tag names themselves ignore case.
    for (const auto& n : kNames)
        if (name == n.name) return Color::FromHtml(n.hex);
    return std::nullopt;
}

std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote character from serving as both ends. Mismatched quotes
    // are left in the value.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// `lower` must already be lower case. The cast to unsigned char matters because UTF-8 bytes can be
// negative as plain char, which std::tolower does not accept.
bool EqualsLower(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != lower[i]) return false;
    return true;
}

// Reads the tag body between '<' and '>' into `t`; false when it is not a tag we know.
bool ParseTag(std::string_view body, Token& t) {
    t.closing = !body.empty() && body.front() == '/';
    if (t.closing) body.remove_prefix(1);
    // Without '=' the position is npos and the name is the whole body. Spaces are not trimmed, so
    // "<b >" is not a tag.
    const size_t eq = body.find('=');
    const std::string_view name = body.substr(0, eq);
    const bool hasValue = eq != std::string_view::npos;
    if (EqualsLower(name, "b")) {
        t.kind = TagKind::Bold;
        return !hasValue;
    }
    if (EqualsLower(name, "i")) {
        t.kind = TagKind::Italic;
        return !hasValue;
    }
    if (EqualsLower(name, "color")) {
        t.kind = TagKind::Color;
        if (t.closing) return !hasValue;
        if (!hasValue) return false;
        const std::string_view value = Unquote(body.substr(eq + 1));
        auto c = !value.empty() && value.front() == '#' ? Color::FromHtml(value) : NamedColor(value);
        if (!c) return false;
        t.color = *c;
        return true;
    }
    if (EqualsLower(name, "size")) {
        t.kind = TagKind::Size;
        if (t.closing) return !hasValue;
        if (!hasValue) return false;
        const std::string_view value = Unquote(body.substr(eq + 1));
        float size = 0;
        auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), size);
        // from_chars stops at the first character it cannot use, so the pointer check is what
        // rejects "12px". It also accepts "inf" and "nan", hence the isfinite test.
        if (ec != std::errc() || ptr != value.data() + value.size() || !std::isfinite(size) || size <= 0)
            return false;
        t.size = size;
        return true;
    }
    return false;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    size_t textStart = 0;
    auto flushText = [&](size_t end) {
        if (end <= textStart) return;
        Token t;
        t.begin = textStart;
        t.end = end;
        tokens.push_back(t);
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        const size_t close = text.find('>', i + 1);
        // With no '>' left, no later '<' can be closed either, so the rest is plain text.
        if (close == std::string_view::npos) break;
        const std::string_view body = text.substr(i + 1, close - i - 1);
        if (body.find('<') != std::string_view::npos) continue; // a lone '<' before a real tag
        Token tag;
        tag.begin = i;
        tag.end = close + 1;
        tag.isTag = true;
        // A rejected tag leaves textStart where it was, so its characters become part of the
        // surrounding text token.
        if (!ParseTag(body, tag)) continue;
        flushText(i);
        tokens.push_back(tag);
        textStart = close + 1;
        i = close;
    }
    flushText(text.size());
    return tokens;
}

// Pairs opening and closing tags; whatever stays unpaired is shown as text.
void Match(std::vector<Token>& tokens) {
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(i);
            continue;
        }
        // Searches from the innermost open tag outwards. In "<b>x<i>y</b>" the </b> skips <i>,
        // pairs with <b> and drops both from `open`, so <i> is shown as typed and a later </i>
        // cannot pair with it. Matched pairs are therefore properly nested, which the style stack
        // in Parse relies on.
        for (size_t k = open.size(); k-- > 0;) {
            if (tokens[open[k]].kind != t.kind) continue;
            tokens[open[k]].matched = true;
            t.matched = true;
            open.resize(k); // tags opened inside and never closed stay literal
            break;
        }
    }
}

} // namespace

std::vector<TextRun> RichText::Parse(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    Match(tokens);
    std::vector<TextRun> runs;
    std::vector<TextRun> styles{TextRun{}}; // style stack; text unused
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        const TextRun& style = styles.back();
        if (runs.empty() || !runs.back().SameStyle(style)) {
            runs.push_back(style);
            runs.back().text.clear();
        }
        runs.back().text.append(piece);
    };
    for (const Token& t : tokens) {
        const std::string_view source = text.substr(t.begin, t.end - t.begin);
        if (!t.isTag || !t.matched) {
            append(source);
            continue;
        }
        if (t.closing) {
            // Because matched pairs nest, popping restores the style in force before this tag's
            // opener. The base style at the bottom is kept for append, which reads styles.back().
            if (styles.size() > 1) styles.pop_back();
            continue;
        }
        // Starting from the enclosing style lets nested tags add up: <i> inside <b> gives bold
        // italic.
        TextRun next = styles.back();
        switch (t.kind) {
        case TagKind::Bold:
            next.bold = true;
            break;
        case TagKind::Italic:
            next.italic = true;
            break;
        case TagKind::Color:
            next.color = t.color;
            break;
        case TagKind::Size:
            next.size = t.size;
            break;
        }
        styles.push_back(next);
    }
    return runs;
}

std::string RichText::StripTags(std::string_view text) {
    std::string out;
    for (const TextRun& r : Parse(text))
        out += r.text;
    return out;
}

} // namespace dv

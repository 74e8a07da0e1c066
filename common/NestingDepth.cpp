#include "common/NestingDepth.h"

#include <vector>

namespace common {
namespace {

std::string TooDeep(size_t line) {
    return "line " + std::to_string(line) + ": nested deeper than " + std::to_string(kNestingLimit) + " levels";
}

// Moves `i` past a quoted text that starts at text[i] (a quote), counting its line ends.
// TOML's triple quotes span lines; a backslash escapes only in double quotes.
void SkipQuoted(std::string_view text, size_t& i, size_t& line, bool tripleAllowed) {
    const char quote = text[i];
    const bool escapes = quote == '"';
    const bool triple = tripleAllowed && text.substr(i, 3) == std::string(3, quote);
    i += triple ? 3 : 1;
    while (i < text.size()) {
        const char c = text[i];
        if (escapes && c == '\\') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++line;
            i += 2;
            continue;
        }
        if (c == '\n') {
            ++line;
            if (!triple) return;  // an unended text: the parser says so
        }
        if (c == quote && (!triple || text.substr(i, 3) == std::string(3, quote))) {
            i += triple ? 3 : 1;
            return;
        }
        ++i;
    }
}

}  // namespace

std::string JsonTooDeep(std::string_view text) {
    int depth = 0;
    size_t line = 1;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            SkipQuoted(text, i, line, false);
            continue;
        }
        if (c == '\n') ++line;
        if (c == '[' || c == '{') {
            if (++depth > kNestingLimit) return TooDeep(line);
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
        ++i;
    }
    return {};
}

std::string TomlTooDeep(std::string_view text) {
    // Each open array or inline table, with the levels its key took (its dotted parts).
    struct Open {
        char closer;
        int levels;
    };
    std::vector<Open> open;
    int headerLevels = 0;  // the last table header's parts
    int keyParts = 1;      // the parts of the key being read
    bool inKey = true;     // before the '=' of a key (at a line's start or in an inline table)
    bool lineStart = true;
    size_t line = 1;
    const auto levels = [&] {
        int total = headerLevels + keyParts;
        for (const Open& o : open) total += o.levels;
        return total;
    };
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        if (c == '"' || c == '\'') {
            SkipQuoted(text, i, line, !inKey);
            lineStart = false;
            continue;
        }
        if (c == '\n') {
            ++line;
            if (open.empty()) {
                lineStart = true;
                inKey = true;
                keyParts = 1;
            }
            ++i;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (lineStart && open.empty() && c == '[') {
            // A table header, [a.b] or [[a.b]]: its parts are the levels of the keys below it.
            headerLevels = 1;
            for (++i; i < text.size() && text[i] != '\n' && text[i] != ']'; ++i) {
                if (text[i] == '"' || text[i] == '\'') {
                    SkipQuoted(text, i, line, false);
                    --i;
                } else if (text[i] == '.') {
                    if (++headerLevels > kNestingLimit) return TooDeep(line);
                }
            }
            while (i < text.size() && text[i] != '\n' && text[i] != '#') ++i;
            lineStart = false;
            inKey = false;
            continue;
        }
        lineStart = false;
        if (inKey) {
            if (c == '.') {
                ++keyParts;
                if (levels() > kNestingLimit) return TooDeep(line);
            } else if (c == '=') {
                inKey = false;
            } else if (c == '}' && !open.empty()) {
                open.pop_back();  // an empty inline table
                inKey = false;
            }
            ++i;
            continue;
        }
        if (c == '[' || c == '{') {
            open.push_back({c == '[' ? ']' : '}', keyParts});
            keyParts = 1;
            if (levels() > kNestingLimit) return TooDeep(line);
            inKey = c == '{';
        } else if ((c == ']' || c == '}') && !open.empty()) {
            keyParts = 1;
            open.pop_back();
        } else if (c == ',' && !open.empty() && open.back().closer == '}') {
            keyParts = 1;
            inKey = true;
        }
        ++i;
    }
    return {};
}

}  // namespace common

/*
 * Turns a JSON parser's error message into plain words using two regular expressions and two
 * lookup tables. The exception code is cut off first; the rest is split into what was found and
 * what was expected, and in_words translates each by exact match. A message of any other shape
 * comes back with just the code removed.
 */
#include "util/json_error_text.hpp"

#include <regex>
#include <span>
#include <string_view>

namespace pebble {

namespace {

struct Words {
    std::string_view reader;
    std::string_view words;
};

// The reader's names of what a JSON text is made of.
constexpr Words kTokenWords[] = {
    {"string literal", "a text in double quotes"},
    {"number literal", "a number"},
    {"true literal", "true"},
    {"false literal", "false"},
    {"null literal", "null"},
    {"'['", "an opening bracket ["},
    {"'{'", "an opening brace {"},
    {"']'", "a closing bracket ]"},
    {"'}'", "a closing brace }"},
    {"':'", "a colon :"},
    {"','", "a comma ,"},
    {"end of input", "the end of the file"},
    {"'[', '{', or a literal", "a value (a text in double quotes, a number, true, false, null, { or [)"},
    {"<parse error>", "something that is not JSON"},
};

// The reader's complaints about a piece it could not read at all.
constexpr Words kPieceWords[] = {
    {"invalid string: missing closing quote", "a text without its closing quote"},
    {"invalid literal", "a word that is not true, false or null"},
};

std::string in_words(std::string_view reader, std::span<const Words> table) {
    for (const Words& entry : table) {
        if (entry.reader == reader) return std::string(entry.words);
    }
    // A name missing from the table passes through unchanged, so unfamiliar parser wording still
    // reaches the reader.
    return std::string(reader);
}

}  // namespace

std::string json_error_text(const std::string& reader_message) {
    static const std::regex code(R"(^\[json\.exception\.[a-z_]+\.\d+\] )");
    const std::string message = std::regex_replace(reader_message, code, "");
    // Group 3 is lazy, so it ends before the optional "; last read" and "; expected" parts. Group
    // 4 takes the quoted text, and leaving it unused keeps that text out of the result.
    static const std::regex syntax(
        R"(^parse error at line (\d+), column (\d+): syntax error (?:while parsing [a-z ]+ )?- (.*?)(?:; last read: '(.*)')?(?:; expected (.*))?$)");
    std::smatch parts;
    if (!std::regex_match(message, parts, syntax)) return message;

    std::string found;
    const std::string piece = parts[3].str();
    if (piece.starts_with("unexpected ")) {
        // 11 is the length of "unexpected ", so "unexpected end of input" looks up "end of input"
        // and yields "the end of the file".
        found = in_words(std::string_view(piece).substr(11), kTokenWords);
    } else {
        found = in_words(piece, kPieceWords);
    }
    if (parts[5].matched) return "expected " + in_words(parts[5].str(), kTokenWords) + ", but found " + found;
    return "found " + found;
}

}  // namespace pebble

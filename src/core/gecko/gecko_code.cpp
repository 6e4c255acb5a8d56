/*
 * Parses a Gecko code's hex digits into big-endian words and then groups those words into write
 * and insert lines. Words are cut first, and the line scan walks them by index, jumping past the
 * words a line has used up. The original words are kept beside the lines because their count
 * decides how much space the code reserves.
 */
#include "gecko/gecko_code.hpp"

#include <string>

#include "util/bytes.hpp"
#include "util/error.hpp"

namespace pebble {
namespace {

int digit_value(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// Pads to two digits per byte, so the leading zero of a word such as 04001234 still shows in the
// error message.
std::string word_text(const CodeWord& word) {
    std::string text = hex(word.value).substr(2);
    return std::string(2 * word.size - text.size(), '0') + text;
}

// The instructions of the insert line whose count word is `words[count_at]`: every word up to the
// first zero word that comes once at least 2N - 1 words are collected. Zero words before that
// are instructions too. Returns the index of the terminating zero word.
std::size_t collect_instructions(const std::vector<CodeWord>& words, std::size_t count_at, GeckoLine& line) {
    // Signed arithmetic matters here: a count of 0 gives -1, so the first zero word ends the line.
    // A count of 2 gives 3, so three instructions come before a zero word can end it.
    const std::int64_t at_least = 2 * std::int64_t{line.line_count} - 1;
    for (std::size_t at = count_at + 1; at < words.size(); ++at) {
        const CodeWord& word = words[at];
        const bool terminator = word.size == 4 && word.value == 0;
        if (terminator && static_cast<std::int64_t>(line.instructions.size()) >= at_least) return at;
        if (word.size != 4) break;  // a short final word cannot be an instruction or the zero word
        line.instructions.push_back(word.value);
    }
    throw Error("the insert line at word " + std::to_string(line.first_word + 1) + " (" +
                word_text(words[line.first_word]) + ") has no terminating zero word");
}

}  // namespace

std::vector<CodeWord> code_from_text(std::string_view hex_text) {
    if (hex_text.size() % 2 != 0) {
        throw Error("the Gecko code has " + std::to_string(hex_text.size()) + " hex digits, an odd number");
    }
    std::vector<CodeWord> words;
    for (std::size_t at = 0; at < hex_text.size(); at += 2) {
        int byte = 0;
        for (const std::size_t digit : {at, at + 1}) {
            const int value = digit_value(hex_text[digit]);
            if (value < 0) {
                throw Error("the Gecko code has '" + std::string(1, hex_text[digit]) + "' at digit " +
                            std::to_string(digit + 1) + ", not a hex digit");
            }
            byte = byte << 4 | value;
        }
        // Eight digits make a word, so a new one starts at every eighth digit. Its size begins at
        // 0 and grows with each byte: "040012" ends as one word of size 3 with value 0x040012.
        if (at % 8 == 0) words.push_back({0, 0});
        CodeWord& word = words.back();
        word.value = word.value << 8 | static_cast<std::uint32_t>(byte);
        ++word.size;
    }
    return words;
}

GeckoCode read_gecko_code(std::string_view hex_text) {
    GeckoCode code{code_from_text(hex_text), {}};
    const std::vector<CodeWord>& words = code.words;
    // Stopping before the last word keeps words[at + 1] in range, and also means that a short
    // final word is never taken as a line's start.
    for (std::size_t at = 0; at + 1 < words.size();) {
        const CodeWord& word = words[at];
        const std::uint8_t kind = word.first_byte();
        if (kind != kWriteLineByte && kind != kInsertLineByte) {
            ++at;
            continue;
        }
        GeckoLine line{
            kind == kWriteLineByte ? LineKind::write : LineKind::insert, at, word.value & kAddressMask, {}, 0, {}};
        if (line.kind == LineKind::write) {
            line.value = words[at + 1];
            at += 2;
        } else {
            line.line_count = words[at + 1].value;
            // The returned index is that of the zero word, so one more step puts the scan on the
            // word after it.
            at = collect_instructions(words, at + 1, line) + 1;
        }
        code.lines.push_back(std::move(line));
    }
    return code;
}

}  // namespace pebble

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace pebble {

// One word of a code: `size` bytes (4, or fewer for a code's final piece), big-endian in `value`.
struct CodeWord {
    std::uint32_t value = 0;
    std::size_t size = 4;

    std::uint8_t first_byte() const { return static_cast<std::uint8_t>(value >> (8 * (size - 1))); }
    friend bool operator==(const CodeWord&, const CodeWord&) = default;
};

// The code's hex text as words cut from the front. Every pair of digits is one byte, leading
// zeros kept; a text whose bytes are not a multiple of four ends in a short word. An odd number
// of digits or a character that is not a hex digit (either case) is an Error.
std::vector<CodeWord> code_from_text(std::string_view hex_text);

// The two line kinds that are written into the executable; every other word is skipped.
enum class LineKind { write, insert };

inline constexpr std::uint8_t kWriteLineByte = 0x04;
inline constexpr std::uint8_t kInsertLineByte = 0xC2;
inline constexpr std::uint32_t kAddressMask = 0xFFFFFF;

struct GeckoLine {
    LineKind kind;
    std::size_t first_word;                   // index of the line's first word in the code
    std::uint32_t address;                    // RAM offset: the written word (write) or the hook (insert)
    CodeWord value;                           // write: the value written
    std::uint32_t line_count = 0;             // insert: N, its number of 8-byte lines
    std::vector<std::uint32_t> instructions;  // insert: the words copied out, without the final zero
};

// A code read into its lines, in order.
struct GeckoCode {
    std::vector<CodeWord> words;
    std::vector<GeckoLine> lines;

    // Every code reserves room for all its words, whatever lines it has.
    std::uint64_t reserved_bytes() const { return 4 * std::uint64_t{words.size()}; }
};

// Scans the words from the first: a word beginning with 0x04 starts a write line (it and the
// next word), one beginning with 0xC2 an insert line (up to its terminating zero word), any
// other word is skipped alone. No line starts at the last word. An insert line whose zero word
// never comes is an Error, as are the malformed texts of code_from_text.
GeckoCode read_gecko_code(std::string_view hex_text);

}  // namespace pebble

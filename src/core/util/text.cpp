#include "util/text.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

#include "util/error.hpp"

namespace pebble {
namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";

std::string hex_byte(unsigned char c) { return {kHexDigits[c >> 4], kHexDigits[c & 0xF]}; }

// ASCII only, whatever the locale: names and tags must compare the same on every machine.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length of the well-formed UTF-8 character at `at` (1 for ASCII), or 0 when the bytes there
// are no such character (a stray continuation, a cut or overlong sequence, a surrogate).
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::string valid_utf8(std::string_view text) {
    std::string valid;
    valid.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8_length(text, i);
        if (length == 0) {
            valid += "\uFFFD";
            ++i;
        } else {
            valid += text.substr(i, length);
            i += length;
        }
    }
    return valid;
}

std::string lower_case(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
    return lower;
}

std::string printable(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {  // U+0080 to U+009F
            shown += "\\u00" + hex_byte(next);
            ++i;
        } else if (const std::size_t length = c < 0x20 || c == 0x7F ? 0 : utf8_length(text, i); length == 0) {
            // A control character, or a byte that starts no UTF-8 character.
            shown += "\\x" + hex_byte(c);
        } else {
            shown += text.substr(i, length);
            i += length - 1;
        }
    }
    return shown;
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool contains_ignoring_case(std::string_view text, std::string_view part) {
    // An empty part passes here and matches at position 0, even in an empty text.
    if (part.size() > text.size()) return false;
    for (std::size_t at = 0; at + part.size() <= text.size(); ++at) {
        std::size_t same = 0;
        while (same < part.size() && ascii_lower(text[at + same]) == ascii_lower(part[same])) ++same;
        if (same == part.size()) return true;
    }
    return false;
}

std::string_view file_text(std::string_view bytes, const std::string& name) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    constexpr std::string_view kUtf16Marks[] = {"\xFF\xFE", "\xFE\xFF"};
    if (bytes.starts_with(kUtf8Mark)) return bytes.substr(kUtf8Mark.size());
    // With its mark, or without one when it starts with an ASCII character (a zero byte beside it).
    const bool utf16 = std::any_of(std::begin(kUtf16Marks), std::end(kUtf16Marks),
                                   [&](std::string_view mark) { return bytes.starts_with(mark); }) ||
                       (bytes.size() >= 2 && (bytes[0] == '\0') != (bytes[1] == '\0'));
    if (utf16) throw Error(name + " is UTF-16 text; save it as UTF-8");
    return bytes;
}

}  // namespace pebble

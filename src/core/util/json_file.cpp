#include "util/json_file.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/json_error_text.hpp"
#include "util/partial_file.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

struct JsonFault {
    std::size_t offset;  // of the byte where the fault shows
    std::string reason;
};

bool is_number_start(char c) { return c == '-' || (c >= '0' && c <= '9'); }
bool is_number_part(char c) { return is_number_start(c) || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// What the parser would only find by recursing or would report with the value: nesting beyond
// the limit and numbers beyond a double. Strings are skipped; any other fault is the parser's.
std::optional<JsonFault> structural_fault(std::string_view text) {
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                if (text[i] == '\\') ++i;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                return JsonFault{i, "it nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"};
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else if (is_number_start(c)) {
            std::size_t end = i;
            while (end < text.size() && is_number_part(text[end])) ++end;
            const std::string number(text.substr(i, end - i));
            if (std::isinf(std::strtod(number.c_str(), nullptr))) return JsonFault{i, "a number too large to hold"};
            i = end - 1;
        }
    }
    return std::nullopt;
}

[[noreturn]] void fail_at(const std::filesystem::path& path, std::string_view text, const JsonFault& fault) {
    const std::size_t offset = std::min(fault.offset, text.size());
    const std::string_view before = text.substr(0, offset);
    const std::size_t line_start = before.rfind('\n');
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t column = line_start == std::string_view::npos ? offset + 1 : offset - line_start;
    throw Error(path.string() + " is not valid JSON at line " + std::to_string(line) + ", column " +
                std::to_string(column) + ": " + fault.reason);
}

}  // namespace

Json read_json_file(const std::filesystem::path& path, std::uint64_t max_size) {
    return parse_json_file(read_whole_file(path, max_size), path);
}

Json parse_json_file(const Bytes& bytes, const std::filesystem::path& path) {
    const std::string_view text =
        file_text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path.string());
    if (const std::optional<JsonFault> fault = structural_fault(text)) fail_at(path, text, *fault);
    try {
        return Json::parse(text);
    } catch (const Json::parse_error& error) {
        // `byte` counts the bytes read up to and including the one at fault.
        fail_at(path, text, {error.byte == 0 ? 0 : error.byte - 1, json_error_text(error.what())});
    } catch (const Json::exception&) {
        throw Error(path.string() + " is not valid JSON");
    }
}

void write_json_file(const std::filesystem::path& path, const Json& json) {
    const std::string text = json.dump(4, ' ', true);
    // Replaced whole, so a full disk or a crash midway leaves the earlier file; a symbolic link
    // keeps pointing where it did and the file it names is the one replaced.
    std::error_code no_link;
    const std::filesystem::path target =
        std::filesystem::is_symlink(path, no_link) ? std::filesystem::weakly_canonical(path) : path;
    replace_whole_file(target, "the file", std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace pebble

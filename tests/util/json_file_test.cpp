// The window's settings and flag files are saved whole or not at all: a file system that fills up
// while one is saved leaves the earlier file, and a file reached through a symbolic link is
// saved where the link points.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <string>

#include "support/temp_folder.hpp"
#include "support/test_mount.hpp"
#include "support/thrown_message.hpp"
#include "util/file_io.hpp"
#include "util/json_file.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
    const Bytes bytes = read_whole_file(path);
    return std::string(bytes.begin(), bytes.end());
}

TEST(JsonFile, FullFileSystemKeepsTheEarlierFileAndNamesIt) {
    const TempFolder folder;
    const fs::path data = folder / "Data";
    fs::create_directory(data);
    const TestMount mount = TestMount::small_tmpfs(data, 64 * 1024);
    if (!mount.refused().empty()) GTEST_SKIP() << mount.refused();
    const fs::path options = data / "options.json";
    write_json_file(options, Json{{"iso_path", "melee.iso"}});
    const std::string earlier = read_text(options);

    const Json huge{{"iso_path", std::string(256 * 1024, 'x')}};
    const std::string message = thrown_message([&] { write_json_file(options, huge); });

    EXPECT_NE(message.find(options.string()), std::string::npos) << message;
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_EQ(read_text(options), earlier);
    for (const auto& entry : fs::directory_iterator(data)) EXPECT_EQ(entry.path(), options);
}

TEST(JsonFile, SavingThroughASymbolicLinkReplacesTheFileItNames) {
    const TempFolder folder;
    fs::create_directory(folder / "shared");
    write_json_file(folder / "shared" / "custom.json", Json::object());
    fs::create_symlink(folder / "shared" / "custom.json", folder / "custom.json");

    write_json_file(folder / "custom.json", Json{{"Flag", "|hitbox_damage 120%|"}});

    EXPECT_TRUE(fs::is_symlink(folder / "custom.json"));
    EXPECT_EQ(read_json_file(folder / "shared" / "custom.json", 1024), (Json{{"Flag", "|hitbox_damage 120%|"}}));
}

// Every broken file is named with its line and column, never with the text found there (a name
// from the file may be huge or hold line breaks); depth and size are refused before anything is
// built. A file at the limits is read.
TEST(JsonFile, BrokenFilesAreNamedByPlaceWithoutTheirText) {
    const TempFolder folder;
    const fs::path file = folder / "f.json";
    constexpr std::uint64_t kLimit = 1 << 20;
    const struct {
        const char* name;
        std::string text;
        std::string message;  // "@" stands for the file's path
        std::uint64_t max_size = kLimit;
    } cases[] = {
        {"nested 50,000 deep", std::string(50'000, '[') + std::string(50'000, ']'),
         "@ is not valid JSON at line 1, column 65: it nests deeper than 64 levels"},
        {"nested 65 deep in an object on line 2", "{\"a\":\n" + std::string(64, '[') + std::string(64, ']') + "}",
         "@ is not valid JSON at line 2, column 64: it nests deeper than 64 levels"},
        {"brackets inside a text do not nest", "[\"" + std::string(100, '[') + "\\\"\", 1e999]",
         "@ is not valid JSON at line 1, column 108: a number too large to hold"},
        {"a bad literal", "{\"secret\": tru}",
         "@ is not valid JSON at line 1, column 15: found a word that is not true, false or null"},
        {"a text with a line break", "{\"k\": \"Seed hash:\nFAKE\"}",
         "@ is not valid JSON at line 1, column 18: found invalid string: control character U+000A (LF) must be "
         "escaped to \\u000A or \\n"},
        {"a second value", "{}\n{\"x\"}",
         "@ is not valid JSON at line 2, column 1: expected the end of the file, but found an opening brace {"},
        {"UTF-16 with its mark", std::string("\xFF\xFE{\0}\0", 6), "@ is UTF-16 text; save it as UTF-8"},
        {"UTF-16 big-endian", std::string("\xFE\xFF\0{\0}", 6), "@ is UTF-16 text; save it as UTF-8"},
        {"UTF-16 without a mark", std::string("{\0}\0", 4), "@ is UTF-16 text; save it as UTF-8"},
        {"a byte-order mark is no licence for what follows", "\xEF\xBB\xBF{]",
         "@ is not valid JSON at line 1, column 2: expected a text in double quotes, but found a closing bracket ]"},
        {"larger than its limit", "[\"secret\"]", "cannot read @: it is 10 bytes, more than the 9 bytes it may have",
         9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_whole_file(file, Bytes(c.text.begin(), c.text.end()));
        const std::string message = thrown_message([&] { read_json_file(file, c.max_size); });
        std::string expected = c.message;
        expected.replace(expected.find('@'), 1, file.string());
        EXPECT_EQ(message, expected);
        EXPECT_EQ(message.find("secret"), std::string::npos);
        EXPECT_EQ(message.find("FAKE"), std::string::npos);
    }
    // The mark a Windows editor writes is left out.
    const std::string marked = "\xEF\xBB\xBF{\"a\": 1}";
    write_whole_file(file, Bytes(marked.begin(), marked.end()));
    EXPECT_EQ(read_json_file(file, kLimit), Json({{"a", 1}}));
    const std::string at_limits = "{\"a\": " + std::string(63, '[') + std::string(63, ']') + ", \"n\": 1e308}";
    write_whole_file(file, Bytes(at_limits.begin(), at_limits.end()));
    EXPECT_EQ(read_json_file(file, at_limits.size()).size(), 2u);
}

// A file edited by hand and broken is told by line and column, with what should have stood
// there and what did, in words rather than the reader's codes.
TEST(JsonFile, BrokenTextIsToldInWordsWithItsPlace) {
    struct Case {
        const char* text;
        const char* told;
    };
    const Case cases[] = {
        {"{\"A\": {\"Commands\": \"/x/\"",
         "line 1, column 25: expected a closing brace }, but found the end of the file"},
        // The text read is not repeated: a value may be huge or hostile.
        {"{\"ISO Path\": \"melee.iso\", \"Output",
         "line 1, column 34: expected a text in double quotes, but found a text without its closing quote"},
        {"{\n  \"A\": 1,\n}", "line 3, column 1: expected a text in double quotes, but found a closing brace }"},
        {"{\"A\" 1}", "line 1, column 6: expected a colon :, but found a number"},
        {"[tru]", "line 1, column 5: found a word that is not true, false or null"},
        {"",
         "line 1, column 1: expected a value (a text in double quotes, a number, true, false, null, { or [), "
         "but found the end of the file"},
        {"3E315", "line 1, column 1: a number too large to hold"},
    };
    const TempFolder folder;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.text);
        const fs::path file = folder / "custom.json";
        write_whole_file(file, Bytes(each.text, each.text + std::strlen(each.text)));
        EXPECT_EQ(thrown_message([&] { (void)read_json_file(file, 1 << 20); }),
                  file.string() + " is not valid JSON at " + each.told);
    }
}

}  // namespace
}  // namespace pebble::test

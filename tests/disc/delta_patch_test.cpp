/*
 * Checks the two steps before the delta tool is run: a build code is vetted, then turned into a
 * patch path and an argument list. The vetting matters because the code becomes part of a file
 * name under seeds/.
 */
#include "disc/delta_patch.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/thrown_message.hpp"

namespace pebble {
namespace {

TEST(DeltaPatch, BuildCodeBecomesAPathSoOnlyPlainCodesPass) {
    const std::vector<std::string> accepted = {"abc", "A_b-9", std::string(64, 'z')};
    for (const std::string& code : accepted) {
        SCOPED_TRACE(code);
        EXPECT_NO_THROW(check_build_code(code));
    }
    // Covers both length limits, path characters, and a letter outside ASCII.
    const std::vector<std::string> refused = {"", "../x", "a/b", "a b", "a.b", "\xC3\xA9", std::string(65, 'z')};
    for (const std::string& code : refused) {
        SCOPED_TRACE(code);
        EXPECT_EQ(test::thrown_message([&] { check_build_code(code); }),
                  "the build code \"" + code + "\" may only hold 1 to 64 letters, digits, '_' or '-'");
    }
}

TEST(DeltaPatch, ToolGetsSevenSeparateArguments) {
    // "-B" and its number share one argument with a space inside, while "-s" and its file are two.
    EXPECT_EQ(delta_arguments("output.iso.x.partial/output.iso", patch_path("abc")),
              (std::vector<std::string>{"-S", "-e", "-B 1430679552", "-s", "melee.iso",
                                        "output.iso.x.partial/output.iso", "seeds/abc.xdelta"}));
}

}  // namespace
}  // namespace pebble

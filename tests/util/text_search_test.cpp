#include "util/text_search.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pebble {
namespace {

// The plain search is the oracle: the same first occurrence from every start position.
TEST(TextSearch, FindsWhatThePlainSearchFinds) {
    const struct {
        std::string text;
        std::string pattern;
    } cases[] = {
        {"abababcabababab", "ababab"},
        {"aaaaaaaaab", "aab"},
        {"abcabdabcabcabd", "abcabd"},
        {"xyz", "xyzw"},
        {"", "a"},
        {"abc", ""},
        {"mississippi", "issip"},
        {"aabaabaaab", "aabaaab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.pattern);
        const TextSearch search(c.pattern);
        for (std::size_t from = 0; from <= c.text.size() + 1; ++from) {
            EXPECT_EQ(search.find(c.text, from), c.text.find(c.pattern, from)) << "from " << from;
        }
    }
}

}  // namespace
}  // namespace pebble

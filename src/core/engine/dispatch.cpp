/*
 * Picks a command's table row by testing its first key phrase from top to bottom.
 */
#include "engine/dispatch.hpp"

#include <iterator>

#include "engine/key_phrases.hpp"
#include "util/text.hpp"

namespace pebble {
namespace {

bool row_fits(const DispatchRow& row, std::string_view first) {
    switch (row.match) {
        case Match::is: return first == row.word;
        case Match::contains: return contains(first, row.word);
        case Match::not_fighter_key: return !fighter_key(first);
        case Match::fighter_key: return fighter_key(first);
    }
    return false;
}

}  // namespace

// Needs at least one key phrase. Row order settles overlaps: a phrase holding both "shuffle" and
// "random" goes to the shuffles, whose row comes first.
const DispatchRow& dispatch_row(const Flag& flag) {
    const std::string_view first = flag.key_phrases.front();
    for (const DispatchRow& row : DISPATCH)
        if (row_fits(row, first)) return row;
    return DISPATCH[std::size(DISPATCH) - 1];  // unreachable: the last two rows cover every phrase
}

}  // namespace pebble

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pebble {

// One kind of word the command language knows, for players who look a word up.
struct WordKind {
    std::string_view name;   // as `--list-words kKind` names it
    std::string_view about;  // how commands use these words
    std::vector<std::string> words;
};

// Every kind, from the tables the word check and the dispatch read: tags, fighters, properties,
// attributes, key words, constants, items and elements.
std::vector<WordKind> word_kinds();

// The words of one kind (or of all, without `kind`), a heading and indented lines each, wrapped
// to fit 100 columns. An unknown kind is an Error naming the kinds.
std::string list_words(const std::optional<std::string>& kind);

}  // namespace pebble

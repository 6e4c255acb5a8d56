/*
 * Passes buffered text to the sink, clearing it only once the sink has returned normally.
 */
#include "util/text_output.hpp"

#include <utility>

namespace pebble {

TextOutput::TextOutput(Sink sink) : sink_(std::move(sink)) { text_.reserve(kBlockSize + kBlockSize / 4); }

void TextOutput::flush() {
    if (!sink_ || text_.empty()) return;
    sink_(text_);
    text_.clear();
}

}  // namespace pebble

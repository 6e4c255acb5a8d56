#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pebble {

// Text made piece by piece and handed to a sink in blocks as it grows, so that a report of any
// size holds one block at a time. Without a sink it keeps the whole text, for a caller that
// wants it as one string.
class TextOutput {
public:
    using Sink = std::function<void(std::string_view)>;

    // Large enough that a file takes a few large writes, small beside the run's memory.
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;

    TextOutput() = default;
    explicit TextOutput(Sink sink);

    void write(std::string_view piece) {
        text_ += piece;
        piece_done();
    }
    void write(char c) {
        text_ += c;
        piece_done();
    }
    // The text not yet handed on, for a writer that appends in place; it calls `piece_done` after.
    std::string& pending() { return text_; }
    void piece_done() {
        if (sink_ && text_.size() >= kBlockSize) flush();
    }
    // Hands on what is left: the caller's text is complete.
    void flush();

    // The whole text, where there is no sink.
    const std::string& text() const { return text_; }

private:
    Sink sink_;
    std::string text_;
};

}  // namespace pebble

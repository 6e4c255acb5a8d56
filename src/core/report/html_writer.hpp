#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "util/text_output.hpp"

namespace pebble {

// Writes an HTML document as text into a text output, as it is made. Every piece of text and
// every attribute value passes through one escape, so names and values read from files or typed
// by people never become markup; only the page's own fixed style and script go in unescaped,
// through `trusted`.
class HtmlWriter {
public:
    using Attributes = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    // Keeps the whole document, for `html`.
    HtmlWriter() : out_(own_) {}
    explicit HtmlWriter(TextOutput& out) : out_(out) {}
    HtmlWriter(const HtmlWriter&) = delete;
    HtmlWriter& operator=(const HtmlWriter&) = delete;

    void open(std::string_view tag, Attributes attributes = {});
    void close(std::string_view tag);
    // <tag attributes>text</tag>
    void element(std::string_view tag, std::string_view text, Attributes attributes = {});
    void text(std::string_view text);
    void trusted(std::string_view markup);

    // Where the document goes, for a part written by another writer (a script's data).
    TextOutput& output() { return out_; }
    // The whole document, for a writer made without an output.
    const std::string& html() const { return out_.text(); }

private:
    TextOutput own_;
    TextOutput& out_;
};

// The text with & < > " ' written as character references.
std::string escape_html(std::string_view text);

}  // namespace pebble

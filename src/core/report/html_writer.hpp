#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace pebble {

// Builds an HTML document as text. Every piece of text and every attribute value passes through
// one escape, so names and values read from files or typed by people never become markup; only
// the page's own fixed style and script go in unescaped, through `trusted`.
class HtmlWriter {
public:
    using Attributes = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    void open(std::string_view tag, Attributes attributes = {});
    void close(std::string_view tag);
    // <tag attributes>text</tag>
    void element(std::string_view tag, std::string_view text, Attributes attributes = {});
    void text(std::string_view text);
    void trusted(std::string_view markup);

    const std::string& html() const { return html_; }

private:
    std::string html_;
};

// The text with & < > " ' written as character references.
std::string escape_html(std::string_view text);

}  // namespace pebble

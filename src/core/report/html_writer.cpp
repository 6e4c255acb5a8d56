#include "report/html_writer.hpp"

#include "util/text.hpp"

namespace pebble {

std::string escape_html(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // The page is UTF-8: a name that is not (a song's file name) shows its bad bytes as U+FFFD.
    for (const char c : valid_utf8(text)) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            case '\'': escaped += "&#39;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

void HtmlWriter::open(std::string_view tag, Attributes attributes) {
    html_ += '<';
    html_ += tag;
    for (const auto& [name, value] : attributes) {
        html_ += ' ';
        html_ += name;
        html_ += "=\"";
        html_ += escape_html(value);
        html_ += '"';
    }
    html_ += '>';
}

void HtmlWriter::close(std::string_view tag) {
    html_ += "</";
    html_ += tag;
    html_ += '>';
}

void HtmlWriter::element(std::string_view tag, std::string_view text, Attributes attributes) {
    open(tag, attributes);
    this->text(text);
    close(tag);
}

void HtmlWriter::text(std::string_view text) { html_ += escape_html(text); }

void HtmlWriter::trusted(std::string_view markup) { html_ += markup; }

}  // namespace pebble

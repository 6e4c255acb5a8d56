/*
 * Builds markup in a text output's pending block and ends each piece with one call on that output.
 * `element` is simply `open`, `text` and `close` in turn. Nothing records which tags are open, so
 * callers must close them in the right order and leave void ones such as `img` unclosed.
 */
#include "report/html_writer.hpp"

#include "util/text.hpp"

namespace pebble {
namespace {

// The input is gone through once, so a reference already in it is escaped as well: "&lt;" becomes
// "&amp;lt;".
void append_escaped(std::string& to, std::string_view text) {
    // The page is UTF-8: a name that is not (a song's file name) shows its bad bytes as U+FFFD.
    for (const char c : valid_utf8(text)) {
        switch (c) {
            case '&': to += "&amp;"; break;
            case '<': to += "&lt;"; break;
            case '>': to += "&gt;"; break;
            case '"': to += "&quot;"; break;
            case '\'': to += "&#39;"; break;
            default: to += c;
        }
    }
}

}  // namespace

std::string escape_html(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    append_escaped(escaped, text);
    return escaped;
}

// Only the attribute values are escaped; tag and attribute names go in as given.
void HtmlWriter::open(std::string_view tag, Attributes attributes) {
    std::string& html = out_.pending();
    html += '<';
    html += tag;
    for (const auto& [name, value] : attributes) {
        html += ' ';
        html += name;
        html += "=\"";
        append_escaped(html, value);
        html += '"';
    }
    out_.write('>');
}

void HtmlWriter::close(std::string_view tag) {
    std::string& html = out_.pending();
    html += "</";
    html += tag;
    out_.write('>');
}

void HtmlWriter::element(std::string_view tag, std::string_view text, Attributes attributes) {
    open(tag, attributes);
    this->text(text);
    close(tag);
}

void HtmlWriter::text(std::string_view text) {
    append_escaped(out_.pending(), text);
    out_.piece_done();
}

void HtmlWriter::trusted(std::string_view markup) { out_.write(markup); }

}  // namespace pebble

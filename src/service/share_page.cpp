/*
 * Turns one stored seed record into the two answers behind a share link, an HTML page and a JSON
 * object. Both take the command line from repeat_command, so a reader of either gets the same
 * text. The page is built from top to bottom in one HtmlWriter: fixed markup goes in through
 * trusted, while record values and the link go in through element. Each copy button holds the id
 * of a pre element, and the script at the end of the body links the two in the browser.
 */
#include "share_page.hpp"

#include <nlohmann/json.hpp>

#include "report/html_writer.hpp"

namespace pebble::service {

namespace {

// Wrapping is only visual: the copy script reads textContent, so a long command list breaks on
// screen but is copied without added line breaks.
constexpr std::string_view kStyle =
    "<style>body{font-family:'Open Sans',sans-serif;max-width:52em;margin:2em auto;padding:0 1em}"
    "pre{background:#f2f2f2;padding:.6em;white-space:pre-wrap;word-break:break-all}"
    "button{margin-bottom:1em}</style>";

// Copies the text of the element a button names; fixed text, no stored value in it.
constexpr std::string_view kCopyScript =
    "<script>for(const b of document.querySelectorAll('button[data-copy]'))"
    "b.addEventListener('click',()=>navigator.clipboard.writeText("
    "document.getElementById(b.dataset.copy).textContent));</script>";

// Within single quotes a POSIX shell takes each character literally, so only the quote itself
// needs work: close the string, add an escaped quote, open it again. The text it's becomes
// 'it'\''s', and empty text becomes '', which still counts as one argument.
std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The id must be unique on the page, because getElementById returns the first match and a second
// one would never be copied.
void copyable(HtmlWriter& page, std::string_view heading, std::string_view id, std::string_view text) {
    page.element("h2", heading);
    page.element("pre", text, {{"id", id}});
    page.element("button", "Copy", {{"type", "button"}, {"data-copy", id}});
}

}  // namespace

std::string repeat_command(const SeedRecord& record) {
    return "pebblestorm SOURCE.iso OUTPUT.iso " + shell_quoted(record.seed) + " " + shell_quoted(record.commands);
}

std::string share_page(const SeedRecord& record, const std::string& link) {
    HtmlWriter page;
    page.trusted("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">");
    page.element("title", "Pebblestorm seed " + record.seed);
    page.trusted("<link rel=\"icon\" href=\"data:,\">");
    page.trusted(kStyle);
    page.trusted("</head><body>");
    page.element("h1", "Pebblestorm seed");
    copyable(page, "Seed", "seed", record.seed);
    copyable(page, "Commands", "commands", record.commands);
    page.element("p", "Made with Pebblestorm " + record.version + " on " + record.created + ".");
    copyable(page, "Share link", "link", link);
    page.element("h2", "Play the same game");
    page.element("p",
                 "From the command line, with your own clean image as SOURCE.iso (the seed hash it prints "
                 "matches another player's when you both made the same game):");
    page.element("pre", repeat_command(record), {{"id", "command-line"}});
    page.element("button", "Copy", {{"type", "button"}, {"data-copy", "command-line"}});
    page.element("p",
                 "In the window: type the seed into the Seed field and add the commands as a custom flag, "
                 "then Randomize.");
    // Must come after the last button: the script runs as soon as it is parsed and finds only the
    // buttons already above it.
    page.trusted(kCopyScript);
    page.trusted("</body></html>\n");
    return page.html();
}

std::string share_json(const SeedRecord& record, const std::string& link) {
    const nlohmann::ordered_json json{{"id", record.id},
                                      {"seed", record.seed},
                                      {"flags", record.commands},
                                      {"version", record.version},
                                      {"created", record.created},
                                      {"link", link},
                                      {"command_line", repeat_command(record)}};
    return json.dump(4, ' ', true) + "\n";
}

}  // namespace pebble::service

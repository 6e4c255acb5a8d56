/*
 * Renders a run's snapshot as one HTML page that carries its style, script, pictures and data
 * inside it. The parts are not made in the order they stand: the fighters' data at the end comes
 * first, because making it yields the counts of changes the summary shows. `write_spoiler_page`
 * holds that end in memory and adds it last. `SpoilerPageFile` writes everything but the run
 * header in its constructor, into three partial files, and `finish` joins them once the seed hash
 * is known.
 */
#include "report/spoiler_page.hpp"

#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "music/track_name.hpp"
#include "report/fighter_changes.hpp"
#include "report/generation_log.hpp"
#include "report/html_writer.hpp"
#include "report/spoiler_page_script.hpp"
#include "util/error.hpp"
#include "util/json_dump.hpp"

namespace pebble {

namespace {

// A constant as it reads: a whole number, or a real as every real of the page reads (the
// script's real()): rounded to four places as the log rounds, without trailing zeros, and always
// with its point, so that 2.0 is not taken for a whole number.
std::string constant_text(double value, bool integer) {
    // The largest double has 309 digits before its point; with a sign, the point, four decimals
    // and the terminator that makes 316 characters.
    char text[400];
    std::snprintf(text, sizeof text, integer ? "%.0f" : "%.4f", value);
    std::string shown = text;
    // Whole numbers leave before the zeros are trimmed, which would turn 100 into 1.
    if (integer) return shown;
    while (shown.back() == '0') shown.pop_back();
    // Trimming stops at the point at the latest: "2.5000" becomes "2.5", while "2.0000" becomes
    // "2." and gets one zero back.
    if (shown.back() == '.') shown += '0';
    return shown;
}

// `digits` is a minimum, filled with zeros: 0x1A2B with six digits reads 0x001A2B, and a longer
// value is shown in full.
std::string hex(std::uint64_t value, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return text;
}

std::string hex_bytes(const Bytes& bytes) {
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X", bytes[i]);
        // A space before every fourth byte but the first groups the bytes into 32-bit words: six
        // bytes read "01020304 0506".
        if (i > 0 && i % 4 == 0) text += ' ';
        text += pair;
    }
    return text;
}

void head_row(HtmlWriter& page, std::initializer_list<std::string_view> names) {
    page.open("tr", {{"class", "h"}});
    for (const std::string_view name : names) page.element("th", name);
    page.close("tr");
}

// The new value with the source's beside it; a changed one stands out.
void value_cell(HtmlWriter& page, const std::string& now, const std::string& old) {
    // The texts are compared, not the numbers behind them, so a value is marked only when the
    // reader can see a difference.
    page.open("td", {{"class", now == old ? "v" : "v c"}});
    page.text(now);
    page.element("i", old);
    page.close("td");
}

void copy_button(HtmlWriter& page, std::string_view target) {
    page.element("button", "Copy", {{"type", "button"}, {"data-copy", target}});
}

void run_header(HtmlWriter& page, const RunHeading& run) {
    page.element("h1", "Pebblestorm spoilers");
    page.open("p", {{"id", "topline"}});
    page.text("Seed ");
    page.element("b", run.seed);
    page.text(" \u00b7 seed hash ");
    page.element("b", run.seed_hash);
    page.text(" \u00b7 Pebblestorm " + run.version);
    page.close("p");
    page.open("table", {{"id", "run"}});
    // `id` names the `pre` that holds the value, and the copy button refers to it by the same
    // string. These ids share the page with those of the sections ("music", "summary"), so a new
    // row needs one that is not taken.
    const auto row = [&](std::string_view name, std::string_view id, const std::string& value, bool copy) {
        page.open("tr");
        page.element("th", name);
        page.open("td");
        page.element("pre", value, {{"id", id}});
        if (copy) copy_button(page, id);
        page.close("td");
        page.close("tr");
    };
    row("Seed", "seed", run.seed, true);
    row("Seed hash", "seed-hash", run.seed_hash, false);
    row("Program version", "version", run.version, false);
    row("Command string", "commands", run.commands, false);
    // An empty flagset means that none repeats the game. The reason then stands in its place, and
    // the copy button moves to the command string that can be shared instead.
    if (!run.flagset.empty()) {
        row("Flagset", "flagset", run.flagset, true);
    } else {
        row("Flagset", "flagset", "none: " + run.no_flagset, false);
        row("To share instead", "share", run.shared_commands, true);
    }
    row("Source image", "source", "game id " + run.game_id + ", revision " + std::to_string(run.revision), false);
    row("Made", "date", run.date, false);
    page.close("table");
}

// A row that "Changes only" hides, as it hides the fighters' unchanged values.
void open_row(HtmlWriter& page, std::string_view tag, bool unchanged) {
    if (unchanged) {
        page.open(tag, {{"class", "same"}});
    } else {
        page.open(tag);
    }
}

// Counts by the same texts that `global_rules` compares, so the summary agrees with the marked
// rows: 1.00001 and 1.00002 both read 1.0 and count as unchanged.
std::size_t changed_constants(const std::vector<ConstantValues>& constants) {
    std::size_t count = 0;
    for (const ConstantValues& constant : constants)
        if (constant_text(constant.after, constant.integer) != constant_text(constant.before, constant.integer))
            ++count;
    return count;
}

// Counts tracks, not different songs: one song placed in two tracks counts twice.
std::size_t placed_songs(const RunSnapshot& run) {
    std::size_t count = 0;
    for (const TrackMusic& track : run.music)
        if (!track.song.empty()) ++count;
    return count;
}

// A kit made from the player's disc leaves things unchanged that the page would otherwise seem
// to have forgotten (colours, animation speeds): it says so at the top.
void kit_notes(HtmlWriter& page, const RunSnapshot& run) {
    // Each line is taken by value because its first letter is changed while the snapshot is const.
    // Only a to z are raised, and a full stop is added, so the lines must come without one.
    for (std::string line : run.kit_lacking) {
        if (!line.empty() && line.front() >= 'a' && line.front() <= 'z')
            line.front() = static_cast<char>(line.front() - 'a' + 'A');
        page.element("p", line + ".", {{"class", "kit"}});
    }
}

// How much changed, by section and by fighter, each linked to its place below; the counts are
// those of the values the sections mark as changed.
void summary(HtmlWriter& page, const RunSnapshot& run, const FighterChanges& changes) {
    page.open("section", {{"id", "summary"}});
    page.element("h2", "Summary");
    page.open("table", {{"id", "summary-sections"}});
    head_row(page, {"Section", "Changes"});
    // `one` is used for a count of exactly 1 and `many` for the rest, 0 included: "1 rule
    // changed", "0 rules changed". A row with 0 is marked as unchanged.
    const auto row = [&](std::string_view name, std::string_view target, std::size_t count, std::string_view one,
                         std::string_view many) {
        open_row(page, "tr", count == 0);
        page.open("td");
        page.element("a", name, {{"href", target}});
        page.close("td");
        page.element("td", std::to_string(count) + " " + std::string(count == 1 ? one : many), {{"class", "n"}});
        page.close("tr");
    };
    row("Global rules", "#global", changed_constants(run.constants), "rule changed", "rules changed");
    row("Gecko codes", "#gecko", run.gecko_codes.size(), "code written", "codes written");
    row("Music", "#music", placed_songs(run), "song placed", "songs placed");
    // `textures` writes no section when this list is empty, so a row would link to a place that
    // does not exist.
    if (!run.textures_after.empty()) {
        row("Textures", "#textures", run.textures_after.size(), "recoloured", "recoloured");
    }
    row("Fighters", "#fighters", changes.changed_value_count(), "value changed", "values changed");
    page.close("table");
    // Fighters in columns, each with its count of changed values: the page's first screen stays short.
    page.open("ul", {{"id", "summary-fighters"}});
    // Counts and fighters are paired by index: `changed_values` must have one entry for each
    // fighter of the result, in the same order.
    for (std::size_t i = 0; i < run.result.size(); ++i) {
        const std::string& name = run.result[i].name;
        const std::size_t count = changes.changed_values()[i];
        open_row(page, "li", count == 0);
        // The "#f-" address and `data-name` are built the same way for the jump links in `bar`;
        // the two places must change together.
        page.element("a", name, {{"href", "#f-" + name}, {"data-name", name}});
        page.text(" ");
        page.element("span", std::to_string(count), {{"class", "n"}});
        page.close("li");
    }
    page.close("ul");
    page.close("section");
}

void global_rules(HtmlWriter& page, const std::vector<ConstantValues>& constants) {
    page.open("section", {{"id", "global"}});
    page.element("h2", "Global rules");
    page.open("table");
    head_row(page, {"Rule", "New (source)"});
    for (const ConstantValues& constant : constants) {
        const std::string now = constant_text(constant.after, constant.integer);
        const std::string old = constant_text(constant.before, constant.integer);
        open_row(page, "tr", now == old);
        page.element("td", "common_" + std::string(constant.name));
        value_cell(page, now, old);
        page.close("tr");
    }
    page.close("table");
    // With no rule changed, each row above is marked as unchanged, and "Changes only" would leave
    // a table with nothing but its head. This line says why.
    if (changed_constants(constants) == 0)
        page.element("p", "No rule differs from the source.", {{"class", "none when-only"}});
    page.close("section");
}

// The switch has no `default`, so a compiler that checks switches over enums can report a kind
// added without a name here. The empty text behind it serves only values outside the listed kinds.
constexpr std::string_view piece_name(PieceKind kind) {
    switch (kind) {
        case PieceKind::write_line: return "32-bit write";
        case PieceKind::hook: return "branch over the hook";
        case PieceKind::inserted_block: return "inserted instructions";
    }
    return "";
}

void gecko_codes(HtmlWriter& page, const std::vector<WrittenGeckoCode>& codes) {
    page.open("section", {{"id", "gecko"}});
    page.element("h2", "Gecko codes written");
    if (codes.empty()) page.element("p", "No Gecko code was written.", {{"class", "none"}});
    for (const WrittenGeckoCode& code : codes) {
        page.element("pre", code.hex_text, {{"class", "code"}});
        page.open("table");
        head_row(page, {"Piece", "Address", "Executable offset", "Bytes"});
        for (const GeckoPiece& piece : code.pieces) {
            page.open("tr");
            page.element("td", piece_name(piece.kind));
            // `ram_offset` counts from 0x80000000, so an offset of 0x1234 is shown as 0x80001234.
            page.element("td", hex(0x80000000u + piece.ram_offset, 8));
            // A negative offset marks a piece that lies before the executable. It must be tested
            // before the cast, which would turn -1 into 0xFFFFFFFFFFFFFFFF.
            page.element("td", piece.dol_offset < 0 ? "before the executable"
                                                    : hex(static_cast<std::uint64_t>(piece.dol_offset), 6));
            page.element("td", hex_bytes(piece.bytes), {{"class", "v"}});
            page.close("tr");
        }
        page.close("table");
    }
    page.close("section");
}

void music(HtmlWriter& page, const RunSnapshot& run) {
    page.open("section", {{"id", "music"}});
    page.element("h2", "Music");
    // No folder is not the same as no song placed: with a folder and no placements the table below
    // still lists the tracks, each as "kept". This early return has to close the section itself.
    if (!run.music_folder) {
        page.element("p", "There was no music folder: every track kept the game's music.", {{"class", "none"}});
        page.close("section");
        return;
    }
    page.open("table", {{"id", "songs"}});
    head_row(page, {"Track", "Song"});
    for (const TrackMusic& track : run.music) {
        page.open("tr");
        page.element("td", track_name(track.track));
        if (track.song.empty()) {
            page.element("td", "kept", {{"class", "none"}});
        } else {
            page.element("td", track.song);
        }
        page.close("tr");
    }
    page.close("table");
    page.close("section");
}

// A picture inside the page, as a data address: opening the page fetches nothing.
std::string png_address(const Bytes& png) {
    // Base64 gives four characters for every three bytes begun, and EVP_EncodeBlock adds a
    // terminating zero, hence the one extra. Ten bytes need 4 * 4 + 1 = 17 characters, and the
    // resize below cuts the text to the 16 that count.
    std::string text(4 * ((png.size() + 2) / 3) + 1, '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), png.data(), static_cast<int>(png.size()));
    text.resize(static_cast<std::size_t>(written));
    return "data:image/png;base64," + text;
}

// Folded: the pictures are for a look when wanted, not in the way of the fighters.
void textures(HtmlWriter& page, const std::vector<TextureShot>& before, const std::vector<TextureShot>& after) {
    if (after.empty()) return;
    page.open("details", {{"id", "textures"}});
    page.element("summary", "Recoloured textures (" + std::to_string(after.size()) + "), before and after");
    page.open("table");
    head_row(page, {"Texture", "Source", "New"});
    for (std::size_t i = 0; i < after.size(); ++i) {
        page.open("tr");
        page.element("td", after[i].label);
        // The lists are paired by index, so both must hold the same textures in the same order.
        // Where `before` is shorter the pointer is null and the cell stays empty, which keeps the
        // new picture in its own column.
        for (const TextureShot* shot : {i < before.size() ? &before[i] : nullptr, &after[i]}) {
            page.open("td");
            // The attributes are views: the string `png_address` returns lives until the end of
            // this statement, long enough for `open` to copy it out. An `img` has no end tag, so
            // none is written.
            if (shot) page.open("img", {{"class", "texture"}, {"alt", shot->label}, {"src", png_address(shot->png)}});
            page.close("td");
        }
        page.close("tr");
    }
    page.close("table");
    page.close("details");
}

// The fighters are listed twice in the result's order, as choices of the select and as jump links.
// The "Top" link leads to the header that `write_top` opens right behind this bar.
void bar(HtmlWriter& page, const std::vector<FighterValues>& fighters) {
    page.open("div", {{"id", "bar"}});
    page.open("label");
    page.text("Fighter ");
    page.open("select", {{"id", "fighter"}});
    page.element("option", "All fighters", {{"value", ""}});
    for (const FighterValues& fighter : fighters) page.element("option", fighter.name, {{"value", fighter.name}});
    page.close("select");
    page.close("label");
    page.open("label");
    page.text("Search ");
    page.open("input", {{"id", "search"}, {"type", "search"}, {"placeholder", "names, tags, values"}});
    page.close("label");
    page.open("label");
    page.open("input", {{"id", "changes"}, {"type", "checkbox"}, {"checked", "checked"}});
    page.text(" Changes only");
    page.close("label");
    page.element("span", "", {{"id", "note"}});
    page.open("div", {{"id", "jump"}});
    page.element("a", "Top", {{"href", "#top"}});
    for (const FighterValues& fighter : fighters) {
        page.element("a", fighter.name, {{"href", "#f-" + fighter.name}, {"data-name", fighter.name}});
    }
    page.close("div");
    page.close("div");
}

// Text for the data's script block. '<' occurs only inside JSON strings, where "\u003c" reads the
// same; without it no text ("</script>", "<!--") can end or bend the block.
TextOutput script_data(TextOutput& out) {
    // The returned output refers to `out`, which must outlive it. It can hold text back, so it
    // must be flushed before anything else is written to `out`, or the pieces would land in the
    // wrong order.
    return TextOutput([&out](std::string_view text) {
        // Each '<' is replaced on its own, so it does not matter where one block of text ends and
        // the next begins. "a<b" goes out as "a", the six characters of the escape, and "b".
        for (auto at = text.find('<'); at != std::string_view::npos; at = text.find('<')) {
            out.write(text.substr(0, at));
            out.write("\\u003c");
            text.remove_prefix(at + 1);
        }
        out.write(text);
    });
}

// The page's end: the fighters' data, which finds the counts that the parts before it show, so
// it is made first, and what follows it.
void write_fighters_part(TextOutput& out, FighterChanges& changes, const StopCheck& stop) {
    TextOutput data = script_data(out);
    // This writer and the one in `write_rest` each make a part of the same JSON object. The object
    // was not opened through this one, so its closing brace is written by hand.
    JsonWriter json(data, JsonForm::page);
    changes.write_fighters(json, stop);
    data.write('}');  // the data's object, opened by its head
    // The closing script tag goes to `out` directly and must not overtake data still held in
    // `data`.
    data.flush();
    HtmlWriter page(out);
    page.trusted("</script>");
    page.trusted(kSpoilerScript);
    page.trusted("</body></html>\n");
}

}  // namespace

// Only the last extension is swapped: "game.iso" gives "game.json" and then "game.html", while
// "game.img" gives "game.img.json" and then "game.img.html".
std::filesystem::path spoiler_page_path(const std::filesystem::path& image) {
    std::filesystem::path path = log_path(image);
    return path.replace_extension(".html");
}

namespace {

// The page before its run header.
void write_top(HtmlWriter& page, const RunSnapshot& run) {
    page.trusted("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">");
    // A phone lays the page out at its own width instead of a shrunken desktop one.
    page.trusted("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">");
    // Nothing may be fetched when the page is opened: not even a favicon.
    page.trusted(
        "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
        "img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'\">");
    page.trusted("<link rel=\"icon\" href=\"data:,\">");
    page.element("title", "Pebblestorm spoilers: " + run.seed);
    page.trusted(kSpoilerStyle);
    page.trusted("</head><body>");
    bar(page, run.result);
    // Left open on purpose: the run header and the kit notes go inside it, and `write_rest` closes
    // it. Whatever comes between the two calls lands in this element.
    page.open("header", {{"id", "top"}});
}

// The page behind its run header up to the fighters' data, once that has been made.
void write_rest(HtmlWriter& page, const RunSnapshot& run, const FighterChanges& changes, const StopCheck& stop) {
    kit_notes(page, run);
    page.close("header");
    summary(page, run, changes);
    global_rules(page, run.constants);
    gecko_codes(page, run.gecko_codes);
    music(page, run);
    // The last chance to stop before the pictures are encoded. The test is needed because `stop`
    // may be empty.
    if (stop) stop();
    textures(page, run.textures_before, run.textures_after);
    page.element("h2", "Fighters");
    page.element("div", "", {{"id", "fighters"}});
    page.trusted("<script type=\"application/json\" id=\"data\">");
    TextOutput data = script_data(page.output());
    JsonWriter json(data, JsonForm::page);
    // The script element and its JSON object both stay open here. What `write_fighters_part` made
    // must follow directly, with nothing between, to complete them.
    changes.write_head(json);
    data.flush();
}

// The sink keeps a reference, so an output built on it must not be used once the file is gone or
// moved from.
TextOutput::Sink file_sink(PartialFile& file) {
    return [&file](std::string_view text) {
        file.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    };
}

// Writes `part` to the end of `file`, a block at a time.
void append_file(PartialFile& file, const std::filesystem::path& part) {
    std::ifstream in(part, std::ios::binary);
    std::vector<char> block(TextOutput::kBlockSize);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        // The last read usually comes up short and ends the stream, but the bytes it did get are
        // counted here and written before the loop tests the stream again.
        const auto read = static_cast<std::size_t>(in.gcount());
        file.write(std::span(reinterpret_cast<const std::uint8_t*>(block.data()), read));
    }
    if (in.bad()) throw Error("cannot read back the spoiler page's part " + part.string());
}

}  // namespace

void write_spoiler_page(TextOutput& out, const RunSnapshot& run, const StopCheck& stop) {
    FighterChanges changes(run.source, run.result);
    // Made without a sink, this output keeps its whole text until the page before it has been
    // written.
    TextOutput end;
    write_fighters_part(end, changes, stop);
    HtmlWriter page(out);
    write_top(page, run);
    run_header(page, run);
    write_rest(page, run, changes, stop);
    out.write(end.text());
}

std::string spoiler_page(const RunSnapshot& run, const StopCheck& stop) {
    TextOutput text;
    write_spoiler_page(text, run, stop);
    return text.text();
}

// None of the parts written here shows the seed hash, so the snapshot need not have it yet. For
// "game.iso" the two extra parts are "game.html.rest" and "game.html.end". `folder` is moved into
// `end_`, so that member must be initialised after `page_` and `rest_`, which means declared
// behind them.
SpoilerPageFile::SpoilerPageFile(const std::filesystem::path& image, const RunSnapshot& run,
                                 std::shared_ptr<PartialFolder> folder, const StopCheck& stop)
    : page_(spoiler_page_path(image), "the spoiler page", folder),
      rest_(std::in_place, spoiler_page_path(image) += ".rest", "the spoiler page", folder),
      end_(std::in_place, spoiler_page_path(image) += ".end", "the spoiler page", std::move(folder)),
      heading_(run) {
    TextOutput top(file_sink(page_));
    HtmlWriter top_page(top);
    write_top(top_page, run);
    top.flush();
    // These changes serve both parts below: `write_fighters_part` fills in the counts and
    // `write_rest` reads them, so the two calls cannot trade places.
    FighterChanges changes(run.source, run.result);
    TextOutput end(file_sink(*end_));
    write_fighters_part(end, changes, stop);
    end.flush();
    // Closed because `finish` reads this part back by its path. `page_` stays open, since the run
    // header still has to go behind its top.
    end_->close();
    TextOutput rest(file_sink(*rest_));
    HtmlWriter rest_page(rest);
    write_rest(rest_page, run, changes, stop);
    rest.flush();
    rest_->close();
}

// Can be called only once: it gives up both parts and moves the page's file out to the caller.
PartialFile SpoilerPageFile::finish(const std::string& seed_hash) {
    heading_.seed_hash = seed_hash;
    TextOutput out(file_sink(page_));
    HtmlWriter page(out);
    run_header(page, heading_);
    // `append_file` writes straight to the file, past `out`; without this flush the run header
    // could land behind the parts that follow it.
    out.flush();
    append_file(page_, rest_->partial());
    append_file(page_, end_->partial());
    // The parts are let go of only after both have been copied, as `append_file` reads them from
    // their paths.
    rest_.reset();
    end_.reset();
    page_.close();
    return std::move(page_);
}

}  // namespace pebble

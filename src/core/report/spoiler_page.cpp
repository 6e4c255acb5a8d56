#include "report/spoiler_page.hpp"

#include <openssl/evp.h>

#include "report/generation_log.hpp"
#include "report/html_writer.hpp"

namespace pebble {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kStyle = R"css(<style>
body{font:14px/1.4 sans-serif;margin:1em 2em;color:#222;background:#fafafa}
pre{white-space:pre-wrap;word-break:break-all;background:#eee;padding:.4em;margin:.2em 0}
.controls{position:sticky;top:0;background:#fafafa;padding:.5em 0;border-bottom:1px solid #ccc}
.controls label{margin-right:1.5em}
section.fighter{margin:1em 0;border-top:2px solid #889;content-visibility:auto;contain-intrinsic-size:auto 4000px}
table{border-collapse:collapse;margin:.3em 0}
td,th{border:1px solid #ccc;padding:1px 6px;text-align:left}
td.v{font-family:monospace;text-align:right}
td.v i{color:#888;font-style:normal;margin-left:.3em}
td.v i::before{content:"("}
td.v i::after{content:")"}
td.c{background:#ffd24d;font-weight:bold}
.move{display:inline-block;vertical-align:top;margin:0 1em .8em 0}
.move h4{margin:.3em 0}
summary{font-size:1.3em;font-weight:bold;margin:.6em 0;cursor:pointer}
img.texture{image-rendering:pixelated;min-width:96px;border:1px solid #ccc}
[hidden]{display:none!important}
</style>)css";

// The filters: a fighter menu, a move name and a search over every name and value. The address
// may preset them ("page.html#fighter=Fox&move=Attack").
constexpr std::string_view kScript = R"js(<script>
(function(){
var fighter=document.getElementById('fighter'),move=document.getElementById('move'),search=document.getElementById('search');
var sections=[].slice.call(document.querySelectorAll('section.fighter'));
function has(el,q){return !q||el.textContent.toLowerCase().indexOf(q)>=0;}
function rows(el,q){el.querySelectorAll('tr:not(.h)').forEach(function(r){r.hidden=!has(r,q);});}
function apply(){
var who=fighter.value,m=move.value.toLowerCase(),q=search.value.toLowerCase();
sections.forEach(function(s){
s.hidden=!!who&&s.dataset.name!==who;if(s.hidden)return;
rows(s.querySelector('table.attributes'),q);
s.querySelectorAll('.move').forEach(function(d){
var named=has(d.firstChild,q);d.hidden=!has(d.firstChild,m)||!has(d,q);rows(d,named?'':q);});});}
var preset=new URLSearchParams(location.hash.slice(1));
if(preset.has('fighter'))fighter.value=preset.get('fighter');
if(preset.has('move'))move.value=preset.get('move');
if(preset.has('search'))search.value=preset.get('search');
[fighter,move,search].forEach(function(e){e.addEventListener('input',apply);});
apply();
})();
</script>)js";

std::string value_text(const Json& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

const Json* member(const Json* object, const std::string& key) {
    if (!object || !object->is_object()) return nullptr;
    const auto found = object->find(key);
    return found == object->end() ? nullptr : &*found;
}

// The new value with the source's value beside it; a changed one stands out.
void value_cell(HtmlWriter& page, const Json& after, const Json* before) {
    const std::string old = before ? value_text(*before) : "";
    const std::string now = value_text(after);
    page.open("td", {{"class", old == now ? "v" : "v c"}});
    page.text(now);
    page.element("i", old);
    page.close("td");
}

void head_row(HtmlWriter& page, std::initializer_list<std::string_view> names) {
    page.open("tr", {{"class", "h"}});
    for (const std::string_view name : names) page.element("th", name);
    page.close("tr");
}

void attributes_table(HtmlWriter& page, const Json& after, const Json* before) {
    page.open("table", {{"class", "attributes"}});
    head_row(page, {"Attribute", "New (source)"});
    for (const auto& [name, entry] : after.items()) {
        page.open("tr");
        page.element("td", name);
        value_cell(page, entry["Value"], member(member(before, name), "Value"));
        page.close("tr");
    }
    page.close("table");
}

// One table of a move's hitboxes or throws: a row per record, a column per field.
void records_table(HtmlWriter& page, const std::string& group, const Json& after, const Json* before) {
    if (after.empty()) return;
    page.open("table");
    page.open("tr", {{"class", "h"}});
    page.element("th", group);
    for (const auto& [field, value] : after.begin()->items()) {
        if (field != "Tags") page.element("th", field);
    }
    page.close("tr");
    for (const auto& [record, fields] : after.items()) {
        const Json* old = member(before, record);
        page.open("tr");
        page.element("td", record);
        for (const auto& [field, value] : fields.items()) {
            if (field != "Tags") value_cell(page, value, member(old, field));
        }
        page.close("tr");
    }
    page.close("table");
}

// The effect ids of a move (GFX, SFX, auras) on one line.
void ids_line(HtmlWriter& page, const std::string& group, const Json& after, const Json* before) {
    if (after.empty()) return;
    page.open("table");
    page.open("tr");
    page.element("td", group);
    for (const auto& [record, id] : after.items()) value_cell(page, id, member(before, record));
    page.close("tr");
    page.close("table");
}

bool has_records(const Json& move) { return !move["Hitboxes"].empty() || !move["Throws"].empty(); }

// Moves with hits or throws are shown, and any other move whose values changed.
void move_block(HtmlWriter& page, const std::string& name, const Json& after, const Json* before) {
    if (!has_records(after) && before && *before == after) return;
    page.open("div", {{"class", "move"}});
    page.element("h4", name + " \u2014 " + value_text(after["Friendly Name"]));
    page.open("table");
    page.open("tr");
    page.element("td", "Frame Speed Multiplier");
    value_cell(page, after["Frame Speed Multiplier"], member(before, "Frame Speed Multiplier"));
    page.close("tr");
    page.close("table");
    for (const char* group : {"Hitboxes", "Throws"}) records_table(page, group, after[group], member(before, group));
    for (const char* group : {"GFX", "SFX", "Auras"}) ids_line(page, group, after[group], member(before, group));
    page.close("div");
}

void fighter_section(HtmlWriter& page, const std::string& name, const Json& after, const Json* before) {
    page.open("section", {{"class", "fighter"}, {"data-name", name}});
    page.element("h2", name);
    page.element("h3", "Attributes");
    attributes_table(page, after["Attributes"], member(before, "Attributes"));
    page.element("h3", "Moves");
    const Json* old_moves = member(before, "Subactions");
    for (const auto& [move, entry] : after["Subactions"].items()) move_block(page, move, entry, member(old_moves, move));
    page.close("section");
}

void run_header(HtmlWriter& page, const SpoilerContents& contents) {
    page.element("h1", "Pebblestorm spoilers: " + contents.seed);
    page.element("h3", "Seed");
    page.element("pre", contents.seed, {{"id", "seed"}});
    page.element("h3", "Command string");
    page.element("pre", contents.commands, {{"id", "commands"}});
    page.element("h3", "Flagset");
    page.element("pre", contents.flagset, {{"id", "flagset"}});
}

void songs_table(HtmlWriter& page, const std::vector<SongPlacement>& songs) {
    if (songs.empty()) return;
    page.open("details");
    page.element("summary", "Music: " + std::to_string(songs.size()) + " songs placed");
    page.open("table", {{"id", "songs"}});
    page.open("tr");
    page.element("th", "Game file");
    page.element("th", "Song");
    page.close("tr");
    for (const SongPlacement& placement : songs) {
        page.open("tr");
        page.element("td", placement.target);
        page.element("td", placement.song);
        page.close("tr");
    }
    page.close("table");
    page.close("details");
}

// A picture inside the page, as a data address: opening the page fetches nothing.
std::string png_address(const Bytes& png) {
    std::string text(4 * ((png.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), png.data(), static_cast<int>(png.size()));
    text.resize(static_cast<std::size_t>(written));
    return "data:image/png;base64," + text;
}

void textures_table(HtmlWriter& page, const std::vector<TextureShot>& before, const std::vector<TextureShot>& after) {
    if (after.empty()) return;
    page.open("details", {{"open", "open"}});
    page.element("summary", "Recoloured textures, the first few of each colour group");
    page.open("table", {{"id", "textures"}});
    head_row(page, {"Texture", "Source", "New"});
    for (std::size_t i = 0; i < after.size(); ++i) {
        page.open("tr");
        page.element("td", after[i].label);
        for (const TextureShot* shot : {i < before.size() ? &before[i] : nullptr, &after[i]}) {
            page.open("td");
            if (shot) page.open("img", {{"class", "texture"}, {"alt", shot->label}, {"src", png_address(shot->png)}});
            page.close("td");
        }
        page.close("tr");
    }
    page.close("table");
    page.close("details");
}

void controls(HtmlWriter& page, const Json& fighters) {
    page.open("div", {{"class", "controls"}});
    page.open("label");
    page.text("Fighter ");
    page.open("select", {{"id", "fighter"}});
    page.element("option", "All fighters", {{"value", ""}});
    for (const auto& [name, entry] : fighters.items()) page.element("option", name, {{"value", name}});
    page.close("select");
    page.close("label");
    page.open("label");
    page.text("Move ");
    page.open("input", {{"id", "move"}, {"type", "text"}, {"placeholder", "move name"}});
    page.close("label");
    page.open("label");
    page.text("Search ");
    page.open("input", {{"id", "search"}, {"type", "search"}, {"placeholder", "any name or value"}});
    page.close("label");
    page.close("div");
}

}  // namespace

std::filesystem::path spoiler_page_path(const std::filesystem::path& image) {
    std::filesystem::path path = log_path(image);
    return path.replace_extension(".html");
}

std::string spoiler_page(const SpoilerContents& contents) {
    const Json empty = Json::object();
    const Json& after = contents.after ? *contents.after : empty;
    HtmlWriter page;
    page.trusted("<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">");
    // Nothing may be fetched when the page is opened: not even a favicon.
    page.trusted("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                 "img-src data:; style-src 'unsafe-inline'; script-src 'unsafe-inline'\">");
    page.trusted("<link rel=\"icon\" href=\"data:,\">");
    page.element("title", "Pebblestorm spoilers: " + contents.seed);
    page.trusted(kStyle);
    page.trusted("</head><body>");
    run_header(page, contents);
    songs_table(page, contents.songs);
    textures_table(page, contents.textures_before, contents.textures_after);
    controls(page, after);
    for (const auto& [name, entry] : after.items()) fighter_section(page, name, entry, member(contents.before, name));
    page.trusted(kScript);
    page.trusted("</body></html>\n");
    return page.html();
}

PartialFile make_spoiler_page(const std::filesystem::path& image, const SpoilerContents& contents,
                              std::shared_ptr<PartialFolder> folder) {
    const std::string text = spoiler_page(contents);
    PartialFile page(spoiler_page_path(image), "the spoiler page", std::move(folder));
    page.write(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    page.close();
    return page;
}

}  // namespace pebble

#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "flagset/flagset_text.hpp"
#include "util/json_file.hpp"

namespace pebble::gui {

// "Data/options.json": the remembered paths, switches, ticks, shuffle and open tab, plus the address of the
// online seed service and the maker's pages. The window owns only the remembered members; a write rereads the
// file and changes only those of them this copy changed, so hand edits (the service, the links) and another
// window's choices survive it.
class Options {
public:
    // The five remembered keys must be present; the others are optional (empty when absent).
    static Options read(const std::filesystem::path& path);
    static Options from_json(Json json, const std::string& source);
    // Rereads `path` (written anew from this copy when it is gone) and puts this copy's changed members into
    // it; this copy then holds what was written. A file that no longer reads as options is left alone: Error.
    void write(const std::filesystem::path& path);

    std::string iso_path() const;
    std::string output_path() const;
    bool online_seed() const;
    bool show_commands() const;
    bool log() const;
    bool report() const;  // the spoiler page box; off when the file does not say
    std::string online_service() const;
    // The PEM file of a self-hosted service's own certificate authority, relative to the program
    // folder (where the window runs); empty when the service needs none.
    std::string online_service_authority() const;
    // The item names of the ticked flag rows; nothing when no start has saved them yet (the
    // catalogue's defaults then stand).
    std::optional<std::vector<std::string>> ticked_flags() const;
    // The name of the tab open when the window last changed; empty when unsaved.
    std::string open_tab() const;
    // The Shuffle tab's menu and value; the tab's own start when the file does not say.
    ShuffleSetting shuffle() const;
    // The address behind one of the maker's links ("Twitch", "Ko-fi", ...); empty when unset.
    std::string link(const std::string& name) const;

    void set_iso_path(const std::string& path);
    void set_output_path(const std::string& path);
    void set_online_seed(bool on);
    void set_show_commands(bool on);
    void set_log(bool on);
    void set_report(bool on);
    void set_ticked_flags(const std::vector<std::string>& item_names);
    void set_open_tab(const std::string& name);
    void set_shuffle(const ShuffleSetting& shuffle);

private:
    explicit Options(Json json) : json_(std::move(json)) {}
    void set(const char* key, Json value);

    Json json_;
    std::set<std::string> changed_;  // members set to a new value since the last read or write
};

}  // namespace pebble::gui

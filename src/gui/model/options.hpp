#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "util/json_file.hpp"

namespace pebble::gui {

// "Data/options.json": the remembered paths, switches, ticks and open tab, plus the address of the online seed
// service and the maker's pages. Keys the window does not know survive a rewrite untouched.
class Options {
public:
    // The five remembered keys must be present; the others are optional (empty when absent).
    static Options read(const std::filesystem::path& path);
    static Options from_json(Json json, const std::string& source);
    void write(const std::filesystem::path& path) const;

    std::string iso_path() const;
    std::string output_path() const;
    bool online_seed() const;
    bool show_commands() const;
    bool log() const;
    bool report() const;  // the spoiler page box; off when the file does not say
    std::string online_service() const;
    // The item names of the ticked flag rows; nothing when no start has saved them yet (the
    // catalogue's defaults then stand).
    std::optional<std::vector<std::string>> ticked_flags() const;
    // The name of the tab open when the window last changed; empty when unsaved.
    std::string open_tab() const;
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

private:
    explicit Options(Json json) : json_(std::move(json)) {}

    Json json_;
};

}  // namespace pebble::gui

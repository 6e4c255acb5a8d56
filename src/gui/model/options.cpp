/*
 * Holds the options file as one JSON object and gives typed access to it. Reading, and the reread
 * inside write, both pass through from_json, so the getters of required members convert without a
 * check, while those of optional members test the type and fall back to a default. Setters go
 * through set, which notes the changed keys in changed_; write lays just those over the file's
 * present content. Nothing reaches the disk before write is called.
 */
#include "model/options.hpp"

#include <algorithm>

#include "util/error.hpp"

namespace pebble::gui {

namespace {

// The file holds a few paths and switches: only a wrong file comes near this.
constexpr std::uint64_t kMaxOptionsFileSize = 1 << 20;
constexpr const char* kIsoPath = "ISO Path";
constexpr const char* kOutputPath = "Output Path";
constexpr const char* kOnlineSeed = "Online Seed";
constexpr const char* kShowCommands = "Show Commands";
constexpr const char* kLog = "Log";
constexpr const char* kReport = "Report";  // optional: options files from before it mean "off"
constexpr const char* kOnlineService = "Online Service";
constexpr const char* kOnlineServiceAuthority = "Online Service CA";  // optional, set by hand
constexpr const char* kLinks = "Links";
// Optional, like the spoiler box: options files from before them keep the defaults.
constexpr const char* kTickedFlags = "Ticked Flags";
constexpr const char* kOpenTab = "Open Tab";
constexpr const char* kShuffleBalanced = "Shuffle Balanced";
constexpr const char* kShufflePercent = "Shuffle Percent";

void require_text(const Json& json, const char* key, const std::string& source) {
    if (!json.contains(key)) throw Error(source + " has no \"" + key + "\"");
    if (!json[key].is_string()) throw Error(source + ": \"" + key + "\" is not text");
}

// Takes the integers 0 and 1 alone: true, 1.0 and "1" are refused. The getters of these switches
// rely on that when they call get<int>.
void require_switch(const Json& json, const char* key, const std::string& source) {
    if (!json.contains(key)) throw Error(source + " has no \"" + key + "\"");
    const Json& value = json[key];
    if (!value.is_number_integer() || (value.get<long long>() != 0 && value.get<long long>() != 1)) {
        throw Error(source + ": \"" + key + "\" is not 0 or 1");
    }
}

std::string optional_text(const Json& json, const char* key) {
    const auto member = json.find(key);
    return member != json.end() && member->is_string() ? member->get<std::string>() : std::string();
}

}  // namespace

Options Options::from_json(Json json, const std::string& source) {
    if (!json.is_object()) throw Error(source + " holds no JSON object");
    require_text(json, kIsoPath, source);
    require_text(json, kOutputPath, source);
    require_switch(json, kOnlineSeed, source);
    require_switch(json, kShowCommands, source);
    require_switch(json, kLog, source);
    return Options(std::move(json));
}

Options Options::read(const std::filesystem::path& path) {
    return from_json(read_json_file(path, kMaxOptionsFileSize), path.string());
}

void Options::write(const std::filesystem::path& path) {
    std::error_code unreadable;
    // The reread throws on a file that fails the checks, before the disk or this copy is touched.
    // If this copy changed the ISO Path while another window set Log to 1, the merged object has
    // the new path and Log 1.
    Json merged = std::filesystem::exists(path, unreadable) ? read(path).json_ : json_;
    for (const std::string& key : changed_) merged[key] = json_[key];
    write_json_file(path, merged);
    // Comes after the file is written: if write_json_file throws, changed_ still holds the keys
    // for the next write.
    json_ = std::move(merged);
    changed_.clear();
}

void Options::set(const char* key, Json value) {
    // An equal value is not recorded: set_log(true) with Log already 1 must not make the next
    // write overwrite a 0 that another window has saved since.
    if (json_.contains(key) && json_[key] == value) return;
    json_[key] = std::move(value);
    changed_.insert(key);
}

std::string Options::iso_path() const { return json_[kIsoPath].get<std::string>(); }
std::string Options::output_path() const { return json_[kOutputPath].get<std::string>(); }
bool Options::online_seed() const { return json_[kOnlineSeed].get<int>() == 1; }
bool Options::show_commands() const { return json_[kShowCommands].get<int>() == 1; }
bool Options::log() const { return json_[kLog].get<int>() == 1; }
bool Options::report() const {
    const auto member = json_.find(kReport);
    return member != json_.end() && member->is_number_integer() && member->get<long long>() == 1;
}
std::string Options::online_service() const { return optional_text(json_, kOnlineService); }
std::string Options::online_service_authority() const { return optional_text(json_, kOnlineServiceAuthority); }

// Anything but a list of texts is as good as unsaved: the catalogue's defaults stand.
std::optional<std::vector<std::string>> Options::ticked_flags() const {
    const auto member = json_.find(kTickedFlags);
    if (member == json_.end() || !member->is_array()) return std::nullopt;
    std::vector<std::string> names;
    for (const Json& name : *member) {
        if (!name.is_string()) return std::nullopt;
        names.push_back(name.get<std::string>());
    }
    // An empty saved list gives an empty vector, meaning no row is ticked, which differs from
    // nullopt.
    return names;
}

std::string Options::open_tab() const { return optional_text(json_, kOpenTab); }

ShuffleSetting Options::shuffle() const {
    ShuffleSetting shuffle;
    const auto balanced = json_.find(kShuffleBalanced);
    if (balanced != json_.end() && balanced->is_number_integer()) shuffle.balanced = balanced->get<long long>() != 0;
    const auto percent = json_.find(kShufflePercent);
    if (percent != json_.end() && percent->is_number_integer()) {
        // Clamped as long long before narrowing: 5000000000 becomes kShufflePercentMax and -5
        // becomes 0, where casting first could give an unrelated number.
        shuffle.percent = static_cast<int>(std::clamp<long long>(percent->get<long long>(), 0, kShufflePercentMax));
    }
    return shuffle;
}

std::string Options::link(const std::string& name) const {
    const auto links = json_.find(kLinks);
    return links != json_.end() && links->is_object() ? optional_text(*links, name.c_str()) : std::string();
}

void Options::set_iso_path(const std::string& path) { set(kIsoPath, path); }
void Options::set_output_path(const std::string& path) { set(kOutputPath, path); }
// Switches are stored as 0 or 1 because require_switch would refuse a JSON true at the next read.
void Options::set_online_seed(bool on) { set(kOnlineSeed, on ? 1 : 0); }
void Options::set_show_commands(bool on) { set(kShowCommands, on ? 1 : 0); }
void Options::set_log(bool on) { set(kLog, on ? 1 : 0); }
void Options::set_report(bool on) { set(kReport, on ? 1 : 0); }
void Options::set_ticked_flags(const std::vector<std::string>& item_names) { set(kTickedFlags, item_names); }
void Options::set_open_tab(const std::string& name) { set(kOpenTab, name); }
// The two halves are separate members, so a new percent alone leaves the file's balanced value as
// it stands.
void Options::set_shuffle(const ShuffleSetting& shuffle) {
    set(kShuffleBalanced, shuffle.balanced ? 1 : 0);
    set(kShufflePercent, shuffle.percent);
}

}  // namespace pebble::gui

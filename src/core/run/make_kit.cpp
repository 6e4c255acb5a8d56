#include "run/make_kit.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "disc/source_check.hpp"
#include "run/game_kit.hpp"
#include "run/run_paths.hpp"
#include "util/error.hpp"
#include "util/partial_file.hpp"

namespace pebble {
namespace {

bool is_missing(const std::vector<DataFile>& missing, const DataFile& file) {
    return std::ranges::find(missing, file.path, &DataFile::path) != missing.end();
}

Bytes text_bytes(const Json& json) {
    const std::string text = json.dump(4, ' ', true);
    return Bytes(text.begin(), text.end());
}

// A catalogue without groups: the colour targets of the program's own kit lie at offsets of its
// own files, so nothing of the player's files can be recoloured without a catalogue made for them.
Bytes empty_color_catalogue() { return text_bytes(Json{{"groups", Json::array()}}); }

// The image's own bytes for a kit file: the executable region as the run reads it (so writing it
// back changes nothing and it fits by construction), or the file it replaces.
Bytes made_from_image(DiscImage& disc, const DataFile& file) {
    if (file.path == kPatchedDol.path) return disc.get_dol();
    if (file.path == kColorCatalogue.path) return empty_color_catalogue();
    const auto replacement =
        std::ranges::find_if(kReplacements, [&](const Replacement& r) { return r.with.path == file.path; });
    return *disc.required_file_data(replacement->image_file);
}

// Folders made for the kit, taken away again (when still empty) if the making fails.
class MadeFolders {
public:
    ~MadeFolders() {
        if (!keep_) {
            std::error_code ignored;
            for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder)
                std::filesystem::remove(*folder, ignored);
        }
    }
    void make(const std::filesystem::path& folder) {
        std::error_code unknown;  // create_directory below says what is wrong
        if (folder.empty() || std::filesystem::is_directory(folder, unknown)) return;
        make(folder.parent_path());
        const std::string named = "cannot make the folder " + folder.string() + " for the game kit: ";
        if (std::filesystem::exists(std::filesystem::symlink_status(folder, unknown))) {
            throw Error(named + "something that is not a folder is there");
        }
        std::error_code failed;
        if (!std::filesystem::create_directory(folder, failed) && failed) {
            throw Error(named + failed.message());
        }
        made_.push_back(folder);
    }
    void keep() { keep_ = true; }

private:
    std::vector<std::filesystem::path> made_;
    bool keep_ = false;
};

}  // namespace

MadeKit make_game_kit(const std::filesystem::path& source, MessageSink messages, const RunProgress& progress) {
    progress.step(RunStage::opening, 0.0);
    const std::unique_ptr<DiscImage> disc = open_clean_source(source, std::move(messages));
    clear_kit_leftovers();
    const std::vector<DataFile> missing = missing_kit_files();
    const GameKit existing = read_game_kit();
    if (missing.empty()) return {{}, existing};

    // The description goes first, so a making stopped between two files never leaves a made
    // executable in a kit that claims to play what it cannot.
    std::vector<DataFile> files;
    std::optional<GameKit> described;
    std::error_code none;
    if (!std::filesystem::exists(std::filesystem::symlink_status(kKitDescription.path, none))) {
        described.emplace(GameKit{std::string(kMadeFromDisc), {}});
        if (is_missing(missing, kPatchedDol)) described->lacking.push_back(KitAbility::frame_speed_events);
        if (is_missing(missing, kColorCatalogue)) described->lacking.push_back(KitAbility::colour_targets);
        files.push_back(kKitDescription);
    }
    files.insert(files.end(), missing.begin(), missing.end());

    std::vector<WritePath> writes;
    for (const DataFile& file : files) writes.push_back({file.path, "the kit file", false, true});
    check_run_paths({{source, "the source image"}}, writes);

    MadeFolders folders;
    std::vector<PartialFile> written;
    for (std::size_t i = 0; i < files.size(); ++i) {
        progress.step(RunStage::kit, i, files.size());
        const DataFile& file = files[i];
        const Bytes bytes = described && file.path == kKitDescription.path
                                ? text_bytes(kit_description(*described, kGameId, kRevision))
                                : made_from_image(*disc, file);
        folders.make(std::filesystem::path(file.path).parent_path());
        written.emplace_back(std::filesystem::path(file.path), "the kit file").write(bytes);
    }
    progress.step(RunStage::kit, 1.0);
    MadeKit made{{}, described.value_or(existing)};
    for (PartialFile& file : written) {
        file.commit_new();
        made.written.push_back(file.path());
    }
    folders.keep();
    return made;
}

std::vector<std::string> made_kit_lines(const MadeKit& made) {
    std::vector<std::string> lines;
    for (const std::filesystem::path& path : made.written) lines.push_back("Wrote " + path.string());
    if (made.written.empty()) lines.emplace_back("The game kit is complete; nothing was written");
    for (const KitAbility ability : made.kit.lacking) {
        const KitAbilityRow& row = kit_ability_row(ability);
        lines.push_back("The game kit lacks " + std::string(row.key) + ": " + std::string(row.lacking));
    }
    return lines;
}

}  // namespace pebble

#include "run/make_kit.hpp"

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "disc/source_check.hpp"
#include "run/game_kit.hpp"
#include "run/run_paths.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"
#include "util/partial_file.hpp"

namespace pebble {
namespace {

bool is_missing(const std::vector<DataFile>& missing, const DataFile& file) {
    return std::find_if(missing.begin(), missing.end(), [&](const DataFile& m) { return m.path == file.path; }) !=
           missing.end();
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
    const auto replacement = std::find_if(std::begin(kReplacements), std::end(kReplacements),
                                          [&](const Replacement& r) { return r.with.path == file.path; });
    return *disc.required_file_data(replacement->image_file);
}

// Whether a kit file stands at its place, to be kept: a regular file with bytes in it. Nothing
// there (or no folder for it) is a file to make; anything else is refused, naming it and what is
// there, as the making can neither keep it nor safely put a file in its place.
bool kit_file_present(const DataFile& file) {
    const std::string path(file.path);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return false;
        throw Error("cannot read the kit file " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw Error("the kit file " + path + " is " + std::string(kind_of(info.st_mode)) + ", not a regular file");
    }
    if (info.st_size == 0) throw Error("the kit file " + path + " is empty; move it away and make the kit again");
    return true;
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
    std::vector<DataFile> missing;
    for (const DataFile& file : kit_files()) {
        if (!kit_file_present(file)) missing.push_back(file);
    }
    const bool described = kit_file_present(kKitDescription);
    const GameKit existing = read_game_kit();

    // What the kit is once made, from what it holds: the disc's own catalogue has no colour
    // targets, and an executable that is the disc's own plays no frame-speed events, whatever a
    // description said. Claims only go down.
    GameKit kit = existing;
    if (!missing.empty()) kit.made_from = kMadeFromDisc;
    if (is_missing(missing, kColorCatalogue) && !kit.lacks(KitAbility::colour_targets)) {
        kit.lacking.push_back(KitAbility::colour_targets);
    }
    const Bytes source_executable = disc->get_dol();
    kit = installed_kit(std::move(kit),
                        is_missing(missing, kPatchedDol) ? source_executable : read_whole_file(kPatchedDol.path),
                        source_executable);
    std::sort(kit.lacking.begin(), kit.lacking.end());  // in the table's order, as the description lists them
    const bool describe = described
                              ? kit.lacking.size() != existing.lacking.size() || kit.made_from != existing.made_from
                              : !missing.empty() || !kit.lacking.empty();
    if (missing.empty() && !describe) return {{}, kit};

    std::vector<WritePath> writes;
    for (const DataFile& file : missing) writes.push_back({file.path, "the kit file", false, true});
    if (describe) writes.push_back({kKitDescription.path, "the kit file", false, true});
    check_run_paths({{source, "the source image"}}, writes);

    MadeFolders folders;
    std::vector<PartialFile> written;
    const std::size_t steps = missing.size() + (describe ? 1 : 0);
    for (std::size_t i = 0; i < missing.size(); ++i) {
        progress.step(RunStage::kit, i, steps);
        const DataFile& file = missing[i];
        folders.make(std::filesystem::path(file.path).parent_path());
        written.emplace_back(std::filesystem::path(file.path), "the kit file").write(made_from_image(*disc, file));
    }
    std::optional<PartialFile> description;
    if (describe) {
        progress.step(RunStage::kit, missing.size(), steps);
        folders.make(std::filesystem::path(kKitDescription.path).parent_path());
        description.emplace(std::filesystem::path(kKitDescription.path), "the kit file");
        description->write(text_bytes(kit_description(kit, kGameId, kRevision)));
    }
    progress.step(RunStage::kit, 1.0);
    MadeKit made{{}, kit};
    for (PartialFile& file : written) {
        file.commit_new();
        made.written.push_back(file.path());
    }
    // Last: a making stopped before it leaves files whose bytes still say what the kit can do.
    if (description) {
        if (described) {
            description->commit();
        } else {
            description->commit_new();
        }
        made.written.push_back(description->path());
    }
    folders.keep();
    return made;
}

std::vector<std::string> made_kit_lines(const MadeKit& made, const std::filesystem::path& folder) {
    std::vector<std::string> lines;
    for (const std::filesystem::path& path : made.written) lines.push_back("Wrote " + (folder / path).string());
    if (made.written.empty()) lines.emplace_back("Every file of the game kit is there; nothing was written");
    for (const KitAbility ability : made.kit.lacking) {
        const KitAbilityRow& row = kit_ability_row(ability);
        lines.push_back("The game kit lacks " + std::string(row.key) + ": " + std::string(row.lacking));
    }
    return lines;
}

}  // namespace pebble

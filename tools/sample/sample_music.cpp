#include "sample_music.hpp"

#include <string>

#include "sample_random.hpp"
#include "util/file_io.hpp"

namespace pebble::sample {

void write_music_folders(const std::filesystem::path& folder, std::uint32_t variant) {
    namespace fs = std::filesystem;
    SampleRandom sizes("song sizes", variant);
    for (const SampleSong& song : kSampleSongs) {
        // The folder is part of the label, so songs of the same name differ between folders.
        const std::string label = std::string(song.folder) + "/" + std::string(song.name);
        fs::create_directories(folder / song.folder);
        // Whole 32-byte blocks, as the game's streamed songs come: the files behind a song keep
        // offsets a disc reader can read from.
        write_whole_file(folder / label, stand_in(label, 32 * sizes.between(32, 768), variant));
    }
    fs::create_directories(folder / kEmptyMusicFolder);
    const fs::path menu = folder / "music/menu";
    fs::create_directories(menu / "x.hps");
    write_whole_file(menu / "x.hps/inside.hps", stand_in("inside.hps", 2000, variant));
    write_whole_file(menu / "notes.txt", stand_in("notes.txt", 100, variant));
    write_whole_file(menu / "menu_calm.hps.bak", stand_in("menu_calm.hps.bak", 3000, variant));
    fs::create_symlink("removed.hps", menu / "gone.hps");
}

}  // namespace pebble::sample

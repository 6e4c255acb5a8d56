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
        write_whole_file(folder / label, stand_in(label, sizes.between(1024, 24576), variant));
    }
    fs::create_directories(folder / kEmptyMusicFolder);
    const fs::path menu = folder / "music/menu";
    fs::create_directories(menu / "x.hps");
    write_whole_file(menu / "x.hps/inside.hps", stand_in("inside.hps", 2000, variant));
    write_whole_file(menu / "notes.txt", stand_in("notes.txt", 100, variant));
    write_whole_file(menu / "menu_calm.hps.bak", stand_in("menu_calm.hps.bak", 3000, variant));
}

}  // namespace pebble::sample

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace pebble::fuzz {

// The readers that take a path get the input through one file per fuzzing process, removed when
// the process ends normally.
class InputFile {
public:
    explicit InputFile(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("pebble-fuzz-" + std::to_string(::getpid()) + "-" + name)) {}
    ~InputFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    const std::filesystem::path& write(const std::uint8_t* data, std::size_t size) {
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path_;
    }

private:
    std::filesystem::path path_;
};

}  // namespace pebble::fuzz

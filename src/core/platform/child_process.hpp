#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pebble::platform {

// Whether this system lets the program start others (a page in a browser does not).
bool starts_programs();

// Another program started by this one: watched until it ends, ended on request.
class ChildProcess {
public:
    // Starts `program` with `arguments` (the first is its own name) and this process's environment,
    // with the default action for a closed pipe; nothing, with errno in `error`, where it cannot.
    static std::optional<ChildProcess> start(const std::filesystem::path& program, std::vector<std::string> arguments,
                                             int& error);

    // Whether it has ended (or is no longer ours to wait for); reaps it.
    bool has_ended();
    // Asks it to end, then kills it once its grace is over, so that it cannot hold the caller.
    void end();
    // Its exit code, once it has ended by exiting; nothing when a signal ended it.
    std::optional<int> exit_code() const;

    // How far it has read `file` (an absolute, normal path), from the system's view of its open
    // files; nothing when the system does not say (no /proc, the file not open yet).
    std::optional<std::uint64_t> read_position(const std::filesystem::path& file);

private:
    explicit ChildProcess(int id) : id_(id) {}

    int id_;
    int status_ = 0;
    std::optional<std::string> descriptor_;  // the one it reads `file` through, once found
};

}  // namespace pebble::platform

#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace pebble::test {

// A mount over a test's folder, undone at the end: the faults a machine has and root cannot
// bypass (a full file system, a read-only one). Mounting needs root; where it is not permitted,
// `refused()` says why and the test skips.
class TestMount {
public:
    // A tmpfs of `bytes` over `folder`.
    static TestMount small_tmpfs(const std::filesystem::path& folder, std::size_t bytes);
    // `folder` bound read-only over itself.
    static TestMount read_only(const std::filesystem::path& folder);

    ~TestMount();
    TestMount(TestMount&& other) noexcept;
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;
    TestMount& operator=(TestMount&&) = delete;

    const std::string& refused() const { return refused_; }

private:
    TestMount() = default;

    std::filesystem::path folder_;
    int layers_ = 0;  // mounts stacked on the folder
    std::string refused_;
};

}  // namespace pebble::test

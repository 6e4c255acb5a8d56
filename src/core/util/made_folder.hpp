#pragma once

#include <filesystem>
#include <string>

namespace pebble {

// A folder made for a run's output when it is missing ("seeds/"), removed again when the object
// goes if it is still empty: a run that fails or is stopped leaves no empty folder behind. A
// folder that was there before is left alone.
class MadeFolder {
public:
    // An Error naming the folder when it cannot be made.
    explicit MadeFolder(const std::filesystem::path& folder);
    ~MadeFolder();
    MadeFolder(const MadeFolder&) = delete;
    MadeFolder& operator=(const MadeFolder&) = delete;

private:
    std::filesystem::path folder_;
    bool made_ = false;
};

}  // namespace pebble

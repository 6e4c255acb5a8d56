#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "sample_disc.hpp"
#include "support/temp_folder.hpp"
#include "util/json_file.hpp"

namespace pebble::test {

// A fresh working folder made by the sample builder (the sample disc, its game kit and the
// program's own Data/), made the working directory for the life of the object, as the window
// expects of its folder.
class WorkingFolder {
public:
    explicit WorkingFolder(const sample::SampleOptions& sample = {});
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return folder_.path(); }
    // Changes members of "Data/options.json" before a window reads it.
    void set_options(const Json& members) const;

private:
    TempFolder folder_;
    std::filesystem::path previous_;
};

// The text of a file of the working folder.
QString read_text(const std::filesystem::path& path);

}  // namespace pebble::test

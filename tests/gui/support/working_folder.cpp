/*
 * Builds the sample folder and moves the whole process into it, so relative paths resolve there
 * until the object is destroyed.
 */
#include "support/working_folder.hpp"

#include <QFile>
#include <nlohmann/json.hpp>

namespace pebble::test {

WorkingFolder::WorkingFolder(const sample::SampleOptions& sample) : previous_(std::filesystem::current_path()) {
    sample::write_working_folder(folder_.path(), sample);
    std::filesystem::current_path(folder_.path());
}

WorkingFolder::~WorkingFolder() {
    // This body runs before folder_ is destroyed, so the process leaves the folder first; the
    // error code keeps a failed move from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

void WorkingFolder::set_options(const Json& members) const {
    Json options = read_json_file(folder_.path() / "Data/options.json", 1 << 20);
    options.update(members);
    write_json_file(folder_.path() / "Data/options.json", options);
}

QString read_text(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

}  // namespace pebble::test

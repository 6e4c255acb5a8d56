#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "disc/output_file.hpp"
#include "util/made_folder.hpp"
#include "util/output_lock.hpp"
#include "util/partial_file.hpp"
#include "util/stop_check.hpp"

namespace pebble {

// Everything a run writes, from the lock to the last rename: the image, the log, the page and the
// patch are written in partial files and put in place together by `commit`, under the output's
// lock, or not at all: a transaction dropped before it commits (a failure, a stop) removes what
// it wrote and leaves an earlier output as it was.
class OutputTransaction {
public:
    // Takes the output's lock (see OutputLock): `waiting`, when given, is called once and the
    // transaction waits for another run, calling `stop` meanwhile; without it a held lock is
    // refused. `log` and `report` say which files beside the image this run writes.
    OutputTransaction(std::filesystem::path output, bool log, bool report, const std::function<void()>& waiting,
                      const StopCheck& stop);
    OutputTransaction(const OutputTransaction&) = delete;
    OutputTransaction& operator=(const OutputTransaction&) = delete;

    // Makes the partial folder the run's files are written in; before the first byte is written.
    void open_partials();
    // The image's partial file in that folder (made first when missing); a run whose image goes
    // elsewhere opens none.
    OutputFile& open_image(CopyMethod method);
    OutputFile& image() { return *image_; }
    // The folder the log and the page are written in until they take their places.
    const std::shared_ptr<PartialFolder>& partials() const { return partials_; }
    void add_log(PartialFile log) { log_.emplace(std::move(log)); }
    void add_page(PartialFile page) { page_.emplace(std::move(page)); }
    // The patch of build-code mode, made from the finished image before that takes its place;
    // `make` is given the image's partial file and writes the patch at `path`, whose folder is
    // made here when missing (and removed again if the transaction does not commit).
    void add_patch(const std::filesystem::path& path,
                   const std::function<PartialFile(const std::filesystem::path& image)>& make);

    // Puts the patch, the image, the log and the page in place, in that order, then removes what
    // an earlier run left beside the image that this one did not replace; returns the line that
    // tells the player of those, if any. Every file goes and the lock with them.
    std::optional<std::string> commit();

private:
    std::filesystem::path output_;
    bool log_wanted_;
    bool report_wanted_;
    // Let go in the reverse order: the files before their folders, the lock last.
    OutputLock lock_;
    std::optional<MadeFolder> patch_folder_;
    std::shared_ptr<PartialFolder> partials_;
    std::optional<PartialFile> patch_;
    std::unique_ptr<OutputFile> image_;
    std::optional<PartialFile> log_;
    std::optional<PartialFile> page_;
};

}  // namespace pebble

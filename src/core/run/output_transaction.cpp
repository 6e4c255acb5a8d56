#include "run/output_transaction.hpp"

#include "run/earlier_output_set.hpp"

namespace pebble {

OutputTransaction::OutputTransaction(std::filesystem::path output, bool log, bool report,
                                     const std::function<void()>& waiting, const StopCheck& stop)
    : output_(std::move(output)), log_wanted_(log), report_wanted_(report), lock_(output_, waiting, stop) {}

void OutputTransaction::open_partials() { partials_ = std::make_shared<PartialFolder>(output_, "the output image"); }

OutputFile& OutputTransaction::open_image(CopyMethod method) {
    if (!partials_) open_partials();
    image_ = std::make_unique<OutputFile>(output_, method, partials_);
    return *image_;
}

void OutputTransaction::add_patch(const std::filesystem::path& path,
                                  const std::function<PartialFile(const std::filesystem::path& image)>& make) {
    patch_folder_.emplace(path.parent_path());
    patch_.emplace(make(image_->partial()));
}

std::optional<std::string> OutputTransaction::commit() {
    // The patch first: one that cannot take its place leaves an earlier output where it was.
    if (patch_) patch_->commit();
    // In this order, so that what stands at the output's name after any run is one run's image,
    // log and page; the partial folder goes with the last of them.
    const EarlierOutputSet earlier(output_, log_wanted_, report_wanted_);
    if (image_) image_->commit();
    if (log_) log_->commit();
    if (page_) page_->commit();
    earlier.remove_unwritten();
    image_.reset();
    log_.reset();
    page_.reset();
    partials_.reset();
    return earlier.note();
}

}  // namespace pebble

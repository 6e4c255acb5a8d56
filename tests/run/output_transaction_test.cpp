// Everything a run writes goes in place together or not at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run/folder_snapshot.hpp"
#include "run/output_transaction.hpp"
#include "support/temp_folder.hpp"
#include "util/error.hpp"
#include "util/file_io.hpp"

namespace pebble::test {
namespace {

namespace fs = std::filesystem;

void write_text(const fs::path& path, const std::string& text) {
    write_whole_file(path, Bytes(text.begin(), text.end()));
}

PartialFile written(const fs::path& path, const std::string& what, std::shared_ptr<PartialFolder> folder,
                    const std::string& text) {
    PartialFile file(path, what, std::move(folder));
    file.write(Bytes(text.begin(), text.end()));
    return file;
}

// A transaction dropped before it commits, with its log and patch written, leaves the earlier
// output set, and nothing of its own: no partial folder, no lock, no patch folder it made.
TEST(OutputTransaction, OneDroppedBeforeItsCommitLeavesTheEarlierSetAsItWas) {
    const TempFolder temp;
    write_text(temp / "out.iso", "earlier image");
    write_text(temp / "out.json", "earlier log");
    const FolderSnapshot before = snapshot(temp.path());
    {
        OutputTransaction transaction(temp / "out.iso", true, false, nullptr, {});
        transaction.open_image(CopyMethod::plain);
        transaction.add_log(written(temp / "out.json", "the log", transaction.partials(), "new log"));
        transaction.add_patch(temp / "seeds/CODE.xdelta", [&](const fs::path& image) {
            EXPECT_EQ(image.filename(), "out.iso");  // the tool reads the image under its own name
            return written(temp / "seeds/CODE.xdelta", "the patch", nullptr, "patch");
        });
        EXPECT_TRUE(fs::is_directory(temp / "seeds"));
    }
    expect_unchanged(before, snapshot(temp.path()));
}

// While one transaction holds an output, another that may not wait is refused as a busy output,
// naming it; once the first is gone the output is free again.
TEST(OutputTransaction, AHeldOutputIsRefusedAsBusy) {
    const TempFolder temp;
    const fs::path output = temp / "out.iso";
    {
        const OutputTransaction holder(output, false, false, nullptr, {});
        try {
            const OutputTransaction second(output, false, false, nullptr, {});
            FAIL() << "the held output was taken twice";
        } catch (const Error& error) {
            EXPECT_EQ(error.kind(), RefusalKind::output_busy);
            EXPECT_EQ(error.refusal().subject, (Subject{SubjectKind::path, output.string()}));
            EXPECT_STREQ(error.what(),
                         ("cannot write the output image " + output.string() + ": another run is writing it").c_str());
        }
    }
    EXPECT_NO_THROW(OutputTransaction(output, false, false, nullptr, {}));
}

}  // namespace
}  // namespace pebble::test

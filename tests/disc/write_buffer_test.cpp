#include "disc/write_buffer.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "support/temp_folder.hpp"
#include "util/bytes.hpp"
#include "util/error.hpp"
#include "util/partial_file.hpp"

namespace pebble {
namespace {

// A write that fails on the writer thread reaches the filling thread as the file's own error, at
// the latest when it flushes, and the writer ends with the object (no hang, no crash).
TEST(WriteBuffer, FailedWriteOnTheWriterThreadIsThrownToTheFillingThread) {
    for (const std::size_t buffers : {std::size_t{1}, 3 * WritePipeline::kBufferCount}) {
        SCOPED_TRACE(buffers);
        test::TempFolder folder;
        PartialFile file(folder / "out.iso", "the output image");
        // Every write to the file now fails as on a full disc.
        const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(full, 0);
        ASSERT_GE(::dup2(full, file.descriptor()), 0);
        ::close(full);
        std::string message = "no error";
        try {
            WriteBuffer buffer(file);
            buffer.append(Bytes(buffers * WritePipeline::kBufferSize + 5, 0xAB));
            buffer.flush();
        } catch (const Error& error) {
            message = error.what();
        }
        EXPECT_EQ(message,
                  "cannot write the output image " + (folder / "out.iso").string() + ": No space left on device");
    }
}

}  // namespace
}  // namespace pebble

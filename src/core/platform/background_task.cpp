#include "platform/background_task.hpp"

#include <utility>

namespace pebble::platform {

#if defined(__EMSCRIPTEN__)

BackgroundTask::BackgroundTask(std::function<void()> work) : work_(std::move(work)) {}

BackgroundTask::~BackgroundTask() = default;

void BackgroundTask::join() {
    // Taken out first: the work's captures go when it ends, as they do on a thread.
    if (const std::function<void()> work = std::exchange(work_, nullptr)) work();
}

#else

BackgroundTask::BackgroundTask(std::function<void()> work)
    : work_(std::move(work)), thread_([this] {
          try {
              work_();
          } catch (...) {
              failure_ = std::current_exception();
          }
          // What the work captured goes with it, not with this object.
          work_ = nullptr;
      }) {}

BackgroundTask::~BackgroundTask() {
    if (thread_.joinable()) thread_.join();
}

void BackgroundTask::join() {
    if (!thread_.joinable()) return;
    thread_.join();
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

#endif

}  // namespace pebble::platform

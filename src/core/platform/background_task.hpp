#pragma once

#include <exception>
#include <functional>

#if !defined(__EMSCRIPTEN__)
#include <thread>
#endif

namespace pebble::platform {

// Work done beside the caller's own: started at once on a thread of its own, and `join` waits for
// it and rethrows what it failed with. Where the system gives a program one thread (a page in a
// browser), the work runs inside `join` instead, so the caller's order is the only difference.
// The work must not touch what the caller uses until `join` returns.
class BackgroundTask {
public:
    explicit BackgroundTask(std::function<void()> work);
    // Waits for the work where it was not joined; what it failed with is dropped then.
    ~BackgroundTask();
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    // Waits for the work to end and rethrows its exception, if it threw; once.
    void join();

private:
    std::function<void()> work_;
    std::exception_ptr failure_;
#if !defined(__EMSCRIPTEN__)
    std::thread thread_;  // last: started once the rest stands
#endif
};

}  // namespace pebble::platform

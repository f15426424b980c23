// For tests of readers that must not wait on a FIFO: runs a call and tells whether it returned
// within two seconds. A call that blocks on the FIFO is let go by opening the FIFO's other end
// (again and again, for calls that open it more than once), so the test ends either way.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>
#include <unistd.h>

namespace tav::testing {

inline bool returnsPromptly(const std::function<void()>& call, const std::filesystem::path& fifo) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        call();
        done.set_value();
    });
    const bool prompt = finished.wait_for(std::chrono::seconds(2)) == std::future_status::ready;
    while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    worker.join();
    return prompt;
}

} // namespace tav::testing

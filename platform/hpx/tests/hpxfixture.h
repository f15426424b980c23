// Shared pieces of the device interface tests: a simulated controller folder per test, key
// configuration files made with OrvLyt, and whole-file helpers.
#pragma once

#include "hpx/orvhpx.h"
#include "keyconfigurationfile.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hpxtest {

namespace fs = std::filesystem;

using tav::testing::keyConfiguration;
using tav::testing::readFile;

inline void writeFile(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A private scratch folder under the test program's home, emptied first.
inline fs::path scratchFolder(std::string_view name) {
    const char* home = std::getenv("TAV_TEST_HOME");
    fs::path base = home != nullptr ? fs::path(home) : fs::temp_directory_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path folder =
        base / "scratch" / (std::string(name) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Every progress call a transfer made.
struct Progress {
    std::vector<std::int32_t> percents;
    std::vector<std::thread::id> threads;
    std::vector<intptr_t> contexts;
    int stopAtCall = -1; // answer 0 at this call (0-based)

    static std::int32_t callback(std::int32_t percent, intptr_t context) {
        auto* self = reinterpret_cast<Progress*>(context);
        self->percents.push_back(percent);
        self->threads.push_back(std::this_thread::get_id());
        self->contexts.push_back(context);
        return static_cast<int>(self->percents.size()) - 1 == self->stopAtCall ? 0 : 1;
    }
    intptr_t context() { return reinterpret_cast<intptr_t>(this); }
};

} // namespace hpxtest

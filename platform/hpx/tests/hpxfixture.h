// Shared pieces of the device interface tests: a simulated controller folder per test, key
// configuration files made with OrvLyt, and whole-file helpers.
#pragma once

#include "hpx/orvhpx.h"
#include "lyt/orvlyt.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace hpxtest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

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

// A valid key configuration file with the given user info, made by OrvLyt itself.
inline std::string keyConfiguration(const fs::path& scratch, std::string_view userInfo) {
    const fs::path file = scratch / "made.lyt";
    fs::remove(file);
    const LytFileHandle h = LytCreateFileA(file.c_str());
    EXPECT_NE(h, LYT_INVALID_HANDLE);
    LytWriteUserInfoA(h, userInfo.data(), static_cast<std::int32_t>(userInfo.size()));
    EXPECT_EQ(LytCloseFile(h), 1);
    return readFile(file);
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

// For tests that need a valid key configuration file: one made by OrvLyt itself (so the test
// needs OrvLyt), and whole-file reading.
#pragma once

#include "lyt/orvlyt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace tav::testing {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The bytes of a key configuration file with the given user info, made as `scratch`/made.lyt.
inline std::string keyConfiguration(const std::filesystem::path& scratch,
                                    std::string_view userInfo) {
    const std::filesystem::path file = scratch / "made.lyt";
    std::filesystem::remove(file);
    const LytFileHandle h = LytCreateFileA(file.c_str());
    EXPECT_NE(h, LYT_INVALID_HANDLE);
    LytWriteUserInfoA(h, userInfo.data(), static_cast<std::int32_t>(userInfo.size()));
    EXPECT_EQ(LytCloseFile(h), 1);
    return readFile(file);
}

} // namespace tav::testing

/*
 * Keeps a Windows-style last error value for each thread and translates errno numbers into Windows
 * error codes.
 */
#include "platform/lasterror.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <thread>

using namespace tav::win;

TEST(LastError, IsPerThread) {
    SetLastError(ERROR_CRC);
    // Starts at 1 so that the 0 expected later must have been read by the new thread.
    std::uint32_t seenInOther = 1;
    std::thread t([&] {
        seenInOther = GetLastError();
        SetLastError(ERROR_ACCESS_DENIED);
    });
    t.join();
    EXPECT_EQ(seenInOther, 0u);
    EXPECT_EQ(GetLastError(), ERROR_CRC);
}

TEST(LastError, MapsErrno) {
    // The mapping cannot be reversed: EACCES and EPERM both give 5.
    const struct {
        int err;
        std::uint32_t win;
    } cases[] = {{0, 0},       {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4},   {EACCES, 5},
                 {EPERM, 5},   {EBADF, 6},  {ENOMEM, 8},  {ENOSPC, 112}, {EEXIST, 80},
                 {EINVAL, 87}, {EROFS, 19}, {EFBIG, 223}};
    for (const auto& c : cases) {
        EXPECT_EQ(errorFromErrno(c.err), c.win) << "errno " << c.err;
    }
    setLastErrorFromErrno(EACCES);
    EXPECT_EQ(GetLastError(), 5u);
}

// Damaged files: each fails to open with its own error and stays as it was.
#include "lytfixtures.h"

#include <functional>
#include <vector>

using namespace lyttest;
using namespace tav::win;

namespace {

class LytDamaged : public LytTest {};

// Damages a copy of one valid file per case, opens it and expects either the given error or
// success. Wrong structure gives ERROR_INVALID_DATA, and intact structure with a wrong checksum
// gives ERROR_CRC.
TEST_F(LytDamaged, EachFailsWithItsErrorAndStaysUnchanged) {
    using Damage = std::function<void(std::string&)>;
    struct Case {
        const char* what;
        Damage damage;
        bool reseal;         // fix the checksum after the damage, so that only the damage shows
        std::uint32_t error; // 0: the file opens
    };
    // The returned closure holds n by value, since the parameter is gone by the time the case
    // runs.
    auto cutTo = [](std::size_t n) { return [n](std::string& f) { f.resize(n); }; };
    auto setByte = [](std::size_t at, int v) {
        return [at, v](std::string& f) { f[at] = static_cast<char>(v); };
    };
    // With one panel the trailer starts where a second block would.
    const std::size_t trailer = blockAt(1);
    // Label and count rows are resealed, so a reader that skipped those tests would open the file.
    // With a count of 0 the trailer belongs directly after the header, at byte 256, where this
    // file has its block. The flipped bytes keep their old checksum, one each in header, block and
    // trailer.
    const std::vector<Case> cases = {
        {"empty file", cutTo(0), false, ERROR_INVALID_DATA},
        {"header one byte short", cutTo(255), false, ERROR_INVALID_DATA},
        {"header only", cutTo(256), false, ERROR_INVALID_DATA},
        {"block one byte short", cutTo(trailer - 1), false, ERROR_INVALID_DATA},
        {"trailer cut", cutTo(fileSize(1) - 8), false, ERROR_INVALID_DATA},
        {"file one byte short", cutTo(fileSize(1) - 1), false, ERROR_INVALID_DATA},
        {"wrong version label", setByte(0, 'v'), true, ERROR_INVALID_DATA},
        {"wrong date label", setByte(18, ';'), true, ERROR_INVALID_DATA},
        {"panel count 17", setByte(130, 17), true, ERROR_INVALID_DATA},
        {"panel count 255", setByte(130, 255), true, ERROR_INVALID_DATA},
        {"panel count 2 with one block", setByte(130, 2), true, ERROR_INVALID_DATA},
        {"panel count 0 with one block", setByte(130, 0), true, ERROR_INVALID_DATA},
        {"wrong trailer label", setByte(trailer + 13, '_'), true, ERROR_INVALID_DATA},
        {"flipped byte in a block", setByte(blockAt(0) + 300, 0x01), false, ERROR_CRC},
        {"flipped byte in the header", setByte(40, 'x'), false, ERROR_CRC},
        {"flipped byte in the trailer", setByte(trailer + 14, 0x01), false, ERROR_CRC},
        {"checksum off by one", [](std::string& f) { f.back() = static_cast<char>(f.back() + 1); },
         false, ERROR_CRC},
        // Not damage: the user info label is not tested, bytes after the trailer not read.
        {"wrong user info label", setByte(30, 'u'), true, 0},
        {"one byte after the trailer", [](std::string& f) { f.push_back('\x5A'); }, false, 0},
    };
    const std::string valid = Golden(1).put(39, "user text").sealed();
    const std::string validPath = file("valid.lyt", valid);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = valid;
        c.damage(bytes);
        if (c.reseal) {
            // The checksum is the last byte of the file and has to be computed after the damage is
            // in place.
            bytes.back() = static_cast<char>(checksumOf(bytes));
        }
        const std::string p = file("damaged.lyt", bytes);
        SetLastError(0);
        h = LytOpenFileA(p.c_str());
        if (c.error == 0) {
            ASSERT_NE(h, LYT_INVALID_HANDLE) << "error " << GetLastError();
            ASSERT_EQ(LytCloseFile(h), 1);
        } else {
            EXPECT_EQ(h, LYT_INVALID_HANDLE);
            // Read before any further library call, which could replace the error.
            EXPECT_EQ(GetLastError(), c.error);
            // The library is closed again: the next open works.
            ASSERT_NE(open(validPath), LYT_INVALID_HANDLE);
            ASSERT_EQ(LytCloseFile(h), 1);
        }
        h = LYT_INVALID_HANDLE;
        // This holds for the files that open too: closing them unmodified must not repair the odd
        // label or drop the extra byte.
        EXPECT_TRUE(sameBytes(bytes, readFile(p)));
    }
}

TEST_F(LytDamaged, FileWithoutPanelsIsValid) {
    const std::string bytes = Golden(0).sealed();
    // 272 bytes are the 256 of the header and the 16 of the trailer.
    ASSERT_EQ(bytes.size(), 272u);
    open(file("none.lyt", bytes));
    // The marker 0xEE makes sure that each 0 below was written by the reader.
    std::uint8_t count = 0xEE;
    std::uint8_t valid = 0xEE;
    EXPECT_EQ(LytReadPanelCount(h, &count), 1);
    EXPECT_EQ(LytReadValidPanelCount(h, &valid), 1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(valid, 0);
    // No panel to write to.
    EXPECT_EQ(LytWriteSpecialLedNumber(h, 0, 0, 0, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(LytCloseFile(h), 1);
}

} // namespace

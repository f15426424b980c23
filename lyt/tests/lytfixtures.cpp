/*
 * Builds the expected files byte by byte and gives tests a clean folder and a tracked handle. A
 * test usually seals a Golden, writes it with LytTest::file, drives the library through the handle
 * in h, and compares what readFile returns using sameBytes. The checksum is added on a copy when
 * sealing, so further puts remain possible afterwards. SetUp must run before the path helpers,
 * because it sets the folder they use.
 */
#include "lytfixtures.h"

#include <fstream>
#include <iterator>

namespace lyttest {

Golden::Golden(int panels_, std::string_view date)
    : bytes(fileSize(panels_), '\0'), panels(panels_) {
    // The date may take the 11 bytes from 19 to 29; anything longer is overwritten by the label at
    // 30. User text starts at 39, right after that label.
    put(0, "Version:").put(8, "01.00");
    put(14, "Date:").put(19, date);
    put(30, "UserInfo:");
    put(128, {1, 3, panels});
    for (int p = 0; p < panels; ++p) {
        // Fills the four layer records of 64 bytes at the start of the block; the key records
        // after them stay zero.
        bytes.replace(blockAt(p), 256, 256, '\xFF');
    }
    put(blockAt(panels), "ScanCodes..:  ");
}

Golden& Golden::put(std::size_t at, std::string_view text) {
    // Overwrites in place while the text fits; text running past the end would make the file
    // longer.
    bytes.replace(at, text.size(), text);
    return *this;
}

Golden& Golden::put(std::size_t at, std::initializer_list<int> values) {
    for (const int v : values) {
        bytes[at++] = static_cast<char>(v);
    }
    return *this;
}

std::string Golden::sealed() const {
    std::string out = bytes;
    // checksumOf skips the last byte, so its previous value does not matter.
    out.back() = static_cast<char>(checksumOf(out));
    return out;
}

std::uint8_t checksumOf(std::string_view file) {
    unsigned sum = 0;
    // Writing i + 1 < size, not i < size - 1, keeps an empty input from wrapping around.
    for (std::size_t i = 0; i + 1 < file.size(); ++i) {
        sum += static_cast<unsigned char>(file[i]);
    }
    // For a sum of 0x1234 the result is 0xCC, since 0x34 + 0xCC = 0x100.
    return static_cast<std::uint8_t>(0u - sum);
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Cannot match a golden file, which has at least 272 bytes, so a missing file shows up as
        // a difference.
        return "<missing>";
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

::testing::AssertionResult sameBytes(std::string_view expected, std::string_view actual) {
    if (expected == actual) {
        return ::testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
        ++at;
    }
    auto byteAt = [](std::string_view s, std::size_t i) {
        // For "abc" against "ab" the offset is 2, with 99 expected and "end" found.
        return i < s.size() ? std::to_string(static_cast<unsigned char>(s[i])) : std::string("end");
    };
    return ::testing::AssertionFailure()
           << "sizes " << expected.size() << " (expected) and " << actual.size()
           << ", first difference at offset " << at << ": expected " << byteAt(expected, at)
           << ", got " << byteAt(actual, at);
}

void LytTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::path(TAV_TEST_BINARY_DIR) / "lyt-files" / info->test_suite_name() / info->name();
    std::error_code ec;
    // Removes what an earlier run left behind. With the error code a failed removal does not
    // throw, whereas creating the folder may.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
}

void LytTest::TearDown() {
    if (h != LYT_INVALID_HANDLE) {
        // The result is ignored because a test may have closed h already, in which case the
        // library just refuses it.
        LytCloseFileEx(h, 0);
    }
}

std::string LytTest::file(std::string_view name, std::string_view bytes) const {
    std::error_code ec;
    // Lets an existing read-only file be overwritten; for a new name the error is dropped.
    fs::permissions(dir / name, fs::perms::owner_write, fs::perm_options::add, ec);
    writeFile(dir / name, bytes);
    return path(name);
}

LytFileHandle LytTest::open(const std::string& p) {
    h = LytOpenFileA(p.c_str());
    // A fatal ASSERT needs a void function, so a failure is recorded here and the test carries on.
    EXPECT_NE(h, LYT_INVALID_HANDLE) << p << ": error " << GetLastError();
    return h;
}

LytFileHandle LytTest::createWith(const std::string& p, int panels) {
    h = LytCreateFileA(p.c_str());
    EXPECT_NE(h, LYT_INVALID_HANDLE) << p << ": error " << GetLastError();
    EXPECT_EQ(LytWritePanelCount(h, static_cast<std::uint8_t>(panels)), 1);
    // The fixed date matches Golden's default, which makes the saved bytes predictable.
    EXPECT_EQ(LytWriteFileBuildDateA(h, "2000-01-01", 10), 1);
    return h;
}

} // namespace lyttest

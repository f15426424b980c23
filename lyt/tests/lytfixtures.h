// Shared pieces of the key configuration file tests: files laid out by hand from the format's
// tables, byte comparison with a readable message, and a fixture with a private folder.
#pragma once

#include "lyt/orvlyt.h"
#include "platform/lasterror.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lyttest {

namespace fs = std::filesystem;

// Positions written out from the format's tables on purpose: the tests hold the library to the
// tables, not to its own constants.
inline std::size_t blockAt(int panel) {
    return 256 + 12544 * static_cast<std::size_t>(panel);
}
inline std::size_t layerAt(int panel, int layer) {
    return blockAt(panel) + 64 * static_cast<std::size_t>(layer);
}
inline std::size_t keyAt(int panel, int layer, int key) {
    return blockAt(panel) + 256 + (128 * static_cast<std::size_t>(layer) + key) * 24;
}
inline std::size_t fileSize(int panels) {
    return 272 + 12544 * static_cast<std::size_t>(panels);
}
// Byte of each LED type 0-11 in a layer record.
inline constexpr int kLedByte[12] = {0, 1, 2, 8, 9, 10, 11, 3, 12, 13, 14, 15};

// A file as a new one looks after its build date was set to `date`.
class Golden {
public:
    explicit Golden(int panels, std::string_view date = "2000-01-01");
    Golden& put(std::size_t at, std::string_view text);
    Golden& put(std::size_t at, std::initializer_list<int> bytes);
    // The bytes with trailer byte 15 set so that the byte sum is 0 modulo 256.
    std::string sealed() const;

    std::string bytes;
    int panels;
};

// The negated 8-bit sum of all bytes but the last.
std::uint8_t checksumOf(std::string_view file);

std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, std::string_view bytes);

// Equal bytes; otherwise says where they first differ.
::testing::AssertionResult sameBytes(std::string_view expected, std::string_view actual);

// A private folder per test; the open file is closed without saving after each test, so that a
// failing test does not hold the library's one slot for the next.
class LytTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(std::string_view name) const { return (dir / name).string(); }
    // Writes `bytes` as `name` and returns its path.
    std::string file(std::string_view name, std::string_view bytes) const;
    // Opens `p`, expecting success; the handle is also kept in `h`.
    LytFileHandle open(const std::string& p);
    // Creates `p` with `panels` panels and the build date 2000-01-01, left open in `h`.
    LytFileHandle createWith(const std::string& p, int panels);

    fs::path dir;
    LytFileHandle h = LYT_INVALID_HANDLE;
};

} // namespace lyttest

// Arbitrary bytes as a key configuration file: opened, read through every reader over every
// index range (and just past it), and closed without saving. Most mutations break the layout or
// the checksum; such a file is also repaired just enough to pass the open and opened again, so
// that the readers see damaged content too.
#include "lyt/orvlyt.h"
#include "platform/lasterror.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A private folder holding the one input file, removed at exit.
struct Scratch {
    fs::path folder;
    std::string file;
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/lyt-fuzz-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) {
            std::abort();
        }
        folder = tmpl;
        file = (folder / "input.lyt").string();
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

void writeInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// The input made into a file that passes the open's checks: a panel count of at most 16, the
// labels in place, the length the count asks for, and a correct checksum. Empty when the input
// is too short to give a header.
std::vector<std::uint8_t> repaired(const std::uint8_t* data, std::size_t size) {
    if (size < 256) {
        return {};
    }
    std::vector<std::uint8_t> bytes(data, data + size);
    bytes[130] = static_cast<std::uint8_t>(bytes[130] % 17);
    const std::size_t end = 256 + 12544 * std::size_t{bytes[130]} + 16;
    bytes.resize(end);
    auto put = [&bytes](std::size_t at, std::string_view label) {
        std::copy(label.begin(), label.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, "Version:");
    put(14, "Date:");
    put(end - 16, "ScanCodes..:  ");
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < end; ++i) {
        sum += bytes[i];
    }
    bytes[end - 1] = static_cast<std::uint8_t>(0u - sum);
    return bytes;
}

void readTexts(LytFileHandle h) {
    using ReadA = std::int32_t (*)(LytFileHandle, char*, std::int32_t);
    using ReadW = std::int32_t (*)(LytFileHandle, char16_t*, std::int32_t);
    for (const ReadA read : {&LytReadFileVersionA, &LytReadFileBuildDateA, &LytReadUserInfoA}) {
        for (const std::int32_t length : {0, 1, 2, 6, 7, 11, 12, 89, 90, 256}) {
            // Exactly the size announced, so that the sanitizer sees any write past it.
            std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 1));
            read(h, buffer.data(), length);
        }
    }
    for (const ReadW read : {&LytReadFileVersionW, &LytReadFileBuildDateW, &LytReadUserInfoW}) {
        for (const std::int32_t size : {0, 1, 2, 6, 7, 11, 12, 89, 90, 256}) {
            std::vector<char16_t> buffer(static_cast<std::size_t>(size > 0 ? size : 1));
            read(h, buffer.data(), size);
        }
    }
}

void readPanels(LytFileHandle h, unsigned panels) {
    std::vector<std::uint8_t> codes(22);
    std::uint8_t value = 0, press = 0, release = 0;
    for (unsigned p = 0; p <= panels; ++p) {
        const auto panel = static_cast<std::uint8_t>(p);
        for (std::uint8_t layer = 0; layer <= 4; ++layer) {
            for (std::int32_t type = -1; type <= 12; ++type) {
                LytReadSpecialLedNumber(h, panel, layer, type, &value);
            }
            for (std::uint8_t index = 0; index <= 9; ++index) {
                LytReadKeySwitchNumber(h, panel, layer, index, &value);
            }
            // Every key of the counted panels and layers; one probe past the ranges otherwise.
            const unsigned keys = p < panels && layer < 4 ? 129 : 1;
            for (unsigned k = 0; k < keys; ++k) {
                LytReadKeyScanCodes(h, panel, layer, static_cast<std::uint8_t>(k), codes.data(),
                                    &press, &release);
            }
        }
        std::vector<std::int32_t> entries(16);
        LytReadPanelLockGroupEx(h, panel, entries.data(), 16);
        LytReadPanelLockGroupEx(h, panel, entries.data(), 17);
    }
}

void readLockGroups(LytFileHandle h) {
    for (const std::uint8_t count : {std::uint8_t{16}, std::uint8_t{5}, std::uint8_t{0}}) {
        LytReadPanelLockGroup(h, nullptr, 0);
        std::vector<std::int32_t> entries(count > 0 ? count : 1);
        // At most one group per panel, and one call more that ends the enumeration.
        for (int i = 0; i < 18 && LytReadPanelLockGroup(h, entries.data(), count) == 1; ++i) {
        }
    }
    std::vector<std::int32_t> entries(16);
    LytReadPanelLockGroup(h, entries.data(), 17);
}

void readEverything(LytFileHandle h) {
    std::uint8_t count = 0, valid = 0, mode = 0;
    std::uint32_t ms = 0;
    std::int32_t flag = 0;
    LytReadPanelCount(h, &count);
    LytReadValidPanelCount(h, &valid);
    LytReadPanelLockTime(h, &ms);
    LytReadKeyLayerMode(h, &mode);
    LytFileIsReadOnly(h, &flag);
    LytFileIsModified(h, &flag);
    if (count > 16 || valid > count) {
        std::abort(); // the open let through a panel count it must refuse
    }
    readTexts(h);
    readPanels(h, count);
    readLockGroups(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    writeInput(scratch.file, data, size);
    LytFileHandle h = LytOpenFileA(scratch.file.c_str());
    const std::uint32_t error = GetLastError();
    if (h == LYT_INVALID_HANDLE &&
        (error == tav::win::ERROR_CRC || error == tav::win::ERROR_INVALID_DATA)) {
        const std::vector<std::uint8_t> fixed = repaired(data, size);
        if (!fixed.empty()) {
            writeInput(scratch.file, fixed.data(), fixed.size());
            h = LytOpenFileA(scratch.file.c_str());
        }
    }
    if (h != LYT_INVALID_HANDLE) {
        readEverything(h);
        if (LytCloseFileEx(h, 0) != 1) {
            std::abort();
        }
    }
    return 0;
}

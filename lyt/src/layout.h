// Byte layout of the key configuration file: the one place that knows where each field lives.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tav::lyt::layout {

// A file is a header, one block per counted panel, and a trailer; nothing follows the trailer.
inline constexpr std::size_t kHeaderSize = 256;
inline constexpr std::size_t kBlockSize = 12544;
inline constexpr std::size_t kTrailerSize = 16;
inline constexpr std::size_t kMaxPanels = 16;
inline constexpr std::size_t kMaxFileSize = kHeaderSize + kMaxPanels * kBlockSize + kTrailerSize;

// A header text and the label in front of it; writing the text rewrites both.
struct TextField {
    std::size_t labelOffset;
    std::string_view label;
    std::size_t textOffset;
    std::size_t size;
};
inline constexpr TextField kVersion{0, "Version:", 8, 6};
inline constexpr TextField kBuildDate{14, "Date:", 19, 11};
inline constexpr TextField kUserInfo{30, "UserInfo:", 39, 89};

// Header bytes.
inline constexpr std::size_t kFormatFlag = 128;
inline constexpr std::size_t kRevision = 129;
inline constexpr std::size_t kPanelCount = 130;
inline constexpr std::size_t kKeyLayerMode = 134;
inline constexpr std::size_t kLockTime = 136;  // u16 little-endian
inline constexpr std::size_t kLockMasks = 144; // 16 x u16 big-endian, entry i for panel i

inline constexpr std::uint8_t kCurrentFormatFlag = 1;
inline constexpr std::uint8_t kCurrentRevision = 3;
inline constexpr std::uint8_t kMaxKeyLayerMode = 2;
inline constexpr std::uint32_t kMaxLockTime = 65535;

// Panel block: four layer records, then the key entries of all layers.
inline constexpr std::size_t kLayers = 4;
inline constexpr std::size_t kKeys = 128;
inline constexpr std::size_t kLayerRecordSize = 64;
inline constexpr std::size_t kLayerRecordsSize = kLayers * kLayerRecordSize;
inline constexpr std::size_t kKeyEntrySize = 24;
inline constexpr std::size_t kKeyCodeBytes = 22; // after the u16 little-endian count word

constexpr std::size_t keyEntryOffset(std::size_t layer, std::size_t key) {
    return kLayerRecordsSize + (kKeys * layer + key) * kKeyEntrySize;
}

// Count word: bits 0-4 press count, bits 5-9 release count.
inline constexpr unsigned kCountBits = 5;
inline constexpr unsigned kCountMask = 31;

// Layer record: the byte of each LED type (the order is historical, type 7 sits before 3-6).
inline constexpr std::size_t kLedTypes = 12;
inline constexpr std::array<std::size_t, kLedTypes> kLedByte = {0,  1, 2,  8,  9,  10,
                                                                11, 3, 12, 13, 14, 15};
// Key switch numbers 0 to 8 live in layer record 0 only.
inline constexpr std::size_t kKeySwitchByte = 48;
inline constexpr std::size_t kKeySwitches = 9;
// Bytes that older revisions left undefined and the upgrade sets to "none".
inline constexpr std::array<std::size_t, 3> kUpgradeLayerBytes = {5, 6, 7};
inline constexpr std::array<std::size_t, 3> kUpgradeRecord0Bytes = {48, 49, 50};

inline constexpr std::uint8_t kNone = 0xFF; // no LED, no key switch

// Trailer: label, a zero, and the byte that makes the file's byte sum 0 modulo 256.
inline constexpr std::string_view kTrailerLabel = "ScanCodes..:  ";
inline constexpr std::size_t kChecksumByte = 15;

} // namespace tav::lyt::layout

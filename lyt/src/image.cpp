/*
 * Keeps a key configuration file as raw bytes and does the work on them: filling a new image,
 * testing labels, computing the checksum, upgrading old revisions and producing the bytes to save.
 * Offsets come from the layout constants, and the accessors read or write the header and blocks in
 * place. The panel count in the header decides which blocks count towards checksum, upgrade and
 * saved file. Edits leave the stored checksum stale until serializeForSave renews it.
 */
#include "image.h"

#include <algorithm>
#include <cstring>

namespace tav::lyt {

using namespace layout;

namespace {

// Has no bounds check and adds no closing zero; the caller makes sure that the bytes fit.
void put(std::span<std::uint8_t> dst, std::size_t offset, std::string_view bytes) noexcept {
    std::copy(bytes.begin(), bytes.end(), dst.begin() + static_cast<std::ptrdiff_t>(offset));
}

bool holds(std::span<const std::uint8_t> src, std::size_t offset, std::string_view bytes) noexcept {
    return std::memcmp(src.data() + offset, bytes.data(), bytes.size()) == 0;
}

// Only the low eight bits matter; a whole block adds at most 12544 * 255, which fits the
// accumulator.
std::uint8_t sum(std::span<const std::uint8_t> bytes) noexcept {
    unsigned s = 0;
    for (const std::uint8_t b : bytes) {
        s += b;
    }
    return static_cast<std::uint8_t>(s);
}

} // namespace

void Image::makeNew(std::string_view date) {
    header.fill(0);
    setText(kVersion, "01.00");
    // One byte less than the field, so a ten-character date fills 10 of 11 bytes and a closing
    // zero remains.
    setText(kBuildDate, date.substr(0, kBuildDate.size - 1));
    setText(kUserInfo, {});
    header[kFormatFlag] = kCurrentFormatFlag;
    header[kRevision] = kCurrentRevision;
    header[kPanelCount] = 1;
    for (Block& b : blocks) {
        blank(b);
    }
    trailer.fill(0);
    // The label takes bytes 0 to 13, byte 14 stays zero, and byte 15 waits for the checksum at
    // save.
    put(trailer, 0, kTrailerLabel);
}

void Image::blank(Block& block) noexcept {
    std::fill_n(block.begin(), kLayerRecordsSize, kNone);
    std::fill(block.begin() + kLayerRecordsSize, block.end(), std::uint8_t{0});
}

// A block filled with zeros is not blank, because its layer records would have to be 0xFF.
bool Image::isBlank(const Block& block) noexcept {
    const auto keys = block.begin() + kLayerRecordsSize;
    return std::all_of(block.begin(), keys, [](std::uint8_t b) { return b == kNone; }) &&
           std::all_of(keys, block.end(), [](std::uint8_t b) { return b == 0; });
}

bool Image::headerLabelsOk() const noexcept {
    // The user info label is not part of the test: files in the field may lack it.
    return holds(header, kVersion.labelOffset, kVersion.label) &&
           holds(header, kBuildDate.labelOffset, kBuildDate.label);
}

bool Image::trailerLabelOk() const noexcept {
    return holds(trailer, 0, kTrailerLabel);
}

std::uint8_t Image::checksum() const noexcept {
    std::uint8_t s = sum(header);
    // The count is a raw header byte of up to 255, so the second test keeps the index inside the
    // 16 blocks.
    for (std::size_t p = 0; p < panelCount() && p < kMaxPanels; ++p) {
        s = static_cast<std::uint8_t>(s + sum(blocks[p]));
    }
    s = static_cast<std::uint8_t>(s + sum(std::span(trailer).first(kChecksumByte)));
    // The negated sum brings the total to 0 modulo 256: a sum of 0x34 gives 0xCC, and both add up
    // to 0x100.
    return static_cast<std::uint8_t>(0u - s);
}

std::string Image::serializeForSave() {
    const std::size_t counted = std::min(panelCount(), kMaxPanels);
    for (std::size_t p = counted; p < kMaxPanels; ++p) {
        blocks[p].fill(0);
    }
    // Must come before the trailer is appended, or the saved file would carry the old checksum.
    trailer[kChecksumByte] = checksum();
    std::string out;
    // With one counted panel this is 256 + 12544 + 16 = 12816 bytes.
    out.reserve(kHeaderSize + counted * kBlockSize + kTrailerSize);
    auto append = [&out](std::span<const std::uint8_t> bytes) {
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    append(header);
    for (std::size_t p = 0; p < counted; ++p) {
        append(blocks[p]);
    }
    append(trailer);
    return out;
}

bool Image::upgradeRevision() noexcept {
    const std::uint8_t flag = header[kFormatFlag];
    const std::uint8_t revision = header[kRevision];
    // Flag 0 is upgraded whatever its revision, flag 1 only at revision 0 or 1. Other pairs, such
    // as flag 1 with revision 4, keep their bytes.
    if (flag == 0 || (flag == 1 && revision <= 1)) {
        for (std::size_t p = 0; p < panelCount() && p < kMaxPanels; ++p) {
            for (std::size_t l = 0; l < kLayers; ++l) {
                for (const std::size_t b : kUpgradeLayerBytes) {
                    layerRecord(p, l)[b] = kNone;
                }
            }
            for (const std::size_t b : kUpgradeRecord0Bytes) {
                layerRecord(p, 0)[b] = kNone;
            }
        }
        header[kFormatFlag] = kCurrentFormatFlag;
        header[kRevision] = kCurrentRevision;
        return true;
    }
    // Returns false despite the new number, so this change alone does not make the session save.
    if (flag == 1 && revision == 2) {
        // Revision 2 differs only in its number; the file on disk may keep it.
        header[kRevision] = kCurrentRevision;
    }
    return false;
}

std::string_view Image::text(const TextField& field) const noexcept {
    const char* begin = reinterpret_cast<const char*>(header.data() + field.textOffset);
    // The search stops at the field's end, since a full field has no closing zero. The returned
    // view points into the header and follows later edits.
    const void* zero = std::memchr(begin, 0, field.size);
    return {begin,
            zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : field.size};
}

void Image::setText(const TextField& field, std::string_view bytes) noexcept {
    const std::size_t n = std::min(bytes.size(), field.size);
    // Clearing comes before copying, so the new bytes must not be a view of this same field, such
    // as text() returns.
    std::fill_n(header.begin() + field.labelOffset, field.label.size(), std::uint8_t{0});
    std::fill_n(header.begin() + field.textOffset, field.size, std::uint8_t{0});
    put(header, field.labelOffset, field.label);
    put(header, field.textOffset, bytes.substr(0, n));
}

std::uint16_t Image::lockTime() const noexcept {
    // Low byte first: 0xE8, 0x03 reads as 1000.
    return static_cast<std::uint16_t>(header[kLockTime] | (header[kLockTime + 1] << 8));
}

void Image::setLockTime(std::uint16_t ms) noexcept {
    header[kLockTime] = static_cast<std::uint8_t>(ms);
    header[kLockTime + 1] = static_cast<std::uint8_t>(ms >> 8);
}

std::uint16_t Image::lockMask(std::size_t panel) const noexcept {
    // Two bytes per panel, high byte first: panel 2 is at 148. The panel must be below 16, which
    // is not checked here.
    const std::size_t at = kLockMasks + 2 * panel;
    return static_cast<std::uint16_t>((header[at] << 8) | header[at + 1]);
}

void Image::setLockMask(std::size_t panel, std::uint16_t mask) noexcept {
    const std::size_t at = kLockMasks + 2 * panel;
    header[at] = static_cast<std::uint8_t>(mask >> 8);
    header[at + 1] = static_cast<std::uint8_t>(mask);
}

std::span<std::uint8_t, kLayerRecordSize> Image::layerRecord(std::size_t panel,
                                                             std::size_t layer) noexcept {
    // A writable window into the block: layer 2 starts at byte 128. Panel and layer are not
    // checked.
    return std::span(blocks[panel]).subspan(kLayerRecordSize * layer).first<kLayerRecordSize>();
}

std::span<std::uint8_t, kKeyEntrySize> Image::keyEntry(std::size_t panel, std::size_t layer,
                                                       std::size_t key) noexcept {
    // Layer 1, key 2 starts at 256 + (128 + 2) * 24 = 3376. A key of 128 would silently reach into
    // the next layer.
    return std::span(blocks[panel]).subspan(keyEntryOffset(layer, key)).first<kKeyEntrySize>();
}

} // namespace tav::lyt

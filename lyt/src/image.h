// The in-memory image of one key configuration file: header, always all 16 panel blocks, trailer.
#pragma once

#include "layout.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tav::lyt {

using Block = std::array<std::uint8_t, layout::kBlockSize>;

struct Image {
    std::array<std::uint8_t, layout::kHeaderSize> header{};
    std::array<Block, layout::kMaxPanels> blocks{};
    std::array<std::uint8_t, layout::kTrailerSize> trailer{};

    // Fills the image with the content of a new file dated `date` ("%Y-%m-%d").
    void makeNew(std::string_view date);

    std::size_t panelCount() const noexcept { return header[layout::kPanelCount]; }

    static void blank(Block& block) noexcept;
    static bool isBlank(const Block& block) noexcept;

    // The label checks of the open; the sizes are the reader's business.
    bool headerLabelsOk() const noexcept;
    bool trailerLabelOk() const noexcept;

    // The checksum byte for the header, the counted blocks and trailer bytes 0-14.
    std::uint8_t checksum() const noexcept;

    // The file as it is saved: header, counted blocks, trailer with a fresh checksum. Also zeroes
    // the uncounted blocks and stores the checksum in the trailer image.
    std::string serializeForSave();

    // The revision upgrade of a writable open; true when it changed what the file must save.
    bool upgradeRevision() noexcept;

    // Text up to its first zero or the field's end.
    std::string_view text(const layout::TextField& field) const noexcept;
    // Clears label and field, writes the label and exactly `bytes` (at most the field's size).
    void setText(const layout::TextField& field, std::string_view bytes) noexcept;

    std::uint16_t lockTime() const noexcept;
    void setLockTime(std::uint16_t ms) noexcept;
    std::uint16_t lockMask(std::size_t panel) const noexcept;
    void setLockMask(std::size_t panel, std::uint16_t mask) noexcept;

    std::span<std::uint8_t, layout::kLayerRecordSize> layerRecord(std::size_t panel,
                                                                  std::size_t layer) noexcept;
    std::span<std::uint8_t, layout::kKeyEntrySize> keyEntry(std::size_t panel, std::size_t layer,
                                                            std::size_t key) noexcept;
};

} // namespace tav::lyt

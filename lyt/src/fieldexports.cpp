// The field accessors. Each checks, in this order: the handle, its arguments in argument order
// (87), then, for writers, the read-only flag (5); a failed call changes nothing.
#include "exportsupport.h"
#include "textcodec.h"

#include "platform/cp1252.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace tav::lyt;
using namespace tav::lyt::layout;
using namespace tav::win;

namespace {

// These are the C entry points that read and edit single fields of the open file's in-memory
// image. Each one passes its handle and a lambda to onOpenFile, directly or through the shared
// text helpers, and the lambda's error number becomes the 1 or 0 the caller sees. Readers copy out
// of the image; writers alter it and finish through changed, so nothing here touches the disk. The
// lock group enumeration also keeps its position in the session, so its result depends on the
// calls before it.
bool panelOk(Session& s, std::uint8_t panel) {
    return panel < s.image().panelCount();
}

bool layerOk(std::uint8_t layer) {
    return layer < kLayers;
}

// Gives an error number rather than a bool, so that a writer can test and return it in one
// statement. Writers must call it before their first change to the image.
std::uint32_t writable(Session& s) {
    return s.readOnly() ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

// The last step of every successful writer. Closing saves only a modified file, so a writer that
// skipped this would lose its edit. Storing a value equal to the old one counts as a change too.
std::uint32_t changed(Session& s) {
    s.markModified();
    return ERROR_SUCCESS;
}

// ---- Header texts ----

std::int32_t readTextA(LytFileHandle h, const TextField& field, char* buffer, std::int32_t length) {
    return onOpenFile(h, [&](Session& s) -> std::uint32_t {
        if (buffer == nullptr || length < 1) {
            return ERROR_INVALID_PARAMETER;
        }
        const std::string_view text = s.image().text(field);
        // One byte is kept back for the zero, and a longer text is cut without an error: "01.00"
        // read with length 4 gives n = 3, so the buffer receives "01." and the zero. With length 1
        // only the zero is written.
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(length - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
        return ERROR_SUCCESS;
    });
}

std::int32_t readTextW(LytFileHandle h, const TextField& field, char16_t* buffer,
                       std::int32_t size) {
    return onOpenFile(h, [&](Session& s) -> std::uint32_t {
        if (buffer == nullptr || size < 1) {
            return ERROR_INVALID_PARAMETER;
        }
        const std::u16string wide = tav::cp1252::decode(s.image().text(field));
        // Unlike the ANSI reader this one does not shorten the text. The test is >= because the
        // zero needs a place too: five characters need a size of at least 6. It comes before the
        // copy, so the buffer is untouched on failure.
        if (wide.size() >= static_cast<std::size_t>(size)) {
            return ERROR_INSUFFICIENT_BUFFER;
        }
        std::copy(wide.begin(), wide.end(), buffer);
        buffer[wide.size()] = u'\0';
        return ERROR_SUCCESS;
    });
}

std::int32_t writeTextA(LytFileHandle h, const TextField& field, const char* text,
                        std::int32_t length) {
    return onOpenFile(h, [&](Session& s) -> std::uint32_t {
        // The sign is tested first, so the cast sees only lengths of 0 and above. A length equal
        // to the field size is allowed and leaves no room for a zero. A null text passes with
        // length 0 and reaches setText as an empty view.
        if (length < 0 || static_cast<std::size_t>(length) > field.size ||
            (text == nullptr && length > 0)) {
            return ERROR_INVALID_PARAMETER;
        }
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        s.image().setText(field, std::string_view(text, static_cast<std::size_t>(length)));
        return changed(s);
    });
}

// The wide writers convert before anything else is checked, and hand the ANSI writer the
// converted text with its terminating zero, which must fit the field too.
std::int32_t writeTextW(LytFileHandle h, const TextField& field, const char16_t* text) {
    // The conversion allocates before onOpenFile is entered, so its handler does not cover it.
    // This one keeps an allocation failure from leaving the C interface.
    try {
        if (text == nullptr) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        std::string bytes = tav::cp1252::encode(wideView(text));
        // The zero is counted here: in the 6-byte version field five converted bytes fit, and six
        // are refused.
        if (bytes.size() + 1 > field.size) {
            return fail(ERROR_INSUFFICIENT_BUFFER);
        }
        // Adding the zero to the string makes it part of the length passed on, so the terminator
        // is stored as text. The handle and the read-only flag are tested only in writeTextA,
        // which means a null or too long text is reported even with a stale handle.
        bytes.push_back('\0');
        return writeTextA(h, field, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    } catch (...) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

// The count word of a key entry, little-endian.
std::uint16_t countWord(std::span<const std::uint8_t> entry) {
    // The low byte comes first: the bytes 0x43 and 0x01 give 0x0143.
    return static_cast<std::uint16_t>(entry[0] | (entry[1] << 8));
}

} // namespace

extern "C" {

std::int32_t LytReadFileVersionA(LytFileHandle file, char* buffer, std::int32_t length) {
    return readTextA(file, kVersion, buffer, length);
}
std::int32_t LytReadFileVersionW(LytFileHandle file, char16_t* buffer, std::int32_t size) {
    return readTextW(file, kVersion, buffer, size);
}
std::int32_t LytReadFileBuildDateA(LytFileHandle file, char* buffer, std::int32_t length) {
    return readTextA(file, kBuildDate, buffer, length);
}
std::int32_t LytReadFileBuildDateW(LytFileHandle file, char16_t* buffer, std::int32_t size) {
    return readTextW(file, kBuildDate, buffer, size);
}
std::int32_t LytReadUserInfoA(LytFileHandle file, char* buffer, std::int32_t length) {
    return readTextA(file, kUserInfo, buffer, length);
}
std::int32_t LytReadUserInfoW(LytFileHandle file, char16_t* buffer, std::int32_t size) {
    return readTextW(file, kUserInfo, buffer, size);
}

std::int32_t LytWriteFileVersionA(LytFileHandle file, const char* text, std::int32_t length) {
    return writeTextA(file, kVersion, text, length);
}
// The text exports differ only in the field they name. The unnamed number of the wide writers is
// ignored; the length comes from the text's own zero.
std::int32_t LytWriteFileVersionW(LytFileHandle file, const char16_t* text, std::int32_t) {
    return writeTextW(file, kVersion, text);
}
std::int32_t LytWriteFileBuildDateA(LytFileHandle file, const char* text, std::int32_t length) {
    return writeTextA(file, kBuildDate, text, length);
}
std::int32_t LytWriteFileBuildDateW(LytFileHandle file, const char16_t* text, std::int32_t) {
    return writeTextW(file, kBuildDate, text);
}
std::int32_t LytWriteUserInfoA(LytFileHandle file, const char* text, std::int32_t length) {
    return writeTextA(file, kUserInfo, text, length);
}
std::int32_t LytWriteUserInfoW(LytFileHandle file, const char16_t* text, std::int32_t) {
    return writeTextW(file, kUserInfo, text);
}

// ---- Header numbers ----

std::int32_t LytReadPanelCount(LytFileHandle file, std::uint8_t* count) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (count == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        *count = static_cast<std::uint8_t>(s.image().panelCount());
        return ERROR_SUCCESS;
    });
}

std::int32_t LytWritePanelCount(LytFileHandle file, std::uint8_t count) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        // A count of 0 is accepted. The upper limit also bounds the block index in the loop below.
        if (count > kMaxPanels) {
            return ERROR_INVALID_PARAMETER;
        }
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        Image& image = s.image();
        // Blocks beyond a shrunk count were never saved; counting them again starts them blank.
        for (std::size_t p = image.panelCount(); p < count; ++p) {
            // Growing from 2 to 5 blanks blocks 2, 3 and 4. When the count shrinks or stays the
            // same the loop does not run, and the blocks keep their contents in memory.
            Image::blank(image.blocks[p]);
        }
        // Set only after the loop, which starts from the old count; storing the new count first
        // would leave nothing to blank.
        image.header[kPanelCount] = count;
        return changed(s);
    });
}

std::int32_t LytReadValidPanelCount(LytFileHandle file, std::uint8_t* count) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (count == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        const Image& image = s.image();
        // Counting stops at the panel count, because blocks behind it can still hold data from
        // before the count was lowered.
        const auto end = image.blocks.begin() + static_cast<std::ptrdiff_t>(image.panelCount());
        *count = static_cast<std::uint8_t>(std::count_if(
            image.blocks.begin(), end, [](const Block& b) { return !Image::isBlank(b); }));
        return ERROR_SUCCESS;
    });
}

std::int32_t LytReadPanelLockTime(LytFileHandle file, std::uint32_t* ms) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (ms == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        *ms = s.image().lockTime();
        return ERROR_SUCCESS;
    });
}

std::int32_t LytWritePanelLockTime(LytFileHandle file, std::uint32_t ms) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        // Tested at full width before the value is narrowed to 16 bits. Without this, 65536 would
        // be stored as 0, which means no panel lock.
        if (ms > kMaxLockTime) {
            return ERROR_INVALID_PARAMETER;
        }
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        s.image().setLockTime(static_cast<std::uint16_t>(ms));
        return changed(s);
    });
}

std::int32_t LytReadKeyLayerMode(LytFileHandle file, std::uint8_t* mode) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (mode == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        *mode = s.image().header[kKeyLayerMode];
        return ERROR_SUCCESS;
    });
}

std::int32_t LytWriteKeyLayerMode(LytFileHandle file, std::uint8_t mode) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (mode > kMaxKeyLayerMode) {
            return ERROR_INVALID_PARAMETER;
        }
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        s.image().header[kKeyLayerMode] = mode;
        return changed(s);
    });
}

// ---- Panel fields ----

std::int32_t LytReadSpecialLedNumber(LytFileHandle file, std::uint8_t panel, std::uint8_t layer,
                                     std::int32_t ledType, std::uint8_t* number) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        // The type is an index into kLedByte, which gives the offset of its byte in the layer
        // record, so it must be in range before the lookup.
        if (!panelOk(s, panel) || !layerOk(layer) || ledType < 0 ||
            static_cast<std::size_t>(ledType) >= kLedTypes || number == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        *number = s.image().layerRecord(panel, layer)[kLedByte[ledType]];
        return ERROR_SUCCESS;
    });
}

std::int32_t LytWriteSpecialLedNumber(LytFileHandle file, std::uint8_t panel, std::uint8_t layer,
                                      std::int32_t ledType, std::uint8_t number) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (!panelOk(s, panel) || !layerOk(layer)) {
            return ERROR_INVALID_PARAMETER;
        }
        // This writer tests the type only after the read-only flag.
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        // Moving this test up to the panel and layer test would change the error for a bad type on
        // a read-only file from 5 to 87. It must still precede the kLedByte lookup.
        if (ledType < 0 || static_cast<std::size_t>(ledType) >= kLedTypes) {
            return ERROR_INVALID_PARAMETER;
        }
        s.image().layerRecord(panel, layer)[kLedByte[ledType]] = number;
        return changed(s);
    });
}

std::int32_t LytReadKeySwitchNumber(LytFileHandle file, std::uint8_t panel, std::uint8_t layer,
                                    std::uint8_t index, std::uint8_t* number) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (!panelOk(s, panel) || !layerOk(layer) || index >= kKeySwitches || number == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        // The key switch belongs to the panel: its numbers live in layer record 0 only.
        *number = s.image().layerRecord(panel, 0)[kKeySwitchByte + index];
        return ERROR_SUCCESS;
    });
}

std::int32_t LytWriteKeySwitchNumber(LytFileHandle file, std::uint8_t panel, std::uint8_t layer,
                                     std::uint8_t index, std::uint8_t number) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (!panelOk(s, panel) || !layerOk(layer) || index >= kKeySwitches) {
            return ERROR_INVALID_PARAMETER;
        }
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        // The caller's layer is checked but does not select anything: a number written with layer
        // 3 is read back with layer 0, 1 or 2 as well.
        s.image().layerRecord(panel, 0)[kKeySwitchByte + index] = number;
        return changed(s);
    });
}

std::int32_t LytReadKeyScanCodes(LytFileHandle file, std::uint8_t panel, std::uint8_t layer,
                                 std::uint8_t key, std::uint8_t* codes, std::uint8_t* pressCount,
                                 std::uint8_t* releaseCount) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (!panelOk(s, panel) || !layerOk(layer) || key >= kKeys || codes == nullptr ||
            pressCount == nullptr || releaseCount == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        const auto entry = s.image().keyEntry(panel, layer, key);
        const std::uint16_t word = countWord(entry);
        // The press count sits in the low bits and the release count above it. With five-bit
        // counts the word 0x0143 gives 0x0143 & 31 = 3 press codes and 0x0143 >> 5 = 10 release
        // codes.
        const unsigned press = word & kCountMask;
        const unsigned release = (word >> kCountBits) & kCountMask;
        // Each count has room for 31, the entry for 22: a file from elsewhere may claim more
        // codes than the entry and the caller's buffer hold.
        if (press + release > kKeyCodeBytes) {
            return ERROR_INVALID_DATA;
        }
        // The codes follow the two count bytes, press codes first, so the caller finds the release
        // codes from codes[press] on. Bytes of the buffer behind the last code are not written.
        std::memcpy(codes, entry.data() + 2, press + release);
        *pressCount = static_cast<std::uint8_t>(press);
        *releaseCount = static_cast<std::uint8_t>(release);
        return ERROR_SUCCESS;
    });
}

std::int32_t LytWriteKeyScanCodes(LytFileHandle file, std::uint8_t panel, std::uint8_t layer,
                                  std::uint8_t key, const std::uint8_t* codes,
                                  std::uint8_t pressCount, std::uint8_t releaseCount) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        // The limit applies to the sum, since both lists share one code area: 12 and 10 fit, 12
        // and 11 do not. It also keeps each count below 32, so the masks used for the count word
        // drop nothing.
        const unsigned total = unsigned{pressCount} + unsigned{releaseCount};
        if (!panelOk(s, panel) || !layerOk(layer) || key >= kKeys || total > kKeyCodeBytes ||
            (codes == nullptr && total > 0)) {
            return ERROR_INVALID_PARAMETER;
        }
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        // The entry is a view into the image, so the assignments below edit the file's contents
        // directly. That is why all tests come before them.
        const auto entry = s.image().keyEntry(panel, layer, key);
        const unsigned word =
            ((releaseCount & kCountMask) << kCountBits) | (pressCount & kCountMask);
        // The inverse of countWord: 3 press and 10 release codes give 10 << 5 | 3 = 0x0143, stored
        // as 0x43 and then 0x01.
        entry[0] = static_cast<std::uint8_t>(word);
        entry[1] = static_cast<std::uint8_t>(word >> 8);
        // Clears the whole code area first, so that no codes of a longer earlier entry remain
        // behind a shorter new one.
        std::fill(entry.begin() + 2, entry.end(), std::uint8_t{0});
        // With both counts 0 the codes pointer may be null, and memcpy must not be given a null
        // pointer even for zero bytes.
        if (total > 0) {
            std::memcpy(entry.data() + 2, codes, total);
        }
        return changed(s);
    });
}

// ---- Flags ----

std::int32_t LytFileIsReadOnly(LytFileHandle file, std::int32_t* readOnly) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (readOnly == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        *readOnly = s.readOnly() ? 1 : 0;
        return ERROR_SUCCESS;
    });
}

std::int32_t LytFileIsModified(LytFileHandle file, std::int32_t* modified) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (modified == nullptr) {
            return ERROR_INVALID_PARAMETER;
        }
        *modified = s.modified() ? 1 : 0;
        return ERROR_SUCCESS;
    });
}

// ---- Panel lock groups ----

std::int32_t LytReadPanelLockGroup(LytFileHandle file, std::int32_t* entries, std::uint8_t count) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        // The restart is handled before the count is looked at, so the count has no meaning in
        // that call. Position -1 makes the next search begin at panel 0.
        if (entries == nullptr) {
            s.lockGroupPosition = -1;
            return ERROR_SUCCESS;
        }
        if (count > kMaxPanels) {
            return ERROR_INVALID_PARAMETER;
        }
        const Image& image = s.image();
        const int last = static_cast<int>(image.panelCount()) - 1;
        // True once the last counted panel has been returned or the search has run out. With no
        // counted panels last is -1, so even a fresh enumeration ends here.
        if (s.lockGroupPosition >= last) {
            return ERROR_NOT_FOUND;
        }
        // Masks 3, 3, 0 and 8 on four panels give two groups. The first call stops at panel 0 and
        // returns 1, 1, 0, 0; the second skips the repeated mask of panel 1 and the empty one of
        // panel 2, and returns 0, 0, 0, 1 for panel 3. The third call reports the end.
        for (int i = s.lockGroupPosition + 1; i <= last; ++i) {
            const std::uint16_t mask = image.lockMask(static_cast<std::size_t>(i));
            bool seenBefore = false;
            // The comparison starts at panel 0, not at the stored position, so groups returned by
            // earlier calls are recognised without a list of them.
            for (int j = 0; j < i && !seenBefore; ++j) {
                seenBefore = image.lockMask(static_cast<std::size_t>(j)) == mask;
            }
            if (mask == 0 || seenBefore) {
                continue;
            }
            s.lockGroupPosition = i;
            // The caller's count only limits how many bits are reported; members at or above it
            // are left out without an error.
            for (int j = 0; j < count; ++j) {
                entries[j] = (mask >> j) & 1;
            }
            // The panel is a member of its own group even when its mask lacks its own bit.
            if (i < count) {
                entries[i] = 1;
            }
            return ERROR_SUCCESS;
        }
        // Parks the position behind the last panel, so further calls keep reporting the end until
        // a null array restarts the enumeration.
        s.lockGroupPosition = last + 1;
        return ERROR_NOT_FOUND;
    });
}

std::int32_t LytWritePanelLockGroup(LytFileHandle file, const std::int32_t* entries,
                                    std::uint8_t count) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (count > kMaxPanels) {
            return ERROR_INVALID_PARAMETER;
        }
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        Image& image = s.image();
        if (entries == nullptr) {
            // Clears the masks of all possible panels, including those at or above the current
            // panel count.
            for (std::size_t p = 0; p < kMaxPanels; ++p) {
                image.setLockMask(p, 0);
            }
            return changed(s);
        }
        // The mask must be complete before any panel receives it, so that all members carry the
        // same value and the enumeration sees one group. Entries 1, 0, 1 give mask 5.
        unsigned mask = 0;
        for (std::size_t i = 0; i < count; ++i) {
            mask |= entries[i] != 0 ? 1u << i : 0u;
        }
        for (std::size_t i = 0; i < count; ++i) {
            // Only members are written: with entries 1, 0, 1 panels 0 and 2 get mask 5, while
            // panel 1 keeps the mask it had.
            if (entries[i] != 0) {
                image.setLockMask(i, static_cast<std::uint16_t>(mask));
            }
        }
        return changed(s);
    });
}

std::int32_t LytReadPanelLockGroupEx(LytFileHandle file, std::uint8_t panel, std::int32_t* entries,
                                     std::uint8_t count) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (!panelOk(s, panel) || count > kMaxPanels || (entries == nullptr && count > 0)) {
            return ERROR_INVALID_PARAMETER;
        }
        // The bits are given as stored. Unlike the enumeration, this does not add the panel's own
        // entry when its mask lacks it.
        const std::uint16_t mask = s.image().lockMask(panel);
        for (std::size_t j = 0; j < count; ++j) {
            entries[j] = (mask >> j) & 1;
        }
        return ERROR_SUCCESS;
    });
}

std::int32_t LytWritePanelLockGroupEx(LytFileHandle file, std::uint8_t panel,
                                      const std::int32_t* entries, std::uint8_t count) {
    return onOpenFile(file, [&](Session& s) -> std::uint32_t {
        if (!panelOk(s, panel) || count > kMaxPanels || (entries == nullptr && count > 0)) {
            return ERROR_INVALID_PARAMETER;
        }
        if (const std::uint32_t e = writable(s)) {
            return e;
        }
        unsigned mask = 0;
        for (std::size_t j = 0; j < count; ++j) {
            // Bits at or above the count stay 0, so a short array also removes those panels from
            // the mask: count 3 with entries 0, 1, 1 stores 6, and count 0 stores an empty mask.
            mask |= entries[j] != 0 ? 1u << j : 0u;
        }
        // Only this panel's mask changes; the other panels named in it are not updated. With at
        // most 16 entries the cast loses no bits.
        s.image().setLockMask(panel, static_cast<std::uint16_t>(mask));
        return changed(s);
    });
}

} // extern "C"

/* OrvLyt: reads, checks, edits and writes key configuration files (.lyt).
 *
 * One file is open per process at a time, kept wholly in memory; nothing reaches the disk before
 * it is closed with saving, and the save replaces the file atomically. Every function but the
 * open and create functions takes the handle they returned and refuses any other value.
 *
 * Results: 1 on success, 0 on failure (open and create: the handle, or LYT_INVALID_HANDLE), with
 * the reason in the thread's last-error value (GetLastError, platform/lasterror.h): 4 a file is
 * open already, 5 a writer on a read-only file, 6 a wrong or stale handle, 13 a damaged file or
 * entry, 23 a checksum mismatch, 87 an argument out of range or a missing pointer, 122 a text
 * that does not fit, 1168 the lock group enumeration is at its end; file-system failures pass
 * their own code through. A failed function changes nothing, neither the file nor the caller's
 * buffers.
 *
 * ANSI ("A") forms take Windows-1252 text, wide ("W") forms UTF-16. Nothing handed out is owned
 * by the caller beyond the buffers the caller passes in.
 */
#ifndef LYT_ORVLYT_H
#define LYT_ORVLYT_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#define LYT_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque; never 0 or -1; a handle from an earlier open is refused. */
typedef int32_t LytFileHandle;
#define LYT_INVALID_HANDLE ((LytFileHandle)-1)

/* Key layer mode of a file. */
enum LytKeyLayerMode { LytKeyLayerShift = 0, LytKeyLayerToggle = 1, LytKeyLayerOneShot = 2 };

/* Special LED types: each owns one byte of a panel's layer record. */
enum LytLedType {
    LytLedGeneral = 0, /* any LED function without a type of its own */
    LytLedPower = 1,
    LytLedAlarm = 2,
    LytLedLayer1 = 3,
    LytLedLayer2 = 4,
    LytLedLayer3 = 5,
    LytLedLayer4 = 6,
    LytLedPanelLocked = 7,
    LytLedNumLock = 8,
    LytLedCapsLock = 9,
    LytLedScrollLock = 10,
    LytLedRun = 11
};

/* Export ordinals: fixed, callers that bind by ordinal rely on them (see lyt/ordinals.h). */
enum LytOrdinal {
    LYT_ORDINAL_LytOpenFileA = 1,
    LYT_ORDINAL_LytCreateFileA = 2,
    LYT_ORDINAL_LytCloseFile = 3,
    LYT_ORDINAL_LytReadFileVersionA = 4,
    LYT_ORDINAL_LytReadFileBuildDateA = 5,
    LYT_ORDINAL_LytReadUserInfoA = 6,
    LYT_ORDINAL_LytWriteUserInfoA = 7,
    LYT_ORDINAL_LytReadPanelCount = 8,
    LYT_ORDINAL_LytWritePanelCount = 9,
    LYT_ORDINAL_LytReadPanelLockTime = 10,
    LYT_ORDINAL_LytWritePanelLockTime = 11,
    LYT_ORDINAL_LytReadKeyLayerMode = 12,
    LYT_ORDINAL_LytWriteKeyLayerMode = 13,
    LYT_ORDINAL_LytReadSpecialLedNumber = 14,
    LYT_ORDINAL_LytWriteSpecialLedNumber = 15,
    LYT_ORDINAL_LytReadKeySwitchNumber = 16,
    LYT_ORDINAL_LytWriteKeySwitchNumber = 17,
    LYT_ORDINAL_LytReadKeyScanCodes = 18,
    LYT_ORDINAL_LytWriteKeyScanCodes = 19,
    LYT_ORDINAL_LytWriteFileVersionA = 20,
    LYT_ORDINAL_LytWriteFileBuildDateA = 21,
    LYT_ORDINAL_LytFileIsReadOnly = 22,
    LYT_ORDINAL_LytReadPanelLockGroup = 23,
    LYT_ORDINAL_LytWritePanelLockGroup = 24,
    LYT_ORDINAL_LytReadPanelLockGroupEx = 25,
    LYT_ORDINAL_LytWritePanelLockGroupEx = 26,
    LYT_ORDINAL_LytReadValidPanelCount = 27,
    LYT_ORDINAL_LytOpenFileW = 30,
    LYT_ORDINAL_LytCreateFileW = 31,
    LYT_ORDINAL_LytReadFileVersionW = 32,
    LYT_ORDINAL_LytReadFileBuildDateW = 33,
    LYT_ORDINAL_LytReadUserInfoW = 34,
    LYT_ORDINAL_LytWriteUserInfoW = 35,
    LYT_ORDINAL_LytWriteFileVersionW = 36,
    LYT_ORDINAL_LytWriteFileBuildDateW = 37,
    LYT_ORDINAL_LytCloseFileEx = 40,
    LYT_ORDINAL_LytFileIsModified = 41
};

/* ---- Opening, creating, closing ---- */

/* Opens an existing file: read-write, or read-only when it has no write bit or cannot be opened
 * for writing. Checks header labels, panel count, block and trailer sizes and the checksum (13,
 * 23); a writable file of an older revision is brought up to date in memory. Another process
 * holding the file gives 32. The A form takes at most 259 characters (122 beyond). */
LYT_API LytFileHandle LytOpenFileA(const char* path);
LYT_API LytFileHandle LytOpenFileW(const char16_t* path);

/* Creates the file, or empties an existing one (5 when it is read-only), and opens it with new
 * content: version "01.00", today's date, one blank panel. Counts as modified. */
LYT_API LytFileHandle LytCreateFileA(const char* path);
LYT_API LytFileHandle LytCreateFileW(const char16_t* path);

/* Ends the open file, saving it first when it is modified and `save` is nonzero. After a
 * correct handle the library is closed whatever follows; a failed save returns 0 and leaves
 * the previous file byte-identical. LytCloseFile(h) is LytCloseFileEx(h, 1). */
LYT_API int32_t LytCloseFile(LytFileHandle file);
LYT_API int32_t LytCloseFileEx(LytFileHandle file, int32_t save);

/* ---- Header texts ---- */

/* Copy the text (up to its first zero or the field's end) into `buffer` and end it with a zero:
 * A forms at most `length` - 1 bytes; W forms fail with 122 when `size` characters do not hold
 * it and its zero. A length or size below 1 or a null buffer gives 87. */
LYT_API int32_t LytReadFileVersionA(LytFileHandle file, char* buffer, int32_t length);
LYT_API int32_t LytReadFileVersionW(LytFileHandle file, char16_t* buffer, int32_t size);
LYT_API int32_t LytReadFileBuildDateA(LytFileHandle file, char* buffer, int32_t length);
LYT_API int32_t LytReadFileBuildDateW(LytFileHandle file, char16_t* buffer, int32_t size);
LYT_API int32_t LytReadUserInfoA(LytFileHandle file, char* buffer, int32_t length);
LYT_API int32_t LytReadUserInfoW(LytFileHandle file, char16_t* buffer, int32_t size);

/* Set a text: A forms copy exactly `length` bytes (0 to the field's size: version 6, date 11,
 * user info 89; a full field has no terminating zero). W forms take a zero-terminated text that
 * must fit the field with its zero (5, 10, 88 characters; else 122, tested before the handle);
 * their int argument is not used. */
LYT_API int32_t LytWriteFileVersionA(LytFileHandle file, const char* text, int32_t length);
LYT_API int32_t LytWriteFileVersionW(LytFileHandle file, const char16_t* text, int32_t unused);
LYT_API int32_t LytWriteFileBuildDateA(LytFileHandle file, const char* text, int32_t length);
LYT_API int32_t LytWriteFileBuildDateW(LytFileHandle file, const char16_t* text, int32_t unused);
LYT_API int32_t LytWriteUserInfoA(LytFileHandle file, const char* text, int32_t length);
LYT_API int32_t LytWriteUserInfoW(LytFileHandle file, const char16_t* text, int32_t unused);

/* ---- Header numbers ---- */

/* Panel count 0 to 16; growing it blanks the newly counted panels. */
LYT_API int32_t LytReadPanelCount(LytFileHandle file, uint8_t* count);
LYT_API int32_t LytWritePanelCount(LytFileHandle file, uint8_t count);
/* Number of counted panels whose block is not blank. */
LYT_API int32_t LytReadValidPanelCount(LytFileHandle file, uint8_t* count);
/* Panel lock time in ms, 0 to 65535; 0 = no panel lock. */
LYT_API int32_t LytReadPanelLockTime(LytFileHandle file, uint32_t* ms);
LYT_API int32_t LytWritePanelLockTime(LytFileHandle file, uint32_t ms);
/* Key layer mode 0 to 2 (LytKeyLayerMode). */
LYT_API int32_t LytReadKeyLayerMode(LytFileHandle file, uint8_t* mode);
LYT_API int32_t LytWriteKeyLayerMode(LytFileHandle file, uint8_t mode);

/* ---- Panel fields: panel below the panel count, layer 0 to 3 ---- */

/* LED number of one LED type (0 to 11) in a panel's layer; 0xFF = none. The writer tests the
 * type after the read-only test. */
LYT_API int32_t LytReadSpecialLedNumber(LytFileHandle file, uint8_t panel, uint8_t layer,
                                        int32_t ledType, uint8_t* number);
LYT_API int32_t LytWriteSpecialLedNumber(LytFileHandle file, uint8_t panel, uint8_t layer,
                                         int32_t ledType, uint8_t number);
/* Key switch number `index` (0 to 8) of a panel; the layer is range-checked only. */
LYT_API int32_t LytReadKeySwitchNumber(LytFileHandle file, uint8_t panel, uint8_t layer,
                                       uint8_t index, uint8_t* number);
LYT_API int32_t LytWriteKeySwitchNumber(LytFileHandle file, uint8_t panel, uint8_t layer,
                                        uint8_t index, uint8_t number);
/* A key's (0 to 127) press codes followed by its release codes, together at most 22 bytes.
 * The reader's `codes` must hold 22 bytes; an entry whose stored counts exceed 22 gives 13.
 * The writer's `codes` may be null only when both counts are 0. */
LYT_API int32_t LytReadKeyScanCodes(LytFileHandle file, uint8_t panel, uint8_t layer, uint8_t key,
                                    uint8_t* codes, uint8_t* pressCount, uint8_t* releaseCount);
LYT_API int32_t LytWriteKeyScanCodes(LytFileHandle file, uint8_t panel, uint8_t layer, uint8_t key,
                                     const uint8_t* codes, uint8_t pressCount,
                                     uint8_t releaseCount);

/* ---- Flags ---- */

LYT_API int32_t LytFileIsReadOnly(LytFileHandle file, int32_t* readOnly);
LYT_API int32_t LytFileIsModified(LytFileHandle file, int32_t* modified);

/* ---- Panel lock groups: `count` (at most 16) entries of 0 or 1, entry j for panel j ---- */

/* Next distinct lock group of the counted panels, at the first panel carrying its mask; a null
 * array restarts the enumeration; at its end 1168. */
LYT_API int32_t LytReadPanelLockGroup(LytFileHandle file, int32_t* entries, uint8_t count);
/* The panels with a nonzero entry form one group; a null array clears every lock mask. */
LYT_API int32_t LytWritePanelLockGroup(LytFileHandle file, const int32_t* entries, uint8_t count);
/* One panel's lock mask as entries. */
LYT_API int32_t LytReadPanelLockGroupEx(LytFileHandle file, uint8_t panel, int32_t* entries,
                                        uint8_t count);
LYT_API int32_t LytWritePanelLockGroupEx(LytFileHandle file, uint8_t panel, const int32_t* entries,
                                         uint8_t count);

#ifdef __cplusplus
}
#endif

#endif /* LYT_ORVLYT_H */

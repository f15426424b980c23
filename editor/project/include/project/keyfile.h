// The key file Panel<nnn>.bin of one display unit: 30 records of 3000 bytes per key, key k at
// (k - 1) x 90 000. Each record carries one item of the key definition record at its start; the
// rest is filler (zero when written, ignored when read). Integers are 32-bit little-endian;
// strings 2000 Windows-1252 characters padded with blanks.
#pragma once

#include <element/zukbaseelementtypes.h>

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tav::project {

namespace keyfile {
inline constexpr std::size_t RecordSize = 3000;
inline constexpr std::size_t RecordsPerKey = 30;
inline constexpr std::size_t KeySize = RecordSize * RecordsPerKey; // 90 000
inline constexpr std::size_t StringLength = 2000;
inline constexpr std::size_t CodeSequenceSize = 89 + 4; // Value(0..88), then NextValue

// Record numbers (0-based) of the items.
inline constexpr std::size_t WizardButtonType = 0;
inline constexpr std::size_t ButtonHardwareNumber = 1;
inline constexpr std::size_t LedHardwareNumber = 2;
inline constexpr std::size_t KeyHardwareNumber = 3;
inline constexpr std::size_t LedTypeLayer1 = 4;   // to 7 for layer 4
inline constexpr std::size_t CodeSequences = 8;   // L1 press, L1 release, ... L4 release
inline constexpr std::size_t PressStrings = 16;   // layers 1-4
inline constexpr std::size_t ReleaseStrings = 20; // layers 1-4
inline constexpr std::size_t Notes = 24;
inline constexpr std::size_t TrailingZeros = 25; // five records of a 32-bit zero

// A key is complete when its bytes reach past the last byte used (the last trailing zero):
// a file may end there without the last key's filler.
inline constexpr std::size_t KeyBytesUsed = (RecordsPerKey - 1) * RecordSize + 4;
} // namespace keyfile

// The 90 000 bytes of one key.
QByteArray EncodeKey(const element::udtZukBaseElement_ScanCodeInfo& key);

// Key k (1 upwards) of a key file's bytes; nullopt when the bytes end before the key's last used
// byte. Strings are trimmed of blanks; the fields the file does not hold keep their defaults.
std::optional<element::udtZukBaseElement_ScanCodeInfo> DecodeKey(QByteArrayView file, int k);

} // namespace tav::project

// Fixed correspondences the key element's dialogs use: the display name of each LED function and
// back, the code byte of each special panel function, the set-2 bytes of the Windows shortcuts a
// key can send, and the set-2 code of each keypad digit (for Alt + keypad character entry).
// Arrays are the callers' code arrays (byte values in 32-bit elements, from element 0).
#pragma once

#include "element/zukbaseelementtypes.h"

#include <QString>

#include <cstdint>
#include <span>

namespace tav::element {

// Number of Windows shortcuts (indices 0 to 18).
inline constexpr int WindowsShortcutCount = 19;

// The language text number of an LED function's name; 0 for a value outside 0 to 14.
std::int32_t LedTypeTextId(std::int32_t ledType);

// The LED function's name in the installation's language; "" for a value outside 0 to 14 or
// when the text is missing.
QString LedTypeToName(std::int32_t ledType);

// The LED function whose name equals `name` exactly; LedNotEnabled when none does. An empty name
// (or a missing text) never matches.
enumLedType LedNameToType(const QString& name);

// The code byte of a special panel function (0xF1-0xFE); 0 for NoSpecialFunction and any value
// outside 0 to 8.
std::uint8_t SpecialFunctionCodeByte(std::int32_t function);

// For functions 0 to 8: makeCodes[0] = the code byte, makeCount = 1. breakCount = 0 in every case;
// otherwise the make array and count stay as they were (also when the make array is empty).
void GetSpecialFunctionCode(std::span<std::int32_t> makeCodes, std::int32_t& makeCount,
                            std::span<std::int32_t> breakCodes, std::int32_t& breakCount,
                            std::int32_t function);

// For indices 0 to 18: the shortcut's make bytes from element 0 and their count, then its break
// bytes and their count; any other index writes nothing. An array too short ends the writing
// there: what was written before stays, nothing is written past an array's end.
void GetWindowsShortcutCodes(std::span<std::int32_t> makeCodes, std::int32_t& makeCount,
                             std::span<std::int32_t> breakCodes, std::int32_t& breakCount,
                             std::int32_t index);

// The language text number of shortcut `index`'s list entry; 0 outside 0 to 18.
std::int32_t WindowsShortcutTextId(std::int32_t index);

// The set-2 make code of the keypad digit "0" to "9"; 0 for any other string.
std::int32_t GetNumpadDigitCode(const QString& digit);

} // namespace tav::element

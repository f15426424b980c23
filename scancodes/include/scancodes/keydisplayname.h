// The readable name of a PC key for the visible key strings: a fixed English name for the keys
// that type nothing, and for every other key the character the layout puts on it.
#pragma once

#include "scancodes/keyboardlayout.h"

#include <QString>

namespace tav::scancodes {

// The display name of the key given as virtual key, set-1 scan code and extended flag (which
// counts as set only when it is 1). `useUnicode` not 0 takes the layout's character as it is;
// 0 takes it through the ANSI code page, which has no name for a character outside it. A key
// without a name gives "UnknownKey".
QString ScanCode2KeyDisplayName(int virtualKey, int scanCode, int extendedFlag, int useUnicode,
                                const KeyboardLayout& layout = KeyboardLayout::standard());

} // namespace tav::scancodes

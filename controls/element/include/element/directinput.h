// Direct keyboard input: while it is on, every key going down and up in the capturing window is
// recorded; when the last key of a combination has come up, the combination is converted into
// set-2 make and break bytes and key display names, appended to the actual element through
// AddScanCodes, and shown by the owner (the key configuration dialog appends one entry to its
// current cell, the first wizard page shows only the last combination's names).
//
// The capture is an event filter on the application that records only key events delivered to
// the owner's own window; it never reaches other programs or input devices. Keys reach the
// focused control as usual (nothing is swallowed), except, with the user option
// DisableLowLevelKeys, Alt+Tab, Alt+Esc, Ctrl+Esc and the Windows keys, which are neither
// recorded nor passed on. Shortcuts and mnemonics of the owner's window do not act while the
// capture runs, so that every key reaches the recording. One capture runs at a time.
// User-interface thread only.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace tav::element {

// A PC key as Windows reports it: set-1 scan code (0 for Print Screen), extended flag (0 or 1)
// and virtual key.
struct PcKey {
    std::int32_t VirtualKey = 0;
    std::int32_t ScanCode = 0;
    std::int32_t Extended = 0;
    bool operator==(const PcKey&) const = default;
};

// The PC key of a key event: from its native scan code (the evdev code + 8 of X11 and Wayland),
// or, for an event without one, from its Qt key. nullopt for a key without a set-1 code.
std::optional<PcKey> TranslateKeyEvent(const QKeyEvent& event);

// The keyboard layout the capture takes virtual keys and key names from.
enum class CaptureKeyboardLayout {
    Automatic, // German when the input locale is German, else US
    US,
    German,
};
void SetCaptureKeyboardLayout(CaptureKeyboardLayout layout);

// Sets EditingState().glngUnicodeKeyNames: 1, since this platform is never the Windows 9x one
// whose key names took the ANSI path. The owners call it when they load.
void CheckOSPlatform();

// Switches the capture on (`on` True) for `owner` (0 the key configuration dialog, 2 the first
// wizard page, as registered in EditingState()), or off. nullopt when nothing was done (on while
// on, off while off). Otherwise non-zero for success; 0 when the capture could not start (no
// owner window registered for that code, or no application) and then nothing else changed.
// Switching on disables the dialogs' help (F1), puts the focus on the owner's focus catcher and
// raises DirectInputStatusChanged(True) on the actual element; switching off undoes these and
// empties the key table.
std::optional<std::int32_t> SwitchDirectInput(bool on, std::int32_t owner);

// True while a capture runs.
bool DirectInputRunning();

// Records one key event of the running capture (as the event filter does for each key event of
// the owner's window) and emits the combination when no key is down any more. Nothing while no
// capture runs.
void KeyboardHookProc(const PcKey& key, bool keyUp);

// Makes every data cell of the key configuration dialog's grid white again.
void ResetGridHighlight();

} // namespace tav::element

// One PC key, as a set-1 scan code with extended flag and virtual key, turned into the make and
// break byte sequences of scan code set 2 that a panel's keyboard controller plays back, with the
// fake-shift codes a real keyboard sends around the navigation keys, keypad divide, Print Screen
// and Pause.
#pragma once

#include <cstdint>
#include <span>

namespace tav::scancodes {

// The modifier keys that choose among a key's sequences. The caller takes this snapshot (from its
// own key tracking, or all false for keys defined without a keyboard), so a key's codes never
// depend on which keys happen to be held while the conversion runs.
struct ModifierState {
    bool blnShiftDown = false; // either Shift key
    // Selects the sequences of a keyboard whose Num Lock is on; which Num Lock state feeds it
    // (the key held, or its lock toggled on) is the caller's choice.
    bool blnNumLock = false;
    bool blnAltDown = false;
    bool blnCtrlDown = false;
};

// The longest sequences the conversion writes; callers conventionally pass 101-element arrays.
inline constexpr int kMaxSet2MakeBytes = 8;
inline constexpr int kMaxSet2BreakBytes = 6;

// Writes the make bytes of the key from makeCodes[0] on, then makeCount, then its break bytes from
// breakCodes[0] on, then breakCount. Elements behind a sequence keep their values. Pause has no
// break sequence: breakCodes[0] becomes 0 and breakCount 0. A set-1 code the conversion does not
// know (54, 55, 59, 5A, 5E-63, 6F-75, 77 and above, negatives) writes nothing at all. An array
// too short for its sequence ends the conversion there: what fits is written, nothing behind the
// array's end, and the counts not yet reached stay as they were.
void Set1ScanCode2Set2MakeBreak(int scanCode, int virtualKey, int extendedFlag,
                                std::span<std::int32_t> makeCodes, int& makeCount,
                                std::span<std::int32_t> breakCodes, int& breakCount,
                                const ModifierState& modifiers);

} // namespace tav::scancodes

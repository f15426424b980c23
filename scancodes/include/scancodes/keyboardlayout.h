// The keyboard layouts the scan code conversion consults: which virtual key a key position
// (set-1 scan code and extended flag) carries, and which character a virtual key types. They take
// the place of the operating system's active layout; callers choose one explicitly, so a key's
// name and codes never depend on the machine's own keyboard settings.
#pragma once

#include <QString>

namespace tav::scancodes {

enum class KeyboardLayoutId { US, German };

// What a virtual key types with no key held and no lock key on.
struct KeyTranslation {
    // Characters typed (> 0), -1 for a dead key, 0 when the key types nothing.
    int count = 0;
    // The characters; for a dead key its accent as a character of its own.
    QString text;
};

// A set-1 key position: the code without E0/E1 prefix, and whether it comes with E0.
struct Set1Key {
    int scanCode = -1; // -1: no key
    bool extended = false;
};

// One layout's tables. Instances are immutable and live for the whole program; take them by
// reference from get().
class KeyboardLayout {
public:
    static const KeyboardLayout& get(KeyboardLayoutId id) noexcept;
    // The layout a caller gets when it names none: the US layout.
    static const KeyboardLayout& standard() noexcept;

    KeyboardLayoutId id() const noexcept { return m_id; }

    // The virtual key of a key position; with `numLockOn` the keypad keys give their digit and
    // decimal virtual keys, else their navigation ones. 0 for a position the layout has no key on.
    int virtualKeyForScanCode(int scanCode, bool extended, bool numLockOn = false) const noexcept;

    // The key position of a virtual key (the first one, where several carry it); scanCode -1
    // when no key carries it.
    Set1Key scanCodeForVirtualKey(int virtualKey) const noexcept;

    // The set-1 code of the key that types `ch`, plain or with Shift; -1 when no key types it.
    int scanCodeForCharacter(char16_t ch) const noexcept;

    // The character of a virtual key with an empty key state. The character depends on the
    // virtual key alone, as with the system's layouts; the layout keeps no dead-key state, so a
    // key after a dead key translates as if the dead key had not been pressed.
    KeyTranslation translate(int virtualKey) const;

private:
    explicit KeyboardLayout(KeyboardLayoutId id) noexcept : m_id(id) {}
    KeyboardLayoutId m_id;
};

} // namespace tav::scancodes

/*
 * Builds the readable name of a key from its virtual key, scan code and extended flag. Keys with a
 * fixed name are settled first, without the layout; the rest are named after the character that
 * the layout's translate() returns, through a Unicode or a code-page path. Keys without a usable
 * character, and standard exceptions on the way, end in the same placeholder name, so callers get
 * a string in these cases too.
 */
#include "scancodes/keydisplayname.h"

#include "platform/cp1252.h"

#include <exception>
#include <optional>

namespace tav::scancodes {
namespace {

const QString kUnknownKey = QStringLiteral("UnknownKey");

constexpr int kVkShift = 16;
constexpr int kVkDecimal = 110;
constexpr int kScanLeftShift = 0x2A;

// An empty result is not an error: it tells the caller to name the key after its character. The
// decimal key, 110, is left out on purpose of the numpad cases, because its name depends on the
// layout.
std::optional<QString> fixedName(int virtualKey, int scanCode, bool extended) {
    if (virtualKey >= 96 && virtualKey <= 105) {
        return QStringLiteral("Numpad ") + QString::number(virtualKey - 96);
    }
    // The offset makes 112 into F1 and 135 into F24.
    if (virtualKey >= 112 && virtualKey <= 135) {
        return QStringLiteral("F") + QString::number(virtualKey - 111);
    }
    switch (virtualKey) {
    case 8:
        return QStringLiteral("Backspace");
    case 9:
        return QStringLiteral("Tab");
    case 12:
        return QStringLiteral("Numpad (off) 5");
    case 13:
        return extended ? QStringLiteral("Numpad Enter") : QStringLiteral("Return");
    case kVkShift:
        // The two Shift keys are told apart by scan code, not by the flag, because the right one
        // occurs with and without it. A code other than 2A counts as the right key.
        return scanCode == kScanLeftShift ? QStringLiteral("Shift Left")
                                          : QStringLiteral("Shift Right");
    case 17:
        return extended ? QStringLiteral("Ctrl Right") : QStringLiteral("Ctrl Left");
    case 18:
        return extended ? QStringLiteral("Alt Gr") : QStringLiteral("Alt");
    case 19:
        return QStringLiteral("Pause");
    case 20:
        return QStringLiteral("Caps Lock");
    case 27:
        return QStringLiteral("Esc");
    case 32:
        return QStringLiteral("Space");
    case 33:
        return QStringLiteral("Page Up");
    case 34:
        return QStringLiteral("Page down");
    case 35:
        return QStringLiteral("End");
    case 36:
        return QStringLiteral("Pos1");
    case 37:
        return QStringLiteral("Cursor Left");
    case 38:
        return QStringLiteral("Cursor Up");
    case 39:
        return QStringLiteral("Cursor Right");
    case 40:
        return QStringLiteral("Cursor Down");
    case 44:
        return QStringLiteral("Print");
    case 45:
        return QStringLiteral("Insert");
    case 46:
        return QStringLiteral("Del");
    case 91:
        return QStringLiteral("Windows Left");
    case 92:
        return QStringLiteral("Windows Right");
    case 93:
        return QStringLiteral("Context");
    case 106:
        return QStringLiteral("Numpad *");
    case 107:
        return QStringLiteral("Numpad +");
    case 109:
        return QStringLiteral("Numpad -");
    case 111:
        return QStringLiteral("Numpad /");
    case 144:
        return QStringLiteral("Num Lock");
    case 145:
        return QStringLiteral("Scroll Lock");
    default:
        return std::nullopt;
    }
}

// The first `count` characters of a translation, less a NUL at their end.
QString charactersOf(const KeyTranslation& t, int count) {
    QString text = t.text.left(count);
    if (text.endsWith(QChar(u'\0'))) {
        text.chop(1);
    }
    return text;
}

QString unicodeName(const KeyTranslation& t) {
    QString name;
    if (t.count > 0) {
        name = charactersOf(t, t.count);
    } else if (t.count == -1) {
        // A dead key names its accent. The layouts keep no dead-key state, so there is nothing
        // to clear before the next key.
        name = charactersOf(t, 1);
    } else {
        return kUnknownKey;
    }
    if (name == u"[") {
        return QStringLiteral("Squared Bracket Open");
    }
    if (name == u"]") {
        return QStringLiteral("Squared Bracket Close");
    }
    return name;
}

// Unlike unicodeName(), this does not single out a count of -1: a dead key's accent passes as long
// as it is one character that the code page has. The German 0xDC is thus named '^' on both paths.
QString ansiName(const KeyTranslation& t) {
    if (t.count == 0) {
        return kUnknownKey;
    }
    // One code-page byte or nothing: two characters, or one the code page lacks, have no name.
    if (t.text.size() != 1) {
        return kUnknownKey;
    }
    const std::optional<std::uint8_t> byte = cp1252::fromUnicode(t.text[0].unicode());
    if (!byte) {
        return kUnknownKey;
    }
    const QString name(QChar(cp1252::toUnicode(*byte)));
    if (name == u"[") {
        return QStringLiteral("Squared Bracket Open");
    }
    if (name == u"]") {
        return QStringLiteral("Square Bracket Close"); // kept as it is: stored key strings carry it
    }
    return name;
}

} // namespace

QString ScanCode2KeyDisplayName(int virtualKey, int scanCode, int extendedFlag, int useUnicode,
                                const KeyboardLayout& layout) {
    try {
        // Only a flag of exactly 1 selects the extended names, such as "Numpad Enter" instead of
        // "Return" for virtual key 13.
        if (std::optional<QString> name = fixedName(virtualKey, scanCode, extendedFlag == 1)) {
            return *name;
        }
        const KeyTranslation t = layout.translate(virtualKey);
        // Handled before the choice of path, so `useUnicode` has no effect on this key: it becomes
        // "Numpad ." on the US layout and "Numpad ," on the German one.
        if (virtualKey == kVkDecimal) {
            // The keypad's decimal key names the layout's separator on either path.
            if (t.count == 0) {
                return QStringLiteral("Numpad ,");
            }
            if (t.count < 0) {
                return kUnknownKey;
            }
            return QStringLiteral("Numpad ") + charactersOf(t, t.count);
        }
        return useUnicode != 0 ? unicodeName(t) : ansiName(t);
    } catch (const std::exception&) {
        return kUnknownKey;
    }
}

} // namespace tav::scancodes

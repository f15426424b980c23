// The conversions from one key record and one unit record to the values the library stores, and
// the listing line of one key.
#include "compiler/compiler.h"

#include "element/codetables.h"

#include <cmath>

namespace tav::compiler {

using element::udtZukBaseElement_ScanCodeInfo;
using element::udtZukBaseElement_ZUK_SCANCODE;

namespace {

// Divides entries inside a record only; placeCodes leaves it out, so it reaches neither the buffer
// nor the counts.
constexpr std::uint8_t kSeparator = udtZukBaseElement_ZUK_SCANCODE::Separator;
// In scan code set 2 a release is this byte followed by the key's make code; 0xE0 leads the codes
// of extended keys and 0xE1 those of Pause.
constexpr std::uint8_t kBreakPrefix = 0xF0;
constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kPausePrefix = 0xE1;

constexpr std::int32_t kTextLockGroup = 10801;
constexpr std::int32_t kTextLockGroupNone = 10802;
constexpr std::int32_t kTextElement = 5602;
constexpr std::int32_t kTextKeySwitch = 2521;

// Appends the code bytes of one record to the buffer; false when the record is read past its
// end or the buffer is full.
bool placeCodes(const udtZukBaseElement_ZUK_SCANCODE& record, clsCompiler::CodeBuffer& buffer,
                std::size_t& placed, std::uint8_t& count) {
    // Values start at index 1 and NextValue is the next free index: 4 means that 1, 2 and 3 are
    // used, while 0 and 1 mean an empty record. The 64-bit arithmetic keeps the subtraction from
    // overflowing for any NextValue.
    for (std::int64_t i = 1; i <= std::int64_t{record.NextValue} - 1; ++i) {
        if (i >= udtZukBaseElement_ZUK_SCANCODE::ValueCount) {
            return false;
        }
        const std::uint8_t byte = record.Value[static_cast<std::size_t>(i)];
        if (byte == kSeparator) {
            continue;
        }
        // Tested only for a byte that is really stored, so separators after a full buffer do no
        // harm. On false, the bytes placed so far and their count remain.
        if (placed >= buffer.size()) {
            return false;
        }
        buffer[placed++] = byte;
        ++count;
    }
    return true;
}

// Appends a number as at least three digits, the sign in front ("-001").
void appendThreeDigits(QString& line, std::int32_t n) {
    if (n < 0) {
        line += u'-';
    }
    // Widened first, because the smallest 32-bit number has no positive counterpart in 32 bits.
    const std::int64_t magnitude = std::abs(std::int64_t{n});
    // 42 becomes 042; 1234 already has enough digits and is written as it is.
    if (magnitude < 1000) {
        const auto digit = [](std::int64_t d) { return QChar(static_cast<char16_t>(u'0' + d)); };
        const QChar digits[3] = {digit(magnitude / 100), digit(magnitude / 10 % 10),
                                 digit(magnitude % 10)};
        line.append(digits, 3);
    } else {
        line += QString::number(magnitude);
    }
}

} // namespace

std::int32_t clsCompiler::LedTypeOfLayer(const udtZukBaseElement_ScanCodeInfo& key,
                                         std::int32_t layer) {
    switch (layer) {
    case 1:
        return key.lngLEDTypeLayer1;
    case 2:
        return key.lngLEDTypeLayer2;
    case 3:
        return key.lngLEDTypeLayer3;
    case 4:
        return key.lngLEDTypeLayer4;
    // A layer outside 1 to 4 counts as having no LED, so nothing is written for it.
    default:
        return element::LedNotEnabled;
    }
}

// Press codes come first in the buffer and release codes follow directly, so pressCount marks the
// border. Returns 0 when makes and breaks match, 1 when they do not, 3 when the codes do not fit
// and 4 when both records are unused.
std::int32_t clsCompiler::HPX_MakeScanCode(const udtZukBaseElement_ZUK_SCANCODE& press,
                                           const udtZukBaseElement_ZUK_SCANCODE& release,
                                           std::uint8_t& pressCount, std::uint8_t& releaseCount,
                                           CodeBuffer& buffer) {
    // Clears the unused rest too, since the caller hands the buffer to the library in every case
    // but 3.
    buffer.fill(0);
    pressCount = 0;
    releaseCount = 0;
    if (press.NextValue == 0 && release.NextValue == 0) {
        return 4;
    }
    std::size_t placed = 0;
    // If the press codes fail, the release codes are not tried. The counts then cover only what
    // was placed, and the listing shows just that part.
    if (!placeCodes(press, buffer, placed, pressCount) ||
        !placeCodes(release, buffer, placed, releaseCount)) {
        return 3;
    }
    // A key releases what it presses when every make code has its break prefix. The byte after
    // a break prefix is the released key, not a new make code.
    int breaks = 0;
    int makes = 0;
    // Press 1C with release F0 1C gives one make and one break, as the 1C behind F0 is skipped:
    // result 0. Without the release it is one against none: result 1. E0 75 with E0 F0 75 also
    // balances, because E0 counts as neither.
    for (std::size_t i = 0; i < placed; ++i) {
        const std::uint8_t byte = buffer[i];
        if (byte == kBreakPrefix) {
            ++breaks;
        } else if (byte != kExtendedPrefix && byte != kPausePrefix && byte < kBreakPrefix &&
                   (i == 0 || buffer[i - 1] != kBreakPrefix)) {
            ++makes;
        }
    }
    return makes == breaks ? 0 : 1;
}

std::int32_t clsCompiler::LedType2LytLedType(std::int32_t ledType) {
    switch (ledType) {
    case element::PowerLed:
        return LytLedPower;
    case element::CapsLockLed:
        return LytLedCapsLock;
    case element::NumLockLed:
        return LytLedNumLock;
    case element::Layer1Led:
        return LytLedLayer1;
    case element::Layer2Led:
        return LytLedLayer2;
    case element::Layer3Led:
        return LytLedLayer3;
    case element::Layer4Led:
        return LytLedLayer4;
    case element::PanelLockedLed:
        return LytLedPanelLocked;
    case element::ScrollLockLed:
        return LytLedScrollLock;
    case element::AlarmLed:
        return LytLedAlarm;
    case element::RunLed:
        return LytLedRun;
    default:
        // Hard disk, user and temperature LED have the file's general type; LedNotEnabled is
        // never written.
        return LytLedGeneral;
    }
}

std::int32_t clsCompiler::LedNumber(std::int32_t lngLedHardwareNumber) {
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<std::int32_t>(std::nearbyint(lngLedHardwareNumber / 2.0));
}

bool clsCompiler::IsBitSet(std::int32_t value, std::uint8_t bit) {
    // Bit 31 is the sign of the number, so it is read from the sign instead of being shifted into.
    // Higher bits count as not set.
    if (bit <= 30) {
        return (value & (std::int32_t{1} << bit)) != 0;
    }
    return bit == 31 && value < 0;
}

// The library's entries run opposite to the project's bits: a set bit becomes 0 and a clear one 1.
// Group 5 has bits 0 and 2, so entries 0 and 2 are 0 and the other fourteen are 1.
std::array<std::int32_t, 16> clsCompiler::LockGroupEntries(std::int32_t panelLockGroup) {
    std::array<std::int32_t, 16> entries{};
    for (std::uint8_t i = 0; i < entries.size(); ++i) {
        entries[i] = IsBitSet(panelLockGroup, i) ? 0 : 1;
    }
    return entries;
}

// Group 5 gives 0/2. The text is empty when none of the lower 16 bits is set, and
// WritePanelLockGroup then puts its own wording there.
QString clsCompiler::LockGroupPanels(std::int32_t panelLockGroup) {
    QStringList panels;
    for (std::uint8_t i = 0; i < 16; ++i) {
        if (IsBitSet(panelLockGroup, i)) {
            panels << QString::number(i);
        }
    }
    return panels.join(u'/');
}

QString clsCompiler::LinkConnectorText(const QString& keyword) {
    // Makes the comparison independent of upper and lower case. An unknown keyword falls through
    // to the empty text.
    const QString upper = keyword.toUpper();
    if (upper == QLatin1String("PANELMONITOR")) {
        return Text(10608);
    }
    if (upper == QLatin1String("CVLINK")) {
        return Text(10609);
    }
    if (upper == QLatin1String("INTERN")) {
        return Text(10610);
    }
    if (upper == QLatin1String("HLXLINK")) {
        return Text(10957);
    }
    if (upper == QLatin1String("BSLINK")) {
        return Text(10958);
    }
    return {};
}

// Each number is stored under its own position, so an unused one leaves a gap and the others do
// not move up. A failure is remembered but does not keep the remaining numbers from being written.
std::int32_t clsCompiler::WriteKeySwitchNumbers(LytFileHandle file,
                                                const udtZukBaseElement_ScanCodeInfo& key,
                                                std::uint8_t panel) {
    const std::array<std::int32_t, 8> numbers = {
        key.lngKeyHardwareNumber,  key.lngKeyHardwareNumber1, key.lngKeyHardwareNumber2,
        key.lngKeyHardwareNumber3, key.lngKeyHardwareNumber4, key.lngKeyHardwareNumber5,
        key.lngKeyHardwareNumber6, key.lngKeyHardwareNumber7};
    std::int32_t result = 0;
    for (std::uint8_t index = 0; index < numbers.size(); ++index) {
        const std::int32_t number = numbers[index];
        if (number == -1) {
            continue;
        }
        // The range is tested before the cast, which would otherwise turn 256 into 0.
        if (number < 0 || number > 255 ||
            m_s.lyt.LytWriteKeySwitchNumber(file, panel, 0, index,
                                            static_cast<std::uint8_t>(number)) == 0) {
            result = 1;
        }
    }
    return result;
}

// Fills lockText even when the library refuses the group, because the unit's heading shows it
// either way. The result turns the library's convention round: 0 means written.
std::int32_t clsCompiler::WritePanelLockGroup(LytFileHandle file, std::uint8_t panel,
                                              std::int32_t panelLockGroup, QString& lockText) {
    const std::array<std::int32_t, 16> entries = LockGroupEntries(panelLockGroup);
    const std::int32_t written = m_s.lyt.LytWritePanelLockGroupEx(file, panel, entries.data(), 16);
    const QString panels = LockGroupPanels(panelLockGroup);
    lockText = Text(kTextLockGroup) + (panels.isEmpty() ? Text(kTextLockGroupNone) : panels);
    return written != 0 ? 0 : 1;
}

QString clsCompiler::CreateDebugOutputStringByElement(
    const udtZukBaseElement_ScanCodeInfo& key, const CodeBuffer& buffer, std::uint8_t pressCount,
    std::uint8_t releaseCount, std::int32_t l, std::int32_t layer,
    const std::array<std::int32_t, 4>& keySwitchCounters) {
    const auto type = key.enumBaseElementType;
    const bool keySwitch = type == element::Key || type == element::OvalKeySwitch;
    // The second number in the brackets depends on the element: the LED's, the key switch's or the
    // button's hardware number.
    const std::int32_t shown = type == element::Led ? key.lngLedHardwareNumber
                               : keySwitch          ? key.lngKeyHardwareNumber
                                                    : key.lngButtonHardwareNumber;
    // Built in place: one line per key and layer is the build's most frequent work.
    QString line;
    line.reserve(128);
    line += QLatin1String("\t\t");
    line += Text(kTextElement);
    line += QLatin1String(" (");
    appendThreeDigits(line, l);
    line += u',';
    appendThreeDigits(line, shown);
    line += QLatin1String("):");
    const int codes = pressCount + releaseCount;
    // A key switch shows its running number in place of codes, and an LED shows neither.
    if (keySwitch) {
        line += u' ';
        line += Text(kTextKeySwitch);
        line += u' ';
        line += QString::number(keySwitchCounters.at(static_cast<std::size_t>(layer - 1)));
    } else if (type != element::Led) {
        static constexpr char16_t kHex[] = u"0123456789ABCDEF";
        for (int i = 0; i < codes && i < CodeBufferSize; ++i) {
            const std::uint8_t byte = buffer[static_cast<std::size_t>(i)];
            // High half first: byte 0x1C is written as a space followed by 1C.
            const QChar digits[3] = {u' ', kHex[byte >> 4], kHex[byte & 0x0F]};
            line.append(digits, 3);
        }
    }
    const std::int32_t ledType = LedTypeOfLayer(key, layer);
    if (ledType != element::LedNotEnabled) {
        // The comma separates the LED from the codes, as in 1C F0 1C , LED= and the name; without
        // codes there is nothing to separate.
        if (codes > 0) {
            line += QLatin1String(" ,");
        }
        line += QLatin1String(" LED=");
        const std::int32_t name = element::LedTypeTextId(ledType);
        // A type without a text leaves LED= standing alone, which still shows that an LED is set.
        if (name != 0) {
            line += Text(name);
        }
    }
    return line;
}

} // namespace tav::compiler

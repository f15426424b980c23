/*
 * Turns key definition lines into numbers and back. Reading takes a comma list of X, Y, flags and
 * NAME=value items, collects the positions it meets, and settles the outgoing numbers only after
 * the last item, because flags and positions may stand in either order. A position is written as
 * byte.bit in the text and held as one bit index, byte * 8 + bit, with -1 standing for an absent
 * one.
 */
#include "panelview/clsorvhwcfileparser.h"

#include "numbertext.h"

#include "common/inireader.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace tav::panelview {

namespace {

// The most items a comma list holds (the INI reader answers "" beyond).
constexpr std::int16_t kMaxItems = 255;

// The flag items choose the kind; when several stand in one line, the last one wins.
enum class Kind { PlainKey, Led, LedOnly, KeySwitch };

// A whole number without a fraction, for the two halves of a "byte.bit" position.
std::optional<std::int64_t> plainInteger(QStringView text) {
    // The bound of 4.0e9 keeps the cast defined and leaves byte * 8 + bit far inside 64 bits, so
    // the range check in ParseBytePosition sees the true sum.
    const auto value = detail::ParseDecimal(text);
    if (!value || *value != std::floor(*value) || std::fabs(*value) > 4.0e9) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

// The text must contain a point, which ParseKeyPosition checks before calling. "2.5" gives 2 * 8 +
// 5 = 21. The bit half is not held to 0 ... 7, so "1.9" gives 17.
std::optional<std::int32_t> ParseBytePosition(QStringView text) {
    const qsizetype dot = text.indexOf(u'.');
    const auto byte = plainInteger(text.first(dot));
    const auto bit = plainInteger(text.sliced(dot + 1));
    if (!byte || !bit) {
        return std::nullopt;
    }
    const std::int64_t position = *byte * 8 + *bit;
    if (position < std::numeric_limits<std::int32_t>::min() ||
        position > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(position);
}

} // namespace

// Returns 0 with n set, or 1 with n untouched. The caller relies on the latter: a position that
// does not convert leaves the -1 or the earlier value in place.
std::int32_t clsOrvHWCFileParser::ParseKeyPosition(const QString& text, std::int32_t& n) {
    const std::optional<std::int32_t> value =
        text.contains(u'.') ? ParseBytePosition(text) : detail::ParseWholeNumber(text);
    if (!value) {
        return 1;
    }
    n = *value;
    return 0;
}

// The inverse of the byte.bit form: 21 gives byte 2 and bit 21 - 16 = 5, so "2.5".
QString clsOrvHWCFileParser::FormatKeyPosition(std::int32_t n) {
    const std::int32_t byte = n / 8; // truncates toward zero
    const std::int32_t bit = n - 8 * byte;
    return QString::number(byte) + u'.' + QString::number(bit);
}

// lngButtonNumber goes in as well as out: its incoming value is the position used when the line
// names none. Returns 0 on success and 1 when a coordinate or a size does not convert; the outputs
// written up to that point keep their values then.
std::int32_t clsOrvHWCFileParser::GetHWCKeyDefinitionString(
    const QString& strHWCString, std::int32_t& lngXPos, std::int32_t& lngYPos,
    std::int32_t& lngButtonNumber, std::int32_t& lngLedNumber, std::int32_t& lngKeyNumber,
    std::int32_t& lngForm, std::int32_t& lngSizeX, std::int32_t& lngSizeY,
    std::int32_t& lngKeyNumber1, std::int32_t& lngKeyNumber2, std::int32_t& lngKeyNumber3,
    std::int32_t& lngKeyNumber4, std::int32_t& lngKeyNumber5, std::int32_t& lngKeyNumber6,
    std::int32_t& lngKeyNumber7) const {
    const std::array<std::int32_t*, 7> keyNumbers{&lngKeyNumber1, &lngKeyNumber2, &lngKeyNumber3,
                                                  &lngKeyNumber4, &lngKeyNumber5, &lngKeyNumber6,
                                                  &lngKeyNumber7};
    // The defaults are set before the first item is read, so that they hold even when the parse
    // fails early.
    lngLedNumber = -1;
    lngKeyNumber = -1;
    for (std::int32_t* number : keyNumbers) {
        *number = -1;
    }
    lngForm = 1;
    lngSizeX = 40;
    lngSizeY = 40;
    std::int32_t kpos = -1;
    std::int32_t kpos0 = -1;
    std::array<std::int32_t, 7> kposN{-1, -1, -1, -1, -1, -1, -1};
    Kind kind = Kind::PlainKey;
    bool lposSeen = false;

    const common::clsIniReader reader;
    const auto item = [&](std::int16_t index) {
        return reader.ParseCommaSeparatedValues(index, strHWCString);
    };

    const auto x = detail::LeadingWholeNumber(item(1));
    if (!x) {
        return 1;
    }
    lngXPos = *x;
    const auto y = detail::LeadingWholeNumber(item(2));
    if (!y) {
        return 1;
    }
    lngYPos = *y;

    // Items count from 1 and the first two are the coordinates. The first empty item ends the
    // list, so in "10,20,,LED" the flag is not reached.
    for (std::int16_t index = 3; index <= kMaxItems; ++index) {
        const QString token = item(index);
        if (token.isEmpty()) {
            break;
        }
        const qsizetype equals = token.indexOf(u'=');
        if (equals < 0) {
            const QString flag = token.toUpper();
            if (flag == u"KEYSWITCH") {
                kind = Kind::KeySwitch;
            } else if (flag == u"LEDONLY") {
                kind = Kind::LedOnly;
            } else if (flag == u"LED") {
                kind = Kind::Led;
            }
            continue;
        }
        const QString name = token.first(equals).toUpper();
        const QString value = token.sliced(equals + 1);
        if (name == u"KPOS") {
            ParseKeyPosition(value, kpos);
        } else if (name.size() == 5 && name.startsWith(u"KPOS") && name[4] >= u'0' &&
                   name[4] <= u'7') {
            // KPOS0 is kept apart as the substitute for a missing KPOS; KPOS1 ... KPOS7 go to
            // indexes 0 ... 6 and reach the caller for a key switch only.
            const int n = name[4].unicode() - u'0';
            ParseKeyPosition(value, n == 0 ? kpos0 : kposN[static_cast<std::size_t>(n - 1)]);
        } else if (name == u"LPOS") {
            // A position that does not convert counts as absent, the flag included.
            if (ParseKeyPosition(value, lngLedNumber) == 0) {
                lposSeen = true;
            }
        } else if (name == u"FORM") {
            const QString form = value.toUpper();
            if (form == u"RECT") {
                lngForm = 1;
            } else if (form == u"CIRC") {
                lngForm = 0;
            }
        } else if (name == u"SIZEX" || name == u"SIZEY") {
            const auto size = detail::ParseWholeNumber(value);
            if (!size) {
                return 1; // the parse ends here; the kind stays unresolved
            }
            (name == u"SIZEX" ? lngSizeX : lngSizeY) = *size;
        }
    }

    // Saved before the switch overwrites the parameter, since both the LED and the key position
    // may fall back to it.
    const std::int32_t incomingButton = lngButtonNumber;
    // KPOS goes before KPOS0, and the incoming number comes last.
    const auto keyPosition = [&](std::int32_t otherwise) {
        if (kpos != -1) {
            return kpos;
        }
        if (kpos0 != -1) {
            return kpos0;
        }
        return otherwise;
    };
    switch (kind) {
    case Kind::PlainKey:
        lngButtonNumber = keyPosition(incomingButton);
        lngLedNumber = -1;
        lngKeyNumber = -1;
        break;
    // With 12 coming in, "10,20,LED,KPOS=1.3" gives LED 12 and button 1 * 8 + 3 = 11.
    case Kind::Led:
        if (!lposSeen) {
            lngLedNumber = incomingButton;
        }
        lngButtonNumber = keyPosition(incomingButton);
        lngKeyNumber = -1;
        break;
    // The LED number stays what LPOS gave, or -1; the incoming number is not used for this kind.
    case Kind::LedOnly:
        lngButtonNumber = -1;
        lngKeyNumber = -1;
        break;
    case Kind::KeySwitch:
        lngKeyNumber = keyPosition(incomingButton);
        for (std::size_t n = 0; n < keyNumbers.size(); ++n) {
            *keyNumbers[n] = kposN[n];
        }
        lngButtonNumber = -1;
        lngLedNumber = -1;
        break;
    }
    return 0;
}

// The order of the tests decides the kind: a key number makes a key switch whatever the other two
// hold. Position (10, 20), size 40 by 40, form 1 and button 21 with the others at -1 give two tabs
// and "10,20,SIZEX=40,SIZEY=40,FORM=RECT,KPOS=2.5".
QString clsOrvHWCFileParser::BuildHWCKeyDefinitionString(
    std::int32_t lngXPos, std::int32_t lngYPos, std::int32_t lngButtonNumber,
    std::int32_t lngLedNumber, std::int32_t lngKeyNumber, std::int32_t lngSizeX,
    std::int32_t lngSizeY, std::int32_t lngForm) const {
    QString text = QStringLiteral("\t\t") + QString::number(lngXPos) + u',' +
                   QString::number(lngYPos) + QStringLiteral(",SIZEX=") +
                   QString::number(lngSizeX) + QStringLiteral(",SIZEY=") +
                   QString::number(lngSizeY);
    text += lngForm != 0 ? QStringLiteral(",FORM=RECT") : QStringLiteral(",FORM=CIRC");
    if (lngKeyNumber != -1) {
        text += QStringLiteral(",KEYSWITCH,KPOS=") + FormatKeyPosition(lngKeyNumber);
    } else if (lngLedNumber == -1) {
        text += QStringLiteral(",KPOS=") + FormatKeyPosition(lngButtonNumber);
    } else if (lngButtonNumber == -1) {
        text += QStringLiteral(",LEDONLY,LPOS=") + FormatKeyPosition(lngLedNumber);
    } else {
        text += QStringLiteral(",LED,LPOS=") + FormatKeyPosition(lngLedNumber) +
                QStringLiteral(",KPOS=") + FormatKeyPosition(lngButtonNumber);
    }
    return text;
}

} // namespace tav::panelview

/*
 * Turns number text into doubles or 32-bit integers by measuring the decimal prefix first and
 * converting only the measured characters. The parsers share one scanner and one rounding step, so
 * they differ in what may follow the number: the strict ones reject "12mm" and "1e5", while the
 * leading one reads 12 and 1.
 */
#include "numbertext.h"

#include "element/elementgeometry.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tav::panelview::detail {

namespace {

bool isBlank(QChar ch) {
    return ch == u' ' || ch == u'\t';
}

// Length of the decimal number at the start of `text` (sign, digits, fraction); 0 when there is
// none (a sign or a point without a digit is no number).
qsizetype decimalPrefixLength(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        ++i;
    }
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, so the test below 128 keeps the prefix to
    // ASCII, which toLatin1 then carries over unchanged.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == u'.') {
        qsizetype j = i + 1;
        qsizetype fraction = 0;
        while (j < text.size() && text[j].isDigit() && text[j].unicode() < 128) {
            ++j;
            ++fraction;
        }
        // A point counts when a digit stands on either side of it: "5." and ".5" both give length
        // 2, while "." gives 0.
        if (fraction > 0 || digits > 0) {
            i = j;
            digits += fraction;
        }
    }
    return digits > 0 ? i : 0;
}

double toDouble(QStringView number) {
    const QByteArray latin = number.toLatin1();
    return std::strtod(latin.constData(), nullptr);
}

std::optional<std::int32_t> toWhole(double value) {
    // The range is tested on the rounded value, before the conversion to 32 bits: 2147483647.4
    // rounds to 2147483647 and passes, 2147483647.5 rounds to 2147483648 and gives nullopt.
    const double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return element::RoundHalfEven(value);
}

} // namespace

std::optional<double> ParseDecimal(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    const QStringView inner = text.sliced(begin, end - begin);
    const qsizetype length = decimalPrefixLength(inner);
    if (length == 0 || length != inner.size()) {
        return std::nullopt;
    }
    return toDouble(inner);
}

std::optional<std::int32_t> ParseWholeNumber(QStringView text) {
    const auto value = ParseDecimal(text);
    return value ? toWhole(*value) : std::nullopt;
}

std::optional<std::int32_t> LeadingWholeNumber(QStringView text) {
    qsizetype begin = 0;
    while (begin < text.size() && isBlank(text[begin])) {
        ++begin;
    }
    const QStringView rest = text.sliced(begin);
    const qsizetype length = decimalPrefixLength(rest);
    if (length == 0) {
        return 0;
    }
    return toWhole(toDouble(rest.first(length)));
}

} // namespace tav::panelview::detail

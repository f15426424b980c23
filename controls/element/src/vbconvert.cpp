/*
 * Sorts a value by its variant type before converting it: texts go from VariantToNumber to
 * ParseNumber, and VariantToBool tries the words True and False before falling back on
 * VariantToNumber. ParseNumber accepts a wider range for texts than VariantToNumber does for
 * floating-point values.
 */
#include "vbconvert.h"

#include "element/elementgeometry.h"

#include <QMetaType>

#include <cmath>

namespace tav::element::detail {

std::optional<std::int64_t> ParseNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    // An empty text (a setting that is missing) is no number: the caller keeps what it had.
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    for (const QChar ch : trimmed) {
        if (!(ch.isDigit() || ch == u'.' || ch == u'-' || ch == u'+')) {
            return std::nullopt;
        }
    }
    // Whole numbers are tried first, since a double cannot hold every integer above 2^53 exactly.
    const qlonglong whole = trimmed.toLongLong(&ok);
    if (ok) {
        return whole;
    }
    const double value = trimmed.toDouble(&ok);
    // The bound lies below 2^63, so the later cast to 64 bits stays in range.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 9.0e18) {
        return std::nullopt;
    }
    if (std::fabs(value) < 2147483648.0) {
        return RoundHalfEven(value);
    }
    return static_cast<std::int64_t>(std::nearbyint(value));
}

std::optional<std::int64_t> VariantToNumber(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True is -1, as in Visual Basic.
        return value.toBool() ? -1 : 0;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        if (u > static_cast<qulonglong>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::fabs(d) >= 2147483648.0) {
            return std::nullopt;
        }
        return RoundHalfEven(d);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return ParseNumber(value.toString());
    default:
        return std::nullopt;
    }
}

std::optional<bool> VariantToBool(const QVariant& value) {
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool();
    }
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            return false;
        }
        if (text.isEmpty()) {
            return std::nullopt;
        }
    }
    if (const auto number = VariantToNumber(value)) {
        // Any number but 0 is true, so "-1" and "2" are true and "0" is false.
        return *number != 0;
    }
    return std::nullopt;
}

std::optional<QString> VariantToString(const QVariant& value) {
    // A variant without a value counts as an empty text, not as a failed conversion.
    if (!value.isValid()) {
        return QString();
    }
    // QVariant would spell a boolean in lower case, so the capitalised words are written out here.
    if (value.typeId() == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    if (!value.canConvert<QString>()) {
        return std::nullopt;
    }
    return value.toString();
}

} // namespace tav::element::detail

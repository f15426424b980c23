// Conversions of stored texts and bag values to the element's property types, with the rules of
// the settings (blanks around a number are ignored, a fraction rounds half to even). nullopt when
// the value does not convert (an empty text included) or does not fit the type: the callers then
// stop what they were applying.
#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <optional>

namespace tav::element::detail {

std::optional<std::int64_t> ParseNumber(const QString& text);
std::optional<std::int64_t> VariantToNumber(const QVariant& value);
std::optional<bool> VariantToBool(const QVariant& value);
std::optional<QString> VariantToString(const QVariant& value);

template <typename T> std::optional<T> InRange(std::optional<std::int64_t> value) {
    if (!value || *value < std::numeric_limits<T>::min() ||
        *value > std::numeric_limits<T>::max()) {
        return std::nullopt;
    }
    return static_cast<T>(*value);
}

} // namespace tav::element::detail

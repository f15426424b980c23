// Locale-free conversions of numbers in data files (hardware description files, settings): the
// same text means the same number under every locale. Whole numbers round halves to even.
#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>

namespace tav::panelview::detail {

// A decimal number: blanks and tabs around it, an optional sign, digits with an optional
// fraction ("12", "-3", "40.5", ".5"). nullopt for anything else, the empty text included.
std::optional<double> ParseDecimal(QStringView text);

// ParseDecimal rounded to a whole number, halves to even; nullopt when it does not convert or
// does not fit 32 bits.
std::optional<std::int32_t> ParseWholeNumber(QStringView text);

// The leading number of a text as the key definition's X and Y read it: leading blanks and tabs
// skipped, then the longest decimal prefix; text without one reads 0. Rounded halves to even;
// nullopt only when the number does not fit 32 bits.
std::optional<std::int32_t> LeadingWholeNumber(QStringView text);

} // namespace tav::panelview::detail

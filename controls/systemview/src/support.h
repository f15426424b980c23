// Small helpers the system view's source files share.
#pragma once

#include "model/settingsenums.h"

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace tav::systemview::detail {

// Halves to even, as every conversion to whole twips in this control; 0 outside 32 bits.
std::int32_t RoundTwips(double value);

// A user parameter as a whole number (blanks around it allowed); nullopt when it is missing or
// not a number.
std::optional<std::int32_t> NumberParameter(model::enumZukParameters parameter);

// The keys key<first>, key<first + 1>, ... of [PANELKEYS] up to the first missing number: the
// key count a unit's file adds to the channel (an option file continues the main file's numbers).
std::int32_t CountKeys(const QString& file, std::int32_t first);

// The channel's message boxes, titled with text 6002, through the dialog seam: an information box
// with text `text`, and a Yes/No question that answers true for Yes.
void ShowInformation(QWidget* owner, std::int32_t text);
bool AskYesNo(QWidget* owner, std::int32_t text);

} // namespace tav::systemview::detail

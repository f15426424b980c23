// Small routines that several parts of the editor share: the bit routines of the lock masks, the
// display's scale against 96 dots per inch, the name of an LED function, and the target system
// box with a picture for each system's device family.
#pragma once

#include <QIcon>
#include <QString>

#include <cstdint>

class QComboBox;
class QWidget;

namespace tav::editor {

// Sets bit 0 to 30 of the value: 0. Bit numbers of 31 and above (and negative ones) leave the
// value unchanged: 1.
std::int32_t SetBit(std::int32_t& value, std::int32_t bit);
// Bits 0 to 30 by mask; bit 31 is set when the value is negative; any other bit number: false.
bool IsBitSet(std::int32_t value, std::int32_t bit);
// Clears bit 0 to 30; bit 31 clears the sign bit; any other bit number leaves the value.
void ClearBit(std::int32_t& value, std::int32_t bit);

// The display's horizontal dots per inch (96 without a screen; injectable for tests through the
// key element's OverrideScreenDpi), and that over 96.
std::int32_t GetFontDPI();
double GetFontDPIScaleFactor();

// The language text naming an enumLedType value; "" for values outside 0 to 14.
QString LedType2DescrStr(std::int32_t ledType);

// The picture key of a target system's device family ("VD30", "TX14", ...); "" for a family the
// box does not offer.
QString TargetSystemPictureKey(std::int32_t deviceFamily);
// The picture of a key of TargetSystemPictureKey, drawn in code; a null icon for "".
QIcon TargetSystemPicture(const QString& pictureKey);

// Fills the box with every target system of the installation: for the i-th (from 1) an entry
// with the system's name as text, "TARGETSYSTEM<i>" as its data and its family's picture. A
// system of another family is left out after message 162 with its name (owner `parent`). The
// first entry is selected at the end. Failures are not reported.
void FillTargetSystemImageCombo(QComboBox& box, QWidget* parent = nullptr);

} // namespace tav::editor

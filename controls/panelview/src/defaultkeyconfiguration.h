// The default key configuration a hardware description file proposes for a key: the set-2 codes
// of a PC key in all four layers with their visible texts, and an LED function in all four layers
// unless the target system has no such LED. Results: 0 applied, 1 failure, 2 nothing to apply.
#pragma once

#include "element/zukbaseelementtypes.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tav::panelview::detail {

struct KeyDefinition;

// The LED function an LED name gives (compared in upper case); LedNotEnabled for any other text.
element::enumLedType LedTypeFromName(const QString& strLedName);

// Press and release sequences and texts of all four layers from a PC-key name. The marker, and a
// name that is not a PC-key name, give 2 and change nothing. The codes are those of a keyboard
// with no key held, whatever the user holds while the unit loads.
std::int32_t DefaultScanCodesForKeyName(const QString& strKeyName,
                                        element::udtZukBaseElement_ScanCodeInfo& record);

// The LED function of all four layers from an LED name; the marker gives 2.
std::int32_t DefaultLedFromName(const QString& strLedName,
                                element::udtZukBaseElement_ScanCodeInfo& record);

// Fills the record by its element type: Led the LED function from name 1; OvalLed and RectLed
// the codes from name 1 and the LED function from name 2 (2 only when neither applied); the
// other types the codes from name 1.
std::int32_t ApplyDefaultKeyConfiguration(const QString& strName1, const QString& strName2,
                                          element::udtZukBaseElement_ScanCodeInfo& record);

// Whether the target system has an LED of that function; true for LedNotEnabled, values
// outside 0-14 and a target system that cannot be read.
bool IsLedSupported(const QString& strTargetSystem, std::int32_t lngLedType);

// The whole default definition of one loaded element of type `elementType`, or nullopt when its
// entry applies nothing (the element keeps what loading gave it).
std::optional<element::udtZukBaseElement_ScanCodeInfo>
DefaultDefinition(const KeyDefinition& key, std::int32_t elementType,
                  const QString& strTargetSystem);

} // namespace tav::panelview::detail

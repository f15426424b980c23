// The controller panel number of a display unit: the keyboard controller knows each unit by a
// number 0-15 (its block in the key configuration file, its bit in every lock mask), which follows
// from the unit's device address and its channel's link connector keyword. One rule for every
// caller (badge, system view, compiler, hardware tree, panel locking).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tav::panelview {

// True for the five keywords the rule knows (PANELMONITOR, CVLINK, INTERN, BSLINK, HLXLINK),
// compared without regard to case.
bool IsKnownLinkConnector(const QString& strLinkConnector);

// The controller panel number for device address `DeviceAddress` on a channel with that keyword
// (compared without regard to case): PANELMONITOR address - 1, CVLINK address + 7, INTERN 15,
// BSLINK 0, HLXLINK address, any other keyword (the empty one included) address - 1. nullopt when
// the 32-bit arithmetic overflows, so that a real -1 (PANELMONITOR with address 0) is no failure.
std::optional<std::int32_t> ControllerPanelNumber(const QString& strLinkConnector,
                                                  std::int32_t DeviceAddress);

} // namespace tav::panelview

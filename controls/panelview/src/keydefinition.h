// What loading keeps of one key of a hardware description file: its place and size on the unit
// bitmap, its hardware numbers and the names of its default key configuration.
#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace tav::panelview::detail {

// The name a key without a default configuration gets, with its one trailing blank.
inline constexpr const char* kNoDefaultConfiguration = "NODEFAULTCONFIGURATION ";

struct KeyDefinition {
    std::int32_t X = 0; // pixels on the unit bitmap
    std::int32_t Y = 0;
    std::int32_t Form = 1; // 1 rectangular, 0 circular
    std::int32_t SizeX = 40;
    std::int32_t SizeY = 40;
    std::int32_t ButtonNumber = -1;
    std::int32_t LedNumber = -1;
    std::int32_t KeyNumber = -1;
    std::array<std::int32_t, 7> KeyNumbers{-1, -1, -1, -1, -1, -1, -1};
    QString PCKeyName;
    QString LedName;
};

} // namespace tav::panelview::detail

/*
 * Maps a unit's device address to the number its controller uses, by the link connector's keyword
 * in upper or lower case.
 */
#include "panelview/controllerpanelnumber.h"

namespace tav::panelview {

namespace {

// Gives nullopt instead of a sum that does not fit 32 bits.
std::optional<std::int32_t> add(std::int32_t a, std::int32_t b) {
    std::int32_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return std::nullopt;
    }
    return sum;
}

} // namespace

bool IsKnownLinkConnector(const QString& strLinkConnector) {
    const QString keyword = strLinkConnector.toUpper();
    return keyword == u"PANELMONITOR" || keyword == u"CVLINK" || keyword == u"INTERN" ||
           keyword == u"BSLINK" || keyword == u"HLXLINK";
}

std::optional<std::int32_t> ControllerPanelNumber(const QString& strLinkConnector,
                                                  std::int32_t DeviceAddress) {
    const QString keyword = strLinkConnector.toUpper();
    if (keyword == u"CVLINK") {
        // Computed as (address - 1) + 8, so that an overflow at either end is caught.
        const auto lessOne = add(DeviceAddress, -1);
        return lessOne ? add(*lessOne, 8) : std::nullopt;
    }
    if (keyword == u"INTERN") {
        return 15;
    }
    if (keyword == u"BSLINK") {
        return 0;
    }
    if (keyword == u"HLXLINK") {
        return DeviceAddress;
    }
    // PANELMONITOR and unknown keywords end here. Address 3 gives 2, while CVLINK gives 10 and
    // HLXLINK 3.
    return add(DeviceAddress, -1);
}

} // namespace tav::panelview

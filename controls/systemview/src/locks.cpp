// Lock masks: bit n of a unit's mask stands for the unit with controller panel number n. A main
// panel does not lock its own extension units; an extension unit locks what its main panel
// locks, except the main panel.
#include "systemview/ctltavsystemcreator.h"

#include "model/clsregistry.h"

#include <optional>

namespace tav::systemview {

namespace {

// The bit of an address: its controller panel number, which must fit a byte.
std::optional<std::int32_t> LockBit(const ctlTAVSystemCreator& control, std::int32_t address) {
    const std::int32_t number =
        control.ConvertDeviceAddress2QNTRPanelNumber(control.LinkConnector(), address);
    if (number < 0 || number > 255) {
        return std::nullopt;
    }
    return number;
}

} // namespace

std::int32_t ctlTAVSystemCreator::ClearLockBit(std::int32_t mask, std::int32_t n) {
    if (n >= 0 && n <= 30) {
        return mask & ~(std::int32_t{1} << n);
    }
    if (n == 31) {
        return mask & 0x7FFFFFFF;
    }
    return mask;
}

std::int32_t ctlTAVSystemCreator::UpdatePanelLockGroup_ExtensionUnit(std::int32_t DeviceAddress) {
    udtTAVPanelViewer_PanelInfo record = GetZukPanelViewerInfoByDeviceAddress(DeviceAddress);
    if (model::clsRegistry().LoadTavoraUserSpecificOption(
            model::enumTreatExtUnitsAsStandAloneDevice)) {
        return 2;
    }
    if (record.DeviceType != 2) {
        return 3;
    }
    std::int32_t main = 0;
    for (int k = 4; k >= 1 && main == 0; --k) {
        main = record.ExtConnector(k)->lngConnectedPanel;
    }
    const std::optional<std::int32_t> bit = LockBit(*this, main);
    if (main == 0 || !bit) {
        return 1;
    }
    record.PanelLockGroup =
        ClearLockBit(GetZukPanelViewerInfoByDeviceAddress(main).PanelLockGroup, *bit);
    return SetZukPanelViewerInfoByDeviceAddress(DeviceAddress, record) == 0 ? 0 : 1;
}

std::int32_t ctlTAVSystemCreator::UpdatePanelLockGroup_MainPanel(std::int32_t DeviceAddress) {
    udtTAVPanelViewer_PanelInfo record = GetZukPanelViewerInfoByDeviceAddress(DeviceAddress);
    if (record.DeviceType != 2) {
        for (int k = 1; k <= 4; ++k) {
            const std::int32_t attached = record.ExtConnector(k)->lngConnectedPanel;
            if (attached == 0) {
                continue;
            }
            const std::optional<std::int32_t> bit = LockBit(*this, attached);
            if (!bit) {
                return 0; // the steps stop here; nothing is written
            }
            record.PanelLockGroup = ClearLockBit(record.PanelLockGroup, *bit);
        }
    }
    SetZukPanelViewerInfoByDeviceAddress(DeviceAddress, record);
    return 0;
}

} // namespace tav::systemview

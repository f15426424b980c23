/*
 * Gives the clipboard code its access to the System view by passing calls on to the control behind
 * m_control, with no checks, caching or error handling added, so results and result codes reach
 * the caller as the control returned them. Unit and key records are read and written by device
 * address, keys also by element number. The free function at the end turns an address into a panel
 * number, and it needs the channel's LinkConnector text because the numbering differs from link to
 * link.
 */
#include "clipboard/systemviewaccess.h"

#include <systemview/ctltavsystemcreator.h>

namespace tav::editor {

using systemview::udtTAVPanelViewer_PanelInfo;

std::int32_t SystemCreatorAccess::Panels() const {
    return m_control.Panels();
}
QString SystemCreatorAccess::LinkConnector() const {
    return m_control.LinkConnector();
}
bool SystemCreatorAccess::ShowVextraPort() const {
    return m_control.ShowVextraPort();
}
bool SystemCreatorAccess::CheckResolution() const {
    return m_control.CheckResolution();
}
std::int32_t SystemCreatorAccess::ActualSelectedDeviceAddress() const {
    return m_control.ActualSelectedDeviceAddress();
}
std::int32_t SystemCreatorAccess::CountSelectedPanels() const {
    return m_control.CountSelectedPanels();
}
void SystemCreatorAccess::setEnablePasteInPopupMenu(bool value) {
    m_control.setEnablePasteInPopupMenu(value);
}

// VextraPortNr is a non-const reference, so the caller must supply a variable, not a literal. Most
// neighbouring parameters are 32-bit integers, so two swapped arguments still compile; keep the
// order the same in both lists.
std::int32_t SystemCreatorAccess::AddPanel(
    const QString& strPath2HWCFile, std::int16_t intZoomFactor, std::int32_t lngPosX,
    std::int32_t lngPosY, std::int32_t& VextraPortNr, bool Deleteable, std::int32_t DeviceType,
    std::int32_t PanelLockGroup, std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
    std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel, std::int32_t HOffset,
    std::int32_t VOffset, std::int32_t lngImportStandardKeyConfiguration, bool DoNotCheckRes,
    const QString& strExtOptionHWCFilePath) {
    return m_control.AddPanel(
        strPath2HWCFile, intZoomFactor, lngPosX, lngPosY, VextraPortNr, Deleteable, DeviceType,
        PanelLockGroup, ExtCon1Panel, ExtCon2Panel, ExtCon3Panel, ExtCon4Panel, HOffset, VOffset,
        lngImportStandardKeyConfiguration, DoNotCheckRes, strExtOptionHWCFilePath);
}

udtTAVPanelViewer_PanelInfo
SystemCreatorAccess::GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) const {
    return m_control.GetZukPanelViewerInfoByDeviceAddress(lngDeviceAddress);
}
udtTAVPanelViewer_PanelInfo
SystemCreatorAccess::GetZukPanelViewerInfoOfFirstDeviceInProject() const {
    return m_control.GetZukPanelViewerInfoOfFirstDeviceInProject();
}
// The record is passed on whole. To change one field, read the record first, edit that copy and
// hand it back, or the other fields go in with whatever the caller left in them.
std::int32_t
SystemCreatorAccess::SetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress,
                                                          const udtTAVPanelViewer_PanelInfo& info) {
    return m_control.SetZukPanelViewerInfoByDeviceAddress(lngDeviceAddress, info);
}
element::udtZukBaseElement_ScanCodeInfo
SystemCreatorAccess::GetZukBaseElementInfo(std::int32_t lngDeviceAddress,
                                           std::int32_t lngElement) const {
    return m_control.GetZukBaseElementInfo(lngDeviceAddress, lngElement);
}
std::int32_t
SystemCreatorAccess::SetZukBaseElementInfo(std::int32_t lngDeviceAddress, std::int32_t lngElement,
                                           const element::udtZukBaseElement_ScanCodeInfo& record) {
    return m_control.SetZukBaseElementInfo(lngDeviceAddress, lngElement, record);
}
std::int32_t
SystemCreatorAccess::UpdatePanelLockGroup_ExtensionUnit(std::int32_t lngDeviceAddress) {
    return m_control.UpdatePanelLockGroup_ExtensionUnit(lngDeviceAddress);
}

// Address 2 gives 1 on PANELMONITOR and 9 on CVLINK. The address is not range-checked: 0 on
// PANELMONITOR gives -1, so a caller using the result as a bit position must pass an address from
// 1 up.
std::int32_t ConvertDeviceAddress2QNTRPanelNumberEx(const QString& strLinkConnector,
                                                    std::int32_t lngDeviceAddress) {
    const QString keyword = strLinkConnector.toUpper();
    if (keyword == QLatin1String("PANELMONITOR")) {
        return lngDeviceAddress - 1;
    }
    if (keyword == QLatin1String("CVLINK")) {
        return lngDeviceAddress + 7;
    }
    // The address plays no part for INTERN and BSLINK; every unit there gets the same number.
    if (keyword == QLatin1String("INTERN")) {
        return 15;
    }
    if (keyword == QLatin1String("BSLINK")) {
        return 0;
    }
    return lngDeviceAddress;
}

} // namespace tav::editor

// Unit records: assembled from a panel view's properties on every read, and the written-back
// fields put into it on a write.
#include "systemview/ctltavsystemcreator.h"

#include "element/helpscale.h"
#include "panelview/controllerpanelnumber.h"
#include "panelview/ctltavpanelviewer.h"

#include <QScrollBar>

namespace tav::systemview {

using panelview::ctlTAVPanelViewer;

// Gives -1 where the address has no controller panel number. The lock masks rely on this: LockBit
// takes a negative number as no bit.
std::int32_t
ctlTAVSystemCreator::ConvertDeviceAddress2QNTRPanelNumber(const QString& strLinkConnector,
                                                          std::int32_t DeviceAddress) const {
    return panelview::ControllerPanelNumber(strLinkConnector, DeviceAddress).value_or(-1);
}

// Collects a fresh copy, so changing the returned record does nothing to the unit until it is
// written back. An index without a unit gives a default record.
udtTAVPanelViewer_PanelInfo
ctlTAVSystemCreator::GetZukPanelViewerInfoByIndex(std::int32_t Index) const {
    udtTAVPanelViewer_PanelInfo record;
    const ctlTAVPanelViewer* unit = Unit(Index);
    if (unit == nullptr) {
        return record;
    }
    const double tppX = element::TwipsPerPixelX();
    const double tppY = element::TwipsPerPixelY();
    record.DisplayResolutionX = unit->DisplayResolutionX();
    record.DisplayResolutionY = unit->DisplayResolutionY();
    record.LegendStrips = unit->LegendStrips();
    record.DeviceType = unit->DeviceType();
    record.PanelLockGroup = unit->LockGroup();
    record.PanelType = unit->PanelType();
    record.Index = Index;
    // Left, Top, Width and Height are twips at the current zoom, while the lngPos and lngWidth
    // group below is worked out from the values at 100 % and, for the position, the scroll bars.
    // The two sets therefore differ at other zooms.
    record.Left = unit->Left();
    record.Top = unit->Top();
    record.Width = unit->Width();
    record.Height = unit->Height();
    record.lngPosX = PanelInfoPositionPixels(m_hscScroll->value(), unit->LeftNotScaled(), tppX);
    record.lngPosY = PanelInfoPositionPixels(m_vscScroll->value(), unit->TopNotScaled(), tppY);
    record.lngWidth = PanelInfoSizePixels(unit->WidthNotScaled(), tppX);
    record.lngHeight = PanelInfoSizePixels(unit->HeigthNotScaled(), tppY);
    record.strHwcFileName = unit->HWCFileName();
    record.strExtOptHwcFileName = unit->ExtOptHWCFileName();
    record.lngButtons = unit->nButtonsOnPanel();
    record.lngKeyShiftRegister = unit->KeyShiftRegister();
    record.lngLedShiftRegister = unit->LedShiftRegister();
    record.lngSelectedButtonIndex = unit->SelectedBaseElementIndex();
    record.lngVextraPortNumber = unit->PanelNumber();
    record.bDeleteable = unit->Deleteable();
    record.FurtherPanelAllowed = unit->FurtherPanelAllowed();
    for (int k = 1; k <= 4; ++k) {
        // ExtConnector() returns a pointer that is used here without a check, so k has to stay
        // within the connectors 1 to 4.
        udtExtensionConnectorInfo& connector = *record.ExtConnector(k);
        connector.lngConnectedPanel = unit->ExtensionConnectorConnectedPanel(k);
        connector.lngOffset = unit->ExtensionConnectorOffset(k);
        connector.lngType = unit->ExtensionConnectorType(k);
    }
    record.nExtensionConnectors = unit->nExtensionConnectors();
    return record;
}

// Finds the unit by its address and then reads it through its index, so both ways of asking give
// the same record. An unknown address gives a default record.
udtTAVPanelViewer_PanelInfo
ctlTAVSystemCreator::GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) const {
    const ctlTAVPanelViewer* unit = FirstUnitWithAddress(lngDeviceAddress);
    return unit == nullptr ? udtTAVPanelViewer_PanelInfo{}
                           : GetZukPanelViewerInfoByIndex(IndexOf(unit));
}

udtTAVPanelViewer_PanelInfo
ctlTAVSystemCreator::GetZukPanelViewerInfoOfFirstDeviceInProject() const {
    for (const ctlTAVPanelViewer* unit : LoadedUnits()) {
        // Units without a file name are passed over. If no loaded unit has one, the result is a
        // default record.
        if (!unit->HWCFileName().isEmpty()) {
            return GetZukPanelViewerInfoByIndex(IndexOf(unit));
        }
    }
    return {};
}

// Puts back the address, the lock group and the extension connectors. The record's other fields,
// such as position, size and type, are ignored, so changing them and writing the record does not
// move or resize a unit.
void ctlTAVSystemCreator::WriteRecord(ctlTAVPanelViewer& unit,
                                      const udtTAVPanelViewer_PanelInfo& record,
                                      std::int16_t zoom) {
    unit.setPanelNumber(record.lngVextraPortNumber);
    unit.setLockGroup(record.PanelLockGroup);
    for (int k = 1; k <= 4; ++k) {
        const udtExtensionConnectorInfo& connector = *record.ExtConnector(k);
        unit.setExtensionConnectorConnectedPanel(k, connector.lngConnectedPanel);
        unit.setExtensionConnectorOffset(k, connector.lngOffset);
        unit.setExtensionConnectorType(k, connector.lngType);
    }
    unit.setnExtensionConnectors(record.nExtensionConnectors);
    // Comes last, since the connector values and their number have to be in the unit before it
    // sets the connectors up for this zoom.
    unit.SetExtensionConnectors(zoom);
}

// Returns 0 after writing and 1 when the index has no unit.
std::int32_t ctlTAVSystemCreator::SetZukPanelViewerInfoByIndex(
    std::int32_t Index, const udtTAVPanelViewer_PanelInfo& udtPanelViewerInfo) {
    ctlTAVPanelViewer* unit = Unit(Index);
    if (unit == nullptr) {
        return 1;
    }
    WriteRecord(*unit, udtPanelViewerInfo, m_Zoom);
    return 0;
}

// The address argument only finds the unit; the address inside the record is then written to it.
// If the two differ, the unit has a new address afterwards and must be looked up by that one.
// Callers that change one field should therefore start from a record they have just read.
std::int32_t ctlTAVSystemCreator::SetZukPanelViewerInfoByDeviceAddress(
    std::int32_t lngVextraPortNumber, const udtTAVPanelViewer_PanelInfo& udtPanelViewerInfo) {
    ctlTAVPanelViewer* unit = FirstUnitWithAddress(lngVextraPortNumber);
    if (unit == nullptr) {
        return 1;
    }
    WriteRecord(*unit, udtPanelViewerInfo, m_Zoom);
    return 0;
}

} // namespace tav::systemview

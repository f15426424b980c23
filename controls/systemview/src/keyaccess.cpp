// Keys and units reached through the system view: key definition records, the configuration
// dialog of a key pressed on the panel, the units' answers to the LED question, Refresh.
#include "systemview/ctltavsystemcreator.h"

#include "support.h"

#include "model/clsregistry.h"
#include "panelview/ctltavpanelviewer.h"

namespace tav::systemview {

using panelview::ctlTAVPanelViewer;

void ctlTAVSystemCreator::Refresh() {
    // When no number is stored, the colour already in use is kept.
    setWorkSpaceColor(
        detail::NumberParameter(model::enumWorkSpaceColor).value_or(m_WorkSpaceColor));
    m_CheckResolution =
        model::clsRegistry().LoadTavoraUserSpecificOption(model::enumCheckResolution);
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        // The parent window is handed over before the unit's own Refresh, so that the refresh
        // already works with the current one.
        unit->setParentWindow(m_ParentWindow);
        unit->Refresh();
    }
}

element::udtZukBaseElement_ScanCodeInfo
ctlTAVSystemCreator::GetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                                           std::int32_t lngLogicalBaseElementNumber) const {
    const ctlTAVPanelViewer* unit = FirstUnitWithAddress(lngVextraPortNumber);
    if (unit == nullptr) {
        // An address without a unit gives an empty record and no error, so a caller who must know
        // the difference has to check the address first.
        return {};
    }
    return unit->GetZukBaseElementDefinition(lngLogicalBaseElementNumber);
}

// Returns 0 once the definition is handed to the unit and 1 when no unit has the address, in which
// case nothing is changed.
std::int32_t ctlTAVSystemCreator::SetZukBaseElementInfo(
    std::int32_t lngVextraPortNumber, std::int32_t lngLogicalBaseElementNumber,
    const element::udtZukBaseElement_ScanCodeInfo& udtZukBaseElementInfo) {
    ctlTAVPanelViewer* unit = FirstUnitWithAddress(lngVextraPortNumber);
    if (unit == nullptr) {
        return 1;
    }
    unit->SetZukBaseElementDefinition(lngLogicalBaseElementNumber, udtZukBaseElementInfo);
    return 0;
}

void ctlTAVSystemCreator::OpenConfiguration(std::int16_t intButtonHardwareNumber) {
    // Looks at the unit with address 1 and no other. Its elements count from 1 up to and including
    // nButtonsOnPanel(); the first whose definition carries the hardware number gets the dialog,
    // and without a match nothing opens.
    ctlTAVPanelViewer* unit = FirstUnitWithAddress(1);
    if (unit == nullptr) {
        return;
    }
    for (std::int32_t n = 1; n <= unit->nButtonsOnPanel(); ++n) {
        if (unit->GetZukBaseElementDefinition(n).lngButtonHardwareNumber ==
            intButtonHardwareNumber) {
            unit->OpenConfigurationDialog(n);
            return;
        }
    }
}

bool ctlTAVSystemCreator::CheckIfLEDIsAlreadyDefinedOnPanel(std::int32_t LedType,
                                                            std::int32_t DeviceAddress,
                                                            std::int32_t Layer) const {
    const ctlTAVPanelViewer* unit = FirstUnitWithAddress(DeviceAddress);
    // With no unit at the address the answer is true, the same as for an LED that is already
    // defined there.
    return unit == nullptr || unit->CheckIfLedIsAlreadyDefinedOnPanel(LedType, Layer);
}

bool ctlTAVSystemCreator::CheckIfLEDIsAlreadyDefinedInSystemCreator(std::int32_t LedType,
                                                                    std::int32_t lngLayer) const {
    bool used = false;
    for (const ctlTAVPanelViewer* unit : LoadedUnits()) {
        // The unit is asked on the left of ||, so each loaded unit gets the question even after an
        // earlier one said yes. Swapping the operands would end the asking at the first hit.
        used = unit->CheckIfLedIsAlreadyDefinedOnPanel(LedType, lngLayer) || used;
    }
    return used;
}

} // namespace tav::systemview

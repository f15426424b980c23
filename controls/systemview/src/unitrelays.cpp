// The operations the system view passes on to one unit: the legend strip export and the device
// properties dialog.
#include "systemview/ctltavsystemcreator.h"

#include "panelview/ctltavpanelviewer.h"

namespace tav::systemview {

using panelview::ctlTAVPanelViewer;

std::int32_t ctlTAVSystemCreator::ExportLegendStrips(std::int32_t DeviceAddress,
                                                     const QString& Foldername,
                                                     QString& ExportFileName) {
    ctlTAVPanelViewer* unit = FirstUnitWithAddress(DeviceAddress);
    if (unit == nullptr) {
        return 1;
    }
    return unit->ExportLegendStrips(Foldername, ExportFileName);
}

std::int32_t ctlTAVSystemCreator::ShowDevicePropertiesDialog(std::int32_t DeviceAddress) {
    // A dialog runs the event loop: a unit that goes meanwhile is not shown any more.
    std::vector<QPointer<ctlTAVPanelViewer>> units;
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        units.emplace_back(unit);
    }
    for (const QPointer<ctlTAVPanelViewer>& unit : units) {
        if (!unit.isNull() && IndexOf(unit) > 0 && unit->PanelNumber() == DeviceAddress) {
            unit->ShowDevicePropertiesDialog();
        }
    }
    return 0;
}

} // namespace tav::systemview

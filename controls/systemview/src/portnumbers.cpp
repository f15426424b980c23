// Keypad-port numbers: the port-number mode in which the user numbers the units by clicking them
// in order, the numbering of a main panel's extension units, and the check the editor runs before
// it saves, builds or opens the hardware library.
#include "systemview/ctltavsystemcreator.h"

#include "support.h"

#include "common/inireader.h"
#include "panelview/ctltavpanelviewer.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace tav::systemview {

using panelview::ctlTAVPanelViewer;

namespace {

constexpr std::int32_t TextNotNumberable = 5803;
constexpr std::int32_t TextPortNumbersWrong = 10894;

// The highest address the check accepts.
constexpr std::int32_t HighestAddress = 100;

// A unit whose file says so may only be the first unit numbered without device interface mode:
// the first value of [ZUKWIN] VextraPort is "0".
bool OnlyNumberOne(const ctlTAVPanelViewer& unit) {
    QString value;
    if (common::clsIniReader().ReadKey(unit.HWCFileName(), QStringLiteral("ZUKWIN"),
                                       QStringLiteral("VextraPort"), value,
                                       0) != common::clsIniReader::ReadKeyFound) {
        return false;
    }
    return value.section(QLatin1Char(','), 0, 0).trimmed() == QLatin1String("0");
}

} // namespace

void ctlTAVSystemCreator::setShowVextraPort(bool value) {
    m_ShowVextraPort = value;
    if (value) {
        m_AddressTable.clear();
        for (std::int32_t address = 1; address <= m_Panels; ++address) {
            const ctlTAVPanelViewer* unit = FirstUnitWithAddress(address);
            m_AddressTable[address] = unit != nullptr ? IndexOf(unit) : 0;
        }
    }
    for (ctlTAVPanelViewer* unit : LoadedUnits()) {
        unit->setFocusVisible(false);
        unit->AllButtonFocusVisible(false);
        unit->setShowPortNumber(value);
    }
    m_NextPortNumber = 0;
}

void ctlTAVSystemCreator::NumberByClick(ctlTAVPanelViewer& unit) {
    const auto units = static_cast<std::int16_t>(LoadedUnits().size());
    ++m_NextPortNumber;
    if (m_NextPortNumber > units) {
        m_NextPortNumber = 1;
    }
    const std::int16_t n = m_NextPortNumber;

    if (m_HPXEnabled) {
        // The units attached to it take the numbers after it, in connector order; the address
        // table knows them by the addresses they had when the mode was switched on.
        const std::int32_t old = unit.PanelNumber();
        unit.setPanelNumber(n);
        unit.setMasterPanel(false);
        for (int k = 1; k <= 4; ++k) {
            const std::int32_t connected = unit.ExtensionConnectorConnectedPanel(k);
            if (connected == 0) {
                continue;
            }
            ++m_NextPortNumber;
            const auto entry = m_AddressTable.find(connected);
            ctlTAVPanelViewer* attached =
                entry != m_AddressTable.end() ? Unit(entry->second) : nullptr;
            if (attached == nullptr) {
                return; // a connector to a unit the mode does not know: nothing more is numbered
            }
            attached->setPanelNumber(m_NextPortNumber);
            attached->setShowPortNumber(true);
            for (int j = 1; j <= 4; ++j) {
                if (attached->ExtensionConnectorConnectedPanel(j) == old) {
                    attached->setExtensionConnectorConnectedPanel(j, n);
                }
            }
            unit.setExtensionConnectorConnectedPanel(k, m_NextPortNumber);
        }
    } else if (n == 1) {
        unit.setMasterPanel(true);
        unit.setPanelNumber(1);
    } else if (OnlyNumberOne(unit)) {
        detail::ShowInformation(this, TextNotNumberable);
        m_NextPortNumber = 0;
    } else {
        unit.setPanelNumber(n);
        unit.setMasterPanel(false);
    }
    unit.setShowPortNumber(true);
}

std::int32_t ctlTAVSystemCreator::VextraPortsOk() const {
    const auto units = LoadedUnits();
    std::array<bool, HighestAddress + 1> taken{};
    std::int32_t highest = 0;
    std::int32_t highestMain = 0;
    for (const ctlTAVPanelViewer* unit : units) {
        const std::int32_t number = unit->PanelNumber();
        if (number < 1 || number > HighestAddress) {
            return 5;
        }
        if (number > highest) {
            highest = number;
            if (unit->DeviceType() != 2) {
                highestMain = number;
            }
        }
        if (taken[static_cast<std::size_t>(number)]) {
            return 1;
        }
        taken[static_cast<std::size_t>(number)] = true;
    }
    for (const ctlTAVPanelViewer* unit : units) {
        const bool hasConnectors = unit->nExtensionConnectors() > 0 && unit->DeviceType() != 2;
        if (!hasConnectors && unit->FurtherPanelAllowed()) {
            continue;
        }
        const std::int32_t number = unit->PanelNumber();
        if (number < highestMain) {
            return 3;
        }
        for (int k = 1; k <= 4; ++k) {
            const std::int32_t connected = unit->ExtensionConnectorConnectedPanel(k);
            if (connected == 0) {
                continue;
            }
            const ctlTAVPanelViewer* attached = FirstUnitWithAddress(connected);
            if (attached == nullptr || number >= attached->PanelNumber()) {
                return 4;
            }
        }
    }
    return highest > m_Panels ? 2 : 0;
}

std::int32_t ctlTAVSystemCreator::SetExtUnitsDeviceAddresses(std::int32_t MainPanelDeviceAddress) {
    ctlTAVPanelViewer* main = FirstUnitWithAddress(MainPanelDeviceAddress);
    if (main == nullptr) {
        return 1;
    }
    // Found before any is renumbered, so that a new number cannot be mistaken for an old one.
    std::array<ctlTAVPanelViewer*, 4> attached{};
    int count = 0;
    for (int k = 1; k <= 4; ++k) {
        const std::int32_t connected = main->ExtensionConnectorConnectedPanel(k);
        if (connected != 0) {
            ++count;
            ctlTAVPanelViewer* unit = FirstUnitWithAddress(connected);
            if (unit != nullptr && !unit->HWCFileName().isEmpty()) {
                attached[static_cast<std::size_t>(k - 1)] = unit;
            }
        }
    }
    if (count < 2) {
        return 1;
    }
    udtTAVPanelViewer_PanelInfo record = GetZukPanelViewerInfoByIndex(IndexOf(main));
    std::int32_t next = main->PanelNumber();
    for (int k = 1; k <= 4; ++k) {
        ctlTAVPanelViewer* unit = attached[static_cast<std::size_t>(k - 1)];
        if (unit == nullptr) {
            continue;
        }
        ++next;
        unit->setPanelNumber(next);
        record.ExtConnector(k)->lngConnectedPanel = next;
    }
    SetZukPanelViewerInfoByIndex(IndexOf(main), record);
    UpdatePanelLockGroup_MainPanel(main->PanelNumber());
    return 0;
}

void ctlTAVSystemCreator::OnUnitShowHardwareLibrary(int SelectedExtensionConnector) {
    if (VextraPortsOk() != 0) {
        detail::ShowInformation(this, TextPortNumbersWrong);
        return;
    }
    emit ShowHardwareLibrary(SelectedExtensionConnector);
}

} // namespace tav::systemview

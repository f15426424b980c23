/*
 * Stands in for the system view by keeping units and their keys in a vector. AddPanel either
 * refuses with a code or appends a unit, and its address is its position counted from 1. The other
 * methods reach a unit through that address, so addresses hold until Clear empties the list. For
 * an address out of range the getters return an empty record and the setters return 1.
 */
#include "projectfakes.h"

#include <model/clshwcfileparser.h>

#include <QFileInfo>

namespace tav::project::test {

// The number in the notes lets a test tell a key left as loaded from one read out of a key file.
udtZukBaseElement_ScanCodeInfo LoadedKey(int k) {
    udtZukBaseElement_ScanCodeInfo key;
    key.strBaseElementNotes = QStringLiteral("loaded %1").arg(k);
    key.lngLEDTypeLayer1 = element::LedNotEnabled;
    return key;
}

// The unnamed parameters, zoom and offsets among them, have no effect, so positions are kept
// exactly as passed. The address is written only on success.
std::int32_t FakeChannel::AddPanel(const QString& path, std::int16_t, std::int32_t x,
                                   std::int32_t y, std::int32_t& address, bool deleteable,
                                   std::int32_t type, std::int32_t lockGroup, std::int32_t c1,
                                   std::int32_t c2, std::int32_t c3, std::int32_t c4, std::int32_t,
                                   std::int32_t, std::int32_t, bool, const QString& option) {
    addedFiles.push_back(path);
    if (failWith) {
        return *failWith;
    }
    if (!QFileInfo(path).isFile()) {
        return 6;
    }
    // The option file matters only for type 3.
    if (type == 3 && !QFileInfo(option).isFile()) {
        return 10;
    }
    FakeUnit unit;
    auto& i = unit.info;
    i.lngPosX = x;
    i.lngPosY = y;
    i.strHwcFileName = path;
    i.strExtOptHwcFileName = option;
    i.lngButtons = keyCounts.value(QFileInfo(path).fileName(), 3);
    i.bDeleteable = deleteable;
    i.DeviceType = type;
    i.PanelLockGroup = lockGroup;
    i.ExtConnector1.lngConnectedPanel = c1;
    i.ExtConnector2.lngConnectedPanel = c2;
    i.ExtConnector3.lngConnectedPanel = c3;
    i.ExtConnector4.lngConnectedPanel = c4;
    // Taken before the unit is appended, so the first unit gets 1.
    i.lngVextraPortNumber = Panels() + 1;
    i.LegendStrips = model::clsHWCFileParser().Get_LegendStrips(path);
    for (int k = 1; k <= i.lngButtons; ++k) {
        unit.keys.push_back(LoadedKey(k));
    }
    units.push_back(unit);
    address = i.lngVextraPortNumber;
    return 0;
}

udtTAVPanelViewer_PanelInfo FakeChannel::GetZukPanelViewerInfoByDeviceAddress(std::int32_t a) {
    return a >= 1 && a <= Panels() ? units[static_cast<std::size_t>(a - 1)].info
                                   : udtTAVPanelViewer_PanelInfo{};
}

// Takes over only the lock group and the four connectors; changes to other fields of the record
// are dropped.
std::int32_t
FakeChannel::SetZukPanelViewerInfoByDeviceAddress(std::int32_t a,
                                                  const udtTAVPanelViewer_PanelInfo& i) {
    if (a < 1 || a > Panels()) {
        return 1;
    }
    auto& info = units[static_cast<std::size_t>(a - 1)].info;
    info.PanelLockGroup = i.PanelLockGroup;
    info.ExtConnector1 = i.ExtConnector1;
    info.ExtConnector2 = i.ExtConnector2;
    info.ExtConnector3 = i.ExtConnector3;
    info.ExtConnector4 = i.ExtConnector4;
    return 0;
}

udtZukBaseElement_ScanCodeInfo FakeChannel::GetZukBaseElementInfo(std::int32_t a, std::int32_t k) {
    if (a < 1 || a > Panels()) {
        return {};
    }
    const auto& keys = units[static_cast<std::size_t>(a - 1)].keys;
    return k >= 1 && k <= static_cast<int>(keys.size()) ? keys[static_cast<std::size_t>(k - 1)]
                                                        : udtZukBaseElement_ScanCodeInfo{};
}

// An unknown key of an existing unit is ignored and still answers 0.
std::int32_t FakeChannel::SetZukBaseElementInfo(std::int32_t a, std::int32_t k,
                                                const udtZukBaseElement_ScanCodeInfo& r) {
    if (a < 1 || a > Panels()) {
        return 1;
    }
    auto& keys = units[static_cast<std::size_t>(a - 1)].keys;
    if (k >= 1 && k <= static_cast<int>(keys.size())) {
        keys[static_cast<std::size_t>(k - 1)] = r;
    }
    return 0;
}

} // namespace tav::project::test

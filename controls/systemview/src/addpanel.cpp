// Adding a display unit: the only way a unit comes into a channel.
#include "systemview/ctltavsystemcreator.h"

#include "support.h"

#include "common/inireader.h"
#include "element/helpscale.h"
#include "model/clshwcfileparser.h"
#include "model/clsregistry.h"
#include "panelview/ctltavpanelviewer.h"

#include <QFileInfo>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tav::systemview {

using detail::RoundTwips;
using panelview::ctlTAVPanelViewer;

namespace {

// Results of AddPanel.
constexpr std::int32_t AddPanelDone = 0;
// Covers three cases: a zoom outside 10 to 200, no device address left, and a controller panel
// number outside 0 to 255. The other codes each stand for one cause.
constexpr std::int32_t AddPanelFailed = 4;
constexpr std::int32_t AddPanelNoFreePlace = 5;
constexpr std::int32_t AddPanelNoFile = 6;
constexpr std::int32_t AddPanelOtherResolution = 7;
constexpr std::int32_t AddPanelResolutionUnreadable = 8;
constexpr std::int32_t AddPanelNoExtensionOptionFile = 10;

// An existing regular file of exactly that name: a name with wildcards finds nothing.
bool IsFile(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && info.isFile();
}

// Text that is empty, not a whole number or too large for an int gives 0, so a missing shift
// register entry reads the same as a 0.
std::int32_t NumberOf(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

namespace detail {

// Probes key001, key002 and so on upwards from `first` and stops at the first name not found. The
// numbering must therefore be unbroken: with key001, key002 and key004 the result is 2.
std::int32_t CountKeys(const QString& file, std::int32_t first) {
    const common::clsIniReader reader;
    std::int32_t count = 0;
    QString value;
    while (reader.ReadKey(file, QStringLiteral("PANELKEYS"),
                          QStringLiteral("key%1").arg(first + count, 3, 10, QLatin1Char('0')),
                          value, 0) == common::clsIniReader::ReadKeyFound) {
        ++count;
    }
    return count;
}

} // namespace detail

using detail::CountKeys;

// Places a new unit, gives it the next device address and fills it from its hardware description
// file. The checks of steps 1 to 5 return directly because no unit exists yet; once LoadUnit has
// run, an error has to leave through `fail`. A position of -1 asks for automatic placement, a
// PanelLockGroup of -1 for the default mask.
std::int32_t ctlTAVSystemCreator::AddPanel(
    const QString& strPath2HWCFile, std::int16_t intZoomFactor, std::int32_t lngPosX,
    std::int32_t lngPosY, std::int32_t& VextraPortNr, bool Deleteable, std::int32_t DeviceType,
    std::int32_t PanelLockGroup, std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
    std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel, std::int32_t HOffset,
    std::int32_t VOffset, std::int32_t lngImportStandardKeyConfiguration, bool DoNotCheckRes,
    const QString& strExtOptionHWCFilePath) {
    // 1. A zoom out of range would divide by zero or by nonsense below.
    if (intZoomFactor < 10 || intZoomFactor > 200) {
        return AddPanelFailed;
    }
    m_Zoom = intZoomFactor;
    const double tppX = element::TwipsPerPixelX();
    const double tppY = element::TwipsPerPixelY();
    const model::clsHWCFileParser parser;

    // 2.
    if (!IsFile(strPath2HWCFile)) {
        return AddPanelNoFile;
    }
    // The option file is required for device type 3 only; for other types its path may be empty.
    if (DeviceType == 3 && !IsFile(strExtOptionHWCFilePath)) {
        return AddPanelNoExtensionOptionFile;
    }

    // 3. The rightmost edge of the channel's units.
    double rightmost = 0;
    for (const ctlTAVPanelViewer* unit : LoadedUnits()) {
        rightmost = std::max<double>(rightmost, RoundTwips(unit->Left() + unit->Width()));
    }

    // 4. No room right of the rightmost unit: the first free place of the grid.
    const ScrollBarLayout bars = ComputeScrollBarLayout();
    // The test looks at where the new unit's left edge would go, not at its width. With a control
    // 1000 pixels wide, 15 twips per pixel and a 255 twips scroll bar, the limit is 14745 twips; a
    // rightmost edge plus HOffset above that starts the grid search.
    if (lngPosX == -1 && lngPosY == -1 &&
        this->width() * tppX - bars.vWidth < rightmost + HOffset) {
        // The grid search needs the size at the target zoom, before the unit exists, so it comes
        // from the bitmap: 400 pixels at 15 twips are 6000 twips, at zoom 50 that is 3000.
        const double width = RoundTwips(RoundTwips(parser.Get_BitmapWidth(strPath2HWCFile) * tppX) /
                                        100.0 * intZoomFactor);
        const double height = RoundTwips(
            RoundTwips(parser.Get_BitmapHeight(strPath2HWCFile) * tppY) / 100.0 * intZoomFactor);
        const std::optional<QPoint> place = FindFreePlace(width, height);
        if (!place) {
            return AddPanelNoFreePlace;
        }
        // The place is in pixels, like the caller's position. Being stored here, it makes step 11
        // take the branch for a given position.
        lngPosX = place->x();
        lngPosY = place->y();
    }

    // 5.
    if (m_CheckResolution && !DoNotCheckRes) {
        std::int32_t x = 0;
        std::int32_t y = 0;
        if (parser.Get_Resolution(strPath2HWCFile, x, y) != 0) {
            return AddPanelResolutionUnreadable;
        }
        // A 0 in either direction means that no resolution is stated; such a unit fits with every
        // other, whether it is the new one or one already loaded.
        if (x != 0 && y != 0) {
            for (const ctlTAVPanelViewer* unit : LoadedUnits()) {
                if (unit->DisplayResolutionX() != 0 && unit->DisplayResolutionY() != 0 &&
                    (unit->DisplayResolutionX() != x || unit->DisplayResolutionY() != y)) {
                    return AddPanelOtherResolution;
                }
            }
        }
    }

    // From here on a failure takes the unit out again, so that no half-added unit stays.
    const std::int32_t panelsBefore = m_Panels;
    const std::int32_t keysBefore = m_RealVisibleButtonsInTheProject;

    // 6. The option file's keys continue the main file's numbering, as loading numbers them.
    const std::int32_t mainKeys = CountKeys(strPath2HWCFile, 1);
    m_RealVisibleButtonsInTheProject += mainKeys;
    if (!strExtOptionHWCFilePath.isEmpty()) {
        // With 24 keys in the main file, counting starts at key025 here.
        m_RealVisibleButtonsInTheProject += CountKeys(strExtOptionHWCFilePath, mainKeys + 1);
    }

    // 7. - 10.
    ++m_Panels;
    // Must be asked before LoadUnit, so that the answer concerns only the units that were there
    // before.
    const auto units = LoadedUnits();
    const bool hasMaster = std::any_of(units.begin(), units.end(),
                                       [](const ctlTAVPanelViewer* u) { return u->MasterPanel(); });
    ctlTAVPanelViewer* unit =
        LoadUnit(strPath2HWCFile, intZoomFactor, lngImportStandardKeyConfiguration,
                 strExtOptionHWCFilePath, DeviceType);
    // Drops the new unit and sets both counters back to their saved values. The unit is deleted
    // before the upper bound is asked for, so that the list is cut to what remains.
    const auto fail = [&] {
        delete unit;
        m_Units.resize(static_cast<std::size_t>(UnitUpperBound()) + 1);
        m_Panels = panelsBefore;
        m_RealVisibleButtonsInTheProject = keysBefore;
        return AddPanelFailed;
    };
    // The first unit of a channel becomes the master; later ones leave an existing master alone.
    if (!hasMaster) {
        unit->setMasterPanel(true);
    }

    // 11., 12.
    float left = 0;
    float top = 0;
    // One coordinate of -1 is enough here, and the other is then ignored; the grid search above
    // needs both.
    if (lngPosX == -1 || lngPosY == -1) {
        // m_Panels already includes the new unit, so 1 means that the channel was empty.
        if (m_Panels == 1) {
            SetScrollPositionsTo0();
            left = static_cast<float>(HOffset);
        } else {
            left = static_cast<float>(rightmost + HOffset);
        }
        top = static_cast<float>(VOffset);
    } else {
        left = static_cast<float>(lngPosX * tppX);
        top = static_cast<float>(lngPosY * tppY);
    }
    unit->Move(left, top);
    // Turns current twips into twips at 100 %: at zoom 50 the factor is 2, so a width of 3000 is
    // stored as 6000. It reads the position back from the unit, so Move must come first.
    const float scale = 100.0f / static_cast<float>(intZoomFactor);
    unit->setLeftNotScaled(RoundTwips(unit->Left() * scale));
    unit->setTopNotScaled(RoundTwips(unit->Top() * scale));
    unit->setWidthNotScaled(RoundTwips(unit->Width() * scale));
    unit->setHeigthNotScaled(RoundTwips(unit->Height() * scale));

    // 13.
    unit->setFocusColor(detail::NumberParameter(model::enumFoucsColor).value_or(0));
    unit->setShowPortNumber(m_ShowVextraPort);

    // 14. One above the highest address; gaps are not filled.
    std::int64_t highest = 0;
    for (const ctlTAVPanelViewer* u : LoadedUnits()) {
        highest = std::max<std::int64_t>(highest, u->PanelNumber());
    }
    if (highest + 1 > std::numeric_limits<std::int32_t>::max()) {
        return fail();
    }
    const auto address = static_cast<std::int32_t>(highest + 1);
    unit->setLinkConnector(m_LinkConnector);
    unit->setPanelNumber(address);

    // 15., 16.
    unit->setPanelType(parser.Get_Ordernumber(strPath2HWCFile));
    unit->setHWCFileName(strPath2HWCFile);
    unit->setExtOptHWCFileName(strExtOptionHWCFilePath);
    unit->setHWCFileVersion(parser.Get_Revision(strPath2HWCFile));
    unit->setKeyShiftRegister(NumberOf(parser.Get_KeyShiftRegister(strPath2HWCFile)));
    unit->setLedShiftRegister(NumberOf(parser.Get_LEDShiftRegister(strPath2HWCFile)));
    // For a panel with extension option the legend strips come from the option file; order number,
    // revision and shift registers still come from the main file.
    unit->setLegendStrips(
        parser.Get_LegendStrips(DeviceType == 3 ? strExtOptionHWCFilePath : strPath2HWCFile));
    unit->setDeleteable(Deleteable);
    unit->setHPXEnabled(m_HPXEnabled);
    const std::int32_t connectors = parser.CountExtensionConnectorsInHWCFile(strPath2HWCFile);
    unit->setnExtensionConnectors(connectors);

    // 17. The default mask locks every other unit of the 16 a controller knows.
    if (PanelLockGroup == -1) {
        const std::int32_t number = ConvertDeviceAddress2QNTRPanelNumber(m_LinkConnector, address);
        if (number < 0 || number > 255) {
            return fail();
        }
        PanelLockGroup = ClearLockBit(65535, number);
    }
    unit->setLockGroup(PanelLockGroup);

    // 18.
    if (connectors == 0) {
        for (int k = 1; k <= 4; ++k) {
            unit->setExtensionConnectorType(k, 0);
            unit->setExtensionConnectorOffset(k, -1);
        }
    } else if (connectors >= 1 && connectors <= 4) {
        // Only the declared connectors are filled from the file; with 2 declared, connectors 3 and
        // 4 keep what they had after loading.
        for (int k = 1; k <= connectors; ++k) {
            unit->setExtensionConnectorType(k,
                                            parser.Get_ExtensionConnectorType(strPath2HWCFile, k));
            unit->setExtensionConnectorOffset(
                k, parser.Get_ExtensionConnectorOffset(strPath2HWCFile, k));
        }
    }
    const std::int32_t attached[4] = {ExtCon1Panel, ExtCon2Panel, ExtCon3Panel, ExtCon4Panel};
    // The attached addresses are stored for all four connectors, however many the file declares.
    for (int k = 1; k <= 4; ++k) {
        unit->setExtensionConnectorConnectedPanel(k, attached[k - 1]);
    }
    unit->SetExtensionConnectors(intZoomFactor);

    // 19.
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Unlike in step 5, an unreadable resolution does not turn the unit down here; it is recorded
    // as -1. This is reached when the check was switched off.
    if (parser.Get_Resolution(strPath2HWCFile, x, y) != 0) {
        x = -1;
        y = -1;
    }
    unit->setDisplayResolutionX(x);
    unit->setDisplayResolutionY(y);

    // 20.
    VextraPortNr = address;
    unit->show();
    emit ActualHWCFile(unit->HWCFileName());
    UpdatePageSteps();
    return AddPanelDone;
}

} // namespace tav::systemview

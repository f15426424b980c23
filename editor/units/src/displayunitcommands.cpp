/*
 * Checks whether the active channel can take one more unit, adds units to it and converts unit
 * addresses to controller panel numbers. The limit and add members first fetch the active
 * channel's control through activeChannel, then work on that control and on the shared editor
 * state, and turn an exception into their failure value. The add members don't check the limits
 * themselves, so a caller has to ask OneMorePanelAllowed first. Placing an extension unit works in
 * pixels at 100 %, then applies scrolling and zoom, and converts to twips only where the control
 * expects them.
 */
#include "units/displayunitcommands.h"

#include <clipboard/creationtexts.h>
#include <clipboard/systemviewaccess.h>
#include <editorshell/dockingcontrol.h>
#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <editorwindows/sharedroutines.h>
#include <element/helpscale.h>
#include <model/clshwcfileparser.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>

#include <cmath>
#include <exception>

namespace tav::editor {

namespace {

using tav::dialogs::Button;
using tav::dialogs::Buttons;
using tav::dialogs::Icon;
using tav::systemview::ctlTAVSystemCreator;
using tav::systemview::udtTAVPanelViewer_PanelInfo;

constexpr std::int32_t TextNoChannel = 10667;
constexpr std::int32_t TextMoveUnitsQuestion = 10948;

std::int32_t roundHalfEven(double value) {
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// Sides are numbered clockwise from the top: 1 top, 2 right, 3 bottom, 4 left, as placeAgainst
// uses them. Any other number gives 0.
int opposite(int side) {
    switch (side) {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

// The offset of the first connector of the file on that side; 0 when it has none (or no offset).
std::int32_t matchingConnectorOffset(const QString& file, int side) {
    const tav::model::clsHWCFileParser parser;
    const std::int32_t count = parser.CountExtensionConnectorsInHWCFile(file);
    // Connectors are counted from 1, and the first one on the wanted side wins.
    for (std::int32_t k = 1; k <= count; ++k) {
        if (parser.Get_ExtensionConnectorType(file, k) == side) {
            const std::int32_t offset = parser.Get_ExtensionConnectorOffset(file, k);
            return offset < 0 ? 0 : offset;
        }
    }
    return 0;
}

// Where the new unit goes (pixels at 100 %) against connector side `s` at offset `o` of M.
void placeAgainst(const udtTAVPanelViewer_PanelInfo& m, int s, std::int32_t o, std::int32_t w,
                  std::int32_t h, const QString& file, std::int32_t& x, std::int32_t& y) {
    // Across the shared edge the new unit touches M; along it the two offsets are set against each
    // other so that the connectors meet. With M at x 100, its connector at 40 and the new unit's
    // facing connector at 10, the new unit starts at x 130. Sides 1 and 4 subtract the new unit's
    // own size because it lies before M, while sides 2 and 3 start where M ends.
    switch (s) {
    case 1:
        x = m.lngPosX + o - matchingConnectorOffset(file, 3);
        y = m.lngPosY - h;
        break;
    case 2:
        x = m.lngPosX + m.lngWidth;
        y = m.lngPosY + o - matchingConnectorOffset(file, 4);
        break;
    case 3:
        x = m.lngPosX + o - matchingConnectorOffset(file, 1);
        y = m.lngPosY + m.lngHeight;
        break;
    case 4:
        x = m.lngPosX - w;
        y = m.lngPosY + o - matchingConnectorOffset(file, 2);
        break;
    default:
        x = 0;
        y = 0;
        break;
    }
}

// The setting is stored as text; anything that isn't a whole number counts as no tolerance.
std::int32_t userTolerance() {
    bool ok = false;
    const std::int32_t value = tav::model::clsRegistry()
                                   .LoadTavoraUserSpecificParameters(tav::model::enumTolerance)
                                   .trimmed()
                                   .toInt(&ok);
    return ok ? value : 0;
}

} // namespace

DisplayUnitCommands::DisplayUnitCommands(DisplayUnitHooks hooks) : m_hooks(std::move(hooks)) {
    // -1 marks an address without a control. The zeros from the member's initialiser would read as
    // control index 0.
    for (auto& entry : m_backup) {
        entry = {-1, 0, 0, 0, 0};
    }
}

// The control is cleared first, so it is null on every early way out. A channel number without a
// control is reported as -1, which keeps it apart from 0, the ordinary case of no active channel.
std::int32_t DisplayUnitCommands::activeChannel(ctlTAVSystemCreator*& control) const {
    control = nullptr;
    if (!m_main) {
        return -1;
    }
    const std::int32_t n = GrabActiveLinkConnector(*m_main, control);
    return (n > 0 && !control) ? -1 : n;
}

ctlTAVSystemCreator* DisplayUnitCommands::channelControl(int n) const {
    if (!m_main) {
        return nullptr;
    }
    const frmSystemCreatorChannel* window = ChannelWindow(*m_main, n);
    return window ? window->ctlZukWinSystemCreator1() : nullptr;
}

QWidget* DisplayUnitCommands::owner() const {
    return m_main.data();
}

// Only the ordinary case of no active channel shows the message; a failure returns false silently.
// The channel number is handed out before either check, so the caller can tell the two apart.
bool DisplayUnitCommands::requireChannel(ctlTAVSystemCreator*& control, std::int32_t* n) {
    const std::int32_t channel = activeChannel(control);
    if (n) {
        *n = channel;
    }
    if (channel == 0) {
        ShowText(owner(), Icon::Information, kTitle6001, TextNoChannel);
        return false;
    }
    return channel > 0 && control;
}

// The compiled mark is cleared along with setting the modified one, because a compiled result no
// longer matches a changed project. The flags are set even without a main window; only the caption
// is then skipped.
void DisplayUnitCommands::markModified() {
    udtProjectData& data = editorState().gudtProject.Data;
    data.blnModified = kTrue;
    data.blnCompiled = kFalse;
    if (m_main) {
        m_main->UpdateProjectNameInCaption();
    }
}

// --- Limits and adding --------------------------------------------------------------------------

std::int32_t DisplayUnitCommands::OneMorePanelAllowed(const QString& strFilePath,
                                                      std::int32_t& lngLimit,
                                                      std::int32_t DeviceType) {
    try {
        ctlTAVSystemCreator* control = nullptr;
        const std::int32_t channel = activeChannel(control);
        if (channel <= 0 || !control) {
            return PanelFailure;
        }
        const udtProject& project = editorState().gudtProject;
        // This counts the active channel only and serves the link limit further down; the target
        // system's limit uses the sum over all channels.
        const std::int32_t panels = control->Panels();
        const std::int32_t extensionUnits = control->CountExtensionUnits();
        const std::int32_t multiPanel =
            tav::model::clsTargetSystem().MultiPanelSupport(project.Settings.strTargetSystem);

        // Every channel of the project counts, the windowless fourth one included.
        const std::int32_t links = project.Data.lngLinkConnectors;
        // Zero or one link still means channel 1, and four links stop at 3 because the fourth has
        // no window to ask.
        const int lastWindowed = links <= 1 ? 1 : std::min(links, 3);
        std::int32_t count = 0;
        for (int n = 1; n <= lastWindowed; ++n) {
            const ctlTAVSystemCreator* view = channelControl(n);
            // A missing window ends the check as a failure, since leaving its units out would make
            // the total too low.
            if (!view) {
                return PanelFailure;
            }
            count += view->Panels();
        }
        if (links >= 4 && m_hooks.FourthChannelPanels) {
            count += m_hooks.FourthChannelPanels();
        }

        // Tested before the limits, so lngLimit keeps the caller's value with this result.
        if (project.Settings.lngHPXEnabled != 1) {
            return PanelNoDeviceInterface;
        }
        // Without multi-panel support the project may hold a single unit, so only an empty project
        // passes. The connector checks below are not needed then.
        if (multiPanel == 0) {
            lngLimit = 1;
            return count != 0 ? PanelNoMultiPanel : PanelAllowed;
        }
        // With a limit of 4, three existing units let a fourth in and four refuse a fifth.
        if (count >= multiPanel) {
            lngLimit = multiPanel;
            return PanelProjectLimit;
        }
        const std::int32_t max = control->MaxDevicesAtLinkConnector();
        // Extension units neither count against the link limit nor are held back by it, and a
        // maximum of 0 means no limit. With 5 units, 2 of them extension units, and a maximum of
        // 3, a further display unit is refused because 5 - 2 reaches 3.
        if (DeviceType != 2 && max != 0 && panels - extensionUnits >= max) {
            lngLimit = max;
            const QString keyword =
                project.Data.strLinkConnector[static_cast<std::size_t>(channel)].toUpper();
            if (keyword == QLatin1String("INTERN") || keyword == QLatin1String("BSLINK")) {
                return PanelInternOrBsLinkLimit;
            }
            if (keyword == QLatin1String("PANELMONITOR")) {
                return PanelPanelMonitorLimit;
            }
            if (keyword == QLatin1String("CVLINK") || keyword == QLatin1String("HLXLINK")) {
                return PanelCvOrHlxLinkLimit;
            }
            return PanelAllowed;
        }
        // The file is parsed only when the channel already holds a unit that ends the chain.
        // lngLimit isn't set for this result.
        if (CV4InTheProject() && tav::model::clsHWCFileParser().IsTVDCV4(strFilePath)) {
            return PanelSecondCV4;
        }
        return PanelAllowed;
    } catch (const std::exception&) {
        return PanelFailure;
    }
}

bool DisplayUnitCommands::CV4InTheProject() {
    try {
        ctlTAVSystemCreator* control = nullptr;
        if (activeChannel(control) <= 0 || !control) {
            return false;
        }
        // Addresses are taken to run from 1 to the number of units.
        for (std::int32_t a = 1; a <= control->Panels(); ++a) {
            const udtTAVPanelViewer_PanelInfo unit =
                control->GetZukPanelViewerInfoByDeviceAddress(a);
            // Extension units have connectors of their own, so they are left out of the first
            // test. The second test applies to every type of unit.
            if ((unit.nExtensionConnectors > 0 && unit.DeviceType != 2) ||
                !unit.FurtherPanelAllowed) {
                return true;
            }
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

std::int32_t DisplayUnitCommands::AddStandardPanel(const QString& strHWCFilePath,
                                                   std::int32_t lngImportStandardKeyConfiguration,
                                                   std::int32_t& DeviceAddress) {
    try {
        ctlTAVSystemCreator* control = nullptr;
        if (activeChannel(control) <= 0 || !control) {
            return 1;
        }
        // The 1 after the flag is the device type of a plain display unit, and the two -1 before
        // the address leave the place to the system view.
        return control->AddPanel(strHWCFilePath, editorState().gintZoomFactor, -1, -1,
                                 DeviceAddress, true, 1, -1, 0, 0, 0, 0, 0, 0,
                                 lngImportStandardKeyConfiguration, false);
    } catch (const std::exception&) {
        return 1;
    }
}

std::int32_t DisplayUnitCommands::AddPanelWithExtensionOption(
    const QString& strHWCFilePath, const QString& strExtOptionHWCFilePath,
    std::int32_t lngImportStandardKeyConfiguration, std::int32_t& DeviceAddress) {
    try {
        ctlTAVSystemCreator* control = nullptr;
        if (activeChannel(control) <= 0 || !control) {
            return 1;
        }
        // Differs from AddStandardPanel in the device type, 3 instead of 1, and in the option's
        // file passed as the last argument.
        return control->AddPanel(strHWCFilePath, editorState().gintZoomFactor, -1, -1,
                                 DeviceAddress, true, 3, -1, 0, 0, 0, 0, 0, 0,
                                 lngImportStandardKeyConfiguration, false, strExtOptionHWCFilePath);
    } catch (const std::exception&) {
        return 1;
    }
}

std::int32_t DisplayUnitCommands::AddExtensionUnit(const QString& CV4DeviceAddress,
                                                   const QString& strTVDFilePath,
                                                   std::int32_t lngCV4ExtConNumber,
                                                   std::int32_t& lngImportStandardKeyConfiguration,
                                                   std::int32_t& NewDeviceAddress) {
    try {
        ctlTAVSystemCreator* control = nullptr;
        if (activeChannel(control) <= 0 || !control) {
            return 1;
        }
        const tav::model::clsHWCFileParser parser;
        // Bitmap sizes are scaled by the font DPI factor so that they can be combined with the
        // position and size of the existing unit.
        const double dpiFactor = GetFontDPIScaleFactor();
        const std::int32_t w = roundHalfEven(parser.Get_BitmapWidth(strTVDFilePath) * dpiFactor);
        const std::int32_t h = roundHalfEven(parser.Get_BitmapHeight(strTVDFilePath) * dpiFactor);

        bool ok = false;
        std::int32_t mainAddress = CV4DeviceAddress.trimmed().toInt(&ok);
        if (!ok) {
            return 1;
        }
        if (mainAddress == -1) {
            mainAddress = control->ActualSelectedDeviceAddress();
        }
        udtTAVPanelViewer_PanelInfo m = control->GetZukPanelViewerInfoByDeviceAddress(mainAddress);
        // An index of 0 or less means that no unit has this address.
        if (m.Index <= 0) {
            return 1;
        }
        const auto* connector = m.ExtConnector(lngCV4ExtConNumber);
        // Side and offset are kept as plain values because m is fetched again after the units have
        // moved. A connector that doesn't exist gives side 0, for which placeAgainst returns the
        // origin.
        const int side = connector ? connector->lngType : 0;
        const std::int32_t offset = connector ? connector->lngOffset : 0;

        std::int32_t x = 0;
        std::int32_t y = 0;
        placeAgainst(m, side, offset, w, h, strTVDFilePath, x, y);
        const double zoom = editorState().gintZoomFactor;
        const double tppX = tav::element::TwipsPerPixelX();
        const double tppY = tav::element::TwipsPerPixelY();
        // A negative coordinate means the new unit would start left of or above the work space.
        // The existing units are moved only with the user's consent.
        if (x < 0 || y < 0) {
            if (ShowText(owner(), Icon::Question, kTitle6002, TextMoveUnitsQuestion, QString(),
                         Buttons::YesNo) != Button::Yes) {
                return 5;
            }
            // Make room on the side that ran off the work space (the first argument moves
            // along x).
            const std::int32_t dx = x < 0 ? roundHalfEven(w * tppX / 100.0 * zoom) : 0;
            // The shift is one full height of the new unit in twips at the current zoom: 120
            // pixels at 15 twips per pixel and 50 % give 900. The axis that didn't run off isn't
            // moved.
            const std::int32_t dy = y < 0 ? roundHalfEven(h * tppY / 100.0 * zoom) : 0;
            control->MoveAllPanels(dx, dy);
            // The move changed the unit's position, so the copy and the place worked out from it
            // are both out of date.
            m = control->GetZukPanelViewerInfoByDeviceAddress(mainAddress);
            placeAgainst(m, side, offset, w, h, strTVDFilePath, x, y);
        }

        // The scroll position is in twips and is turned into pixels before it is taken off; the
        // zoom follows. With x 300, a scroll position of 1500 and 15 twips per pixel, x1 is 200,
        // and at 50 % x2 is 100.
        const std::int32_t x1 = roundHalfEven(x - control->ScrollbarPosX() / tppX);
        const std::int32_t y1 = roundHalfEven(y - control->ScrollbarPosY() / tppY);
        const std::int32_t x2 = roundHalfEven(x1 / 100.0 * zoom);
        const std::int32_t y2 = roundHalfEven(y1 / 100.0 * zoom);
        const std::int32_t w2 = roundHalfEven(w / 100.0 * zoom);
        const std::int32_t h2 = roundHalfEven(h / 100.0 * zoom);
        // The overlap test takes twips, while AddPanel below gets the same place in zoomed pixels.
        // It has to come first, so that a refused unit is never created.
        if (control->IsAPanelInThisPosition(m.Index, roundHalfEven(x2 * tppX),
                                            roundHalfEven(y2 * tppY), roundHalfEven(w2 * tppX),
                                            roundHalfEven(h2 * tppY), userTolerance())) {
            return 9;
        }

        const std::int32_t added = control->AddPanel(
            strTVDFilePath, editorState().gintZoomFactor, x2, y2, NewDeviceAddress, true, 2, 0, 0,
            0, 0, 0, 0, 0, lngImportStandardKeyConfiguration, false);
        // No link has been written yet, so a refusal needs no undoing here.
        if (added != 0) {
            return added;
        }

        // m and n are local copies; the links set below reach the control only when both are
        // written back.
        udtTAVPanelViewer_PanelInfo n =
            control->GetZukPanelViewerInfoByDeviceAddress(NewDeviceAddress);
        tav::systemview::udtExtensionConnectorInfo* facing = nullptr;
        for (int k = 1; k <= 4; ++k) {
            auto* c = n.ExtConnector(k);
            // The new unit's connector has to lie on the side facing the main unit, so a unit
            // plugged in on the right is linked through its left one. If several match, the last
            // is used; if none does, only the main unit's side is linked.
            if (c && c->lngType == opposite(side)) {
                facing = c;
            }
        }
        if (facing) {
            facing->lngConnectedPanel = mainAddress;
        }
        if (auto* mine = m.ExtConnector(lngCV4ExtConNumber)) {
            mine->lngConnectedPanel = NewDeviceAddress;
        }
        // Both units must be stored before the lock updates, which get only an address and so
        // depend on what the control holds.
        control->SetZukPanelViewerInfoByDeviceAddress(mainAddress, m);
        control->SetZukPanelViewerInfoByDeviceAddress(NewDeviceAddress, n);

        control->UpdatePanelLockGroup_MainPanel(mainAddress);
        for (int k = 1; k <= 4; ++k) {
            // 0 means that nothing is plugged into this connector.
            const std::int32_t attached = m.ExtConnector(k)->lngConnectedPanel;
            if (attached != 0) {
                control->UpdatePanelLockGroup_ExtensionUnit(attached);
            }
        }
        control->UpdatePanelLockGroup_ExtensionUnit(NewDeviceAddress);
        // Renumbering comes last, because the calls above still use the addresses from before it.
        control->SetExtUnitsDeviceAddresses(mainAddress);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

// --- Conversions --------------------------------------------------------------------------------

std::int32_t
DisplayUnitCommands::ConvertDeviceAddress2QNTRPanelNumberEx(std::int32_t DeviceAddress,
                                                            const QString& LinkConnector) {
    // The full qualification is needed: inside the class the plain name finds this member and
    // hides the free function, which takes the same two values in the opposite order.
    return tav::editor::ConvertDeviceAddress2QNTRPanelNumberEx(LinkConnector, DeviceAddress);
}

std::int32_t
DisplayUnitCommands::ConvertDeviceAddress2QNTRPanelNumber(std::int32_t DeviceAddress,
                                                          std::int32_t LinkConnectorNumber) {
    // The number is used as an array index below, so it is checked first. Channel 4 is accepted
    // although it has no window, since its keyword is in the project data.
    if (LinkConnectorNumber < 1 || LinkConnectorNumber > 4) {
        return -1;
    }
    return ConvertDeviceAddress2QNTRPanelNumberEx(
        DeviceAddress,
        editorState()
            .gudtProject.Data.strLinkConnector[static_cast<std::size_t>(LinkConnectorNumber)]);
}

} // namespace tav::editor

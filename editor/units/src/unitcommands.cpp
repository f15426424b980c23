// The display unit commands and the keypad-port view.
#include "units/displayunitcommands.h"

#include <clipboard/creationtexts.h>
#include <editorshell/dockingcontrol.h>
#include <editorshell/frmmain.h>
#include <editorshell/pictures.h>
#include <editorstate/projectstate.h>
#include <editorwindows/frmoutputwindow.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <editorwindows/sharedroutines.h>
#include <model/clsregistry.h>
#include <platform/dialogs.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <exception>
#include <vector>

namespace tav::editor {

namespace {

using tav::dialogs::Button;
using tav::dialogs::Buttons;
using tav::dialogs::Icon;
using tav::systemview::ctlTAVSystemCreator;
using tav::systemview::udtTAVPanelViewer_PanelInfo;

// These numbers are handed to ShowText as the text of a message, so each must keep matching the
// text it stands for.
constexpr std::int32_t TextNoChannel = 10667;
constexpr std::int32_t TextPositionsLocked = 10709;
constexpr std::int32_t TextAlignTooFew = 10710;
constexpr std::int32_t TextAlignTooMany = 10711;
constexpr std::int32_t TextNoKeySelected = 10712;
constexpr std::int32_t TextDeleteKeyQuestion = 10757;
constexpr std::int32_t TextLegendStripsExported = 10779;
constexpr std::int32_t TextLegendStripsFailed = 10780;
constexpr std::int32_t TextLegendStripsNoUnit = 10790;
constexpr std::int32_t TextLockNoUnit = 10796;
constexpr std::int32_t TextNothingToDelete = 10872;
constexpr std::int32_t TextAlignOverlap = 10873;
constexpr std::int32_t TextVextraLockTime = 10899;
constexpr std::int32_t TextVextraAttached = 10930;
constexpr std::int32_t TextAlignExtensionUnit = 10937;
constexpr std::int32_t TextCutKeyQuestion = 10960;
constexpr std::int32_t TextVextraDuplicate = 5808;
constexpr std::int32_t TextVextraTooHigh = 5809;
constexpr std::int32_t TextVextraOrder = 5810;

// The low sixteen bits are all set. ResetAllLockGroups starts each unit from this value and then
// takes bits away.
constexpr std::int32_t kAllPanelsMask = 0xFFFF;
constexpr std::int32_t kLedNotEnabled = 13;

// Takes a null action and does nothing with it, so callers can pass a command straight from the
// command objects without testing it first.
void setChecked(QAction* action, bool on) {
    if (action) {
        action->setChecked(on);
    }
}

} // namespace

// --- Commands -----------------------------------------------------------------------------------

void DisplayUnitCommands::InsertNewDisplayUnit() {
    // Hands over to the symbol library hook. A second call while the library is showing has no
    // effect, provided the SymbolLibraryShown hook is set to report it.
    ctlTAVSystemCreator* control = nullptr;
    if (!requireChannel(control)) {
        return;
    }
    if (!m_hooks.ShowSymbolLibrary ||
        (m_hooks.SymbolLibraryShown && m_hooks.SymbolLibraryShown())) {
        return;
    }
    // The main window takes no input while the hook runs. Events still queued when it returns are
    // handled before this command ends.
    m_main->setEnabled(false);
    m_hooks.ShowSymbolLibrary(m_main, -1);
    m_main->setEnabled(true);
    QApplication::processEvents();
}

// Picks its target in a fixed order: text being edited, then the selected unit, and the selected
// key only when no unit is selected. An exception ends the command without a message.
void DisplayUnitCommands::EditDelete() {
    try {
        ctlTAVSystemCreator* control = nullptr;
        if (!requireChannel(control)) {
            return;
        }
        QWidget* focus = QApplication::focusWidget();
        // The casts give null when nothing has the focus, so that case goes on to the units. With
        // the focus in a text field the command always ends here, otherwise pressing Delete while
        // typing could remove a key or a unit.
        if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
            qobject_cast<QPlainTextEdit*>(focus)) {
            const frmOutputWindow* output = OutputWindow(*m_main);
            if (output && focus == output->txtTestWindow()) {
                // Removes the one character after the caret, even when a longer selection exists:
                // with the caret behind the "a" of "abc", "ac" remains. At the end of the text the
                // move selects nothing and nothing is removed. textCursor() returns a copy, so the
                // cursor has to be set back for the widget to take over its position.
                QTextCursor cursor = output->txtTestWindow()->textCursor();
                cursor.clearSelection();
                cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                output->txtTestWindow()->setTextCursor(cursor);
            }
            return;
        }
        // An address of -1 means that no unit is selected. The search here only decides which
        // message appears; DeleteKey searches again for itself and asks the user before it changes
        // anything.
        if (control->ActualSelectedDeviceAddress() == -1) {
            std::int32_t address = 0;
            std::int32_t key = 0;
            if (FindSelectedKey(*control, address, key) != 0) {
                ShowText(owner(), Icon::Information, kTitle6001, TextNothingToDelete);
                return;
            }
            DeleteKey(1);
            return;
        }
        DeletePanel(1);
    } catch (const std::exception&) {
    }
}

// A value of 0 aligns to the top, 1 to the bottom, and any other value joins the units.
void DisplayUnitCommands::EditAlign(int how) {
    try {
        ctlTAVSystemCreator* control = nullptr;
        if (!requireChannel(control)) {
            return;
        }
        // A lock on any of the three channels stops the command, not just one on the active
        // channel. EditLockPosition gives all channels the same state.
        for (int n = 1; n <= 3; ++n) {
            const ctlTAVSystemCreator* view = channelControl(n);
            if (view && view->PositionLocked()) {
                ShowText(owner(), Icon::Information, kTitle6001, TextPositionsLocked);
                return;
            }
        }
        const std::int32_t result = how == 0   ? control->AlignTop()
                                    : how == 1 ? control->AlignBottom()
                                               : control->AlignJoin();
        std::int32_t text = 0;
        // Only results 2 to 5 have a message. Any other result, 0 for success among them, ends the
        // command silently.
        switch (result) {
        case 2:
            text = TextAlignTooMany;
            break;
        case 3:
            text = TextAlignTooFew;
            break;
        case 4:
            text = TextAlignOverlap;
            break;
        case 5:
            text = TextAlignExtensionUnit;
            break;
        default:
            return;
        }
        ShowText(owner(), Icon::Information, kTitle6001, text);
    } catch (const std::exception&) {
    }
}

void DisplayUnitCommands::EditLockPosition() {
    if (!m_main) {
        return;
    }
    CommandObjects& c = m_main->commands();
    if (!c.m_objEditLockPosition) {
        return;
    }
    // The action toggles its check before the handler runs; the state it had decides.
    const bool locked = c.m_objEditLockPosition->isChecked();
    c.m_objEditLockPosition->setChecked(locked);
    m_main->docking().setCommandPicture(
        QStringLiteral("EditLockPosition"),
        QLatin1String(locked ? kPictureLockedOn : kPictureLockedOff));
    // Every channel gets the state, because EditAlign looks at all three. Channels without a
    // control are passed over.
    for (int n = 1; n <= 3; ++n) {
        if (ctlTAVSystemCreator* view = channelControl(n)) {
            view->setPositionLocked(locked);
        }
    }
    // The commands that would move units are unavailable for as long as the positions are locked.
    for (QAction* action : {c.m_objEditAlignBottom, c.m_objEditAlignTop, c.m_objEditFitTogether,
                            c.m_objViewZoomFitAll}) {
        if (action) {
            action->setEnabled(!locked);
        }
    }
}

// Switches the magnifier by the check the command had before the click, and leaves the check set
// only if the magnifier really started.
void DisplayUnitCommands::ViewMagnifier() {
    if (!m_main) {
        return;
    }
    QAction* command = m_main->commands().m_objViewMagnifier;
    // The check the command had before this click.
    const bool wasChecked = command && !command->isChecked();
    ctlTAVSystemCreator* control = nullptr;
    const std::int32_t channel = activeChannel(control);
    if (wasChecked) {
        if (control) {
            control->DeActivateMagnifier(true, 0, 0);
        }
        setChecked(command, false);
        return;
    }
    // The check the click set is taken back first. A missing channel or a failed activation then
    // leaves the command unchecked without further work, and only a result of 0 sets it again.
    setChecked(command, false);
    if (channel == 0) {
        ShowText(owner(), Icon::Information, kTitle6001, TextNoChannel);
        return;
    }
    if (control && control->ActivateMagnifier(editorState().gintZoomFactor) == 0) {
        setChecked(command, true);
    }
}

void DisplayUnitCommands::ViewShowAllKeys() {
    if (!m_main) {
        return;
    }
    QAction* command = m_main->commands().m_objViewShowAllKeys;
    const bool on = command && command->isChecked();
    // The option is saved before the views refresh, so a view that reads it while redrawing finds
    // the new value.
    tav::model::clsRegistry().SaveZukWinOption(tav::model::enumShowXPermanent, on ? 1 : 0);
    for (int n = 1; n <= 3; ++n) {
        if (ctlTAVSystemCreator* view = channelControl(n)) {
            view->Refresh();
        }
    }
}

void DisplayUnitCommands::DeviceDefineLockedDevices() {
    ctlTAVSystemCreator* control = nullptr;
    if (!requireChannel(control)) {
        return;
    }
    const std::int32_t address = control->ActualSelectedDeviceAddress();
    // The lock dialog works on one particular unit, so the command stops with a message when none
    // is selected.
    if (address == -1) {
        ShowText(owner(), Icon::Information, kTitle6002, TextLockNoUnit);
        return;
    }
    DefineLockedPanels(address);
}

void DisplayUnitCommands::DeviceExportLegendStrips() {
    ctlTAVSystemCreator* control = nullptr;
    // ExportLegendStrips takes its arguments by non-const reference, hence the local variables. A
    // negative channel becomes 0, which that method answers by returning 1 without a message. The
    // address -1 asks it to use the selected unit.
    std::int32_t channel = activeChannel(control);
    if (channel < 0) {
        channel = 0;
    }
    std::int32_t address = -1;
    ExportLegendStrips(channel, address);
}

// The project flag decides the direction, not the check of the menu command. Entering and leaving
// can both stop early, and the flag changes only when they go through.
void DisplayUnitCommands::ViewVextra() {
    if (editorState().gudtProject.Data.blnVextraPortView == kTrue) {
        LeaveVextraPortView();
    } else {
        EnterVextraPortView();
    }
}

// --- Procedures ---------------------------------------------------------------------------------

std::int32_t DisplayUnitCommands::FindSelectedKey(const ctlTAVSystemCreator& control,
                                                  std::int32_t& address, std::int32_t& key) {
    // Returns 0 when a key was found, 1 when there is none and 2 after an exception. The two
    // output arguments are written only with 0. The search goes up from address 1, so the lowest
    // address wins if several units report a selected key.
    try {
        for (std::int32_t a = 1; a <= control.Panels(); ++a) {
            const udtTAVPanelViewer_PanelInfo unit =
                control.GetZukPanelViewerInfoByDeviceAddress(a);
            // Keys count from 1; a unit that never had a key selected reports 0.
            if (unit.Index > 0 && unit.lngSelectedButtonIndex >= 1 &&
                unit.lngSelectedButtonIndex <= unit.lngButtons) {
                address = a;
                key = unit.lngSelectedButtonIndex;
                return 0;
            }
        }
        return 1;
    } catch (const std::exception&) {
        return 2;
    }
}

// Lets the control delete the unit, then corrects the lock groups of the remaining units using the
// number map that the control filled in.
void DisplayUnitCommands::DeletePanel(std::int32_t MessageType) {
    try {
        ctlTAVSystemCreator* control = nullptr;
        if (!requireChannel(control)) {
            return;
        }
        std::int32_t deleted = 0;
        std::vector<std::int32_t> addresses;
        ctlTAVSystemCreator::ControllerPanelNumberMap numbers;
        // A result of 0 is not enough, since the call can also succeed without deleting anything.
        // In both cases numbering is unchanged and the lock groups must stay as they are.
        if (control->DeletePanel(-1, deleted, addresses, MessageType, &numbers) != 0 ||
            deleted == 0) {
            return;
        }
        // A lock bit names a controller panel number of the whole project: it follows its unit
        // to its new number on every channel, the deleting one included.
        for (int n = 1; n <= 3; ++n) {
            ctlTAVSystemCreator* view = channelControl(n);
            if (!view) {
                continue;
            }
            // Panels() is asked after the deletion, so the loop covers the units at their present
            // addresses.
            for (std::int32_t a = 1; a <= view->Panels(); ++a) {
                udtTAVPanelViewer_PanelInfo unit = view->GetZukPanelViewerInfoByDeviceAddress(a);
                if (unit.Index <= 0) {
                    continue;
                }
                const std::int32_t mask =
                    ctlTAVSystemCreator::RemapLockGroup(unit.PanelLockGroup, numbers);
                // The unit is a local copy, so a new mask takes effect only once it is written
                // back. Units whose mask stays the same are not written.
                if (mask != unit.PanelLockGroup) {
                    unit.PanelLockGroup = mask;
                    view->SetZukPanelViewerInfoByDeviceAddress(a, unit);
                }
            }
        }
    } catch (const std::exception&) {
    }
}

// The key itself stays on its unit; only its assignment is emptied. MessageType 2 asks the cut
// question, any other value the delete question.
void DisplayUnitCommands::DeleteKey(std::int32_t MessageType) {
    try {
        const std::int32_t question = MessageType == 2 ? TextCutKeyQuestion : TextDeleteKeyQuestion;
        ctlTAVSystemCreator* control = nullptr;
        if (!requireChannel(control)) {
            return;
        }
        std::int32_t address = 0;
        std::int32_t key = 0;
        if (FindSelectedKey(*control, address, key) != 0) {
            ShowText(owner(), Icon::Information, kTitle6001, TextNoKeySelected);
            return;
        }
        if (ShowText(owner(), Icon::Question, kTitle6002, question, QString(), Buttons::YesNo) !=
            Button::Yes) {
            return;
        }
        // All changes go into this local record, and nothing reaches the control before
        // SetZukBaseElementInfo.
        tav::element::udtZukBaseElement_ScanCodeInfo record =
            control->GetZukBaseElementInfo(address, key);
        record.enumWizardButtonType = tav::element::TipKey;
        // Layers count from 1 to 4. Scan codes, strings and LED type are cleared for both press
        // and release where they exist, so no layer keeps part of the old assignment.
        for (int layer = 1; layer <= 4; ++layer) {
            *record.PressScanCode(layer) = {};
            *record.ReleaseScanCode(layer) = {};
            record.PressString(layer)->clear();
            record.ReleaseString(layer)->clear();
            *record.LEDTypeLayer(layer) = tav::element::LedNotEnabled;
        }
        control->SetZukBaseElementInfo(address, key, record);
        markModified();
        // The debug window still shows the old assignment, so it is given empty values.
        UpdateActualKeyConfigurationInDebugWindow(*m_main, {}, {}, {}, {}, {}, {}, {}, {},
                                                  kLedNotEnabled, kLedNotEnabled, kLedNotEnabled,
                                                  kLedNotEnabled);
    } catch (const std::exception&) {
    }
}

// Returns 0 only when the hook itself reports 0. A missing hook, another result or an exception
// gives 1.
std::int32_t DisplayUnitCommands::DefineLockedPanels(std::int32_t DeviceAddress) {
    try {
        ctlTAVSystemCreator* control = nullptr;
        const std::int32_t channel = activeChannel(control);
        if (!m_hooks.ShowLockPanels) {
            return 1;
        }
        return m_hooks.ShowLockPanels(owner(), DeviceAddress, channel) == 0 ? 0 : 1;
    } catch (const std::exception&) {
        return 1;
    }
}

// Returns 1 only for channel 0. Every other outcome returns 0, a failed export and an exception
// included, so a caller cannot tell success from the return value; the messages carry it to the
// user.
std::int32_t DisplayUnitCommands::ExportLegendStrips(std::int32_t& LinkConnectorNumber,
                                                     std::int32_t& DeviceAddress) {
    try {
        if (LinkConnectorNumber == 0) {
            return 1;
        }
        if (LinkConnectorNumber < 1 || LinkConnectorNumber > 3) {
            return 0;
        }
        ctlTAVSystemCreator* control = channelControl(LinkConnectorNumber);
        if (!control) {
            return 0;
        }
        // The fallback to the selected unit uses a local variable, so the caller's DeviceAddress
        // keeps its -1.
        std::int32_t address = DeviceAddress;
        if (address == -1) {
            address = control->ActualSelectedDeviceAddress();
        }
        if (address == -1) {
            ShowText(owner(), Icon::Information, kTitle6002, TextLegendStripsNoUnit);
            return 0;
        }
        QString file;
        // An empty folder: the unit asks for one.
        const std::int32_t result = control->ExportLegendStrips(address, QString(), file);
        // Result 3 is neither reported as success nor as failure. On success the file name the
        // control returned is added to the message.
        if (result == 0) {
            ShowText(owner(), Icon::Information, kTitle6002, TextLegendStripsExported,
                     QStringLiteral(" ") + file);
        } else if (result != 3) {
            ShowText(owner(), Icon::Critical, kTitle6002, TextLegendStripsFailed);
        }
        return 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// --- Keypad-port view ---------------------------------------------------------------------------

void DisplayUnitCommands::EnterVextraPortView() {
    // Everything that can refuse the view comes first: the question, the channel and the number of
    // units. Only then is the numbering saved and the state changed, so a refusal leaves the
    // project and the windows as they were.
    try {
        if (!m_main) {
            return;
        }
        // The question appears only when both settings apply. Any answer other than Yes keeps the
        // view off.
        const udtProjectSettings& settings = editorState().gudtProject.Settings;
        if (settings.lngHPXEnabled == 1 && settings.lngPanelLockTime > 0 &&
            ShowText(owner(), Icon::Question, kTitle6002, TextVextraLockTime, QString(),
                     Buttons::YesNo, Button::No) != Button::Yes) {
            return;
        }
        ctlTAVSystemCreator* control = nullptr;
        std::int32_t channel = 0;
        if (!requireChannel(control, &channel)) {
            return;
        }
        // Addresses above 30 do not fit the backup: the view stays off.
        if (control->Panels() > 30) {
            return;
        }
        // An index of -1 marks a slot without a unit, and restoreNumbering skips it. Slot 0 keeps
        // this mark because addresses start at 1.
        VextraBackup backup;
        for (auto& entry : backup) {
            entry = {-1, 0, 0, 0, 0};
        }
        for (std::int32_t a = 1; a <= control->Panels(); ++a) {
            const udtTAVPanelViewer_PanelInfo unit =
                control->GetZukPanelViewerInfoByDeviceAddress(a);
            // The slot is the address; the entry holds the unit's index and the addresses on its
            // four connectors. A unit with index 7 at address 3, with only address 4 on its first
            // connector, gives slot 3 the values 7, 4, 0, 0, 0.
            auto& entry = backup[static_cast<std::size_t>(a)];
            entry = {unit.Index, unit.ExtConnector1.lngConnectedPanel,
                     unit.ExtConnector2.lngConnectedPanel, unit.ExtConnector3.lngConnectedPanel,
                     unit.ExtConnector4.lngConnectedPanel};
        }
        m_backup = backup;

        editorState().gudtProject.Data.blnVextraPortView = kTrue;
        control->setShowVextraPort(true);
        for (int n = 1; n <= 3; ++n) {
            DocumentWindow* document = m_main->gobjDocWindowSystemCreatorChannel(n);
            // Visibility has to be noted before the hide request below. leaveView uses it to bring
            // back only the documents that were open.
            m_visibleBefore[static_cast<std::size_t>(n - 1)] = document && document->isVisible();
            if (document && n != channel) {
                document->requestHide();
            }
        }
        if (DocumentWindow* document = m_main->gobjDocWindowSystemCreatorChannel(channel)) {
            document->activate();
        }
        m_main->SetGUIState(0, -1, -1);
        QAction* tree = m_main->commands().m_objViewHardwareTreeButton;
        // The hardware tree is disabled only if it is switched on. leaveView makes the same test
        // before enabling it again.
        if (tree && tree->isChecked() && m_hooks.EnableHardwareTree) {
            m_hooks.EnableHardwareTree(false);
        }
        setChecked(m_main->commands().m_objViewVextra, true);
    } catch (const std::exception&) {
    }
}

// Puts back the numbers and connections saved on entry. Units are found by index and not by
// address, since the address is what may have changed in the view.
void DisplayUnitCommands::restoreNumbering(ctlTAVSystemCreator& control) {
    for (std::size_t a = 0; a < m_backup.size(); ++a) {
        const auto& entry = m_backup[a];
        if (entry[0] == -1) {
            continue;
        }
        // The current record is read first so that its other fields survive. With slot 3 holding
        // 7, 4, 0, 0, 0, the unit with index 7 gets port number 3 again and address 4 on its first
        // connector.
        udtTAVPanelViewer_PanelInfo unit = control.GetZukPanelViewerInfoByIndex(entry[0]);
        unit.lngVextraPortNumber = static_cast<std::int32_t>(a);
        unit.ExtConnector1.lngConnectedPanel = entry[1];
        unit.ExtConnector2.lngConnectedPanel = entry[2];
        unit.ExtConnector3.lngConnectedPanel = entry[3];
        unit.ExtConnector4.lngConnectedPanel = entry[4];
        control.SetZukPanelViewerInfoByIndex(entry[0], unit);
    }
    control.Refresh();
}

// Leaves the view only with a numbering the control accepts, or with the saved one. The project is
// marked modified here only when the new numbering is kept.
void DisplayUnitCommands::LeaveVextraPortView() {
    try {
        ctlTAVSystemCreator* control = nullptr;
        if (!requireChannel(control)) {
            return;
        }
        const std::int32_t check = control->VextraPortsOk();
        if (check == 0) {
            markModified();
            leaveView(*control);
            return;
        }
        // Results 2, 3 and 4 have their own text; every other nonzero result is reported as a
        // duplicate.
        const std::int32_t text = check == 2   ? TextVextraTooHigh
                                  : check == 3 ? TextVextraOrder
                                  : check == 4 ? TextVextraAttached
                                               : TextVextraDuplicate;
        const Button answer =
            ShowText(owner(), Icon::Question, kTitle6002, text, QString(), Buttons::RetryCancel);
        // The saved numbering returns whatever the answer is. Retry then stays in the view, and
        // any other answer leaves it.
        restoreNumbering(*control);
        if (answer == Button::Retry) {
            // Numbering starts over from the restored addresses.
            control->setShowVextraPort(false);
            control->setShowVextraPort(true);
            return;
        }
        leaveView(*control);
    } catch (const std::exception&) {
    }
}

// Undoes what EnterVextraPortView switched on. Both ways out of LeaveVextraPortView come through
// here, so lock groups are reset even when the old numbering was restored.
void DisplayUnitCommands::leaveView(ctlTAVSystemCreator& control) {
    // A mask the reset changed must reach the panel: the project then needs a new build.
    if (ResetAllLockGroups()) {
        markModified();
    }
    control.setShowVextraPort(false);
    editorState().gudtProject.Data.blnVextraPortView = kFalse;
    m_main->SetGUIState(-1, -1, -1);
    QAction* tree = m_main->commands().m_objViewHardwareTreeButton;
    // The tree is rebuilt before it is enabled, so it is not usable with the numbering from
    // before.
    if (tree && tree->isChecked()) {
        if (m_hooks.TreeView_Refresh) {
            m_hooks.TreeView_Refresh();
        }
        if (m_hooks.EnableHardwareTree) {
            m_hooks.EnableHardwareTree(true);
        }
    }
    setChecked(m_main->commands().m_objViewVextra, false);
    // The active channel is read before the loop, because activating the other documents can
    // change it. It is activated once more at the end so that it finishes in front.
    ctlTAVSystemCreator* active = nullptr;
    const std::int32_t channel = activeChannel(active);
    // Showing a document goes through its activation, so the docking control lays it out again.
    for (int n = 1; n <= 3; ++n) {
        DocumentWindow* document = m_main->gobjDocWindowSystemCreatorChannel(n);
        if (document && m_visibleBefore[static_cast<std::size_t>(n - 1)] && document->isHidden()) {
            document->activate();
        }
    }
    if (channel > 0) {
        if (DocumentWindow* document = m_main->gobjDocWindowSystemCreatorChannel(channel)) {
            document->activate();
        }
    }
}

// Gives every unit a fresh default mask, replacing whatever lock group it had. The result tells
// whether any mask differed, and a change found before an exception still counts.
bool DisplayUnitCommands::ResetAllLockGroups() {
    bool changed = false;
    try {
        const bool standAlone = tav::model::clsRegistry().LoadTavoraUserSpecificOption(
            tav::model::enumTreatExtUnitsAsStandAloneDevice);
        for (int n = 1; n <= 3; ++n) {
            ctlTAVSystemCreator* view = channelControl(n);
            if (!view) {
                continue;
            }
            const QString keyword = view->LinkConnector();
            // Mask bits follow project-wide panel numbers, whereas connectors hold addresses
            // within a channel. The channel's keyword is needed to convert one into the other.
            const auto number = [&keyword](std::int32_t address) {
                return ConvertDeviceAddress2QNTRPanelNumberEx(address, keyword);
            };
            // Clears the bits of the units connected to the given unit in the caller's mask.
            // Connectors holding 0 have nothing attached and are skipped.
            const auto clearAttached = [&](std::int32_t& mask,
                                           const udtTAVPanelViewer_PanelInfo& unit) {
                for (int k = 1; k <= 4; ++k) {
                    const std::int32_t attached = unit.ExtConnector(k)->lngConnectedPanel;
                    if (attached != 0) {
                        ClearBit(mask, number(attached));
                    }
                }
            };
            for (std::int32_t a = 1; a <= view->Panels(); ++a) {
                udtTAVPanelViewer_PanelInfo unit = view->GetZukPanelViewerInfoByDeviceAddress(a);
                if (unit.Index <= 0) {
                    continue;
                }
                // The unit's own bit always goes. If it also has two units attached, and all three
                // numbers are different and lie within the sixteen bits, thirteen bits stay set.
                // With the stand-alone option on, attached units keep their bits.
                std::int32_t mask = kAllPanelsMask;
                ClearBit(mask, number(a));
                if (!standAlone && unit.nExtensionConnectors > 0) {
                    clearAttached(mask, unit);
                    // A unit of this type also drops the bits of the units attached to its
                    // neighbour. Connectors 0, 5, 0, 0 give main address 5, whose own bit the call
                    // above has cleared; the second call clears what hangs on 5. With several
                    // connections the last one counts.
                    if (unit.DeviceType == 2) {
                        std::int32_t mainAddress = 0;
                        for (int k = 1; k <= 4; ++k) {
                            if (unit.ExtConnector(k)->lngConnectedPanel != 0) {
                                mainAddress = unit.ExtConnector(k)->lngConnectedPanel;
                            }
                        }
                        if (mainAddress != 0) {
                            clearAttached(mask,
                                          view->GetZukPanelViewerInfoByDeviceAddress(mainAddress));
                        }
                    }
                }
                // The comparison must come before the assignment below, which overwrites the old
                // mask. leaveView marks the project modified on the strength of it.
                if (mask != unit.PanelLockGroup) {
                    changed = true;
                }
                unit.PanelLockGroup = mask;
                view->SetZukPanelViewerInfoByDeviceAddress(a, unit);
            }
        }
    } catch (const std::exception&) {
    }
    return changed;
}

} // namespace tav::editor

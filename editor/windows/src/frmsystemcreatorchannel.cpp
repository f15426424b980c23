/*
 * Fills a window with one ctlTAVSystemCreator and carries its signals to the main window, the
 * shared project state and a set of optional callbacks. The window finds its surroundings in
 * steps: first the DocumentWindow it is put into, then the frmMain which that document joins.
 * Until then the steps that need a main window are skipped. Work that concerns the other channels,
 * such as zooming or the LED check, reaches them through ChannelWindow and the main window.
 * Docking signals and an application-wide event filter bring in activation, hiding and key
 * presses.
 */
#include "editorwindows/frmsystemcreatorchannel.h"

#include "editorwindows/mainwindowchannels.h"

#include <editorshell/dockingcontrol.h>
#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <model/clslanguage.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>
#include <systemview/ctltavsystemcreator.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

#include <algorithm>
#include <exception>

namespace tav::editor {

namespace {

using tav::systemview::ctlTAVSystemCreator;

// Both numbers select texts through LoadLanguageStringX; onDocumentHiding uses them as the title
// and the body of its message.
constexpr std::int32_t TextTitle = 6002;
constexpr std::int32_t TextKeypadPortViewOn = 10734;
constexpr std::int32_t DesignWorkSpaceColor = 16777215; // white

const ChannelWindowHooks& noHooks() {
    // Static, so the reference that hooks() hands out stays valid for as long as the program runs.
    static const ChannelWindowHooks none;
    return none;
}

// The channels the project has, as far as there are channel windows (at most 3).
int projectChannels() {
    // A stored count of 5 gives 3, and -1 gives 0, so a loop from 1 up to the result then does not
    // run at all.
    return std::clamp(editorState().gudtProject.Data.lngLinkConnectors, 0, 3);
}

} // namespace

frmSystemCreatorChannel::frmSystemCreatorChannel(
    int channel, std::shared_ptr<const ChannelWindowHooks> sharedHooks, QWidget* parent)
    : QWidget(parent), m_channel(channel), m_hooks(std::move(sharedHooks)),
      m_control(new ctlTAVSystemCreator(this)) {
    setObjectName(QStringLiteral("frmSystemCreatorChannel%1").arg(channel));
    m_control->setObjectName(QStringLiteral("ctlZukWinSystemCreator1"));
    m_control->setCheckResolution(true);
    m_control->setWorkSpaceColor(DesignWorkSpaceColor);
    m_control->setGeometry(rect());
    m_control->setVisible(true);
    // A failed translation is swallowed here, so the window is still built and its signals still
    // get connected below.
    try {
        tav::model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    } catch (const std::exception&) {
    }

    // The control's events, in its order. ActualHWCFile needs nothing.
    connect(m_control, &ctlTAVSystemCreator::ProjectModified, this,
            &frmSystemCreatorChannel::onProjectModified);
    connect(m_control, &ctlTAVSystemCreator::SendKeyDefinition, this,
            &frmSystemCreatorChannel::onSendKeyDefinition);
    connect(m_control, &ctlTAVSystemCreator::ZoomLevelChanged, this,
            &frmSystemCreatorChannel::onZoomLevelChanged);
    connect(m_control, &ctlTAVSystemCreator::Copy, this, &frmSystemCreatorChannel::onCopy);
    // Forwards a control event to the callback that the member pointer names. The callback is
    // looked up when the event arrives, and an empty one is skipped. Exceptions end here because
    // Qt does not support throwing out of a slot.
    auto route = [this](auto member, auto... arguments) {
        try {
            if (const auto& target = hooks().*member) {
                target(arguments...);
            }
        } catch (const std::exception&) {
        }
    };
    connect(m_control, &ctlTAVSystemCreator::DeleteKey, this,
            [route] { route(&ChannelWindowHooks::DeleteKey, 1); });
    // The control may also have a member of this name; the event takes no arguments.
    connect(m_control, qOverload<>(&ctlTAVSystemCreator::DeletePanel), this,
            [route] { route(&ChannelWindowHooks::DeletePanel, 1); });
    connect(m_control, &ctlTAVSystemCreator::Paste, this,
            [route] { route(&ChannelWindowHooks::ClipboardPaste); });
    connect(m_control, &ctlTAVSystemCreator::Cut, this,
            [route] { route(&ChannelWindowHooks::CutPanelKey); });
    connect(m_control, &ctlTAVSystemCreator::MagnifierModeDeActivated, this,
            &frmSystemCreatorChannel::onMagnifierModeDeActivated);
    connect(m_control, &ctlTAVSystemCreator::DefineLockedDevice, this,
            [route](int address) { route(&ChannelWindowHooks::DefineLockedPanels, address); });
    connect(m_control, &ctlTAVSystemCreator::ShowHardwareLibrary, this,
            &frmSystemCreatorChannel::onShowHardwareLibrary);
    connect(m_control, &ctlTAVSystemCreator::PanelClicked, this,
            &frmSystemCreatorChannel::onPanelClicked);
    connect(m_control, &ctlTAVSystemCreator::ButtonClicked, this,
            &frmSystemCreatorChannel::onButtonClicked);

    // Key preview: the window sees key presses before the controls inside it.
    qApp->installEventFilter(this);
}

// Nothing to undo by hand: Qt drops the event filters and connections of a destroyed QObject, and
// the control is deleted as a child of this window.
frmSystemCreatorChannel::~frmSystemCreatorChannel() = default;

// Gives a usable set even when the window was made with a null pointer, so callers test only the
// single callback they want to call.
const ChannelWindowHooks& frmSystemCreatorChannel::hooks() const {
    return m_hooks ? *m_hooks : noHooks();
}

// Prefers the main window remembered by attachToMainWindow and otherwise tries the current
// top-level window. The result is null while neither exists, so callers check it.
frmMain* frmSystemCreatorChannel::mainWindow() const {
    return m_main ? m_main.data() : qobject_cast<frmMain*>(window());
}

void frmSystemCreatorChannel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the control, so its size has to follow the window here.
    m_control->setGeometry(rect());
}

// The document window takes the form first and joins the main window's work area after, so the
// window attaches in two steps: to its document when it is put in one, to the main window when
// the document joins it.
bool frmSystemCreatorChannel::event(QEvent* event) {
    // Qt sends ParentChange after the parent has changed, so attachToDocument already reads the
    // new one.
    if (event->type() == QEvent::ParentChange) {
        attachToDocument();
    }
    return QWidget::event(event);
}

void frmSystemCreatorChannel::attachToDocument() {
    // A parent that is not a DocumentWindow gives null. Taking the form out of its document
    // therefore removes the filter from the old document and clears m_document.
    auto* document = qobject_cast<DocumentWindow*>(parentWidget());
    if (document == m_document) {
        return;
    }
    if (m_document) {
        m_document->removeEventFilter(this);
    }
    m_document = document;
    if (m_document) {
        m_document->installEventFilter(this);
    }
    // Needed for a document that already sits in a main window, since no later ParentChange of the
    // document would trigger the step then.
    attachToMainWindow();
}

void frmSystemCreatorChannel::attachToMainWindow() {
    frmMain* main = qobject_cast<frmMain*>(window());
    // The same main window is not attached twice, which would double the connections below and run
    // each handler twice. When the top-level window is not a frmMain, the earlier main window
    // stays remembered.
    if (!main || main == m_main) {
        return;
    }
    m_main = main;
    m_control->setParentWindow(main);
    DockingControl& docking = main->docking();
    connect(&docking, &DockingControl::documentActivated, this,
            &frmSystemCreatorChannel::onDocumentActivated);
    connect(&docking, &DockingControl::documentHiding, this,
            &frmSystemCreatorChannel::onDocumentHiding);
}

// Serves two filters, the one on the document and the one on the application, so an event of the
// document can arrive here twice. That does no harm for ParentChange, because attachToMainWindow
// returns early when nothing changed.
bool frmSystemCreatorChannel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_document) {
        if (event->type() == QEvent::ParentChange) {
            attachToMainWindow();
        } else if (event->type() == QEvent::ContextMenu) {
            // No menu of the docking control over a channel; the system view has its own.
            event->accept();
            return true;
        }
        return false;
    }
    // A key press goes to the focus widget first and then up through its parents; the window
    // looks at it once, at the focus widget, before any control inside handles it.
    if (event->type() == QEvent::KeyPress) {
        // The application filter also sees objects that are not widgets, such as the native window
        // object that receives a key first; the cast gives null for those. isAncestorOf covers
        // only widgets in the same window, so keys typed in a separate dialog are left alone.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget == QApplication::focusWidget() &&
            (widget == this || isAncestorOf(widget))) {
            onKeyPress(static_cast<QKeyEvent*>(event)->key());
        }
    }
    // Key presses are only observed: false lets the focus widget handle the key as usual
    // afterwards.
    return false;
}

// Without a main window or without the action, the tree counts as not shown, and the callers then
// leave the tree callbacks alone.
bool frmSystemCreatorChannel::hardwareTreeShown() const {
    const frmMain* main = mainWindow();
    const QAction* tree = main ? main->commands().m_objViewHardwareTreeButton : nullptr;
    return tree && tree->isChecked();
}

bool frmSystemCreatorChannel::CheckIfLedIsAlreadyDefined(int LedType, int Layer) {
    try {
        const frmMain* main = mainWindow();
        if (!main) {
            return false;
        }
        bool used = false;
        for (int n = 1; n <= projectChannels(); ++n) {
            const frmSystemCreatorChannel* window = ChannelWindow(*main, n);
            if (!window) {
                return false;
            }
            // The call stands left of the || so that the control of each channel in the loop is
            // asked even after an earlier one reported a hit.
            used = window->ctlZukWinSystemCreator1()->CheckIfLEDIsAlreadyDefinedInSystemCreator(
                       LedType, Layer) ||
                   used;
        }
        return used;
    } catch (const std::exception&) {
        return false;
    }
}

// --- The control's events -----------------------------------------------------------------

void frmSystemCreatorChannel::onProjectModified() {
    udtProjectData& data = editorState().gudtProject.Data;
    // Set before the try block, so the project counts as modified and not compiled even if
    // updating the caption or the tree throws.
    data.blnModified = kTrue;
    data.blnCompiled = kFalse;
    try {
        if (frmMain* main = mainWindow()) {
            main->UpdateProjectNameInCaption();
        }
        if (hardwareTreeShown() && hooks().TreeView_Refresh) {
            hooks().TreeView_Refresh();
        }
    } catch (const std::exception&) {
    }
}

void frmSystemCreatorChannel::onSendKeyDefinition(const QString& l1Press, const QString& l1Release,
                                                  const QString& l2Press, const QString& l2Release,
                                                  const QString& l3Press, const QString& l3Release,
                                                  const QString& l4Press, const QString& l4Release,
                                                  int led1, int led2, int led3, int led4) {
    if (const frmMain* main = mainWindow()) {
        // The returned status is not used. No try block is needed for std::exception, because the
        // called function turns it into a return value.
        UpdateActualKeyConfigurationInDebugWindow(*main, l1Press, l1Release, l2Press, l2Release,
                                                  l3Press, l3Release, l4Press, l4Release, led1,
                                                  led2, led3, led4);
    }
}

void frmSystemCreatorChannel::onZoomLevelChanged(short zoom) {
    try {
        // Must come before SetZoomLevel, which takes the factor from this shared state and not
        // from an argument. A zoom made in one channel window is thereby applied to the other
        // channel windows too.
        editorState().gintZoomFactor = zoom;
        if (frmMain* main = mainWindow()) {
            SetZoomLevel(*main);
        }
    } catch (const std::exception&) {
    }
}

void frmSystemCreatorChannel::onCopy() {
    try {
        // Only a result of 0 goes on to enable pasting; with any other result the paste commands
        // stay as they were.
        if (!hooks().ClipboardCopy || hooks().ClipboardCopy() != 0) {
            return;
        }
        frmMain* main = mainWindow();
        if (!main) {
            return;
        }
        if (QAction* paste = main->commands().m_objEditPaste) {
            paste->setEnabled(true);
        }
        const std::int32_t channels = editorState().gudtProject.Data.lngLinkConnectors;
        // Unlike projectChannels, a count outside 1 to 3 is not clamped: with 4, the popup menus
        // are left untouched.
        if (channels < 1 || channels > 3) {
            return;
        }
        for (int n = 1; n <= channels; ++n) {
            if (frmSystemCreatorChannel* window = ChannelWindow(*main, n)) {
                window->ctlZukWinSystemCreator1()->setEnablePasteInPopupMenu(true);
            }
        }
    } catch (const std::exception&) {
    }
}

void frmSystemCreatorChannel::onMagnifierModeDeActivated() {
    const frmMain* main = mainWindow();
    if (QAction* magnifier = main ? main->commands().m_objViewMagnifier : nullptr) {
        // Only brings the button back in line with the control. setChecked can emit toggled but
        // not triggered, so handlers of a user's click do not run.
        magnifier->setChecked(false);
    }
}

void frmSystemCreatorChannel::onShowHardwareLibrary(int extensionConnector) {
    try {
        const ChannelWindowHooks& h = hooks();
        frmMain* main = mainWindow();
        // A missing SymbolLibraryShown callback counts as "not open". When it reports an open
        // library, a second one is not started.
        if (!main || !h.ShowSymbolLibrary || (h.SymbolLibraryShown && h.SymbolLibraryShown())) {
            return;
        }
        // While the state is 0, onKeyPress ignores keys, so Insert cannot ask for the library
        // again from here until the state is given back below.
        main->SetGUIState(0, -1, -1);
        h.ShowSymbolLibrary(this, extensionConnector);
        main->SetGUIState(-1, -1, -1);
        QApplication::processEvents();
    } catch (const std::exception&) {
    }
}

void frmSystemCreatorChannel::onPanelClicked(int deviceAddress, int deviceType) {
    try {
        if (hardwareTreeShown() && hooks().SelectedNode) {
            // Builds the key of the tree node from kind, address and channel. Address 3 on channel
            // 1 gives "EXTUNIT3CH1" for device type 2 and "DISPLAY3CH1" for other types.
            hooks().SelectedNode(QStringLiteral("%1%2CH%3")
                                     .arg(QLatin1String(deviceType == 2 ? "EXTUNIT" : "DISPLAY"))
                                     .arg(deviceAddress)
                                     .arg(m_channel));
        }
        if (frmMain* main = mainWindow()) {
            // Passes the current state back unchanged, so that only the channel and the device
            // address are new.
            main->SetGUIState(main->GetGUIState(), m_channel, deviceAddress);
        }
    } catch (const std::exception&) {
    }
}

void frmSystemCreatorChannel::onButtonClicked(int deviceAddress) {
    try {
        if (hardwareTreeShown() && hooks().SelectedNode) {
            // The signal carries no device type, so the DISPLAY form is used throughout: address 2
            // on channel 3 gives "DISPLAY2CH3".
            hooks().SelectedNode(QStringLiteral("DISPLAY%1CH%2").arg(deviceAddress).arg(m_channel));
        }
    } catch (const std::exception&) {
    }
}

// --- Docking events -----------------------------------------------------------------------

void frmSystemCreatorChannel::onDocumentActivated(DocumentWindow* document) {
    if (document == m_document) {
        m_documentActive = true;
        return;
    }
    // The flag limits the clearing to the moment of leaving. If this document is followed by B and
    // then C, the selection is cleared at B and nothing happens at C.
    if (m_documentActive) {
        // Leaving the channel window clears its selection.
        m_documentActive = false;
        m_control->SetNoDeviceSelected();
    }
}

void frmSystemCreatorChannel::onDocumentHiding(DocumentWindow* document, bool* cancel) {
    // Only this window's own document is held back, and only while ShowVextraPort reports true.
    // The answer goes out through cancel, so a null pointer ends the handler before any message
    // appears.
    if (document != m_document || !cancel || !m_control->ShowVextraPort()) {
        return;
    }
    *cancel = true;
    const tav::model::clsLanguage language;
    tav::dialogs::information(mainWindow(), language.LoadLanguageStringX(TextTitle),
                              language.LoadLanguageStringX(TextKeypadPortViewOn));
}

// --- Keys ---------------------------------------------------------------------------------

void frmSystemCreatorChannel::onKeyPress(int key) {
    try {
        // In online mode neither Insert nor Delete has an effect here.
        if (m_control->OnLineMode()) {
            return;
        }
        frmMain* main = mainWindow();
        // While a long operation has every command off, the keys that stand for commands wait.
        if (!main || main->GetGUIState() == 0) {
            return;
        }
        const ChannelWindowHooks& h = hooks();
        if (key == Qt::Key_Insert) {
            if (!h.ShowSymbolLibrary || (h.SymbolLibraryShown && h.SymbolLibraryShown())) {
                return;
            }
            main->setEnabled(false);
            // A key press names no extension connector, so -1 is passed where
            // onShowHardwareLibrary passes the one it was given.
            h.ShowSymbolLibrary(main, -1);
            main->setEnabled(true);
            QApplication::processEvents();
        } else if (key == Qt::Key_Delete) {
            const std::int32_t family = tav::model::clsTargetSystem().DeviceFamilySupport(
                editorState().gudtProject.Settings.strTargetSystem);
            // For these two device families the Delete key does nothing in this handler.
            if (family == 9 || family == 10) {
                return;
            }
            // Through the main window's delete, which keeps the remaining units' lock masks.
            if (h.DeletePanel) {
                h.DeletePanel(1);
            }
        }
    } catch (const std::exception&) {
        // An exception from the library callback skips the setEnabled(true) above; without this
        // the main window would stay disabled.
        if (frmMain* main = mainWindow()) {
            main->setEnabled(true);
        }
    }
}

} // namespace tav::editor

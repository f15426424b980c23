/*
 * Free functions through which the editor's windows reach the channel windows and the output
 * window of a main window. ChannelWindow and OutputWindow do the lookup, and the other functions
 * build on them and cope with a null result. Project settings, zoom factor and channel count come
 * from the shared editor state, so callers update that state before they call. Functions that
 * return std::int32_t turn std::exception into a status value instead of passing it on.
 */
#include "editorwindows/mainwindowchannels.h"

#include "editorwindows/frmoutputwindow.h"
#include "editorwindows/frmsystemcreatorchannel.h"

#include <editorshell/dockingcontrol.h>
#include <editorshell/frmmain.h>
#include <editorstate/projectstate.h>
#include <model/clstargetsystem.h>
#include <systemview/ctltavsystemcreator.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>

#include <algorithm>
#include <exception>

namespace tav::editor {

namespace {

using tav::systemview::ctlTAVSystemCreator;

// The hooks the channel windows share (those of channel 1).
const ChannelWindowHooks* hooksOf(const frmMain& main) {
    // The pointer belongs to the channel 1 window and must not be kept beyond its life. It is null
    // when that window does not exist.
    const frmSystemCreatorChannel* first = ChannelWindow(main, 1);
    return first ? &first->hooks() : nullptr;
}

// The hourglass pointer for as long as it lives.
class Hourglass {
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // provides it on an exception too, and copying is deleted because a copy would restore twice.
    Hourglass() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QGuiApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace

frmSystemCreatorChannel* ChannelWindow(const frmMain& main, int channel) {
    const DocumentWindow* document = main.gobjDocWindowSystemCreatorChannel(channel);
    // Null both when the channel has no document and when the document holds another kind of form,
    // so one check by the caller covers both.
    return document ? qobject_cast<frmSystemCreatorChannel*>(document->form()) : nullptr;
}

frmOutputWindow* OutputWindow(const frmMain& main) {
    const QDockWidget* dock = main.gobjDockWindowDebug();
    return dock ? qobject_cast<frmOutputWindow*>(dock->widget()) : nullptr;
}

// Returns 0 without an active document, -1 when its tag leads to no channel window or something
// throws, and otherwise the tag. With channel 2 active, the result is 2 and control points to that
// channel's view. The control argument is written only on success, so check the result before
// using it.
std::int32_t GrabActiveLinkConnector(frmMain& main, ctlTAVSystemCreator*& control) {
    try {
        const DocumentWindow* active = main.docking().activeDocument();
        if (!active) {
            return 0;
        }
        const int tag = active->tag();
        const frmSystemCreatorChannel* window = ChannelWindow(main, tag);
        if (!window) {
            return -1;
        }
        control = window->ctlZukWinSystemCreator1();
        return tag;
    } catch (const std::exception&) {
        return -1;
    }
}

std::int32_t RefreshSystemCreator(ctlTAVSystemCreator& control) {
    try {
        const udtProjectSettings& settings = editorState().gudtProject.Settings;
        control.setTargetSystem(settings.strTargetSystem);
        // Only the value 1 counts as enabled, the same test that KeyLedsAreFree uses.
        control.setHPXEnabled(settings.lngHPXEnabled == 1);
        control.setMultiPanel(
            tav::model::clsTargetSystem().MultiPanelSupport(settings.strTargetSystem));
        control.setPanelLockTime(settings.lngPanelLockTime);
        // Comes after the setters, so the refresh runs with the new settings in place. A setter
        // that throws skips it and gives 1.
        control.Refresh();
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

std::int32_t RefreshAllSystemCreators(const frmMain& main) {
    for (int n = 1; n <= 3; ++n) {
        frmSystemCreatorChannel* window = ChannelWindow(main, n);
        // All three windows must exist, whatever the project's channel count. The first failure
        // ends the loop: if channel 2 fails, channel 1 has been refreshed and channel 3 has not.
        if (!window || RefreshSystemCreator(*window->ctlZukWinSystemCreator1()) != 0) {
            return 1;
        }
    }
    return 0;
}

// Checks a key's LEDs in one of two scopes. With HPX enabled, the LEDs of all four layers are
// compared on the one panel given by deviceAddress. Otherwise only the layer 1 LED is checked, but
// across the project's channels. An exception gives false, so the LEDs then count as taken.
bool KeyLedsAreFree(const frmMain& main, ctlTAVSystemCreator& control,
                    const tav::element::udtZukBaseElement_ScanCodeInfo& record,
                    std::int32_t deviceAddress) {
    try {
        if (editorState().gudtProject.Settings.lngHPXEnabled == 1) {
            const tav::element::enumLedType layers[4] = {
                record.lngLEDTypeLayer1, record.lngLEDTypeLayer2, record.lngLEDTypeLayer3,
                record.lngLEDTypeLayer4};
            for (int k = 1; k <= 4; ++k) {
                const auto led = layers[k - 1];
                // Layers are numbered from 1 and the array from 0, hence k - 1. A layer without an
                // LED is skipped, as it cannot clash with anything.
                if (led != tav::element::LedNotEnabled &&
                    control.CheckIfLEDIsAlreadyDefinedOnPanel(led, deviceAddress, k)) {
                    return false;
                }
            }
            return true;
        }
        // Channel 1 is merely the way in: the method called on it goes through the windows of the
        // project's channels itself.
        frmSystemCreatorChannel* first = ChannelWindow(main, 1);
        return first && !first->CheckIfLedIsAlreadyDefined(record.lngLEDTypeLayer1, 1);
    } catch (const std::exception&) {
        return false;
    }
}

std::int32_t ShowFirstLinkConnector(const frmMain& main) {
    try {
        const ChannelWindowHooks* hooks = hooksOf(main);
        // The refresh comes first, so that the node selected further down is picked in an
        // up-to-date tree.
        if (hooks && hooks->TreeView_Refresh) {
            hooks->TreeView_Refresh();
        }
        const udtProject& project = editorState().gudtProject;
        if (tav::model::clsTargetSystem().MultiPanelSupport(project.Settings.strTargetSystem) !=
            0) {
            const int channels = std::clamp(project.Data.lngLinkConnectors, 0, 3);
            for (int n = 1; n <= channels; ++n) {
                frmSystemCreatorChannel* window = ChannelWindow(main, n);
                // Channels without panels are passed over. With 0, 2 and 1 panels on channels 1 to
                // 3, channel 2 is shown and the break leaves channel 3 alone. If no channel has
                // panels, nothing is activated and the result is still 0.
                if (!window || window->ctlZukWinSystemCreator1()->Panels() <= 0) {
                    continue;
                }
                if (hooks && hooks->TreeView_SelectLinkConnectorNode) {
                    hooks->TreeView_SelectLinkConnectorNode(n);
                }
                main.gobjDocWindowSystemCreatorChannel(n)->activate();
                // The array is indexed by the channel number itself, without subtracting 1.
                window->ctlZukWinSystemCreator1()->setLinkConnector(
                    project.Data.strLinkConnector[static_cast<std::size_t>(n)]);
                break;
            }
            return 0;
        }
        DocumentWindow* first = main.gobjDocWindowSystemCreatorChannel(1);
        if (!first) {
            return 1;
        }
        first->activate();
        first->setCaption(project.Settings.strTargetSystem);
        if (hooks && hooks->TreeView_SelectRootNode) {
            hooks->TreeView_SelectRootNode();
        }
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void SetZoomLevel(frmMain& main) {
    try {
        const std::int16_t zoom = editorState().gintZoomFactor;
        DockingControl& docking = main.docking();
        CommandObjects& commands = main.commands();
        // Redrawing is off while the check marks are cleared, so the bars are not repainted for
        // each action.
        docking.setRedraw(false);
        for (QAction* level : commands.m_objViewZoom) {
            if (level) {
                level->setChecked(false);
            }
        }
        docking.setRedraw(true);
        // Only full steps of ten have a menu entry: 10 maps to index 0, 100 to 9 and 200 to 19.
        // The test also keeps the index in that range. A factor of 125 leaves all entries
        // unchecked, while the zoom box still shows "125%".
        if (zoom >= 10 && zoom <= 200 && zoom % 10 == 0) {
            if (QAction* level = commands.m_objViewZoom[static_cast<std::size_t>(zoom / 10 - 1)]) {
                level->setChecked(true);
            }
        }
        if (ZoomBox* box = docking.zoomBox()) {
            box->setShownText(QStringLiteral("%1%").arg(zoom));
        }
        const Hourglass hourglass;
        main.SetGUIState(0, -1, -1);
        for (int n = 1; n <= 3; ++n) {
            if (frmSystemCreatorChannel* window = ChannelWindow(main, n)) {
                window->ctlZukWinSystemCreator1()->Zoom(zoom, window);
            }
            // Lets pending events such as repaints through between the channels. Input can arrive
            // here too, which is why the GUI state is 0 during the loop.
            QApplication::processEvents();
        }
        main.SetGUIState(-1, -1, -1);
    } catch (const std::exception&) {
        // The commands come back on as well: a failed zoom must not leave the editor unusable.
        main.setEnabled(true);
        main.SetGUIState(-1, -1, -1);
    }
}

void DebugOutput(const frmMain& main, const QString& line) {
    // Without an output window the line is dropped silently, so callers need not check for one.
    if (frmOutputWindow* output = OutputWindow(main)) {
        output->DebugOutput(line);
    }
}

std::int32_t UpdateActualKeyConfigurationInDebugWindow(
    const frmMain& main, const QString& layer1Press, const QString& layer1Release,
    const QString& layer2Press, const QString& layer2Release, const QString& layer3Press,
    const QString& layer3Release, const QString& layer4Press, const QString& layer4Release,
    std::int32_t ledType1, std::int32_t ledType2, std::int32_t ledType3, std::int32_t ledType4) {
    try {
        const QAction* shown = main.commands().m_objViewDebugWindowButton;
        // A hidden debug window is no error: the result is 0 and nothing is prepared. An exception
        // gives 1, and otherwise the output window's own result is passed on.
        if (!shown || !shown->isChecked()) {
            return 0;
        }
        frmOutputWindow* output = OutputWindow(main);
        if (!output) {
            return 0;
        }
        // The three arrays share one index, layer number minus 1, so index 2 holds the press text,
        // release text and LED type of layer 3. Keep their order the same when changing one.
        const QString press[4] = {layer1Press, layer2Press, layer3Press, layer4Press};
        const QString release[4] = {layer1Release, layer2Release, layer3Release, layer4Release};
        const std::int32_t leds[4] = {ledType1, ledType2, ledType3, ledType4};
        return output->ShowKeyDefinition(press, release, leds);
    } catch (const std::exception&) {
        return 1;
    }
}

} // namespace tav::editor

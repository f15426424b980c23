// Test support for the editor's windows: a main window whose channel documents host channel
// windows (or, for one channel, a document without one) and whose hooks record every call.
#pragma once

#include "shelltestsupport.h"

#include <editorshell/frmmain.h>
#include <editorwindows/editorwindows.h>
#include <editorwindows/frmoutputwindow.h>
#include <editorwindows/frmsystemcreatorchannel.h>
#include <editorwindows/mainwindowchannels.h>
#include <model/clslanguage.h>
#include <systemview/ctltavsystemcreator.h>

#include <QStringList>

#include <memory>

namespace tav::systemview {
// Reaches the system view's keypad-port flag, which only its own view sets.
struct SystemCreatorTestProbe {
    // Assigns the member itself, so nothing else in the control runs along with the change.
    static void SetShowVextraPort(ctlTAVSystemCreator& control, bool on) {
        control.m_ShowVextraPort = on;
    }
};
} // namespace tav::systemview

namespace tav::editor::testing {

// Fixture for tests that drive a whole main window. A test calls makeMain first, reaches a channel
// through window or control, acts on it, and then compares calls with the hook calls it expects.
class WindowsTest : public ShellTest {
protected:
    void TearDown() override {
        // The main window goes first, while the base fixture's setup and the members used by the
        // hook handlers still exist.
        main.reset();
        ShellTest::TearDown();
    }

    // The main window, loaded; `withoutWindow` names a channel whose document hosts no channel
    // window.
    frmMain& makeMain(int withoutWindow = 0) {
        MainWindowParts parts;
        hooks = AddEditorWindows(parts);
        if (withoutWindow != 0) {
            // The factory is copied before it is replaced, and the new one captures by value
            // because it lives on in the main window after this function returns.
            auto windows = parts.createChannel;
            parts.createChannel = [windows, withoutWindow](int n) {
                return n == withoutWindow ? nullptr : windows(n);
            };
        }
        // Done before the window is built and loaded, so that hook calls made during Load are
        // recorded too.
        recordEveryHook();
        main = std::make_unique<frmMain>(std::move(parts));
        main->Load();
        return *main;
    }

    // Needs makeMain to have run, and a channel other than the one given as withoutWindow.
    frmSystemCreatorChannel& window(int n) { return *ChannelWindow(*main, n); }
    tav::systemview::ctlTAVSystemCreator& control(int n) {
        return *window(n).ctlZukWinSystemCreator1();
    }

    static QString text(int id) { return tav::model::clsLanguage().LoadLanguageStringX(id); }
    static QString sampleTvd(const char* name) {
        return QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/") +
               QString::fromLatin1(name);
    }
    // Adds a unit of that file to the control; its address.
    static std::int32_t addUnit(tav::systemview::ctlTAVSystemCreator& view, const QString& tvd) {
        std::int32_t address = 0;
        // The control writes the new unit's address into the fifth argument. A failed add is
        // reported with the file name and the function still returns, since ASSERT_EQ can't be
        // used in a function that returns a value.
        const std::int32_t result =
            view.AddPanel(tvd, 100, -1, -1, address, true, 1, -1, 0, 0, 0, 0, 240, 120, 0, true);
        EXPECT_EQ(result, 0) << tvd.toStdString();
        return address;
    }

    std::shared_ptr<ChannelWindowHooks> hooks;
    std::unique_ptr<frmMain> main;
    // Every hooked call as "Name(arguments)".
    QStringList calls;
    // Read when the hook is called, so a test can change the answer after makeMain.
    std::int32_t clipboardCopyResult = 0;
    bool symbolLibraryShown = false;

private:
    // Replaces the handlers in the shared hooks object. They capture this fixture, so they must
    // not be called after it is gone.
    void recordEveryHook() {
        ChannelWindowHooks& h = *hooks;
        h.ClipboardCopy = [this] {
            calls << QStringLiteral("ClipboardCopy()");
            return clipboardCopyResult;
        };
        h.ClipboardPaste = [this] { calls << QStringLiteral("ClipboardPaste()"); };
        h.CutPanelKey = [this] { calls << QStringLiteral("CutPanelKey()"); };
        h.DeleteKey = [this](std::int32_t t) { calls << QStringLiteral("DeleteKey(%1)").arg(t); };
        h.DeletePanel = [this](std::int32_t t) {
            calls << QStringLiteral("DeletePanel(%1)").arg(t);
        };
        h.DefineLockedPanels = [this](std::int32_t a) {
            calls << QStringLiteral("DefineLockedPanels(%1)").arg(a);
        };
        // Only answers the question and adds no entry to calls.
        h.SymbolLibraryShown = [this] { return symbolLibraryShown; };
        // Records the GUI state at the moment of the call, as in "ShowSymbolLibrary(none,2,state
        // 0)". It reads main, which is set only after the window's constructor has returned.
        h.ShowSymbolLibrary = [this](QWidget* owner, std::int32_t connector) {
            calls << QStringLiteral("ShowSymbolLibrary(%1,%2,state %3)")
                         .arg(owner ? owner->objectName() : QStringLiteral("none"))
                         .arg(connector)
                         .arg(main->GetGUIState());
        };
        h.TreeView_Refresh = [this] { calls << QStringLiteral("TreeView_Refresh()"); };
        h.SelectedNode = [this](const QString& key) {
            calls << QStringLiteral("SelectedNode(%1)").arg(key);
        };
        h.TreeView_SelectLinkConnectorNode = [this](int n) {
            calls << QStringLiteral("TreeView_SelectLinkConnectorNode(%1)").arg(n);
        };
        h.TreeView_SelectRootNode = [this] {
            calls << QStringLiteral("TreeView_SelectRootNode()");
        };
    }
};

} // namespace tav::editor::testing

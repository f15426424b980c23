/*
 * Sends the built layout file to a panel, either through ActiveSync or through the local HPX
 * device interface. Transfer makes sure that there are units and a current build, then picks the
 * route from the project's connection data. Both routes clear the cancel flag, disable the main
 * window, show the progress dialog and empty the listing before they report each step there. The
 * outcome is left in glngTransferResult, 1 for success and 2 for failure, and not in the return
 * values. During a local download the progress callback finds its dialog and state through
 * g_download.
 */
#include "compiler/transfer.h"

#include "devices/clsactivesync.h"
#include "devices/devicedetection.h"
#include "hpx/binding.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <exception>
#include <string>

namespace tav::compiler {

using editor::kFalse;
using editor::kTrue;

namespace {

// Text numbers for Text(), which supplies the wording for the message boxes and the listing.
constexpr std::int32_t kTextTitle = 6001;
constexpr std::int32_t kTextTitleMessage = 6002;
constexpr std::int32_t kTextNoUnits = 5531;
constexpr std::int32_t kTextBuildFirst = 5515;
constexpr std::int32_t kTextNoLocalDevice = 7607;
constexpr std::int32_t kTextLocalTransfer = 10703;
constexpr std::int32_t kTextLocalDone = 10704;
constexpr std::int32_t kTextLocalFailed = 10705;
constexpr std::int32_t kTextLocalCancelled = 10833;
constexpr std::int32_t kTextCeTransfer = 10100;
constexpr std::int32_t kTextCeDisconnect = 10103;
constexpr std::int32_t kTextCeStorage = 10104;
constexpr std::int32_t kTextCeCopyFile = 10107;
constexpr std::int32_t kTextCeCopyFileTarget = 10880;
constexpr std::int32_t kTextCeLoader = 10108;
constexpr std::int32_t kTextCeStartLoader = 10109;
constexpr std::int32_t kTextCeNoLoader = 10916;
constexpr std::int32_t kTextCeCopyMissing = 10917;
constexpr std::int32_t kTextCeCopyFailed = 10918;
constexpr std::int32_t kTextCeCopied = 10919;
constexpr std::int32_t kTextCeArm = 10920;
constexpr std::int32_t kTextCeX86 = 10921;
constexpr std::int32_t kTextCeStorageFolder = 10922;

// The one processor value told apart here; any other is handled as x86.
constexpr std::int16_t kProcessorArm = 5;
// Results of CopyFileToPocketPC. Values other than these two are listed as a failed copy.
constexpr std::int32_t kCopied = 0;
constexpr std::int32_t kCopySourceMissing = 3;

const QString kTab = QStringLiteral("\t");
// Paths on the panel, directly under its root. The loader is copied under its .exe name but
// started by the name without the extension.
const QString kPanelFile = QStringLiteral("\\LYT.LYT");
const QString kPanelLoaderFile = QStringLiteral("\\LYTLoader.exe");
const QString kPanelLoader = QStringLiteral("\\LYTLoader");

// What the progress callback of the running local download works on; set only for the length
// of the device interface's call.
struct ActiveDownload {
    // Null outside a download, which is how the callback recognises that it has nothing to work
    // on.
    CompilerTransferDialogs* dialogs = nullptr;
    editor::EditorState* state = nullptr;
};
// A single record for the whole process, so downloads must not overlap: the first scope to end
// would clear it for the other one too.
ActiveDownload g_download;

// Fills g_download for its lifetime and empties it on every way out of the block, an exception
// included, so that no pointer to a finished transfer's dialogs remains.
class DownloadScope {
public:
    DownloadScope(CompilerTransferDialogs& dialogs, editor::EditorState& state) {
        g_download = {&dialogs, &state};
    }
    ~DownloadScope() { g_download = {}; }
    // The destructor of a copy would clear g_download while the download is still running.
    DownloadScope(const DownloadScope&) = delete;
    DownloadScope& operator=(const DownloadScope&) = delete;
};

// Lets a click on Cancel be handled while the device interface holds the thread. Without an
// application object there are no events to process, so it does nothing.
void ProcessPendingEvents() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

// The text of a copy result for the listing.
std::int32_t CopyResultText(std::int32_t result) {
    if (result == kCopied) {
        return kTextCeCopied;
    }
    // Result 3 gives the text for a missing source; a 5, for instance, gives the general failure
    // text.
    return result == kCopySourceMissing ? kTextCeCopyMissing : kTextCeCopyFailed;
}

} // namespace

// Version 5 has a build for both processors, version 6 just the x86 one. So (5, 5) gives the CE50
// ARM loader and (0, 6) the CE60 x86 loader, while (5, 6) or any other version gives an empty
// name, which the caller must treat as "no loader fits".
QString LoaderBuildName(std::int16_t processorArchitecture, std::int16_t ceMajorVersion) {
    const bool arm = processorArchitecture == kProcessorArm;
    if (ceMajorVersion == 5) {
        return arm ? QStringLiteral("LytLoader_CE50_ARM.exe")
                   : QStringLiteral("LytLoader_CE50_X86.exe");
    }
    if (ceMajorVersion == 6 && !arm) {
        return QStringLiteral("LytLoader_CE60_X86.exe");
    }
    return {};
}

namespace modOrvTAVHPX {

std::int32_t DownloadProgressCallback(std::int32_t percent, intptr_t /*context*/) {
    // Called from inside the device interface: nothing may leave it by an exception.
    try {
        // A call outside a DownloadScope has no dialog to update and answers 1, the value for "not
        // cancelled".
        if (g_download.dialogs == nullptr) {
            return 1;
        }
        g_download.dialogs->SetTransferProgress(percent);
        // Events run before the flag is read, so a Cancel click waiting in the queue already
        // counts in this call's answer.
        ProcessPendingEvents();
        return g_download.state->gblnCancelTransfer != kFalse ? 0 : 1;
    } catch (...) {
        // A failing dialog update must not hide a cancel, so the flag is still consulted here.
        return g_download.state != nullptr && g_download.state->gblnCancelTransfer != kFalse ? 0
                                                                                             : 1;
    }
}

} // namespace modOrvTAVHPX

// Returns 1 when the project has no units and 2 after an exception. Everything else gives 0,
// including a declined or failed build and whatever the chosen route returned, so a caller has to
// look at glngTransferResult to learn how the transfer went.
std::int32_t clsCompiler::Transfer(TransferServices& transfer) {
    try {
        std::int32_t units = 0;
        // Channel numbers run from 1 to 3, and a channel the project does not have comes back as
        // null.
        for (int n = 1; n <= 3; ++n) {
            if (CompilerChannel* channel = m_s.project.Channel(n)) {
                units += channel->Panels();
            }
        }
        if (units == 0) {
            dialogs::information(m_s.mainWindow.Window(), Text(kTextTitleMessage),
                                 Text(kTextNoUnits));
            return 1;
        }
        const editor::udtProjectData& data = m_s.state.gudtProject.Data;
        // Both are needed: the file may have been deleted after a build, and an existing file may
        // belong to a project state that is no longer marked as compiled.
        if (!QFileInfo::exists(data.strOutputFilePath) || data.blnCompiled == kFalse) {
            if (dialogs::question(m_s.mainWindow.Window(), Text(kTextTitleMessage),
                                  Text(kTextBuildFirst)) != dialogs::Button::Yes) {
                return 0;
            }
            editor::Flag waitForUser = kFalse;
            if (CompileOutputFile(waitForUser) != 0) {
                return 0;
            }
        }
        const editor::udtConnectionInfo& connection = m_s.state.gudtProject.Connection;
        // The flag alone is not enough; without a system name the local route is taken, which then
        // checks its own connection flag.
        if (connection.blnCEConnection == kTrue && !connection.strCESystem.isEmpty()) {
            TransferViaActiveSync(transfer);
        } else {
            TransferViaHPX(transfer);
        }
        return 0;
    } catch (const std::exception&) {
        // Catches what the routes do not handle themselves, such as an exception while the build
        // runs or the progress dialog is being shown. The main window may be disabled by then.
        transfer.dialogs.UnloadTransfer();
        m_s.mainWindow.SetEnabled(true);
        return 2;
    }
}

// Returns 1 without a local connection, 2 when the user declines the differing system and 3 after
// an exception. A download that ran gives 0 whether it succeeded, failed or was cancelled.
std::int32_t clsCompiler::TransferViaHPX(TransferServices& transfer) {
    editor::EditorState& state = m_s.state;
    const editor::udtProject& project = state.gudtProject;
    if (project.Connection.blnHPXConnection == kFalse) {
        dialogs::information(m_s.mainWindow.Window(), Text(kTextTitle), Text(kTextNoLocalDevice));
        m_s.mainWindow.SetEnabled(true);
        return 1;
    }
    // The question comes up just when the project's target differs from the connected system;
    // equal names skip it.
    if (project.Settings.strTargetSystem != project.Connection.strHPXSystem &&
        !transfer.dialogs.AskConnectedSystem()) {
        m_s.mainWindow.SetEnabled(true);
        return 2;
    }

    // Cleared before the dialog appears. Clearing it later could wipe out a Cancel the user has
    // already pressed.
    state.gblnCancelTransfer = kFalse;
    state.glngTransferResult = 0;
    // Disabled before the first event processing below, so that input meant for the main window
    // cannot start something else during the transfer.
    m_s.mainWindow.SetEnabled(false);
    transfer.dialogs.ShowTransfer();
    ProcessEvents();
    m_s.listing.SetListingText(QString());
    m_listing.Clear();

    // A copy, so the path stays the same for the whole download although event handlers run in
    // between.
    const QString path = project.Data.strOutputFilePath;
    try {
        DebugOutput(Text(kTextLocalTransfer) + path);
        DebugOutput(QString());
        DebugOutputWrite();

        std::int32_t result = 0;
        std::uint32_t error = 0;
        bool lossless = false;
        // A path with a character outside code page 1252, a Cyrillic letter for example, clears
        // lossless. The download is then skipped, result stays 0 and the failure branch below
        // lists the translation error's number.
        const std::string ansiPath = cp1252::encode(path.toStdU16String(), &lossless);
        if (!lossless) {
            // The device interface takes ANSI paths only; another file must not be sent instead.
            error = win::ERROR_NO_UNICODE_TRANSLATION;
        } else {
            const DownloadScope scope(transfer.dialogs, state);
            ::SetLastError(0);
            // The last error is zeroed just before this call, so a number left by earlier work
            // cannot be listed as the download's.
            result = transfer.hpx.DownloadKeyCfgFile(ansiPath.c_str(),
                                                     &modOrvTAVHPX::DownloadProgressCallback, 0);
            // Read straight after the call, before another system call can replace it.
            error = ::GetLastError();
        }

        // Being cancelled and having failed are separate: if Cancel comes too late and the
        // download still returns 1, the listing reports success and the result is 1, but the
        // completion dialog is left out.
        const bool cancelled = state.gblnCancelTransfer != kFalse;
        if (result == 1) {
            DebugOutput(Text(kTextLocalDone));
            state.glngTransferResult = 1;
        } else {
            state.glngTransferResult = 2;
            if (cancelled) {
                DebugOutput(Text(kTextLocalCancelled));
            } else {
                DebugOutput(Text(kTextLocalFailed) + QStringLiteral(" (") + QString::number(error) +
                            u')');
            }
        }
        DebugOutputWrite();
        if (cancelled) {
            // The main window comes back only now that the device interface has returned, so
            // that nothing can delete or rebuild the file while it is still being read.
            m_s.mainWindow.SetEnabled(true);
        } else {
            // The non-modal form returns while its dialog is still open, and this branch does not
            // enable the main window itself.
            transfer.dialogs.ShowTransferComplete(false);
        }
        transfer.dialogs.UnloadTransfer();
        return 0;
    } catch (const std::exception& failure) {
        // Taken first, since composing the message may change the last error.
        const std::uint32_t error = ::GetLastError();
        DebugOutput(Text(kTextLocalFailed) + QStringLiteral(": ") +
                    QString::fromLocal8Bit(failure.what()) + QStringLiteral(" (") +
                    QString::number(error) + u')');
        DebugOutputWrite();
        state.glngTransferResult = 2;
        // Cancel only sets the flag, so the window would stay disabled for good.
        transfer.dialogs.UnloadTransfer();
        m_s.mainWindow.SetEnabled(true);
        return 3;
    }
}

// Returns 1 after an exception and 0 in every other case, even when the user declines, the
// connection cannot be opened or the loader does not start.
std::int32_t clsCompiler::TransferViaActiveSync(TransferServices& transfer) {
    editor::EditorState& state = m_s.state;
    const editor::udtProject& project = state.gudtProject;
    if (project.Settings.strTargetSystem != project.Connection.strCESystem &&
        !transfer.dialogs.AskConnectedSystem()) {
        m_s.mainWindow.SetEnabled(true);
        return 0;
    }

    state.gblnCancelTransfer = kFalse;
    m_s.mainWindow.SetEnabled(false);
    transfer.dialogs.ShowTransfer();
    ProcessEvents();
    m_s.listing.SetListingText(QString());
    m_listing.Clear();
    // The percentages in this route mark finished steps, from 10 here to 100 after the disconnect,
    // and not an amount of data.
    transfer.dialogs.SetTransferProgress(10);

    // Common end for a failed connection and a completed run. The progress dialog goes first,
    // because the modal completion dialog blocks until it is closed; the main window is enabled
    // after that.
    const auto finish = [&] {
        DebugOutputWrite();
        transfer.dialogs.UnloadTransfer();
        transfer.dialogs.ShowTransferComplete(true);
        m_s.mainWindow.SetEnabled(true);
    };

    try {
        DebugOutput(Text(kTextCeTransfer));
        DebugOutput(QString());
        DebugOutputWrite();

        const editor::clsActiveSync activeSync(transfer.initTimeout);
        if (activeSync.Init() != 0) {
            // Set ahead of finish(), which opens the completion dialog on this same state.
            state.glngTransferResult = 2;
            finish();
            return 0;
        }

        const std::int16_t version = activeSync.GetVersionInfo();
        std::int16_t processor = activeSync.GetProcessorArchitecture();
        // Folds every processor other than ARM into 0, so that the storage query and the loader
        // choice below see just two values.
        if (processor != kProcessorArm) {
            processor = 0;
        }
        DebugOutput(kTab + Text(processor == kProcessorArm ? kTextCeArm : kTextCeX86));
        DebugOutput(QString());
        DebugOutputWrite();
        transfer.dialogs.SetTransferProgress(20);

        DebugOutput(kTab + Text(kTextCeStorage));
        DebugOutput(QString());
        // The folder is fetched for the listing; the copy targets below are fixed paths and do not
        // depend on it.
        DebugOutput(kTab + Text(kTextCeStorageFolder) +
                    activeSync.GetPersistentStorageMedia(processor));
        DebugOutput(QString());
        DebugOutputWrite();
        transfer.dialogs.SetTransferProgress(30);

        const QString outputPath = project.Data.strOutputFilePath;
        const std::int32_t fileCopy = activeSync.CopyFileToPocketPC(outputPath, kPanelFile);
        DebugOutput(kTab + Text(kTextCeCopyFile) + outputPath + u' ' + Text(kTextCeCopyFileTarget));
        // A failed copy does not end the run. The loader is still copied and listed, but fileCopy
        // keeps it from being started.
        if (fileCopy != kCopied) {
            // The loader would download whatever file an earlier transfer left there.
            DebugOutput(kTab + Text(CopyResultText(fileCopy)) + outputPath);
        }
        DebugOutput(QString());
        DebugOutputWrite();
        transfer.dialogs.SetTransferProgress(50);

        DebugOutput(kTab + Text(kTextCeLoader));
        DebugOutputWrite();
        QString loaderPath;
        const QString loaderBuild = LoaderBuildName(processor, version);
        if (loaderBuild.isEmpty()) {
            DebugOutput(kTab + Text(kTextCeNoLoader));
        } else {
            const QString folder = transfer.ceToolsFolder.isEmpty() ? editor::DefaultCeToolsFolder()
                                                                    : transfer.ceToolsFolder;
            // The name is appended directly, so either folder must end with a separator.
            loaderPath = folder + loaderBuild;
        }
        // With no suitable build there is nothing to copy, and the missing-source result makes the
        // line below say so, followed by an empty path.
        const std::int32_t loaderCopy =
            loaderPath.isEmpty() ? kCopySourceMissing
                                 : activeSync.CopyFileToPocketPC(loaderPath, kPanelLoaderFile);
        DebugOutput(QString());
        DebugOutput(kTab + Text(CopyResultText(loaderCopy)) + loaderPath);
        DebugOutput(QString());
        transfer.dialogs.SetTransferProgress(70);

        DebugOutput(kTab + Text(kTextCeStartLoader));
        // Only a loader that fits, over the file just copied: anything else may be left over from
        // an earlier transfer.
        const bool started = fileCopy == kCopied && loaderCopy == kCopied &&
                             activeSync.StartApp(kPanelLoader, kPanelFile) != 0;
        DebugOutput(QString());
        DebugOutputWrite();
        // Success means that the loader was started; the panel sends no result back that is
        // checked here.
        state.glngTransferResult = started ? 1 : 2;

        if (started) {
            // The loader gets its time on the panel; the window keeps painting meanwhile while
            // the disabled main window takes no input.
            QElapsedTimer waited;
            waited.start();
            // elapsed() counts milliseconds, so loaderWait has to be a duration in milliseconds
            // too. The short sleep keeps the loop from using a full processor core.
            while (waited.elapsed() < transfer.loaderWait.count()) {
                ProcessEvents();
                QThread::msleep(10);
            }
        }
        transfer.dialogs.SetTransferProgress(80);
        DebugOutput(QString());
        transfer.dialogs.SetTransferProgress(90);

        DebugOutput(Text(kTextCeDisconnect));
        // Disconnects before finish(), which would otherwise hold the connection open for as long
        // as the completion dialog stays on screen.
        activeSync.DeInit();
        transfer.dialogs.SetTransferProgress(100);
        finish();
        return 0;
    } catch (const std::exception&) {
        // Brings the lines gathered before the exception into the listing, so the last step
        // reached can be seen.
        DebugOutputWrite();
        transfer.dialogs.UnloadTransfer();
        m_s.mainWindow.SetEnabled(true);
        return 1;
    }
}

} // namespace tav::compiler

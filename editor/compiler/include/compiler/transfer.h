// The transfer of the built key configuration file to the device (clsCompiler::Transfer): over
// the local device interface library into the controller of the panel the editor runs on, or
// over the remote API to a Windows CE panel, where the on-panel loader downloads it.
//
// Everything runs on the user-interface thread over the disabled main window, with the modeless
// progress dialog frmTransfer, and ends in frmTransferComplete. The local road says exactly what
// the device interface answered; the CE road starts the loader only when the file and a loader
// build that fits the panel were both copied, since a loader run over an older file or an older
// loader would put a wrong layout into the machine while the dialog reports success.
#pragma once

#include "compiler/compiler.h"

#include <QString>

#include <chrono>
#include <cstdint>

namespace tav::hpx {
class HpxLibrary;
}

namespace tav::compiler {

// The transfer's dialogs, as the transfer drives them.
class CompilerTransferDialogs {
public:
    virtual ~CompilerTransferDialogs() = default;
    // frmTransfer, modeless over the main window, its bar at 0.
    virtual void ShowTransfer() = 0;
    virtual void SetTransferProgress(int percent) = 0;
    // Unloads frmTransfer; nothing when it is not loaded.
    virtual void UnloadTransfer() = 0;
    // frmTransferComplete over the main window, from glngTransferResult. Modeless: it enables the
    // main window when it closes. Modal: returns when it closed; the caller enables the window.
    virtual void ShowTransferComplete(bool modal) = 0;
    // frmTargetSystemConnectedSystem, modal; true when the user chose to go on.
    virtual bool AskConnectedSystem() = 0;
};

struct clsCompiler::TransferServices {
    CompilerTransferDialogs& dialogs;
    // The local device interface library (bound by name at its first call).
    hpx::HpxLibrary& hpx;
    // The folder of the loader's CE builds, with a trailing '/'; "" for CETools/ of the
    // installation.
    QString ceToolsFolder;
    // How long the CE connection may take to come up.
    std::chrono::milliseconds initTimeout{2000};
    // How long the loader is given on the panel before the connection is closed.
    std::chrono::milliseconds loaderWait{3000};
};

// The file name of the loader build for a CE panel (processor 5 ARM, any other x86; the CE
// major version); "" when no build fits.
QString LoaderBuildName(std::int16_t processorArchitecture, std::int16_t ceMajorVersion);

namespace modOrvTAVHPX {
// The progress callback of the local download: moves frmTransfer's bar to `percent`, lets
// pending events run and answers 1 to go on, 0 once the transfer was cancelled. The context is
// not used. Outside a local transfer it only answers 1.
std::int32_t DownloadProgressCallback(std::int32_t percent, intptr_t context);
} // namespace modOrvTAVHPX

} // namespace tav::compiler

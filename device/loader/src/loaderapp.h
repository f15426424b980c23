// The loader program: its command line, the one dialog it shows per run (the usage text, a
// transfer dialog or the main dialog), the restart question after a download and its error box.
#pragma once

#include "deviceinterface.h"
#include "settings.h"
#include "transferdlg.h"

#include <QString>

#include <cstdint>
#include <filesystem>

class QWidget;

namespace tav::loader {

class CLoaderApp {
public:
    CLoaderApp(std::filesystem::path device, const HpxRoutines& hpx, TransferHooks hooks = {});

    // Shows exactly one modal dialog for `commandLine` and returns the exit code, 0: the exit
    // code carries no result.
    int run(const QString& commandLine);

    std::uint32_t m_bBatch = 0; // option /b

    // Text 1016 (Yes/No); Yes asks the device to restart, and text 1052 follows when it returns.
    static void AskRestart(QWidget* parent, const HpxRoutines& hpx);
    // The given text, a line break and the text of the thread's last-error value (stop icon).
    static void ShowErrorBox(QWidget* parent, int textNumber);
    // The usage text 1090 (information icon).
    static void ShowUsage(QWidget* parent);

private:
    std::filesystem::path device_;
    HpxRoutines hpx_;
    TransferHooks hooks_;
};

// The whole program: binds the device's interface library (a message and exit code 1 when it
// cannot) and runs the command line made of `arguments`.
int loaderMain(int argc, char** argv);

} // namespace tav::loader

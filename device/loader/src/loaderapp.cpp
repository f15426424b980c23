/*
 * Runs the loader from program start to exit. loaderMain collects the arguments, starts Qt, binds
 * the device library and hands over to CLoaderApp::run, which shows the usage text, the main
 * dialog or a direct transfer, depending on the parsed line. The exit code is 1 only when binding
 * fails; run gives 0 on each of its paths, so it does not tell how a transfer ended.
 */
#include "loaderapp.h"

#include "commandline.h"
#include "errortext.h"
#include "loaderdlg.h"
#include "loadertexts.h"

#include "platform/dialogs.h"
#include "platform/lasterror.h"
#include "remote/cedevice.h"

#include <QApplication>

#include <cstdio>

namespace tav::loader {

CLoaderApp::CLoaderApp(std::filesystem::path device, const HpxRoutines& hpx, TransferHooks hooks)
    : device_(std::move(device)), hpx_(hpx), hooks_(std::move(hooks)) {}

int CLoaderApp::run(const QString& commandLine) {
    const LoaderSettings settings(device_);
    const CommandLine line = parseCommandLine(commandLine);
    if (line.usage) {
        ShowUsage(nullptr);
        return 0;
    }
    m_bBatch = line.batch ? 1 : 0;
    if (line.path.isEmpty()) {
        CLoaderDlg dialog(hpx_, settings, hooks_);
        dialogs::execDialog(dialog);
        return 0;
    }
    CTransferDlg transfer(hpx_, settings, hooks_);
    transfer.m_bDownload = 1;
    transfer.m_strPath = line.path;
    transfer.m_bCancelDisabled = line.cancelDisabled ? 1 : 0;
    if (m_bBatch != 0) {
        transfer.m_bCloseAtEnd = 1; // for this run only; the stored setting stays
    }
    // A restart is offered only after an accepted transfer that needs one, and not in batch mode,
    // where the question would hold up an unattended run.
    if (dialogs::execDialog(transfer) == QDialog::Accepted && m_bBatch == 0 &&
        transfer.m_bRestartNeeded != 0) {
        AskRestart(nullptr, hpx_);
    }
    return 0;
}

void CLoaderApp::AskRestart(QWidget* parent, const HpxRoutines& hpx) {
    const QString title = QString::fromUtf8(kAppName);
    if (dialogs::question(parent, title, loaderText(1016), dialogs::Buttons::YesNo) !=
        dialogs::Button::Yes) {
        return;
    }
    hpx.RestartSystem();
    // A restart that works does not come back here.
    dialogs::critical(parent, title, loaderText(1052));
}

void CLoaderApp::ShowErrorBox(QWidget* parent, int textNumber) {
    // The code is read before anything else, since building the texts or opening the box could
    // change the last error.
    const std::uint32_t code = GetLastError();
    dialogs::critical(parent, QString::fromUtf8(kAppName),
                      loaderText(textNumber) + u'\n' + ErrorText(code));
}

void CLoaderApp::ShowUsage(QWidget* parent) {
    dialogs::information(parent, QString::fromUtf8(kAppName), loaderText(1090));
}

int loaderMain(int argc, char** argv) {
    // The device's command line, taken before Qt sees the arguments: Qt would take a path such
    // as "-style" for one of its own options.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    // Qt keeps a reference to this count, so it must live as long as the application object. With
    // 1, Qt sees just the program's name.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QString::fromUtf8(kAppName));

    const std::filesystem::path device = remote::ceDeviceFolder();
    QString why;
    // Bound after the application object exists, because a failure is shown in a message box. The
    // result must stay alive until run returns, as the routines are valid only while it holds the
    // library.
    const auto hpx = DeviceInterface::bind(device, &why);
    if (!hpx) {
        std::fprintf(stderr, "%s: %s\n", kAppName, why.toLocal8Bit().constData());
        dialogs::critical(nullptr, QString::fromUtf8(kAppName), why);
        return 1;
    }
    CLoaderApp loader(device, hpx->routines());
    return loader.run(joinArguments(arguments));
}

} // namespace tav::loader

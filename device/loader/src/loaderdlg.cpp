/*
 * Builds the main dialog and turns its buttons into file transfers. Update and Save first ask for
 * a path, and an empty one ends the command with nothing changed. They then fill in a CTransferDlg
 * on the stack, run it modally and let it go. The dialog lends each transfer its routines,
 * settings and hooks, so several transfers can follow one another while it stays open.
 */
#include "loaderdlg.h"

#include "loaderapp.h"
#include "loadertexts.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tav::loader {
namespace {

// Counts UTF-16 units, not bytes: a buffer of 256 takes 512 bytes, and the byte size is what
// ReadInfoText gets.
constexpr int kInfoTextChars = 256;
const QString kCharsNotInNames = QStringLiteral("/\\:*?\"<>|");

// The file dialogs of Update and Save: the key configuration filter, starting in the current
// folder, which they leave as it is.
dialogs::FileRequest lytFileRequest(dialogs::FileMode mode) {
    dialogs::FileRequest request;
    request.mode = mode;
    request.folder = QDir::currentPath();
    request.filter = loaderText(1017);
    request.defaultSuffix = QStringLiteral("lyt");
    request.confirmOverwrite = mode == dialogs::FileMode::Save;
    return request;
}

} // namespace

QString proposedSaveName(const QString& infoText) {
    QString name;
    for (const QChar c : infoText) {
        // The category test adds the control characters U+0080 to U+009F to the two ranges checked
        // before it.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control ||
            kCharsNotInNames.contains(c)) {
            continue;
        }
        name += c;
    }
    return name.isEmpty() ? QString() : name + QStringLiteral(".lyt");
}

CLoaderDlg::CLoaderDlg(const HpxRoutines& hpx, const LoaderSettings& settings, TransferHooks hooks,
                       QWidget* parent)
    : QDialog(parent), hpx_(hpx), settings_(settings), hooks_(std::move(hooks)) {
    setWindowTitle(QString::fromUtf8(kAppName));
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));

    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    cmdUpdate = new QPushButton(QStringLiteral("&Update..."), group);
    cmdSave = new QPushButton(QStringLiteral("&Save..."), group);
    grid->addWidget(new QLabel(QStringLiteral("Update key configuration with file:"), group), 0, 0);
    grid->addWidget(cmdUpdate, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Save key configuration to file:"), group), 1, 0);
    grid->addWidget(cmdSave, 1, 1);
    grid->setColumnStretch(0, 1);

    cmdHelp = new QPushButton(QStringLiteral("Help"), this);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdUpdate, &QPushButton::clicked, this, &CLoaderDlg::OnUpdate);
    connect(cmdSave, &QPushButton::clicked, this, &CLoaderDlg::OnSave);
    connect(cmdHelp, &QPushButton::clicked, this, &CLoaderDlg::OnHelp);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
}

void CLoaderDlg::OnUpdate() {
    const QString path = dialogs::pickFile(this, lytFileRequest(dialogs::FileMode::Open));
    if (path.isEmpty()) {
        return;
    }
    // Direction and path must be set before the dialog is shown, because its first show event
    // reads them and starts the worker.
    CTransferDlg transfer(hpx_, settings_, hooks_, this);
    transfer.m_bDownload = 1;
    transfer.m_strPath = path;
    // The restart flag is set when the download starts, whatever its outcome, so the accepted
    // result is needed as well.
    if (dialogs::execDialog(transfer) == QDialog::Accepted && transfer.m_bRestartNeeded != 0) {
        CLoaderApp::AskRestart(this, hpx_);
    }
}

void CLoaderDlg::OnSave() {
    dialogs::FileRequest request = lytFileRequest(dialogs::FileMode::Save);
    char16_t info[kInfoTextChars] = {};
    // A zero return means the text could not be read; the save dialog then opens without a
    // proposed name.
    if (hpx_.ReadInfoText(HPX_ITEM_INFO_TEXT, info, sizeof info) != 0) {
        // The device's text need not end within the buffer.
        info[kInfoTextChars - 1] = u'\0';
        request.fileName = proposedSaveName(QString::fromUtf16(info));
    }
    const QString path = dialogs::pickFile(this, request);
    if (path.isEmpty()) {
        return;
    }
    CTransferDlg transfer(hpx_, settings_, hooks_, this);
    // Must be set explicitly, since a new CTransferDlg is a download by default.
    transfer.m_bDownload = 0;
    transfer.m_strPath = path;
    dialogs::execDialog(transfer);
}

void CLoaderDlg::OnHelp() {
    CLoaderApp::ShowUsage(this);
}

} // namespace tav::loader

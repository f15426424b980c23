/*
 * Runs a blocking download routine on a worker thread and shows its progress in a dialog that
 * stays responsive. The first show event starts the worker; its callback stores the percentage,
 * which a timer on the dialog's thread copies into the bar and title. The button, Escape and the
 * close box all lead to one cancel command, which closes at once if the worker has finished and
 * otherwise sets a flag and polls until it has. A failed download reports itself from the timer,
 * while a successful one leaves the dialog open until the user closes it.
 */
#include "shellext/downloaddialog.h"

#include "shellext/systemmessages.h"

#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

#include <cerrno>
#include <system_error>

namespace tav::shellext {
namespace {

constexpr Bilingual kTitle{"Download to Hpx Device", "Download zu Hpx Device"};
constexpr Bilingual kCancel{"Cancel", "Abbrechen"};
// The caption of the extension's message boxes.
const char* const kCaption = "LYT Download";
constexpr int kPathWidth = 380;
constexpr int kCancelPollMs = 100;

} // namespace

CDownloadDlg::CDownloadDlg(const QString& file, DownloadRoutine download, Language language,
                           QWidget* parent)
    : QDialog(parent), m_strFile(file), m_pfnDownload(std::move(download)), language_(language) {
    setWindowTitle(kTitle.in(language));
    progress = new QProgressBar(this);
    progress->setRange(0, 100);
    progress->setValue(0);
    txtFile = new QLabel(this);
    txtFile->setFixedWidth(kPathWidth);
    txtFile->setText(QFontMetrics(txtFile->font()).elidedText(file, Qt::ElideMiddle, kPathWidth));
    txtFile->setToolTip(file);
    icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    cmdCancel = new QPushButton(kCancel.in(language), this);
    connect(cmdCancel, &QPushButton::clicked, this, &CDownloadDlg::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(txtFile, 0, 1);
    grid->addWidget(progress, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    m_nTimer.setInterval(kTickMs);
    connect(&m_nTimer, &QTimer::timeout, this, &CDownloadDlg::tick);
    cancelWait_.setInterval(kCancelPollMs);
    // Ends a cancelled download: the result is Rejected and no message is shown, whatever the
    // worker stored as its error.
    connect(&cancelWait_, &QTimer::timeout, this, [this] {
        if (workerFinished()) {
            cancelWait_.stop();
            m_nTimer.stop();
            QDialog::done(QDialog::Rejected);
        }
    });
}

// A thread that has finished still counts as joinable until it is joined, and destroying a
// joinable std::thread terminates the process. The join also keeps the members alive for as long
// as the worker uses them.
CDownloadDlg::~CDownloadDlg() {
    if (worker_.joinable()) {
        m_bCancel.store(1, std::memory_order_release);
        worker_.join();
    }
}

void CDownloadDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag keeps a later show from starting a second
    // worker.
    if (!started_) {
        started_ = true;
        start();
    }
}

void CDownloadDlg::start() {
    m_nTimer.start();
    try {
        worker_ = std::thread(&CDownloadDlg::DownloadWorker, this);
    } catch (const std::system_error& e) {
        // No worker to wait for: the dialog reports and closes.
        m_bFinished.store(1, std::memory_order_release);
        m_nTimer.stop();
        tav::win::setLastErrorFromErrno(e.code().value());
        showDownloadError(57345);
        closing_ = true;
        QDialog::done(QDialog::Rejected);
    }
}

void CDownloadDlg::DownloadWorker() {
    std::uint32_t error = 0;
    bool lossless = true;
    const std::string ansi = tav::cp1252::encode(m_strFile.toStdU16String(), &lossless);
    if (!lossless) {
        // The routine takes Windows-1252 paths; this name cannot be given to it.
        error = tav::win::ERROR_NO_UNICODE_TRANSLATION;
    } else {
        // Clears this thread's last-error value so that a failure without a reason is not reported
        // with a stale one.
        SetLastError(0);
        std::int32_t result = 0;
        try {
            result = m_pfnDownload(ansi.c_str(), 0, &CDownloadDlg::DownloadProgress,
                                   reinterpret_cast<intptr_t>(this));
        } catch (...) {
            // An exception leaving a thread function would terminate the process, so it becomes an
            // ordinary failure: result is still 0 here and the code is picked up below.
            SetLastError(tav::win::ERROR_PROC_NOT_FOUND);
        }
        if (result == 0) {
            error = GetLastError();
            // A failure without a reason is still a failure.
            if (error == 0) {
                error = 31;
            }
        }
    }
    m_dwError.store(error, std::memory_order_relaxed);
    m_bFinished.store(1, std::memory_order_release);
}

std::int32_t CDownloadDlg::DownloadProgress(std::int32_t percent, intptr_t dialog) {
    auto* self = reinterpret_cast<CDownloadDlg*>(dialog);
    // Runs on whichever thread the routine calls it from, so it touches only atomics, never
    // widgets. Clamping comes before the unsigned cast: -5 is stored as 0 and 130 as 100.
    self->m_nPercent.store(static_cast<std::uint32_t>(std::clamp(percent, 0, 100)),
                           std::memory_order_relaxed);
    return self->m_bCancel.load(std::memory_order_acquire) == 0 ? 1 : 0;
}

void CDownloadDlg::tick() {
    // After a cancel request the display stays as it is, and cancelWait_ closes the dialog.
    if (m_bCancel.load(std::memory_order_acquire) != 0) {
        return;
    }
    const std::uint32_t percent = m_nPercent.load(std::memory_order_relaxed);
    progress->setValue(static_cast<int>(percent));
    const TextTable& t = menuTexts();
    if (workerFinished()) {
        if (m_dwError.load(std::memory_order_relaxed) != 0) {
            setWindowTitle(t.text(57346, language_));
            // The worker has finished, so this shows the error and closes without waiting.
            cancelCommand();
        } else {
            setWindowTitle(t.text(57347, language_));
            cmdCancel->setText(t.text(57348, language_));
        }
    } else {
        // At 42 percent the title starts with "42% - "; the percent sign after %1 is plain text,
        // since no digit follows it.
        setWindowTitle(QStringLiteral("%1% - %2").arg(percent).arg(t.text(57349, language_)));
    }
}

void CDownloadDlg::reject() {
    cancelCommand();
}

void CDownloadDlg::cancelCommand() {
    if (closing_) {
        return;
    }
    if (!workerFinished()) {
        // Ask the worker to stop and close once it has returned; the event loop keeps running.
        closing_ = true;
        m_bCancel.store(1, std::memory_order_release);
        cmdCancel->setEnabled(false);
        cancelWait_.start();
        return;
    }
    // Both steps come before the message box, whose own event loop could otherwise deliver another
    // tick or cancel command and report the error twice.
    closing_ = true;
    m_nTimer.stop();
    const std::uint32_t error = m_dwError.load(std::memory_order_relaxed);
    if (error != 0 && error != tav::win::ERROR_CANCELLED) {
        // The last-error value belongs to each thread, so the worker's code is set again here for
        // showDownloadError() to read.
        SetLastError(error);
        showDownloadError(57345);
    }
    QDialog::done(error == 0 ? QDialog::Accepted : QDialog::Rejected);
}

void CDownloadDlg::showDownloadError(int textNumber) {
    std::uint32_t code = GetLastError();
    // A handle the library could not use means the device is not there.
    if (code == tav::win::ERROR_INVALID_HANDLE) {
        code = 4319;
    }
    const QString text =
        menuTexts().text(textNumber, language_) + u'\n' + systemMessage(code, language_);
    tav::dialogs::critical(this, QString::fromLatin1(kCaption), text);
}

} // namespace tav::shellext

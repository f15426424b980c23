/*
 * Runs one transfer from the first show event to the dialog's result. OnInitDialog starts the
 * timer and then the worker, which calls the library's routine; the library reports back through
 * TransferProgress, whose answer also carries a cancel request. OnTimer polls the shared values,
 * shows the outcome once and then either counts down to closing or leaves the dialog to the user.
 * A cancel takes another path: reject sets the flag, and a second, faster timer closes the dialog
 * when the worker is done.
 */
#include "transferdlg.h"

#include "errortext.h"
#include "loaderapp.h"
#include "loadertexts.h"

#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <ctime>
#include <string>
#include <system_error>

namespace tav::loader {
namespace {

constexpr int kPathWidth = 420;
constexpr int kIconSize = 32;
constexpr int kCancelPollMs = 100;
constexpr std::int32_t kDeviceTypeVd30 = 6;
constexpr std::int32_t kDeviceTypeTx14 = 7;
constexpr char16_t kLastVersionNeedingRestart[] = u"1.21";
constexpr int kVersionChars = 10;

// Negative durations count as 0. 3725 seconds give 1 hour, 2 minutes and 5 seconds; 125 seconds
// have no hours and use the form with 2 minutes and 5 seconds.
QString durationText(std::int64_t seconds, int hoursText, int minutesText, int secondsText) {
    const auto s = static_cast<std::uint64_t>(std::max<std::int64_t>(seconds, 0));
    const auto hours = static_cast<unsigned>(s / 3600 % 24);
    const auto minutes = static_cast<unsigned>(s / 60 % 60);
    const auto secs = static_cast<unsigned>(s % 60);
    if (hours > 0) {
        return formatText(loaderText(hoursText), {hours, minutes, secs});
    }
    if (minutes > 0) {
        return formatText(loaderText(minutesText), {minutes, secs});
    }
    return formatText(loaderText(secondsText), {secs});
}

} // namespace

bool restartNeededAfterDownload(const HpxRoutines& hpx) {
    std::int32_t type = 0;
    // The version is queried just for these two device types; others are answered without a second
    // request.
    if (hpx.ReadDeviceType(&type) == 0 || (type != kDeviceTypeVd30 && type != kDeviceTypeTx14)) {
        return false;
    }
    char16_t version[kVersionChars] = {};
    if (hpx.ReadVersionText(HPX_ITEM_VERSION_TEXT, version, sizeof version) == 0) {
        return false;
    }
    // The device's text need not end within the buffer.
    version[kVersionChars - 1] = u'\0';
    // The views end at the first null character, which is why the buffer has to be terminated.
    // "1.20" and "1.21" answer true, "1.22" false.
    return std::u16string_view(version) <= std::u16string_view(kLastVersionNeedingRestart);
}

QString remainingTimeText(std::int64_t seconds) {
    return durationText(seconds, 1113, 1114, 1115);
}

QString requiredTimeText(std::int64_t seconds) {
    return durationText(seconds, 1124, 1125, 1126);
}

// Scales the elapsed time to 100 percent and subtracts what has passed: 30 seconds at 25 percent
// give 120 - 30 + 1 = 91. The added second keeps the result at 1, not 0, when 100 percent is
// reached. A percent of 0 would divide by zero, so the caller must rule it out.
std::int64_t remainingEstimate(std::int64_t elapsed, std::uint32_t percent) {
    return elapsed * 100 / static_cast<std::int64_t>(percent) - elapsed + 1;
}

CTransferDlg::CTransferDlg(const HpxRoutines& hpx, const LoaderSettings& settings,
                           TransferHooks hooks, QWidget* parent)
    : QDialog(parent), hpx_(hpx), settings_(settings), hooks_(std::move(hooks)) {
    // Each empty hook gets its default separately, so a caller may replace just one of them. From
    // here on the hooks are called without a check.
    if (!hooks_.clock) {
        hooks_.clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    }
    if (!hooks_.startTimer) {
        hooks_.startTimer = [](QObject& dialog, int ms) { return dialog.startTimer(ms); };
    }
    if (!hooks_.killTimer) {
        hooks_.killTimer = [](QObject& dialog, int timer) { dialog.killTimer(timer); };
    }
    if (!hooks_.startThread) {
        hooks_.startThread = [](std::function<void()> work) {
            return std::thread(std::move(work));
        };
    }
    // Read at construction, so a caller can still overwrite the field before the dialog is shown;
    // OnInitDialog copies it into the check box.
    m_bCloseAtEnd = settings_.closeAtEnd() ? 1 : 0;

    setWindowTitle(QStringLiteral("Transfer"));
    txtPath = new QLabel(this);
    txtPath->setFixedWidth(kPathWidth);
    progress = new QProgressBar(this);
    progress->setTextVisible(false);
    txtTime = new QLabel(this);
    cmdCancel = new QPushButton(QString::fromUtf8(kTextCancel), this);
    cmdCancel->setDefault(true);
    connect(cmdCancel, &QPushButton::clicked, this, &CTransferDlg::reject);

    const auto iconLabel = [this](QStyle::StandardPixmap picture) {
        auto* label = new QLabel(this);
        label->setPixmap(style()->standardIcon(picture).pixmap(kIconSize, kIconSize));
        label->setFixedSize(kIconSize, kIconSize);
        label->hide();
        return label;
    };
    icoInformation = iconLabel(QStyle::SP_MessageBoxInformation);
    icoWarning = iconLabel(QStyle::SP_MessageBoxWarning);
    icoError = iconLabel(QStyle::SP_MessageBoxCritical);
    txtNote = new QLabel(this);
    txtNote->setWordWrap(true);
    txtNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for a note of three lines.
    txtNote->setMinimumHeight(QFontMetrics(txtNote->font()).lineSpacing() * 3);
    chkCloseAtEnd = new QCheckBox(QStringLiteral("&Close dialog after successful transfer"), this);
    // The clicked signal comes from the user, not from setChecked, so filling in the box at the
    // start does not write the setting.
    connect(chkCloseAtEnd, &QCheckBox::clicked, this, &CTransferDlg::onCloseAtEndClicked);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtPath);
    layout->addWidget(progress);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(txtTime, 1);
    timeRow->addWidget(cmdCancel);
    layout->addLayout(timeRow);
    auto* infoRow = new QGridLayout;
    // The three icons share one place.
    infoRow->addWidget(icoInformation, 0, 0, Qt::AlignTop);
    infoRow->addWidget(icoWarning, 0, 0, Qt::AlignTop);
    infoRow->addWidget(icoError, 0, 0, Qt::AlignTop);
    infoRow->setColumnMinimumWidth(0, kIconSize);
    infoRow->addWidget(txtNote, 0, 1);
    infoRow->setColumnStretch(1, 1);
    layout->addLayout(infoRow);
    layout->addWidget(chkCloseAtEnd);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    cancelWait_.setInterval(kCancelPollMs);
    connect(&cancelWait_, &QTimer::timeout, this, [this] {
        // Ends as rejected even if the transfer succeeded before the cancel reached it. Stopping
        // the timer first also tells the destructor that the wait cursor has already been taken
        // back.
        if (finished()) {
            cancelWait_.stop();
            QApplication::restoreOverrideCursor();
            stopTimer();
            QDialog::done(QDialog::Rejected);
        }
    });
}

CTransferDlg::~CTransferDlg() {
    // A thread that has finished is still joinable, and destroying it unjoined would terminate the
    // program. For one still running, the flag makes the next progress callback ask the library to
    // stop; the join waits until then because the worker uses this object.
    if (worker_.joinable()) {
        m_bCancel.store(1, std::memory_order_release);
        worker_.join();
    }
    if (cancelWait_.isActive()) {
        QApplication::restoreOverrideCursor();
    }
}

void CTransferDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog can get several show events. A second pass would assign a new thread over a
    // joinable one, which terminates the program.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
}

void CTransferDlg::OnInitDialog() {
    if (parentWidget() == nullptr) {
        if (const QScreen* screen = this->screen()) {
            move(screen->availableGeometry().center() - rect().center());
        }
    }
    // The device is queried before the worker starts using it for the download.
    if (m_bDownload != 0) {
        m_bRestartNeeded = restartNeededAfterDownload(hpx_) ? 1 : 0;
    }
    progress->setRange(0, 100);
    progress->setValue(0);
    chkCloseAtEnd->setChecked(m_bCloseAtEnd != 0);
    txtPath->setText(
        QFontMetrics(txtPath->font()).elidedText(m_strPath, Qt::ElideMiddle, txtPath->width()));
    txtPath->setToolTip(m_strPath);
    txtTime->clear();
    m_tStart = hooks_.clock();
    m_tsLastRemaining = INT32_MAX;

    std::uint32_t startError = 0;
    // Cleared so that a failure is not explained by an older error. The value is fetched right
    // after the failed start, before the message box can change it.
    SetLastError(0);
    m_nTimer = hooks_.startTimer(*this, kTickMs);
    if (m_nTimer == 0) {
        startError = GetLastError();
        CLoaderApp::ShowErrorBox(this, 1135);
    } else {
        try {
            // The worker reads the direction, the path and the hooks from this object, so all of
            // them must be final by now.
            worker_ = hooks_.startThread([this] {
                if (m_bDownload != 0) {
                    DownloadThread();
                } else {
                    UploadThread();
                }
            });
        } catch (const std::system_error& e) {
            startError = win::errorFromErrno(e.code().value());
            dialogs::critical(this, QString::fromUtf8(kAppName), loaderText(1091));
        }
    }

    if (m_bDownload != 0) {
        showNote(loaderText(1123), icoWarning);
    } else {
        showNote(loaderText(1127), icoInformation);
    }
    if (m_bCancelDisabled != 0) {
        cmdCancel->setText(loaderText(1098));
        cmdCancel->setEnabled(false);
    }
    // Comes last because showOutcome replaces the note set above and enables the button again,
    // even when cancelling is disabled.
    if (m_nTimer == 0 || !worker_.joinable()) {
        startFailed(startError);
    }
}

void CTransferDlg::startFailed(std::uint32_t error) {
    // No worker runs: the dialog shows the failure at once, and Close ends it without waiting.
    stopTimer();
    // A zero error would be shown as success, so a general failure code takes its place. The error
    // is stored before the finished flag, in the same order the worker uses.
    m_dwError.store(error != 0 ? error : HPX_ERROR_GEN_FAILURE, std::memory_order_relaxed);
    m_bFinished.store(1, std::memory_order_release);
    showOutcome();
}

void CTransferDlg::DownloadThread() {
    runTransfer(hpx_.DownloadToDevice);
}

void CTransferDlg::UploadThread() {
    runTransfer(hpx_.UploadFromDevice);
}

void CTransferDlg::runTransfer(std::int32_t (*routine)(const char16_t*, HpxProgressCallback,
                                                       intptr_t)) {
    // The local copy keeps the path's characters alive until the routine returns.
    const std::u16string path = m_strPath.toStdU16String();
    // The last-error value belongs to the thread, so it is cleared and read here on the worker and
    // passed to the dialog through m_dwError.
    SetLastError(0);
    if (routine(path.c_str(), &CTransferDlg::TransferProgress, reinterpret_cast<intptr_t>(this)) ==
        0) {
        // A failure without a reason is still a failure, never "finished".
        const std::uint32_t error = GetLastError();
        m_dwError.store(error != 0 ? error : HPX_ERROR_GEN_FAILURE, std::memory_order_relaxed);
    }
    m_bFinished.store(1, std::memory_order_release);
}

std::int32_t CTransferDlg::TransferProgress(std::int32_t percent, intptr_t dialog) {
    auto* self = reinterpret_cast<CTransferDlg*>(dialog);
    // The flag is read before the pause, so a cancel made during the pause takes effect with the
    // next callback.
    const bool goOn = self->m_bCancel.load(std::memory_order_acquire) == 0;
    // Keeps the value within the progress bar's range: -1 is stored as 0, 120 as 100.
    self->m_nPercent.store(static_cast<std::uint32_t>(std::clamp(percent, 0, 100)),
                           std::memory_order_relaxed);
    // The pause slows the transfer itself: at 10 ms, 100 callbacks add about one second. A pause
    // of zero skips it.
    if (self->hooks_.progressPause.count() > 0) {
        std::this_thread::sleep_for(self->hooks_.progressPause);
    }
    return goOn ? 1 : 0;
}

void CTransferDlg::timerEvent(QTimerEvent* event) {
    if (m_nTimer != 0 && event->timerId() == m_nTimer) {
        OnTimer();
        return;
    }
    QDialog::timerEvent(event);
}

void CTransferDlg::OnTimer() {
    // The outcome is already on display here. With 3 ticks of 500 ms the dialog closes about 1.5
    // seconds after showing it.
    if (m_nCloseCountdown > 0) {
        if (--m_nCloseCountdown == 0) {
            stopTimer();
            QDialog::done(QDialog::Accepted);
        }
        return;
    }
    // After a cancel the display stays as it is, and cancelWait_ ends the dialog.
    if (m_bCancel.load(std::memory_order_acquire) != 0) {
        return;
    }
    const std::uint32_t percent = m_nPercent.load(std::memory_order_relaxed);
    progress->setValue(static_cast<int>(percent));
    if (finished()) {
        showOutcome();
        // With an error, or with the box unticked, the timer has no more work and the dialog waits
        // for the user.
        if (m_dwError.load(std::memory_order_relaxed) == 0 && m_bCloseAtEnd != 0) {
            m_nCloseCountdown = kCloseTicks;
        } else {
            stopTimer();
        }
        return;
    }
    const std::int64_t elapsed = hooks_.clock() - m_tStart;
    // Guards the division in remainingEstimate and skips the first second, when an estimate would
    // rest on too little.
    if (percent > 0 && elapsed > 1) {
        const std::int64_t remaining = remainingEstimate(elapsed, percent);
        // The estimate is shown only once it has differed on two ticks, so it does not flicker.
        if (remaining != m_tsLastRemaining && ++remainingChanges_ > 1) {
            // An equal tick in between does not reset the count: with 91 on display, the estimates
            // 90, 91, 89 bring up 89 on the third tick.
            m_tsLastRemaining = remaining;
            remainingChanges_ = 0;
            txtTime->setText(remainingTimeText(remaining));
        }
    }
    setWindowTitle(formatText(QStringLiteral("%u%% - %s"), {percent},
                              {loaderText(m_bDownload != 0 ? 1088 : 1089)}));
}

// Needs a final m_dwError, so it is called after the finished flag is set. The button becomes
// Close and works even if cancelling was disabled, since reject looks at the finished flag first.
void CTransferDlg::showOutcome() {
    const std::uint32_t error = m_dwError.load(std::memory_order_relaxed);
    const bool download = m_bDownload != 0;
    cmdCancel->setText(loaderText(1098));
    cmdCancel->setEnabled(true);
    cmdCancel->setFocus();
    txtTime->setText(requiredTimeText(hooks_.clock() - m_tStart));
    if (error != 0) {
        setWindowTitle(loaderText(download ? 1099 : 1100));
        // A cancelled transfer gets the "aborted" title alone, as an empty note also hides the
        // icon.
        showNote(error == win::ERROR_CANCELLED ? QString() : ErrorText(error), icoError);
    } else {
        setWindowTitle(loaderText(download ? 1128 : 1130));
        showNote(download && m_bRestartNeeded != 0 ? loaderText(1092) : QString(), icoInformation);
        repaint();
    }
}

void CTransferDlg::showNote(const QString& note, QLabel* icon) {
    txtNote->setText(note);
    for (QLabel* each : {icoInformation, icoWarning, icoError}) {
        each->setVisible(each == icon && !note.isEmpty());
    }
}

// May be called repeatedly: the cleared identifier makes later calls do nothing.
void CTransferDlg::stopTimer() {
    if (m_nTimer != 0) {
        hooks_.killTimer(*this, m_nTimer);
        m_nTimer = 0;
    }
}

void CTransferDlg::reject() {
    // Escape can arrive again during the wait; a second pass would push another wait cursor that
    // nothing takes back.
    if (cancelling_) {
        return;
    }
    if (finished()) {
        if (m_dwError.load(std::memory_order_relaxed) != 0) {
            QDialog::done(QDialog::Rejected);
        } else {
            // Closing by hand after a success counts as accepted, so the caller goes on just as
            // after the countdown.
            stopTimer();
            QDialog::done(QDialog::Accepted);
        }
        return;
    }
    // The disabled button does not stop Escape or the close box, which also end up here.
    if (m_bCancelDisabled != 0) {
        return;
    }
    // Wait for the worker with the event loop running; the dialog ends once it has returned.
    cancelling_ = true;
    cmdCancel->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bCancel.store(1, std::memory_order_release);
    cancelWait_.start();
}

void CTransferDlg::onCloseAtEndClicked(bool checked) {
    m_bCloseAtEnd = checked ? 1 : 0;
    // Unticking during the countdown keeps the dialog open; the next tick then finds the transfer
    // finished and stops the timer.
    if (!checked) {
        m_nCloseCountdown = 0;
    }
    // The result is ignored: if saving fails, the choice still holds for this dialog.
    settings_.setCloseAtEnd(checked);
}

} // namespace tav::loader

// The loader's progress dialog: one download of a key configuration file into the keyboard
// controller, or one upload of the controller's configuration into a file, run by a worker
// thread inside the device interface library while a 500 ms timer shows progress, the remaining
// and the required time and the outcome.
//
// The worker and the dialog share four 32-bit values without a lock: the worker writes the
// percent, its error and then the finished flag (release); the dialog reads the error only after
// it saw the finished flag (acquire), so the outcome it shows is final. The dialog ends only
// after the worker has returned (or when none was started), and the object outlives its worker.
#pragma once

#include "deviceinterface.h"
#include "settings.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tav::loader {

// Whether a download into this device needs a restart of the panel: device type 6 or 7 with a
// firmware version text at or below "1.21" (compared as UTF-16 code units). A failing query
// answers false.
bool restartNeededAfterDownload(const HpxRoutines& hpx);

// Seconds as a remaining time (texts 1113-1115) or a required time (1124-1126): the three-part
// form with hours (modulo 24), else minutes and seconds, else seconds.
QString remainingTimeText(std::int64_t seconds);
QString requiredTimeText(std::int64_t seconds);

// The remaining-time estimate after `elapsed` seconds at `percent` (> 0) done.
std::int64_t remainingEstimate(std::int64_t elapsed, std::uint32_t percent);

// What the dialog takes from its surroundings; tests put in their own clock and timer (and
// then drive OnTimer themselves).
struct TransferHooks {
    // The present time in seconds.
    std::function<std::int64_t()> clock;
    // Starts the dialog's timer; its identifier, 0 when it cannot be started (the last-error
    // value then says why).
    std::function<int(QObject& dialog, int intervalMs)> startTimer;
    std::function<void(QObject& dialog, int timer)> killTimer;
    // Starts the worker; throws std::system_error when it cannot.
    std::function<std::thread(std::function<void()> work)> startThread;
    // The progress callback's pause, which lets the user-interface thread run.
    std::chrono::milliseconds progressPause{10};
};

class CTransferDlg : public QDialog {
    Q_OBJECT
public:
    CTransferDlg(const HpxRoutines& hpx, const LoaderSettings& settings, TransferHooks hooks = {},
                 QWidget* parent = nullptr);
    // Asks a worker still running to stop and waits for it.
    ~CTransferDlg() override;

    // Set by the program before the dialog runs.
    std::uint32_t m_bDownload = 1;       // 1 download, 0 upload
    QString m_strPath;                   // handed to the library as it is
    std::uint32_t m_bRestartNeeded = 0;  // set at the start of a download
    std::uint32_t m_bCloseAtEnd = 1;     // the stored setting when created
    std::uint32_t m_bCancelDisabled = 0; // option /c

    // One timer tick.
    void OnTimer();
    // The Cancel button, the close box and Escape.
    void reject() override;

    // The progress callback handed to the library; `dialog` is the CTransferDlg.
    static std::int32_t TransferProgress(std::int32_t percent, intptr_t dialog);

    // Read-outs for the program and tests.
    bool finished() const { return m_bFinished.load(std::memory_order_acquire) != 0; }
    bool timerRunning() const { return m_nTimer != 0; }
    int closeCountdown() const { return m_nCloseCountdown; }

    QLabel* txtPath = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* txtTime = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* icoInformation = nullptr;
    QLabel* icoWarning = nullptr;
    QLabel* icoError = nullptr;
    QLabel* txtNote = nullptr;
    QCheckBox* chkCloseAtEnd = nullptr;

    static constexpr int kTickMs = 500;
    static constexpr int kCloseTicks = 3;

protected:
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void OnInitDialog();
    void DownloadThread();
    void UploadThread();
    void runTransfer(std::int32_t (*routine)(const char16_t*, HpxProgressCallback, intptr_t));
    void showOutcome();
    void showNote(const QString& note, QLabel* icon);
    void stopTimer();
    void startFailed(std::uint32_t error);
    void onCloseAtEndClicked(bool checked);

    HpxRoutines hpx_;
    LoaderSettings settings_;
    TransferHooks hooks_;
    bool initialised_ = false;
    bool cancelling_ = false;
    QTimer cancelWait_;
    std::thread worker_;

    int m_nTimer = 0;
    std::atomic<std::uint32_t> m_dwError{0};
    std::atomic<std::uint32_t> m_bCancel{0};
    std::atomic<std::uint32_t> m_bFinished{0};
    std::atomic<std::uint32_t> m_nPercent{0};
    int m_nCloseCountdown = 0;
    std::int64_t m_tStart = 0;
    std::int64_t m_tsLastRemaining = 0;
    int remainingChanges_ = 0;
};

} // namespace tav::loader

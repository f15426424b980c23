// The download of a key configuration file into the controller of this PC's panel: a progress
// dialog over a worker thread that sits in the device interface library's download routine.
// The worker and the dialog share four 32-bit values without a lock; the worker stores its error
// before it sets the finished flag (release), and the dialog reads the error only after it saw
// the flag (acquire). The dialog closes only after its worker has finished.
#pragma once

#include "shellext/texts.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <algorithm>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tav::shellext {

// The routine HpxDownloadFileA(path, flags, callback, context) as the dialog calls it; returns
// 0 on failure with the reason in the thread's last-error value.
using DownloadProgressCallback = std::int32_t (*)(std::int32_t percent, intptr_t context);
using DownloadRoutine = std::function<std::int32_t(
    const char* path, std::uint32_t flags, DownloadProgressCallback callback, intptr_t context)>;

class CDownloadDlg : public QDialog {
    Q_OBJECT
public:
    // Downloads `file` once the dialog is shown.
    CDownloadDlg(const QString& file, DownloadRoutine download, Language language,
                 QWidget* parent = nullptr);
    // Waits for a worker still running (after asking it to stop).
    ~CDownloadDlg() override;

    // Escape, the close box and the button: the cancel command.
    void reject() override;

    // True once the worker has returned (or never ran).
    bool workerFinished() const { return m_bFinished.load(std::memory_order_acquire) != 0; }
    // The last-error value of a failed download, 0 after a success; read after the worker
    // finished.
    std::uint32_t error() const { return m_dwError.load(std::memory_order_relaxed); }

    QProgressBar* progress = nullptr;
    QLabel* txtFile = nullptr;
    QLabel* icon = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Timer interval of the progress display, in ms.
    static constexpr int kTickMs = 250;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void tick();
    void cancelCommand();
    void showDownloadError(int textNumber);
    void DownloadWorker();
    static std::int32_t DownloadProgress(std::int32_t percent, intptr_t dialog);

    QString m_strFile;
    DownloadRoutine m_pfnDownload;
    Language language_;
    QTimer m_nTimer;
    QTimer cancelWait_;
    std::thread worker_;
    bool started_ = false;
    bool closing_ = false;
    std::atomic<std::uint32_t> m_dwError{0};
    std::atomic<std::uint32_t> m_bCancel{0};
    std::atomic<std::uint32_t> m_bFinished{0};
    std::atomic<std::uint32_t> m_nPercent{0};
};

} // namespace tav::shellext

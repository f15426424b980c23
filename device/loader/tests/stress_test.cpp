// The worker and the dialog under load: a routine that calls back 1000 times, cancelled at a
// random callback, again and again. Run in the sanitizer build, it finds a race on the shared
// flags or a dialog that goes while its worker still runs.
#include "loadertest.h"

#include "platform/lasterror.h"

#include <atomic>
#include <random>

using namespace tav::loader;

namespace loadertest {
namespace {

constexpr int kCallbacks = 1000;
std::atomic<int> g_calls{0};
std::atomic<bool> g_stopped{false};

std::int32_t thousandCallbacks(const char16_t*, HpxProgressCallback callback, intptr_t context) {
    for (int k = 1; k <= kCallbacks; ++k) {
        g_calls = k;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
        if (callback(k / 10, context) == 0) {
            g_stopped = true;
            SetLastError(1223);
            return 0;
        }
    }
    return 1;
}

using LoaderStress = LoaderTest;

TEST_F(LoaderStress, CancelAtARandomCallback) {
    HpxRoutines routines = this->routines();
    routines.DownloadToDevice = &thousandCallbacks;
    std::mt19937 random(20240517);
    std::uniform_int_distribution<int> when(0, kCallbacks + 100);
    for (int run = 0; run < 25; ++run) {
        g_calls = 0;
        g_stopped = false;
        TransferHooks hooks;
        hooks.progressPause = std::chrono::milliseconds(0);
        auto dialog = std::make_unique<CTransferDlg>(routines, LoaderSettings(device), hooks);
        dialog->m_strPath = QStringLiteral("\\LYT.LYT");
        dialog->m_bCloseAtEnd = 0;
        dialog->show();
        const int cancelAt = when(random);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return g_calls >= cancelAt || dialog->finished(); }, 10000));
        dialog->reject();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 10000)) << run;
        EXPECT_TRUE(dialog->finished());
        // A stopped transfer ends with Cancel; one that finished first ends with OK.
        EXPECT_EQ(dialog->result(), g_stopped ? QDialog::Rejected : QDialog::Accepted) << run;
        dialog.reset();
    }
}

TEST_F(LoaderStress, DialogDestroyedWhileItsWorkerRuns) {
    HpxRoutines routines = this->routines();
    routines.DownloadToDevice = &thousandCallbacks;
    for (int run = 0; run < 10; ++run) {
        g_calls = 0;
        TransferHooks hooks;
        hooks.progressPause = std::chrono::milliseconds(0);
        auto dialog = std::make_unique<CTransferDlg>(routines, LoaderSettings(device), hooks);
        dialog->m_strPath = QStringLiteral("\\LYT.LYT");
        dialog->m_bCancelDisabled = 1;
        dialog->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return g_calls >= run * 50; }, 10000));
        dialog.reset(); // waits for the worker
    }
}

} // namespace
} // namespace loadertest

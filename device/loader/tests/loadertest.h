// Shared pieces of the loader tests: a simulated CE device per test (its controller described
// by the test), key configuration files made with OrvLyt, and a hand-driven clock and timer for
// the transfer dialog.
#pragma once

#include "deviceinterface.h"
#include "transferdlg.h"

#include "cedevicefixture.h"
#include "keyconfigurationfile.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace loadertest {

namespace fs = std::filesystem;

using tav::testing::readFile;

// A download the test steps by hand: the routine waits until released (and succeeds), the test
// sets the percent through the dialog's progress callback.
struct HeldDownload {
    static inline std::atomic<bool> release{false};
    static inline std::atomic<intptr_t> context{0};
    static std::int32_t routine(const char16_t*, HpxProgressCallback, intptr_t dialog) {
        context = dialog;
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return 1;
    }
};

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = cetest::scratchFolder("loader");
        device = scratch / "CE";
        cetest::makeCeDevice(device);
        controller("[Device]\nType=9\nFirmware=2.05\nInfoText=Press 7\n");
        auto bound = tav::loader::DeviceInterface::bind(device);
        ASSERT_TRUE(bound);
        hpx.emplace(std::move(*bound));
    }

    // Describes the device's keyboard controller (hpx/orvhpx.h).
    void controller(const std::string& descriptor) {
        cetest::writeText(device / "Controller" / "device.ini", descriptor);
    }

    const tav::loader::HpxRoutines& routines() const { return hpx->routines(); }

    // A valid key configuration file whose user info tells it apart.
    std::string keyConfiguration(const std::string& userInfo) {
        return tav::testing::keyConfiguration(scratch, userInfo);
    }

    // Puts `bytes` at the device path "\<name>".
    fs::path deviceFile(const std::string& name, const std::string& bytes) {
        const fs::path file = device / "Files" / name;
        cetest::writeText(file, bytes);
        return file;
    }

    fs::path controllerFile() const { return device / "Controller" / "controller.lyt"; }
    std::string callLog() const { return readFile(device / "Controller" / "calls.log"); }

    // A clock the test sets and a timer that never fires: the test calls OnTimer itself.
    tav::loader::TransferHooks handDriven() {
        tav::loader::TransferHooks hooks;
        hooks.clock = [this] { return now; };
        // An identifier no Qt timer has.
        hooks.startTimer = [](QObject&, int) { return -1; };
        hooks.killTimer = [](QObject&, int) {};
        return hooks;
    }

    // Shows the dialog and waits for its worker.
    static void runToEnd(tav::loader::CTransferDlg& dialog) {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.finished(); }, 10000));
    }

    fs::path scratch;
    fs::path device;
    std::optional<tav::loader::DeviceInterface> hpx;
    std::int64_t now = 1000;
};

} // namespace loadertest

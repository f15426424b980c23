// Device detection with the real device interface library and the real platform probe on
// simulated devices: the local panel's target system, and the CE detection's results 0 to 4.
#include "devices/devicedetection.h"

#include "devicetestsupport.h"
#include "hpx/binding.h"
#include "model/clslanguage.h"
#include "model/clstargetsystem.h"
#include "platform/dialogs.h"
#include "remote/rapi.h"

#include <gtest/gtest.h>

using namespace tav::editor;
using cetest::CeDeviceSpec;
using devtest::CeDevice;
using tav::dialogs::ScriptedDialogs;
using tav::testing::ScopedEnv;
namespace fs = std::filesystem;

namespace {

// Points the panel variable at a folder that has no descriptor at first. Until a test calls
// describe, the folder therefore stands for a machine without a local device.
class HpxDetection : public ::testing::Test {
protected:
    void SetUp() override {
        panel = scratch / "Panel";
        fs::create_directories(panel);
        // The variable can only be set once the panel path is known, hence the optional. It is
        // restored when the fixture is destroyed.
        env.emplace("TAVORA_PANEL_DEVICE", panel);
    }
    // Replaces the whole descriptor, so a later call changes the device for the next detection.
    void describe(int type) {
        cetest::writeText(panel / "device.ini", "[Device]\nType=" + std::to_string(type) + "\n");
    }

    fs::path scratch = devtest::scratchFolder();
    fs::path panel;
    std::optional<ScopedEnv> env;
    tav::model::clsTargetSystem targets;
    udtConnectionInfo connection;
};

TEST_F(HpxDetection, LocalDeviceGivesItsTargetSystem) {
    tav::hpx::HpxLibrary library(tav::hpx::programLibraryPath());
    describe(6);
    EXPECT_TRUE(DetectHPXDevice(connection, library, targets));
    EXPECT_EQ(connection.blnHPXConnection, kTrue);
    EXPECT_EQ(connection.strHPXSystem, QStringLiteral("VD30 Box PC"));

    // A fresh record is used because the first one already holds a name, which would hide a
    // missing result.
    udtConnectionInfo unknown;
    describe(77);
    EXPECT_TRUE(DetectHPXDevice(unknown, library, targets)) << "found without a target system";
    // Finding the device and knowing its target system are separate results: type 77 still sets
    // the flag, but the name stays empty.
    EXPECT_EQ(unknown.blnHPXConnection, kTrue);
    EXPECT_TRUE(unknown.strHPXSystem.isEmpty());
}

TEST_F(HpxDetection, NoDeviceOrNoLibrary) {
    ScriptedDialogs script;
    tav::hpx::HpxLibrary library(tav::hpx::programLibraryPath());
    EXPECT_FALSE(DetectHPXDevice(connection, library, targets)) << "no descriptor";
    // No file exists at this path. The descriptor is written next, so the missing library is the
    // only reason left for the failure.
    tav::hpx::HpxLibrary missing(scratch / "libOrvHpx.so");
    describe(6);
    EXPECT_FALSE(DetectHPXDevice(connection, missing, targets));
    EXPECT_EQ(connection.blnHPXConnection, kFalse);
    EXPECT_TRUE(connection.strHPXSystem.isEmpty());
    // Neither failure may open a dialog. The script records those that are asked for.
    EXPECT_TRUE(script.asked().empty()) << "no message";
}

TEST(TrimAtNul, TrimsCutsAndTrims) {
    // The second input is 7 characters with a NUL in the middle: cutting there leaves " 1 ", and
    // trimming gives "1". In the third, the literal is split because \0 followed directly by 1
    // would be read as one octal escape. Its text starts with the NUL, so nothing is left.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral(" 1 "), QStringLiteral("1")},
        {QString::fromUtf16(u" 1 \0 9 ", 7), QStringLiteral("1")},
        {QString::fromUtf16(u"\0"
                            "1",
                            2),
         QString()},
        {QString(), QString()},
    };
    for (const auto& [in, out] : cases) {
        // TrimAtNul changes its argument in place as well as returning it, so each constant input
        // is copied and both results are compared.
        QString text = in;
        EXPECT_EQ(TrimAtNul(text), out);
        EXPECT_EQ(text, out);
    }
}

// Every test starts with CE support switched on and its own configuration folder, and makes its
// device itself. The scripted dialogs stand in for the user.
class CeDetection : public ::testing::Test {
protected:
    // A user hive of its own: CTest runs the cases in parallel processes.
    void SetUp() override {
        config.emplace("XDG_CONFIG_HOME", scratch / "config");
        devtest::setCeSupportOption(std::string("1"));
    }
    // Ends the connection even if a test stopped early, because it would otherwise outlast the
    // fixture.
    void TearDown() override { tav::rapi::CeRapiUninit(); }

    // A short connection timeout, and a probe wait long enough for a loaded test machine: the
    // editor's 1000 ms is a setting, what is tested is what happens after it.
    static CeDetectionOptions testOptions() {
        CeDetectionOptions options;
        options.initTimeout = std::chrono::milliseconds(100);
        options.probeWait = std::chrono::milliseconds(3000);
        return options;
    }
    std::int32_t detect() { return DetectWindowsCESystem(connection, targets, testOptions()); }
    // The connection is over: a device call fails.
    static bool connectionEnded() {
        tav::rapi::CEOSVERSIONINFO info;
        return tav::rapi::CeGetVersionEx(&info) == 0;
    }

    fs::path scratch = devtest::scratchFolder();
    std::optional<ScopedEnv> config;
    tav::model::clsTargetSystem targets;
    udtConnectionInfo connection;
    ScriptedDialogs script;
};

TEST_F(CeDetection, CeSupportOff) {
    CeDeviceSpec spec;
    spec.controllerType = 6;
    CeDevice device(scratch, spec);
    // Zero with or without blanks, a missing value and a word that is no number all count as off
    // and give result 1, although a usable device is present.
    const std::optional<std::string> off[] = {std::string("0"), std::string(" 0 "), std::nullopt,
                                              std::string("off")};
    for (const auto& value : off) {
        devtest::setCeSupportOption(value);
        EXPECT_EQ(detect(), 1);
    }
    EXPECT_TRUE(script.asked().empty());
    EXPECT_EQ(connection.blnCEConnection, kFalse);
    // Read raw: blanks and what follows a NUL do not count.
    devtest::setCeSupportOption(std::string(" 1 \0 0", 6));
    EXPECT_EQ(detect(), 0);
}

TEST_F(CeDetection, ActiveSyncNotInstalledAsksOnce) {
    CeDevice missing(scratch, {}, false);
    // Only one answer is queued, since the second detection must not ask.
    script.answerMessage(tav::dialogs::Button::Ok);
    EXPECT_EQ(detect(), 2);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].icon, tav::dialogs::Icon::Information);
    EXPECT_EQ(script.asked()[0].title, tav::model::clsLanguage().LoadLanguageStringX(6001));
    EXPECT_EQ(script.asked()[0].text, tav::model::clsLanguage().LoadLanguageStringX(10652));
    EXPECT_FALSE(script.asked()[0].text.isEmpty());
    // The detection itself turns the option off after the message, which is why the next call ends
    // with 1 instead of 2.
    EXPECT_EQ(devtest::ceSupportOption(), std::string("0"));
    EXPECT_EQ(detect(), 1) << "the next start does not ask again";
    EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(CeDetection, NotConnected) {
    CeDeviceSpec off;
    off.connected = false;
    CeDevice device(scratch, off);
    // The record starts with values from an earlier detection, to show that a failed one clears
    // them.
    connection.strCESystem = QStringLiteral("stale");
    connection.blnCEConnection = kTrue;
    EXPECT_EQ(detect(), 3);
    EXPECT_EQ(connection.blnCEConnection, kFalse);
    EXPECT_TRUE(connection.strCESystem.isEmpty());
}

TEST_F(CeDetection, DeviceAnswersWithItsPlatform) {
    struct Case {
        const char* name;
        int architecture;
        int controllerType;
        const char* system;
    };
    // Type 8: platform 7, family 9. Type 6: platform 6, family 6.
    const Case cases[] = {
        {"x86 CE 5", 0, 8, "BS1214 Operator Panel"},
        {"ARM CE 5", 5, 6, "VD30 Box PC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CeDeviceSpec spec;
        spec.processorArchitecture = c.architecture;
        spec.controllerType = c.controllerType;
        CeDevice device(scratch, spec);
        // A new record per case, so the second cannot pass on the name found by the first.
        udtConnectionInfo found;
        EXPECT_EQ(DetectWindowsCESystem(found, targets, testOptions()), 0);
        EXPECT_EQ(found.blnCEConnection, kTrue);
        EXPECT_EQ(found.strCESystem, QString::fromLatin1(c.system));
        EXPECT_TRUE(fs::is_empty(device.files())) << "the probe is gone from the device";
        // A successful detection also ends the connection it opened.
        EXPECT_TRUE(connectionEnded());
    }
}

TEST_F(CeDetection, NoPlatformGivesFourAndTheProbeIsStillDeleted) {
    struct Case {
        const char* name;
        // An empty value describes a device on which the probe finds no controller.
        std::optional<int> controllerType;
        bool probeOnDesktop;
    };
    // The three cases fail at different steps: the probe cannot be copied, the number it reports
    // matches no target system, or it has no number to report. All of them must give 4.
    const Case cases[] = {
        // An earlier run left platform 7 on the device; it must not be reported.
        {"probe missing on the desktop", 8, false},
        {"platform without target system", 3, true},
        {"device interface without device", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CeDeviceSpec spec;
        spec.controllerType = c.controllerType;
        // Platform 7 belongs to "BS1214 Operator Panel", so a detection that trusted the leftover
        // value would return 0 with that name.
        spec.registry = devtest::registryWithPlatform("dword:00000007");
        CeDevice device(scratch, spec);
        if (!c.probeOnDesktop) {
            // A copy of the probe left on the device from before, not written by this run.
            fs::copy_file(TAV_CETOOLS_FOLDER "/PlatformProbe_X86.exe",
                          device.files() / "PlatformProbe_X86.exe");
        }
        fs::create_directories(scratch / "empty");
        udtConnectionInfo found;
        found.strCESystem = QStringLiteral("stale");
        CeDetectionOptions options = testOptions();
        if (!c.probeOnDesktop) {
            // An empty folder in place of the CE tools makes the copy fail, while the old probe on
            // the device remains.
            options.ceToolsFolder = QString::fromStdString((scratch / "empty").string() + "/");
        }
        EXPECT_EQ(DetectWindowsCESystem(found, targets, options), 4);
        EXPECT_EQ(found.blnCEConnection, kFalse);
        EXPECT_TRUE(found.strCESystem.isEmpty());
        // In the first case this also covers the older copy, which is deleted although this run
        // never wrote it.
        EXPECT_TRUE(fs::is_empty(device.files())) << "the probe is deleted";
        EXPECT_TRUE(connectionEnded());
    }
}

TEST_F(CeDetection, BothKindsAsTheEditorRunsThem) {
    const fs::path panel = scratch / "Panel";
    cetest::writeText(panel / "device.ini", "[Device]\nType=6\n");
    ScopedEnv panelEnv("TAVORA_PANEL_DEVICE", panel);
    CeDeviceSpec spec;
    // The local panel has type 6 and the CE device type 8, so results that were swapped between
    // the two would show in the names.
    spec.controllerType = 8;
    CeDevice device(scratch, spec);
    DetectConnectedSystems(connection, nullptr, testOptions());
    EXPECT_EQ(connection.blnHPXConnection, kTrue);
    EXPECT_EQ(connection.strHPXSystem, QStringLiteral("VD30 Box PC"));
    EXPECT_EQ(connection.blnCEConnection, kTrue);
    EXPECT_EQ(connection.strCESystem, QStringLiteral("BS1214 Operator Panel"));
    // With both systems found, the detection only fills in the record. Choosing between them is
    // not part of this call.
    EXPECT_TRUE(script.asked().empty());
}

} // namespace

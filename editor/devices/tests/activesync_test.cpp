// clsActiveSync over a simulated CE device: connection, device facts, copying, starting only
// what it copied, deleting, the device registry and the platform table.
#include "devices/clsactivesync.h"

#include "devicetestsupport.h"
#include "model/clstargetsystem.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace tav::editor;
using cetest::CeDeviceSpec;
using devtest::CeDevice;
namespace fs = std::filesystem;

namespace {

// Keeps the case where the connection does not come up from slowing the run.
constexpr std::chrono::milliseconds kShortTimeout{50};

// Each test makes its own CeDevice inside scratch. The connection belongs to the process and not
// to one clsActiveSync object, which is why a temporary can end it in TearDown.
class ActiveSync : public ::testing::Test {
protected:
    // Also runs after a failed ASSERT, so no open connection reaches the next test.
    void TearDown() override { clsActiveSync().DeInit(); }
    fs::path scratch = devtest::scratchFolder();
};

TEST_F(ActiveSync, InstalledAndConnected) {
    const clsActiveSync sync(kShortTimeout);
    {
        // The third argument leaves the device folder uncreated while the variable still points to
        // it, which counts as not installed.
        CeDevice none(scratch, {}, false);
        EXPECT_FALSE(sync.IsActiveSyncInstalled());
        EXPECT_EQ(sync.Init(), 1);
    }
    CeDeviceSpec off;
    // The device folder exists but refuses the connection, so the installed check passes and Init
    // still gives 1.
    off.connected = false;
    {
        CeDevice device(scratch, off);
        EXPECT_TRUE(sync.IsActiveSyncInstalled());
        EXPECT_EQ(sync.Init(), 1) << "the connection does not come up in time";
        // Without a connection the version is 0, the same value as after DeInit below.
        EXPECT_EQ(sync.GetVersionInfo(), 0);
    }
    CeDeviceSpec arm6;
    arm6.ceMajorVersion = 6;
    arm6.processorArchitecture = 5;
    CeDevice device(scratch, arm6);
    ASSERT_EQ(sync.Init(), 0);
    EXPECT_EQ(sync.GetVersionInfo(), 6);
    EXPECT_EQ(sync.GetProcessorArchitecture(), 5);
    sync.DeInit();
    // Once the connection has ended, the facts fall back to their values for no device: 0 for the
    // version and -1 for the architecture, since 0 is itself a valid architecture.
    EXPECT_EQ(sync.GetVersionInfo(), 0);
    EXPECT_EQ(sync.GetProcessorArchitecture(), -1);
    sync.DeInit(); // a second end is ignored
}

TEST_F(ActiveSync, CopyResults) {
    CeDevice device(scratch);
    const clsActiveSync sync;
    ASSERT_EQ(sync.Init(), 0);
    cetest::writeText(scratch / "source.lyt", "key configuration");
    const QString source = QString::fromStdString((scratch / "source.lyt").string());
    struct Case {
        const char* name;
        QString source;
        QString target;
        std::int32_t result;
    };
    // Result 0 means copied, 1 a target path that is refused or cannot be created, 2 a source that
    // exists but fails while being read, and 3 a source that is missing or is a folder. Reading
    // /proc/self/mem from its start fails on Linux even though the file opens, which produces
    // result 2.
    const Case cases[] = {
        {"copied", source, QStringLiteral("\\LYT.LYT"), 0},
        {"no source", source + QStringLiteral(".missing"), QStringLiteral("\\X.LYT"), 3},
        {"source is a folder", QString::fromStdString(scratch.string()), QStringLiteral("\\X"), 3},
        {"out of the root", source, QStringLiteral("\\..\\x"), 1},
        {"empty part", source, QStringLiteral("\\a\\\\x"), 1},
        {"no such device folder", source, QStringLiteral("\\Missing\\x"), 1},
        {"source cannot be read", QStringLiteral("/proc/self/mem"), QStringLiteral("\\mem"), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sync.CopyFileToPocketPC(c.source, c.target), c.result);
    }
    EXPECT_EQ(devtest::readFile(device.files() / "LYT.LYT"), "key configuration");
    // A target that climbed out of the device's file root with ".." would have landed here, next
    // to that root.
    EXPECT_FALSE(fs::exists(device.folder / "x"));
}

TEST_F(ActiveSync, StartsOnlyWhatItCopiedUnchanged) {
    // The controller type is the only fact changed from the defaults. The probe derives the value
    // 6 from it, which is checked further down.
    CeDevice device(scratch, [] {
        CeDeviceSpec s;
        s.controllerType = 6;
        return s;
    }());
    const clsActiveSync sync;
    ASSERT_EQ(sync.Init(), 0);
    const QString probe = QStringLiteral(TAV_CETOOLS_FOLDER "/PlatformProbe_X86.exe");

    // Not copied by this process.
    fs::copy_file(probe.toStdString(), device.files() / "Foreign.exe");
    // StartApp gives 0 when it refuses. The file is a byte for byte copy of the probe, so only the
    // missing record of a copy can cause the refusal.
    EXPECT_EQ(sync.StartApp(QStringLiteral("\\Foreign.exe"), QString()), 0);
    // Copied, then changed.
    ASSERT_EQ(sync.CopyFileToPocketPC(probe, QStringLiteral("\\Changed.exe")), 0);
    {
        // One appended byte leaves path and name as they were, so the refusal has to come from
        // comparing the content.
        std::ofstream out(device.files() / "Changed.exe", std::ios::app | std::ios::binary);
        out << "x";
    }
    EXPECT_EQ(sync.StartApp(QStringLiteral("\\Changed.exe"), QString()), 0);
    // The probe reports by writing Platform into the device registry, so the missing name shows
    // that neither start ran it. readFile gives an empty string if there is no registry file yet.
    EXPECT_EQ(devtest::readFile(device.folder / "registry.reg").find("Platform"), std::string::npos)
        << "nothing ran";

    // Copied and unchanged: runs, named without extension as on CE.
    ASSERT_EQ(sync.CopyFileToPocketPC(probe, QStringLiteral("\\Probe.exe")), 0);
    EXPECT_NE(sync.StartApp(QStringLiteral("\\Probe"), QString()), 0);
    QString platform;
    // The probe runs on its own after StartApp returns, so its value is polled up to 300 times, 10
    // ms apart, which allows about 3 seconds.
    for (int i = 0; i < 300 && platform.isEmpty(); ++i) {
        QThread::msleep(10);
        // A failed read leaves platform untouched, so the loop goes on until the value exists.
        sync.ReadDeviceRegistryValue(QStringLiteral("SOFTWARE"), QStringLiteral("Platform"),
                                     platform);
    }
    EXPECT_EQ(platform, QStringLiteral("6")) << "the probe ran on the device";

    EXPECT_EQ(sync.DeleteFile(QStringLiteral("\\Probe.exe")), 1);
    EXPECT_FALSE(fs::exists(device.files() / "Probe.exe"));
    // The second call finds the file gone, and 0 is the result for nothing deleted.
    EXPECT_EQ(sync.DeleteFile(QStringLiteral("\\Probe.exe")), 0) << "not deleted: 0";
}

TEST_F(ActiveSync, RegistryValuesAndStorageMedia) {
    CeDevice device(scratch);
    const clsActiveSync sync;
    ASSERT_EQ(sync.Init(), 0);
    // The values cover a dword with the top bit set, escaped quotes inside a string, and an empty
    // string.
    device.setRegistry(
        "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"Platform\"=dword:ffffffff\r\n"
        "\"Name\"=\"Panel \\\"7\\\"\"\r\n\"Empty\"=\"\"\r\n"
        "[HKEY_LOCAL_MACHINE\\System\\StorageManager\\Profiles\\HDProfile]\r\n"
        "\"Folder\"=\"Hard Disk\"\r\n");
    struct Case {
        const char* key;
        const char* name;
        std::int32_t result;
        QString text;
    };
    // Result 2 means the key exists without the value, and 1 that the key is missing. The dword
    // ffffffff is read as signed and gives -1, key and value names ignore case, and an empty
    // string still counts as found.
    const Case cases[] = {
        {"SOFTWARE", "Platform", 0, QStringLiteral("-1")},
        {"software", "NAME", 0, QStringLiteral("Panel \"7\"")},
        {"SOFTWARE", "Empty", 0, QString()},
        {"SOFTWARE", "Missing", 2, QStringLiteral("unchanged")},
        {"HARDWARE", "Platform", 1, QStringLiteral("unchanged")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker tells an empty value, which overwrites it, from a failed read, which must
        // leave it alone.
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(sync.ReadDeviceRegistryValue(QLatin1String(c.key), QLatin1String(c.name), text),
                  c.result);
        EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(sync.GetPersistentStorageMedia(5), QStringLiteral("IPSM"));
    // Index 0 takes its name from the Folder value of HDProfile, so it turns empty below once that
    // key is gone, while index 5 keeps its fixed name.
    EXPECT_EQ(sync.GetPersistentStorageMedia(0), QStringLiteral("Hard Disk"));
    device.setRegistry("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n");
    EXPECT_EQ(sync.GetPersistentStorageMedia(0), QString());
    EXPECT_EQ(sync.GetPersistentStorageMedia(5), QStringLiteral("IPSM"))
        << "the registry is not read";
}

TEST_F(ActiveSync, PlatformTable) {
    // One target system per device family, plus a second of family 9 later in list order.
    const fs::path root = scratch / "root";
    // Family 8 is left out, and no row of the table below expects it.
    const std::pair<const char*, int> systems[] = {
        {"Family 04", 4},   {"Family 05", 5},   {"Family 06", 6},  {"Family 07", 7},
        {"Family 09 a", 9}, {"Family 09 b", 9}, {"Family 10", 10}, {"Family 11", 11},
        {"Family 12", 12},  {"Family 13", 13},  {"Family 14", 14}, {"Family 15", 15},
    };
    for (const auto& [name, family] : systems) {
        // One line with the device family is enough for a target system to be found, and its name
        // is the file name without the extension.
        cetest::writeText(root / "Tavora/Targetsystems" / (std::string(name) + ".tsy"),
                          "[CONFIG]\r\nDEVICEFAMILY=" + std::to_string(family) + "\r\n");
    }
    tav::testing::ScopedEnv installation("TAVORA_ROOT", root);
    CeDevice device(scratch);
    const clsActiveSync sync;
    ASSERT_EQ(sync.Init(), 0);
    const tav::model::clsTargetSystem targets;
    // The platform number is not the family number: 7 leads to family 9, and 10 (0000000a) to
    // family 14. Where two systems share a family, the first in list order wins, so 7 gives
    // "Family 09 a". A number stored as a string works like a dword, while 0, 14 and text that is
    // no number give an empty name.
    const std::pair<std::string, const char*> table[] = {
        {"dword:00000000", ""},
        {"dword:00000001", "Family 04"},
        {"dword:00000002", "Family 04"},
        {"dword:00000003", "Family 05"},
        {"dword:00000004", "Family 05"},
        {"dword:00000005", "Family 07"},
        {"dword:00000006", "Family 06"},
        {"dword:00000007", "Family 09 a"},
        {"dword:00000008", "Family 10"},
        {"dword:00000009", "Family 11"},
        {"dword:0000000a", "Family 14"},
        {"dword:0000000b", "Family 12"},
        {"dword:0000000c", "Family 15"},
        {"dword:0000000d", "Family 13"},
        {"dword:0000000e", ""},
        {"\"7\"", "Family 09 a"},
        {"\"\"", ""},
        {"\"seven\"", ""},
    };
    for (const auto& [value, expected] : table) {
        SCOPED_TRACE(value);
        // The registry is replaced under the open connection, so each GetPlatform call has to read
        // the value afresh.
        device.setRegistry(devtest::registryWithPlatform(value));
        EXPECT_EQ(sync.GetPlatform(targets), QString::fromLatin1(expected));
    }
    // The key stays but the value is gone, so a result kept from the last row would show up here.
    device.setRegistry("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n");
    EXPECT_EQ(sync.GetPlatform(targets), QString()) << "no number left";
}

} // namespace

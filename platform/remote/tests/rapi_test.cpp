// The remote API over a simulated CE device: connection, device information, copying files to
// the device, starting only what this process copied there, and the device's registry.
#include "remote/rapi.h"

#include "cedevicefixture.h"
#include "platform/lasterror.h"
#include "remote/deviceregistry.h"
#include "scopedenv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

using namespace tav::rapi;
using cetest::CeDeviceSpec;
using tav::testing::ScopedEnv;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a test that depends on the contents
// has to check for that.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Points the device variable at a scratch path but creates nothing there: each test makes its
// device through connect() or makeCeDevice, which lets tests also cover a device that is absent.
// The connection belongs to the process, not to the fixture, so it has to be ended after each
// test.
class Rapi : public ::testing::Test {
protected:
    void SetUp() override {
        device = cetest::scratchFolder("rapi") / "CE";
        // The variable is restored when the fixture is destroyed, which comes after TearDown, so
        // it is still set while the connection ends.
        env.emplace(tav::remote::kCeDeviceVariable, device);
    }
    // This also runs after tests that never connected or have already disconnected, so it must be
    // harmless without a connection.
    void TearDown() override { CeRapiUninit(); }

    // Connects to a device made from `spec`.
    void connect(const CeDeviceSpec& spec = {}) {
        // The device has to exist first, because starting the connection without one fails.
        cetest::makeCeDevice(device, spec);
        RAPIINIT init;
        init.cbSize = sizeof init;
        ASSERT_EQ(CeRapiInitEx(&init), S_OK);
        // CeRapiInitEx only begins connecting; the event is signalled once the connection is up,
        // and calls made earlier fail as not connected.
        ASSERT_EQ(WaitForSingleObject(init.heRapiInit, 2000), WAIT_OBJECT_0);
    }

    // Copies bytes to a device path as the editor does: create, one write, close.
    BOOL copy(const char16_t* target, std::string_view bytes) {
        HANDLE h = CeCreateFile(target, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            return 0;
        }
        std::uint32_t written = 0;
        const BOOL ok = CeWriteFile(h, bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                                    &written, nullptr);
        // The close comes first in the condition so that the handle is closed even when the write
        // failed. A short write counts as failure too.
        return CeCloseHandle(h) && ok && written == bytes.size();
    }

    // The host folder that the device's root "\" stands for: "\LYT.LYT" is the file LYT.LYT in
    // here.
    fs::path files() const { return device / tav::remote::kFilesFolder; }

    fs::path device;
    std::optional<ScopedEnv> env;
};

TEST_F(Rapi, InstalledOnlyWhenTheDeviceIsPrivateToTheUser) {
    EXPECT_FALSE(tav::remote::activeSyncInstalled()) << "no folder";
    cetest::makeCeDevice(device);
    EXPECT_TRUE(tav::remote::activeSyncInstalled());
    ::chmod(device.c_str(), 0770);
    EXPECT_FALSE(tav::remote::activeSyncInstalled()) << "group may write the folder";
    ::chmod(device.c_str(), 0700);
    ::chmod((device / "device.ini").c_str(), 0606);
    // Mode 0606 gives the group nothing and others write access, so this covers the other half of
    // the permission check, on the descriptor instead of the folder.
    EXPECT_FALSE(tav::remote::activeSyncInstalled()) << "others may write the descriptor";
    fs::remove(device / "device.ini");
    EXPECT_FALSE(tav::remote::activeSyncInstalled()) << "no descriptor";
}

TEST_F(Rapi, ConnectionComesUpOnlyForAConnectedDevice) {
    RAPIINIT init;
    init.cbSize = sizeof init;
    EXPECT_EQ(CeRapiInitEx(&init), E_FAIL) << "no device";

    CeDeviceSpec off;
    off.connected = false;
    cetest::makeCeDevice(device, off);
    // The same device accepts the correct size below, so the size alone causes this failure.
    init.cbSize = 12;
    EXPECT_EQ(CeRapiInitEx(&init), E_FAIL) << "the record's size is checked";
    init.cbSize = sizeof init;
    // An unconnected device is no error at this point: the call succeeds and the event just stays
    // unsignalled.
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 50), WAIT_TIMEOUT);
    CEOSVERSIONINFO version;
    EXPECT_EQ(CeGetVersionEx(&version), 0);
    EXPECT_EQ(GetLastError(), ERROR_DEVICE_NOT_CONNECTED);
    // Ends the pending attempt before the device is replaced and a new one begins with the same
    // record.
    CeRapiUninit();

    CeDeviceSpec slow;
    slow.connectDelayMs = 100;
    cetest::makeCeDevice(device, slow);
    ASSERT_EQ(CeRapiInitEx(&init), S_OK);
    // With a delay of 100 ms the event must still be unset after 10 ms and must come well within 2
    // seconds.
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 10), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(init.heRapiInit, 2000), WAIT_OBJECT_0);
    // A value that was never handed out as a handle must be rejected, not used as a pointer.
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(7), 0), WAIT_FAILED);
    CeRapiUninit();
    EXPECT_EQ(CeGetVersionEx(&version), 0) << "after the connection ended";
}

TEST_F(Rapi, DeviceInformationFromTheDescriptor) {
    CeDeviceSpec arm6;
    arm6.ceMajorVersion = 6;
    arm6.processorArchitecture = 5;
    connect(arm6);
    CEOSVERSIONINFO version;
    ASSERT_EQ(CeGetVersionEx(&version), 1);
    EXPECT_EQ(version.dwMajorVersion, 6u);
    SYSTEM_INFO system;
    CeGetSystemInfo(&system);
    // The descriptor's 5 has to arrive as the ARM constant.
    EXPECT_EQ(system.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_ARM);
}

TEST_F(Rapi, FilesGoUnderTheDeviceRootOnly) {
    connect();
    EXPECT_TRUE(copy(u"\\LYT.LYT", "bytes"));
    EXPECT_EQ(readFile(files() / "LYT.LYT"), "bytes");
    // The second copy must replace LYT.LYT, although the host's file system may tell the two
    // spellings apart.
    EXPECT_TRUE(copy(u"\\lyt.lyt", "again")) << "the device ignores case";
    EXPECT_EQ(readFile(files() / "LYT.LYT"), "again");

    // The link lies inside the root but leads to the folder above it, where the descriptor is.
    fs::create_symlink(device, files() / "up");
    // The error tells the stages apart. A path with "..", without a leading backslash or naming
    // the root itself is an invalid name; a link, whether passed through or used as the target, is
    // denied; a missing parent folder is reported as path not found and is not created.
    const std::pair<const char16_t*, std::uint32_t> refused[] = {
        {u"\\..\\device.ini", tav::win::ERROR_INVALID_NAME},
        {u"LYT.LYT", tav::win::ERROR_INVALID_NAME},
        {u"\\", tav::win::ERROR_INVALID_NAME},
        {u"\\up\\device.ini", tav::win::ERROR_ACCESS_DENIED},
        {u"\\up", tav::win::ERROR_ACCESS_DENIED},
        {u"\\Missing\\x", tav::win::ERROR_PATH_NOT_FOUND},
    };
    for (const auto& [path, error] : refused) {
        // Clears the code of the previous row, which could otherwise pass for this one's.
        SetLastError(0);
        EXPECT_EQ(CeCreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(CeGetLastError(), error);
    }
    // connect() used the default spec, so the descriptor must still be exactly that text after the
    // attempts to reach it.
    EXPECT_EQ(readFile(device / "device.ini"), cetest::descriptorText({}));
    // Files can only be created for writing, so asking for read access is refused even with a
    // valid path.
    EXPECT_EQ(CeCreateFile(u"\\x", GENERIC_READ, 0, nullptr, CREATE_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(CeGetLastError(), tav::win::ERROR_NOT_SUPPORTED);

    // A file not closed when the connection ends never appears.
    HANDLE h = CeCreateFile(u"\\half", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CeRapiUninit();
    // The target name appears only on close, and the unfinished data must not stay behind either:
    // no name in the root may begin with ".rapi-".
    EXPECT_FALSE(fs::exists(files() / "half"));
    for (const auto& entry : fs::directory_iterator(files())) {
        EXPECT_NE(entry.path().filename().string().rfind(".rapi-", 0), 0u);
    }
}

TEST_F(Rapi, TheRootMustBeTheDevicesOwnFolder) {
    connect();
    fs::rename(files(), device / "Elsewhere");
    // The root now leads to the same folder with the same permissions, so being a link is the only
    // reason for refusal.
    fs::create_symlink(device / "Elsewhere", files());
    EXPECT_FALSE(copy(u"\\LYT.LYT", "x"));
    EXPECT_EQ(CeGetLastError(), tav::win::ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(fs::exists(device / "Elsewhere" / "LYT.LYT"));
    // Removes the link only; the folder it points to is then moved back.
    fs::remove(files());
    fs::rename(device / "Elsewhere", files());
    ::chmod(files().c_str(), 0777);
    EXPECT_FALSE(copy(u"\\LYT.LYT", "x")) << "others may write the root";
    ::chmod(files().c_str(), 0700);
    // The connection was never restarted, so the root is checked at each create and not just once
    // when connecting.
    EXPECT_TRUE(copy(u"\\LYT.LYT", "x"));
}

TEST_F(Rapi, DeleteAnswersWhetherItDeleted) {
    connect();
    ASSERT_TRUE(copy(u"\\Probe.exe", "x"));
    // Deleting ignores case as creating does, and answers 1 for a file that was removed.
    EXPECT_EQ(CeDeleteFile(u"\\probe.EXE"), 1);
    EXPECT_FALSE(fs::exists(files() / "Probe.exe"));
    // The file is already gone, so the answer is 0 with an error, not a silent success.
    EXPECT_EQ(CeDeleteFile(u"\\Probe.exe"), 0);
    EXPECT_EQ(CeGetLastError(), tav::win::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CeDeleteFile(u"\\..\\device.ini"), 0);
    EXPECT_TRUE(fs::exists(device / "device.ini"));
}

// Waits for the child's record; "" after `tries` times 10 ms.
std::string startedRecord(const fs::path& folder, int tries = 500) {
    // The child writes started.tmp and renames it when done, so a started.txt that exists is
    // complete and can be read at once. The default limit is 500 times 10 ms, or 5 seconds.
    for (int i = 0; i < tries; ++i) {
        if (fs::exists(folder / "started.txt")) {
            return readFile(folder / "started.txt");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
}

TEST_F(Rapi, StartsWhatItCopiedWithTheCommandLineAsOneArgument) {
    connect();
    const std::string program = readFile(TAV_RAPI_TEST_CHILD);
    ASSERT_FALSE(program.empty());
    // The program has to go through the API, because only files copied that way may be started.
    ASSERT_TRUE(copy(u"\\LYTLoader.exe", program));
    PROCESS_INFORMATION pi;
    // The name lacks its extension, and LYTLoader.exe must be found. The semicolon and $HOME would
    // be acted on by a shell, so the text arriving unchanged shows that none is involved.
    ASSERT_EQ(CeCreateProcess(u"\\LYTLoader", u"\\LYT.LYT /b; rm -rf $HOME", nullptr, nullptr, 0, 0,
                              nullptr, nullptr, nullptr, &pi),
              1)
        << CeGetLastError();
    EXPECT_NE(pi.dwProcessId, 0u);
    const std::string record = startedRecord(files());
    // argc is 2 because the whole command line is one argument after the program name. The child
    // reports its working folder with links resolved, hence canonical; the device variable is
    // passed on as it was set.
    EXPECT_EQ(record, "argc=2\narg=\\LYT.LYT /b; rm -rf $HOME\ncwd=" +
                          fs::canonical(files()).string() + "\ndevice=" + device.string() + "\n");
}

TEST_F(Rapi, RefusesToStartWhatItDidNotCopyOrWhatChanged) {
    connect();
    const std::string program = readFile(TAV_RAPI_TEST_CHILD);
    // Put there by someone else.
    cetest::writeText(files() / "Other.exe", program);
    ::chmod((files() / "Other.exe").c_str(), 0700);
    // Copied, then changed.
    ASSERT_TRUE(copy(u"\\Changed.exe", program));
    // The name is still one this process copied, so the refusal has to come from comparing the
    // contents.
    cetest::writeText(files() / "Changed.exe", program + "tail");
    // Copied, then replaced by a link to a copied file.
    ASSERT_TRUE(copy(u"\\Target.exe", program));
    ASSERT_TRUE(copy(u"\\Link.exe", program));
    fs::remove(files() / "Link.exe");
    // The target itself could be started, which leaves the link as the reason for refusal.
    fs::create_symlink(files() / "Target.exe", files() / "Link.exe");
    // Copied, deleted and put there again by someone else.
    ASSERT_TRUE(copy(u"\\Again.exe", program));
    // Deleting must also end the permission to start: the same bytes under the same name are
    // refused afterwards.
    ASSERT_EQ(CeDeleteFile(u"\\Again.exe"), 1);
    cetest::writeText(files() / "Again.exe", program);

    // The first four rows exist but are denied; the last two never get that far, one for a missing
    // file and one for leaving the root.
    const std::pair<const char16_t*, std::uint32_t> refused[] = {
        {u"\\Other.exe", tav::win::ERROR_ACCESS_DENIED},
        {u"\\Changed", tav::win::ERROR_ACCESS_DENIED},
        {u"\\Link.exe", tav::win::ERROR_ACCESS_DENIED},
        {u"\\Again.exe", tav::win::ERROR_ACCESS_DENIED},
        {u"\\Missing.exe", tav::win::ERROR_FILE_NOT_FOUND},
        {u"\\..\\rapi_test_child", tav::win::ERROR_INVALID_NAME},
    };
    for (const auto& [app, error] : refused) {
        SetLastError(0);
        PROCESS_INFORMATION pi;
        EXPECT_EQ(CeCreateProcess(app, u"", nullptr, nullptr, 0, 0, nullptr, nullptr, nullptr, &pi),
                  0);
        EXPECT_EQ(CeGetLastError(), error);
    }
    // 30 tries wait 300 ms, long enough for a wrongly started child to leave its record.
    EXPECT_EQ(startedRecord(files(), 30).size(), 0u) << "nothing ran";
}

TEST_F(Rapi, ReadsTheDeviceRegistry) {
    connect();
    // The file is changed behind the open connection, and the new value must still be seen below.
    auto reg = tav::remote::loadRegistry(device / "registry.reg");
    ASSERT_TRUE(reg);
    reg->setValue(tav::remote::RegRoot::LocalMachine, "SOFTWARE",
                  {"Platform", tav::remote::REG_DWORD, "", 9});
    ASSERT_TRUE(tav::remote::saveRegistry(device / "registry.reg", *reg));

    HKEY key = 0;
    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, 0, &key), 0);
    std::uint32_t type = 0;
    std::uint32_t size = 0;
    // Without a data buffer the call succeeds and reports just the type and the size needed.
    ASSERT_EQ(CeRegQueryValueEx(key, u"platform", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(type, tav::remote::REG_DWORD);
    EXPECT_EQ(size, 4u);
    std::uint32_t value = 0;
    // size goes in as the buffer's capacity, here the 4 bytes reported by the query before.
    ASSERT_EQ(CeRegQueryValueEx(key, u"Platform", nullptr, &type,
                                reinterpret_cast<std::uint8_t*>(&value), &size),
              0);
    EXPECT_EQ(value, 9u);
    EXPECT_EQ(CeRegQueryValueEx(key, u"Missing", nullptr, &type, nullptr, &size),
              static_cast<LONG>(tav::win::ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(CeRegCloseKey(key), 0);

    ASSERT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"System\\StorageManager\\Profiles\\HDProfile", 0,
                             0, &key),
              0);
    ASSERT_EQ(CeRegQueryValueEx(key, u"Folder", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(type, tav::remote::REG_SZ);
    // Nine characters and the NUL are 10 units of 2 bytes each.
    EXPECT_EQ(size, 20u) << "\"Hard Disk\" and its NUL in UTF-16";
    std::u16string text(4, u'#');
    // Four units are 8 bytes, too few for 20. The call has to fail and still report the full size,
    // so that a caller can grow its buffer and ask again.
    std::uint32_t small = 8;
    EXPECT_EQ(CeRegQueryValueEx(key, u"Folder", nullptr, &type,
                                reinterpret_cast<std::uint8_t*>(text.data()), &small),
              static_cast<LONG>(ERROR_MORE_DATA));
    EXPECT_EQ(small, 20u);
    text.assign(10, u'#');
    // size still holds 20 from the first query, since the failed call used its own variable; 10
    // units fit exactly.
    ASSERT_EQ(CeRegQueryValueEx(key, u"Folder", nullptr, &type,
                                reinterpret_cast<std::uint8_t*>(text.data()), &size),
              0);
    // The stored NUL is part of the data, so the expected text needs one as well.
    EXPECT_EQ(text, std::u16string(u"Hard Disk") + u'\0');
    CeRegCloseKey(key);

    EXPECT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"HARDWARE", 0, 0, &key),
              static_cast<LONG>(tav::win::ERROR_FILE_NOT_FOUND));
    // Opening a key reads the file afresh: the key opened before, but a damaged file now makes
    // even an existing key fail as invalid data.
    cetest::writeText(device / "registry.reg", "[HKEY_LOCAL_MACHINE\\SOFTWARE]\ngarbage\n");
    EXPECT_EQ(CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, 0, &key),
              static_cast<LONG>(tav::win::ERROR_INVALID_DATA));
}

} // namespace

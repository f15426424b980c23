// The device interface library's contract, on controller folders laid out by each test: every
// routine's success and failure with its last error, the transfers' progress calls and what they
// leave in the controller's folder.
#include "hpxfixture.h"

#include "platform/lasterror.h"
#include "scopedenv.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace hpxtest;
using tav::testing::ScopedEnv;

namespace {

// The tests use a folder on disk as the controller: SetUp creates it empty and points the library
// at it, and each test writes the descriptor, key matrix or controller file it needs before
// calling the Hpx routines. The outcome is then read from three places: the return value,
// GetLastError and the files left in the folder. Because the routines find the device through an
// environment variable, a test changes the device by rewriting files or overriding that variable.
// The download tests run once for each of three routines through a common call form, so they must
// behave alike.
class HpxContract : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = scratchFolder("hpx");
        device = scratch / "Panel";
        fs::create_directories(device);
        // Set only now because the folder's path is known only here. The folder has no descriptor
        // yet, so the library sees no device until a test calls describe.
        env.emplace(HPX_PANEL_DEVICE_VARIABLE, device);
    }

    // Replaces the whole descriptor, so sections from an earlier call are gone; tests that add a
    // section repeat the [Device] part in front of it.
    void describe(std::string_view text) { writeFile(device / HPX_FILE_DESCRIPTOR, text); }
    std::string callLog() const { return readFile(device / HPX_FILE_CALL_LOG); }
    std::string controller() const { return readFile(device / HPX_FILE_CONTROLLER); }
    bool hasController() const { return fs::exists(device / HPX_FILE_CONTROLLER); }

    fs::path scratch;
    fs::path device;
    std::optional<ScopedEnv> env;
};

// Ends with a newline so that a further section such as [Behaviour] or [Failures] can be appended
// directly.
constexpr std::string_view kPanel9 = "[Device]\nType=9\nFirmware=1.30\nInfoText=VD30 Box PC\n";

TEST_F(HpxContract, DeviceTypeFromTheDescriptor) {
    struct Case {
        const char* name;
        std::optional<std::string_view> descriptor; // nullopt: no descriptor file
        std::int32_t result;
        // Expected value after the call. The variable starts at -1, so -1 in a failing row means
        // the routine must not have written to it.
        std::int32_t type;
        std::uint32_t error;
    };
    // A missing or empty Type counts as no device, while a Type that is not a number or a line
    // that cannot be parsed is invalid data, even when a good Type came before it. The second row
    // shows that comments, letter case, blanks around the equals sign and a carriage return do not
    // matter.
    const Case cases[] = {
        {"type 9", kPanel9, 1, 9, 0},
        {"type 6 with comments", "; the box PC\n[device]\n  type = 6 \r\n", 1, 6, 0},
        {"no descriptor", std::nullopt, 0, -1, HPX_ERROR_DEVICE_NOT_CONNECTED},
        {"no type", "[Device]\nFirmware=1.0\n", 0, -1, HPX_ERROR_DEVICE_NOT_CONNECTED},
        {"empty type", "[Device]\nType=\n", 0, -1, HPX_ERROR_DEVICE_NOT_CONNECTED},
        {"type not a number", "[Device]\nType=nine\n", 0, -1, tav::win::ERROR_INVALID_DATA},
        {"damaged line", "[Device]\nType=9\ngarbage\n", 0, -1, tav::win::ERROR_INVALID_DATA},
        {"injected",
         "[Device]\nType=9\n[Failures]\nHpxGetDeviceType=1784\nHpxReadDeviceType=1784\n", 0, -1,
         1784},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the row with no descriptor would read the one left by the row before it.
        fs::remove(device / HPX_FILE_DESCRIPTOR);
        if (c.descriptor) {
            describe(*c.descriptor);
        }
        for (auto routine : {&HpxGetDeviceType, &HpxReadDeviceType}) {
            std::int32_t type = -1;
            SetLastError(0);
            EXPECT_EQ(routine(&type), c.result);
            EXPECT_EQ(type, c.type);
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    // The last row's descriptor still injects error 1784 for this routine, so getting the
    // parameter error shows that the null check comes before the injected failure.
    SetLastError(0);
    EXPECT_EQ(HpxGetDeviceType(nullptr), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_INVALID_PARAMETER);
}

TEST_F(HpxContract, NoFolderMeansNoDeviceAndNoFilesAppear) {
    const fs::path missing = scratch / "nowhere";
    ScopedEnv other(HPX_PANEL_DEVICE_VARIABLE, missing);
    std::int32_t type = 0;
    EXPECT_EQ(HpxGetDeviceType(&type), 0);
    EXPECT_EQ(GetLastError(), HPX_ERROR_DEVICE_NOT_CONNECTED);
    // This routine writes to the call log when the folder exists; here it must not create the
    // folder just to log.
    EXPECT_EQ(HpxRestartSystem(), 0);
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(HpxContract, DefaultFolderIsUnderTheUsersDataFolder) {
    const fs::path data = scratch / "xdg";
    ScopedEnv xdg("XDG_DATA_HOME", data);
    // The fixture has set this variable; if it stayed, the library would look in that folder and
    // never reach the default one.
    ScopedEnv unset(HPX_PANEL_DEVICE_VARIABLE, nullptr);
    writeFile(data / "Tavora/Devices/Panel" / HPX_FILE_DESCRIPTOR, "[Device]\nType=14\n");
    std::int32_t type = 0;
    EXPECT_EQ(HpxGetDeviceType(&type), 1);
    EXPECT_EQ(type, 14);
}

// Here 0 is the good answer and 1 the refusal, the reverse of the other routines. EnableKeysResult
// changes only the answer to enabling; disabling still gives 0.
TEST_F(HpxContract, EnableKeysAnswers) {
    describe(kPanel9);
    EXPECT_EQ(HpxEnableKeys(1), 0);
    EXPECT_EQ(HpxEnableKeys(0), 0);
    describe(std::string(kPanel9) + "[Behaviour]\nEnableKeysResult=1\n");
    EXPECT_EQ(HpxEnableKeys(1), 1);
    EXPECT_EQ(HpxEnableKeys(0), 0);
    // Only the descriptor goes; the folder stays, so the failed call can still be logged.
    fs::remove(device / HPX_FILE_DESCRIPTOR);
    SetLastError(0);
    EXPECT_EQ(HpxEnableKeys(1), 1) << "no device: online mode cannot start";
    EXPECT_EQ(GetLastError(), HPX_ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_NE(callLog().find("HpxEnableKeys 1 -> 1 error 1167\n"), std::string::npos);
}

TEST_F(HpxContract, SetPanelNumberIsLogged) {
    describe(kPanel9);
    EXPECT_EQ(HpxSetPanelNumber(15), 1);
    EXPECT_EQ(HpxSetPanelNumber(0), 1);
    // Compares the whole log: one line for each call in call order, with no error part on success.
    EXPECT_EQ(callLog(), "HpxSetPanelNumber 15 -> 1\nHpxSetPanelNumber 0 -> 1\n");
    describe(std::string(kPanel9) + "[Failures]\nHpxSetPanelNumber=31\n");
    EXPECT_EQ(HpxSetPanelNumber(15), 0);
    EXPECT_EQ(GetLastError(), 31u);
}

TEST_F(HpxContract, KeyMatrixIsReadOnceUnlessToldToStay) {
    describe(kPanel9);
    // The matrix is exactly 16 bytes. Setting the last byte as well as an early one shows that the
    // full length is copied.
    std::string pressed(16, '\0');
    pressed[2] = '\x05';
    pressed[15] = '\x80';
    writeFile(device / HPX_FILE_KEY_MATRIX, pressed);

    std::array<std::uint8_t, 16> keys{};
    // A fill that appears nowhere in the file exposes any byte the routine fails to write.
    keys.fill(0xAA);
    ASSERT_EQ(HpxGetKeyMatrix(keys.data(), 16), 1);
    EXPECT_EQ(std::string(keys.begin(), keys.end()), pressed);
    EXPECT_FALSE(fs::exists(device / HPX_FILE_KEY_MATRIX)) << "released after one read";
    // With the file gone the read still succeeds and reports no key pressed; the zeros must be
    // written, since the buffer still holds the previous keys.
    ASSERT_EQ(HpxGetKeyMatrix(keys.data(), 16), 1);
    EXPECT_EQ(std::string(keys.begin(), keys.end()), std::string(16, '\0'));

    describe(std::string(kPanel9) + "[Behaviour]\nKeysStay=1\n");
    writeFile(device / HPX_FILE_KEY_MATRIX, pressed);
    for (int read = 0; read < 2; ++read) {
        ASSERT_EQ(HpxGetKeyMatrix(keys.data(), 16), 1);
        EXPECT_EQ(std::string(keys.begin(), keys.end()), pressed);
    }

    // The matrix file is still there because of KeysStay, so the next two failures come from the
    // arguments alone. The fill must survive all three failing reads below.
    keys.fill(0xAA);
    EXPECT_EQ(HpxGetKeyMatrix(keys.data(), 15), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(HpxGetKeyMatrix(nullptr, 16), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_INVALID_PARAMETER);
    writeFile(device / HPX_FILE_KEY_MATRIX, std::string(15, '\x01'));
    EXPECT_EQ(HpxGetKeyMatrix(keys.data(), 16), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_INVALID_DATA);
    EXPECT_EQ(keys[0], 0xAA) << "a failed read leaves the buffer alone";
}

// The three download routines, called the same way.
using Download = std::function<std::int32_t(const fs::path&, HpxProgressCallback, intptr_t)>;

// The name must be the routine's exact spelling: it is searched for in the call log, used as the
// key under [Failures] and shown as the test's name.
struct DownloadForm {
    const char* name;
    Download call;
};

// Turns each byte into one UTF-16 unit, so the folder in TAV_TEST_HOME must be ASCII too; a
// two-byte UTF-8 letter would become two wrong units.
std::u16string wide(const fs::path& p) {
    const std::string s = p.string();
    return std::u16string(s.begin(), s.end()); // the test paths are ASCII
}

// The lambdas hide the differences between the routines: a narrow or wide path, and the extra
// argument of HpxDownloadFileA, passed as 0.
const DownloadForm kDownloadForms[] = {
    {"HpxDownloadKeyCfgFile",
     [](const fs::path& p, HpxProgressCallback cb, intptr_t ctx) {
         return HpxDownloadKeyCfgFile(p.c_str(), cb, ctx);
     }},
    {"HpxDownloadFileA", [](const fs::path& p, HpxProgressCallback cb,
                            intptr_t ctx) { return HpxDownloadFileA(p.c_str(), 0, cb, ctx); }},
    {"HpxDownloadToDevice",
     [](const fs::path& p, HpxProgressCallback cb, intptr_t ctx) {
         return HpxDownloadToDevice(wide(p).c_str(), cb, ctx);
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// DownloadForm; otherwise failures print the object's raw bytes.
void PrintTo(const DownloadForm& form, std::ostream* os) {
    *os << form.name;
}

// GoogleTest puts slashes in the names of parameterized tests, so scratchFolder gives each routine
// its own nested folder and the runs do not share files.
class HpxDownload : public HpxContract, public ::testing::WithParamInterface<DownloadForm> {};

TEST_P(HpxDownload, LoadsTheFileWithProgressOnTheCallingThread) {
    // Four steps give progress at 25, 50, 75 and 100 percent, the exact list expected below.
    describe(std::string(kPanel9) + "[Behaviour]\nSteps=4\n");
    const std::string old = keyConfiguration(scratch, "old");
    writeFile(device / HPX_FILE_CONTROLLER, old);
    const std::string fresh = keyConfiguration(scratch, "fresh");
    writeFile(scratch / "out.lyt", fresh);

    Progress progress;
    std::thread::id caller;
    std::int32_t result = 0;
    // A worker thread calls, as the on-panel loader and the download command do.
    std::thread worker([&] {
        caller = std::this_thread::get_id();
        result = GetParam().call(scratch / "out.lyt", &Progress::callback, progress.context());
    });
    // The join must come before the checks: it makes the worker's writes to caller, result and
    // progress visible here without a lock.
    worker.join();
    EXPECT_NE(result, 0);
    EXPECT_EQ(progress.percents, (std::vector<std::int32_t>{25, 50, 75, 100}));
    for (const auto& id : progress.threads) {
        EXPECT_EQ(id, caller);
    }
    for (intptr_t ctx : progress.contexts) {
        EXPECT_EQ(ctx, progress.context()) << "the context is passed whole (pointer-sized)";
    }
    // Comparing inside EXPECT_TRUE keeps the binary content out of a failure message.
    EXPECT_TRUE(controller() == fresh);
    EXPECT_NE(callLog().find(std::string(GetParam().name) + " \""), std::string::npos);
    for (const auto& entry : fs::directory_iterator(device)) {
        EXPECT_EQ(entry.path().filename().string().rfind("incoming-", 0), std::string::npos)
            << "no temporary file is left";
    }
}

TEST_P(HpxDownload, FailuresLeaveTheControllerUnchanged) {
    const std::string old = keyConfiguration(scratch, "old");
    const std::string fresh = keyConfiguration(scratch, "fresh");
    std::string truncated = fresh.substr(0, fresh.size() - 100);
    std::string badSum = fresh;
    // Changing the last byte keeps the length intact, so this file must fail with the checksum
    // error, while the shortened one fails as invalid data.
    badSum.back() = static_cast<char>(badSum.back() + 1);

    struct Case {
        const char* name;
        std::string extra;               // appended to the descriptor
        std::optional<std::string> file; // nullopt: the file does not exist
        // Zero-based number of the progress call that answers 0; -1 never stops.
        int stopAtCall;
        std::uint32_t error;
    };
    // TransferFailAt alone ends in error 31, and TransferError replaces that number. No row sets
    // Steps, so the row stopping at call 2 relies on the default giving at least three progress
    // calls.
    const Case cases[] = {
        {"callback stops", "", fresh, 2, tav::win::ERROR_CANCELLED},
        {"callback stops at once", "", fresh, 0, tav::win::ERROR_CANCELLED},
        {"damaged file", "", truncated, -1, tav::win::ERROR_INVALID_DATA},
        {"checksum", "", badSum, -1, tav::win::ERROR_CRC},
        {"missing file", "", std::nullopt, -1, tav::win::ERROR_FILE_NOT_FOUND},
        {"fails half way", "[Failures]\nTransferFailAt=50\n", fresh, -1, 31},
        {"fails half way with its error", "[Failures]\nTransferFailAt=50\nTransferError=1117\n",
         fresh, -1, 1117},
        {"injected at once", std::string("[Failures]\n") + GetParam().name + "=21\n", fresh, -1,
         21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        describe(std::string(kPanel9) + c.extra);
        // Restored for each row, so a row that damaged the controller file cannot affect the next
        // one.
        writeFile(device / HPX_FILE_CONTROLLER, old);
        fs::remove(scratch / "in.lyt");
        if (c.file) {
            writeFile(scratch / "in.lyt", *c.file);
        }
        Progress progress;
        progress.stopAtCall = c.stopAtCall;
        SetLastError(0);
        EXPECT_EQ(GetParam().call(scratch / "in.lyt", &Progress::callback, progress.context()), 0);
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_TRUE(controller() == old);
        if (c.stopAtCall >= 0) {
            // With stopAtCall 2 the third call answers 0, so exactly 3 calls are recorded; with 0
            // there is exactly 1.
            EXPECT_EQ(static_cast<int>(progress.percents.size()), c.stopAtCall + 1)
                << "no progress call after the stop";
        }
    }
}

TEST_P(HpxDownload, WithoutDeviceNothingIsLoaded) {
    const std::string fresh = keyConfiguration(scratch, "fresh");
    // The file is valid, so the missing descriptor is the only cause left for the failure.
    writeFile(scratch / "in.lyt", fresh);
    EXPECT_EQ(GetParam().call(scratch / "in.lyt", nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), HPX_ERROR_DEVICE_NOT_CONNECTED);
    EXPECT_FALSE(hasController());
}

// The routine names are valid here because GoogleTest accepts only letters, digits and underscores
// in a generated test name.
INSTANTIATE_TEST_SUITE_P(Routines, HpxDownload, ::testing::ValuesIn(kDownloadForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HpxContract, DownloadWithNullArguments) {
    describe(kPanel9);
    EXPECT_EQ(HpxDownloadKeyCfgFile(nullptr, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(HpxDownloadToDevice(nullptr, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_INVALID_PARAMETER);
    EXPECT_EQ(HpxDownloadToDevice(u"\\LYT.LYT", nullptr, 0), 0)
        << "a device path names nothing on the panel PC";
    EXPECT_EQ(GetLastError(), tav::win::ERROR_PATH_NOT_FOUND);
}

TEST_F(HpxContract, TextsInWideBuffers) {
    // The last two bytes are one UTF-8 letter, which must arrive as the single unit 00E4 in the
    // wide buffer.
    describe("[Device]\nType=6\nFirmware=1.21\nInfoText=Bedienpanel Halle 3 \xC3\xA4\n");
    struct Case {
        const char* name;
        std::int32_t (*routine)(std::int32_t, char16_t*, std::int32_t);
        std::int32_t item;
        // Size in bytes, not characters. "1.21" needs 4 units plus the terminator, 5 x 2 = 10
        // bytes, so 10 fits and 9 gives error 122. A size of 1 cannot hold even one unit and is
        // refused as a bad parameter, 87.
        std::int32_t size;
        std::int32_t result;
        std::u16string text; // expected buffer text when result is nonzero
        std::uint32_t error;
    };
    const Case cases[] = {
        {"version", &HpxReadVersionText, 19, 20, 1, u"1.21", 0},
        {"version fits exactly", &HpxReadVersionText, 19, 10, 1, u"1.21", 0},
        {"version one byte short", &HpxReadVersionText, 19, 9, 0, u"", 122},
        {"version wrong item", &HpxReadVersionText, 14, 20, 0, u"", 87},
        {"info", &HpxReadInfoText, 14, 512, 1, u"Bedienpanel Halle 3 \u00e4", 0},
        {"info wrong item", &HpxReadInfoText, 19, 512, 0, u"", 87},
        {"info size 1", &HpxReadInfoText, 14, 1, 0, u"", 87},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 256 units are 512 bytes, the largest size in the table, so no row tells a routine it has
        // more room than there is.
        std::array<char16_t, 256> buffer;
        // The fill contains no zero, so a successful read must write its own terminator for the
        // comparison below to end at the right place.
        buffer.fill(u'#');
        SetLastError(0);
        EXPECT_EQ(c.routine(c.item, buffer.data(), c.size), c.result);
        if (c.result != 0) {
            EXPECT_EQ(std::u16string(buffer.data()), c.text);
        } else {
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_EQ(buffer[0], u'#') << "a failed read leaves the buffer alone";
        }
    }
    // The device is present but has no Firmware entry, which gives not found rather than not
    // connected.
    describe("[Device]\nType=6\n");
    std::array<char16_t, 10> buffer{};
    EXPECT_EQ(HpxReadVersionText(19, buffer.data(), 20), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_NOT_FOUND);
}

TEST_F(HpxContract, UploadWritesTheControllersFile) {
    describe(kPanel9);
    const std::u16string target = wide(scratch / "saved.lyt");
    EXPECT_EQ(HpxUploadFromDevice(target.c_str(), nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_NOT_FOUND) << "nothing loaded yet";
    EXPECT_FALSE(fs::exists(scratch / "saved.lyt"));

    const std::string loaded = keyConfiguration(scratch, "loaded");
    writeFile(device / HPX_FILE_CONTROLLER, loaded);
    // Existing content that a cancelled upload must leave in place, just as a failed download
    // leaves the controller file.
    writeFile(scratch / "saved.lyt", "previous");
    Progress stop;
    stop.stopAtCall = 1;
    EXPECT_EQ(HpxUploadFromDevice(target.c_str(), &Progress::callback, stop.context()), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_CANCELLED);
    EXPECT_EQ(readFile(scratch / "saved.lyt"), "previous");

    // A new recorder, since the old one would stop again at its second call only if counted from
    // its earlier percents.
    Progress progress;
    EXPECT_NE(HpxUploadFromDevice(target.c_str(), &Progress::callback, progress.context()), 0);
    EXPECT_TRUE(readFile(scratch / "saved.lyt") == loaded);
    EXPECT_EQ(progress.percents.back(), 100);

    // Cut to 300 bytes, the controller's file is no longer valid; the upload must refuse it and
    // keep the good copy saved just before.
    writeFile(device / HPX_FILE_CONTROLLER, loaded.substr(0, 300));
    EXPECT_EQ(HpxUploadFromDevice(target.c_str(), nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_INVALID_DATA);
    EXPECT_TRUE(readFile(scratch / "saved.lyt") == loaded);
}

TEST_F(HpxContract, RestartIsLoggedAndRefused) {
    describe(kPanel9);
    SetLastError(0);
    EXPECT_EQ(HpxRestartSystem(), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_NOT_SUPPORTED);
    // The refusal is logged with its number, 50, which is ERROR_NOT_SUPPORTED, although the device
    // is present.
    EXPECT_EQ(callLog(), "HpxRestartSystem -> 0 error 50\n");
}

} // namespace

// Binding the device interface library by name at run time: from the program's folder, a
// missing library failing only the call that needs it, and a copy serving a simulated CE device.
#include "hpx/binding.h"

#include "hpxfixture.h"
#include "platform/lasterror.h"
#include "scopedenv.h"

#include <gtest/gtest.h>

using namespace hpxtest;
using tav::hpx::BindError;
using tav::hpx::HpxLibrary;
using tav::testing::ScopedEnv;

namespace {

TEST(HpxBinding, ProgramLibraryIsBesideTheProgram) {
    const fs::path path = tav::hpx::programLibraryPath();
    EXPECT_TRUE(path.is_absolute());
    EXPECT_EQ(path.filename(), HPX_LIBRARY_FILE);
    EXPECT_TRUE(fs::exists(path)) << path << ": the build places the library beside programs";

    const fs::path device = scratchFolder("binding");
    writeFile(device / HPX_FILE_DESCRIPTOR, "[Device]\nType=6\n");
    // Set before the call, because the library reads the variable anew each time and not just when
    // it is loaded.
    ScopedEnv env(HPX_PANEL_DEVICE_VARIABLE, device);
    std::int32_t type = 0;
    // Type 6 is written only in this scratch folder, so getting it back shows which device
    // answered.
    EXPECT_EQ(tav::hpx::programLibrary().GetDeviceType(&type), 1);
    EXPECT_EQ(type, 6);
}

TEST(HpxBinding, MissingLibraryFailsOnlyThatCall) {
    const fs::path missing = scratchFolder("binding") / HPX_LIBRARY_FILE;
    // Creating the object does not load anything; the missing file shows only when a routine is
    // called.
    HpxLibrary absent(missing);
    std::int32_t type = 0;
    try {
        absent.GetDeviceType(&type);
        FAIL() << "bound a library that does not exist";
    } catch (const BindError& e) {
        // The message must give the full path, so that a user can see where the library was
        // expected.
        EXPECT_NE(std::string(e.what()).find("File not found: " + missing.string()),
                  std::string::npos)
            << e.what();
    }
    // Asking whether a routine exists answers no for a missing library, where calling the routine
    // throws.
    EXPECT_FALSE(absent.has("HpxGetDeviceType"));
    // Later calls try again and fail the same way; nothing else is affected.
    EXPECT_THROW(absent.EnableKeys(1), BindError);
    HpxLibrary present(tav::hpx::programLibraryPath());
    EXPECT_TRUE(present.has("HpxGetDeviceType"));
    // Installed afterwards: the next call binds.
    fs::copy_file(tav::hpx::programLibraryPath(), missing);
    // The same object that failed before now succeeds, so a failed attempt must not be remembered.
    EXPECT_TRUE(absent.has("HpxRestartSystem"));
}

TEST(HpxBinding, RelativePathsAndUnknownRoutinesAreRefused) {
    // A bare file name would leave the choice of library to the loader's search path. The object
    // can be created, but binding a routine through it throws.
    HpxLibrary relative(HPX_LIBRARY_FILE);
    EXPECT_THROW(relative.routine("HpxGetDeviceType"), BindError);
    HpxLibrary present(tav::hpx::programLibraryPath());
    // The library itself loads here, so the exception can come only from the unknown name.
    EXPECT_THROW(present.routine("HpxFormatDisk"), BindError);
}

TEST(HpxBinding, LoaderOrdinals) {
    const std::pair<int, const char*> table[] = {
        {1, "HpxReadDeviceType"},    {3, "HpxRestartSystem"},    {19, "HpxDownloadToDevice"},
        {20, "HpxUploadFromDevice"}, {85, "HpxReadVersionText"}, {87, "HpxReadInfoText"},
    };
    HpxLibrary present(tav::hpx::programLibraryPath());
    for (const auto& [ordinal, name] : table) {
        EXPECT_STREQ(tav::hpx::routineOfOrdinal(ordinal), name);
        // Binding by number and by name must reach the same address, not just routines that behave
        // alike.
        EXPECT_EQ(present.routineByOrdinal(ordinal), present.routine(name));
    }
    // A number outside the table gives null from the plain lookup, but an exception when a routine
    // is to be bound.
    EXPECT_EQ(tav::hpx::routineOfOrdinal(2), nullptr);
    EXPECT_THROW(present.routineByOrdinal(2), BindError);
}

// A copy installed as <device>/Windows/ORVHPX.DLL serves that device's controller, whatever the
// panel variable says, and maps device paths into the device's own files.
TEST(HpxBinding, CopyOnASimulatedCeDevice) {
    const fs::path scratch = scratchFolder("ce");
    const fs::path device = scratch / "CE";
    fs::create_directories(device / "Windows");
    // Both the file name and the folder name Windows matter: location() recognizes a CE device by
    // these two alone.
    fs::copy_file(tav::hpx::programLibraryPath(), device / "Windows" / HPX_CE_LIBRARY_FILE);
    writeFile(device / "Controller" / HPX_FILE_DESCRIPTOR, "[Device]\nType=10\n");
    writeFile(scratch / "Panel" / HPX_FILE_DESCRIPTOR, "[Device]\nType=9\n");
    // The variable points to a valid second device of type 9, so reading type 10 below proves that
    // the library's own place wins.
    ScopedEnv env(HPX_PANEL_DEVICE_VARIABLE, scratch / "Panel");

    HpxLibrary ce(device / "Windows" / HPX_CE_LIBRARY_FILE);
    std::int32_t type = 0;
    ASSERT_EQ(ce.ReadDeviceType(&type), 1);
    EXPECT_EQ(type, 10);

    // It has to be a real key configuration, because both transfer directions check the contents
    // before they write.
    const std::string file = keyConfiguration(scratch, "ce");
    writeFile(device / "Files" / "LYT.LYT", file);
    EXPECT_NE(ce.DownloadToDevice(u"\\lyt.lyt", nullptr, 0), 0) << "device paths ignore case";
    EXPECT_TRUE(readFile(device / "Controller" / HPX_FILE_CONTROLLER) == file);
    // Saved.lyt does not exist yet; a missing last part is accepted so that an upload can create
    // it.
    EXPECT_NE(ce.UploadFromDevice(u"\\Saved.lyt", nullptr, 0), 0);
    EXPECT_TRUE(readFile(device / "Files" / "Saved.lyt") == file);

    // A valid file just outside the Files folder: if a path got out, the download would succeed
    // and the test would notice.
    writeFile(device / "Secret.lyt", file);
    for (const char16_t* bad : {u"\\..\\Secret.lyt", u"\\", u"\\a\\\\b", u"\\.\\LYT.LYT"}) {
        // Cleared first, so the code read afterwards must come from this call and not from the one
        // before.
        SetLastError(0);
        EXPECT_EQ(ce.DownloadToDevice(bad, nullptr, 0), 0);
        EXPECT_EQ(GetLastError(), tav::win::ERROR_INVALID_NAME);
    }
    // The link leads to the folder above Files. Its name is well formed, so the refusal has to
    // come from the check on the resolved path, with access denied instead of invalid name.
    fs::create_symlink(device, device / "Files" / "out");
    EXPECT_EQ(ce.DownloadToDevice(u"\\out\\Secret.lyt", nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), tav::win::ERROR_ACCESS_DENIED);
    EXPECT_EQ(ce.UploadFromDevice(u"\\out", nullptr, 0), 0) << "a link is never written through";
    EXPECT_EQ(GetLastError(), tav::win::ERROR_ACCESS_DENIED);
}

} // namespace

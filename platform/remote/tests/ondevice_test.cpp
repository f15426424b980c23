// What a program on the simulated CE device uses: its libraries, found only in Windows/.
#include "remote/ondevice.h"

#include "cedevicefixture.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace tav::remote;
namespace fs = std::filesystem;

namespace {

// Call this once per test, since scratchFolder empties the folder and a second call would remove
// the device.
fs::path deviceFolder() {
    return cetest::scratchFolder("ondevice") / "CE";
}

// The plain name lies between the leading "?" and the first "@@". A name lacking either mark, or
// with nothing between them, gives nullopt.
TEST(OnDevice, UndecoratedNames) {
    EXPECT_EQ(undecoratedName("?BsCheckPlatform@@YAHXZ"), "BsCheckPlatform");
    EXPECT_EQ(undecoratedName("LmCheckPlatform"), std::nullopt);
    EXPECT_EQ(undecoratedName("?@@YAHXZ"), std::nullopt);
    EXPECT_EQ(undecoratedName("?Name"), std::nullopt);
}

TEST(OnDevice, SystemLibrariesAnswerFromTheDescriptor) {
    const fs::path device = deviceFolder();
    cetest::CeDeviceSpec spec;
    // The two answers differ from each other and from the default 0, so a mixed-up library or an
    // unread descriptor shows.
    spec.bsCheckPlatform = 1;
    spec.lmCheckPlatform = 7;
    cetest::makeCeDevice(device, spec);
    const auto bs = DeviceLibrary::load(device, "bssys.dll");
    ASSERT_TRUE(bs) << "found without regard to case";
    auto* check = reinterpret_cast<std::int32_t (*)()>(bs->routine("?BsCheckPlatform@@YAHXZ"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check(), 1);
    const auto lm = DeviceLibrary::load(device, "LMSYS.DLL");
    ASSERT_TRUE(lm);
    EXPECT_EQ(reinterpret_cast<std::int32_t (*)()>(lm->routine("LmCheckPlatform"))(), 7);
    // The library exports only the plain name, so the decorated one must lead to the same address.
    EXPECT_EQ(lm->routine("?LmCheckPlatform@@YAHXZ"), lm->routine("LmCheckPlatform"));
    EXPECT_EQ(lm->routine("BsCheckPlatform"), nullptr);
}

TEST(OnDevice, LibrariesOnlyFromThePrivateWindowsFolder) {
    const fs::path device = deviceFolder();
    cetest::CeDeviceSpec spec;
    spec.lmsys = false;
    cetest::makeCeDevice(device, spec);
    std::string why;
    EXPECT_FALSE(DeviceLibrary::load(device, "LMSYS.DLL", &why));
    EXPECT_NE(why.find("not found"), std::string::npos) << why;
    // A loadable library under the wanted name makes its place the only reason for refusal.
    fs::copy_file(device / "Windows" / "BSSYS.DLL", device / "Files" / "LMSYS.DLL");
    EXPECT_FALSE(DeviceLibrary::load(device, "LMSYS.DLL")) << "the root folder is not searched";
    // The file does exist at this relative path, so a name with either kind of separator must not
    // be followed out of Windows.
    EXPECT_FALSE(DeviceLibrary::load(device, "..\\Files\\LMSYS.DLL"));
    EXPECT_FALSE(DeviceLibrary::load(device, "../Files/LMSYS.DLL"));
    ::chmod((device / "Windows" / "BSSYS.DLL").c_str(), 0622);
    // Mode 0622 lets group and others write, which is enough to refuse a library that is in the
    // right folder.
    EXPECT_FALSE(DeviceLibrary::load(device, "BSSYS.DLL", &why));
    EXPECT_NE(why.find("writable by group or others"), std::string::npos) << why;
}

} // namespace

// The platform probe on simulated CE devices: the three tests and their order, the device type
// table, and the registry value it leaves (or the exit code 31 when it cannot).
#include "platformprobe.h"

#include "cedevicefixture.h"
#include "remote/deviceregistry.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

// POSIX leaves the declaration of this variable to the program; runProgram copies it for the
// process it starts.
extern char** environ;

using cetest::CeDeviceSpec;
using namespace tav;
namespace fs = std::filesystem;

namespace {

fs::path deviceFolder() {
    return cetest::scratchFolder("probe") / "CE";
}

// The Platform value the device's registry holds; nullopt when there is none.
std::optional<std::uint32_t> platformValue(const fs::path& device) {
    const auto reg = remote::loadRegistry(device / "registry.reg");
    const remote::RegValue* v =
        reg ? reg->value(remote::RegRoot::LocalMachine, "SOFTWARE", "Platform") : nullptr;
    // A value of another type counts as absent, so each comparison with a number also checks that
    // it was stored as REG_DWORD.
    if (v == nullptr || v->type != remote::REG_DWORD) {
        return std::nullopt;
    }
    return v->dword;
}

TEST(PlatformProbe, DeviceTypeTable) {
    // Written out again rather than shared with the probe, so a slip in either table shows up. The
    // last four pairs lie outside it: just below 4, just above 15, zero and a negative type.
    const std::pair<std::int32_t, std::int32_t> table[] = {
        {4, 2},   {5, 4},   {6, 6},   {7, 5},   {8, 7}, {9, 8},  {10, 9}, {11, 8},
        {12, 11}, {13, 13}, {14, 12}, {15, 10}, {3, 0}, {16, 0}, {0, 0},  {-1, 0},
    };
    for (const auto& [type, platform] : table) {
        EXPECT_EQ(probe::platformOfDeviceType(type), platform) << "type " << type;
    }
}

TEST(PlatformProbe, TestsInOrderTheLaterOverriding) {
    struct Case {
        const char* name;
        CeDeviceSpec spec;
        std::uint32_t platform;
    };
    // The three libraries are present unless a case says otherwise, and an empty type stands for a
    // device interface that reports none.
    const auto device = [](int bs, int lm, std::optional<int> type, bool bssys = true,
                           bool lmsys = true, bool orvhpx = true) {
        CeDeviceSpec s;
        s.bsCheckPlatform = bs;
        s.lmCheckPlatform = lm;
        s.controllerType = type;
        s.bssys = bssys;
        s.lmsys = lmsys;
        s.orvhpx = orvhpx;
        return s;
    };
    // In the first case all the answers are set but no library is there to give them, hence 0.
    // With type 10 the operator panel's 1 is replaced by 9, while types 3 and 16 replace it by 0.
    // Without a type the earlier number stays, so 1 or 3 is expected.
    const Case cases[] = {
        {"no library", device(1, 1, 10, false, false, false), 0},
        {"operator panel, type 10", device(1, 0, 10), 9},
        {"hand-held panel alone", device(0, 1, std::nullopt, false, true, false), 3},
        {"hand-held panel, device interface without device", device(0, 1, std::nullopt), 3},
        {"operator panel, type 3", device(1, 0, 3), 0},
        {"operator panel, type 16", device(1, 0, 16), 0},
        {"operator panel, device interface fails", device(1, 0, std::nullopt), 1},
        {"both system libraries", device(1, 1, std::nullopt), 3},
        {"only an answer of 1 counts", device(2, 0, std::nullopt), 0},
        {"device interface alone, type 6", device(0, 0, 6, false, false, true), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = deviceFolder();
        cetest::makeCeDevice(folder, c.spec);
        // Detection is checked alone before the whole run, which tells a wrong number from a wrong
        // write.
        EXPECT_EQ(probe::detectPlatform(folder), static_cast<std::int32_t>(c.platform));
        EXPECT_EQ(probe::runProbe(folder), probe::kExitWritten);
        EXPECT_EQ(platformValue(folder), c.platform);
    }
}

TEST(PlatformProbe, EveryRunWritesAnew) {
    const fs::path folder = deviceFolder();
    CeDeviceSpec spec;
    // The file starts with 9 and this device yields 0, so a run that skipped writing an
    // unrecognised platform would fail here. Other shows that saving carries the key's remaining
    // values along.
    spec.registry = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n"
                    "\"Platform\"=dword:00000009\r\n\"Other\"=\"kept\"\r\n";
    cetest::makeCeDevice(folder, spec);
    EXPECT_EQ(probe::runProbe(folder), probe::kExitWritten);
    EXPECT_EQ(platformValue(folder), 0u) << "the earlier run's number is not kept";
    const auto reg = remote::loadRegistry(folder / "registry.reg");
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->value(remote::RegRoot::LocalMachine, "SOFTWARE", "Other")->text, "kept");
}

TEST(PlatformProbe, KeyThatCannotBeOpenedEndsWith31) {
    struct Case {
        const char* name;
        std::optional<std::string> registry; // nullopt: no file
        bool readOnly;
    };
    const Case cases[] = {
        {"read-only registry", CeDeviceSpec{}.registry, true},
        {"no registry", std::nullopt, false},
        {"no SOFTWARE key", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\System]\r\n", false},
        {"damaged registry", "[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\nnonsense\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = deviceFolder();
        CeDeviceSpec spec;
        // Type 9 gives platform 8, so there is a number to write and only the registry can stop
        // the run.
        spec.controllerType = 9;
        cetest::makeCeDevice(folder, spec);
        const fs::path file = folder / "registry.reg";
        // Clears any registry the fixture made, so that the case without one really has no file;
        // remove does not fail when there is nothing to delete.
        fs::remove(file);
        if (c.registry) {
            cetest::writeText(file, *c.registry);
        }
        // The mode changes only after the text is written, since the file could otherwise refuse
        // the test's own writing.
        if (c.readOnly) {
            ::chmod(file.c_str(), 0444);
        }
        EXPECT_EQ(probe::runProbe(folder), probe::kExitNoKey);
        // A missing registry must stay missing: the probe may not create one.
        EXPECT_EQ(fs::exists(file), c.registry.has_value());
        if (c.registry) {
            // The raw bytes are compared, line ends included, because a load and save could alter
            // the text while keeping its values.
            std::ifstream in(file, std::ios::binary);
            const std::string now((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(now, *c.registry) << "nothing written";
        }
    }
}

// Runs the program as the remote API starts it: device named by TAVORA_CE_DEVICE.
int runProgram(const fs::path& device) {
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        // An inherited entry is dropped; with the name present twice the child might read the old
        // device folder.
        if (std::string_view(*e).rfind("TAVORA_CE_DEVICE=", 0) != 0) {
            env.emplace_back(*e);
        }
    }
    env.push_back("TAVORA_CE_DEVICE=" + device.string());
    std::vector<char*> envp;
    // The pointers are taken only after the last string is in, because growing env could move the
    // strings and leave envp pointing at freed memory. For the same reason env must outlive the
    // spawn call.
    for (auto& s : env) {
        envp.push_back(s.data());
    }
    envp.push_back(nullptr);
    std::string program = TAV_PLATFORM_PROBE;
    char* argv[] = {program.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, so anything but 0 means that
    // no child exists to wait for.
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
        return -1;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which cannot be mistaken for an exit code, as those run
    // from 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PlatformProbe, TheProgramAndItsCeBuilds) {
    const fs::path folder = deviceFolder();
    CeDeviceSpec spec;
    spec.bsCheckPlatform = 1;
    spec.controllerType = 10;
    cetest::makeCeDevice(folder, spec);
    EXPECT_EQ(runProgram(folder), 0);
    // BSSYS.DLL gives 1 and type 10 then gives 9, so the override is also seen in the started
    // program.
    EXPECT_EQ(platformValue(folder), 9u);
    ::chmod((folder / "registry.reg").c_str(), 0444);
    // The same device has just succeeded, so only the changed file mode can account for the 31.
    EXPECT_EQ(runProgram(folder), 31);

    const fs::path cetools = fs::path(TAV_PLATFORM_PROBE).parent_path() / "CETools";
    // The two CE programs are only looked for beside the host program, not started.
    for (const char* build : {"PlatformProbe_ARM.exe", "PlatformProbe_X86.exe"}) {
        EXPECT_TRUE(fs::exists(cetools / build)) << build;
    }
}

} // namespace

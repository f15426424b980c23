// Shared pieces of the device tests: a scratch folder per test, a simulated CE device there,
// the user's option WindowsCESupport, and a target systems folder made of one-line files.
#pragma once

#include "cedevicefixture.h"
#include "model/clsregistry.h"
#include "platform/registry.h"
#include "scopedenv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace devtest {

namespace fs = std::filesystem;

inline fs::path scratchFolder() {
    return cetest::scratchFolder("devices");
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The user's option WindowsCESupport as raw bytes; nullopt removes it. The options key exists.
inline void setCeSupportOption(const std::optional<std::string>& value) {
    using namespace tav::registry;
    const char* key = tav::model::clsRegistry::KeyOptions;
    ASSERT_TRUE(createKey(Hive::User, key));
    if (value) {
        ASSERT_TRUE(writeValue(Hive::User, key, "WindowsCESupport", *value));
    } else {
        deleteValue(Hive::User, key, "WindowsCESupport");
    }
}

inline std::optional<std::string> ceSupportOption() {
    return tav::registry::readValue(tav::registry::Hive::User, tav::model::clsRegistry::KeyOptions,
                                    "WindowsCESupport");
}

// Points the device variable at a device made in the scratch folder for the test's life.
class CeDevice {
public:
    explicit CeDevice(const fs::path& scratch, const cetest::CeDeviceSpec& spec = {},
                      bool create = true)
        : folder(scratch / "CE"), env(tav::remote::kCeDeviceVariable, folder) {
        if (create) {
            cetest::makeCeDevice(folder, spec);
        }
    }
    fs::path files() const { return folder / tav::remote::kFilesFolder; }
    void setRegistry(const std::string& text) const {
        cetest::writeText(folder / tav::remote::kRegistryFile, text);
    }

    fs::path folder;
    tav::testing::ScopedEnv env;
};

inline std::string registryWithPlatform(const std::string& value) {
    return "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n\"Platform\"=" + value + "\r\n";
}

} // namespace devtest

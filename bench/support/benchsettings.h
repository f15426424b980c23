// A private user hive with the installation's settings, so that the benchmark's loads read real
// values; made once per program under the temporary folder and removed when the program ends.
#pragma once

#include "element/helpscale.h"
#include "model/clsregistry.h"

#include <QString>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace tav::bench {

// `area` names the hive's folder, <temp>/<area>-<pid>.
inline void prepareSettings(const char* area) {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                       (std::string(area) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home / "config");
    static const struct Cleanup {
        std::filesystem::path folder;
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } cleanup{home};
    ::setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    if (std::getenv("TAVORA_ROOT") == nullptr) {
        ::setenv("TAVORA_ROOT", TAV_SOURCE_DATA_DIR, 1);
    }
    const model::clsRegistry registry;
    for (const char* key : {model::clsRegistry::KeyOptions, model::clsRegistry::KeyParameters}) {
        registry.CopyRegTree(model::HKEY_LOCAL_MACHINE, QString::fromLatin1(key),
                             model::HKEY_CURRENT_USER, QString::fromLatin1(key));
    }
    element::OverrideScreenDpi(96);
}

} // namespace tav::bench

// Test support shared by the controls' tests: a private home for the running test with the
// installation's settings in its user hive, user settings and data files.
#pragma once

#include "model/clsregistry.h"
#include "platform/registry.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace tav::element::test {

// Empties <test program's home>/<area>/<suite>.<case> into `home` (under the test program's own
// home, as the same case may run offscreen and under Xvfb at the same time), points the XDG
// config, data and runtime folders into it and the installation at the source tree's data/, and
// copies the installation's options and parameters into the user hive.
inline void PrepareTestHome(const std::string& area, std::filesystem::path& home) {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name) {
        if (ch == '/') {
            ch = '_';
        }
    }
    const char* base = std::getenv("TAV_TEST_HOME");
    home = fs::path(base != nullptr ? base : TAV_TEST_BINARY_DIR) / area / name;
    fs::remove_all(home);
    fs::create_directories(home / "config");
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    setenv("TAVORA_ROOT", TAV_SOURCE_DATA_DIR, 1);
    const model::clsRegistry registry;
    for (const char* key : {model::clsRegistry::KeyOptions, model::clsRegistry::KeyParameters}) {
        ASSERT_EQ(registry.CopyRegTree(model::HKEY_LOCAL_MACHINE, QString::fromLatin1(key),
                                       model::HKEY_CURRENT_USER, QString::fromLatin1(key)),
                  0);
    }
}

// A value of the user hive's options or parameters.
inline void SetUserOption(const std::string& name, const std::string& value) {
    ASSERT_TRUE(
        registry::writeValue(registry::Hive::User, model::clsRegistry::KeyOptions, name, value));
}
inline void SetUserParameter(const std::string& name, const std::string& value) {
    ASSERT_TRUE(
        registry::writeValue(registry::Hive::User, model::clsRegistry::KeyParameters, name, value));
}

// Writes `body` to `path` with each "\n" as CR LF, as the data files end their lines; the path
// as the controls take file names.
inline QString WriteCrLfFile(const std::filesystem::path& path, const std::string& body) {
    std::string text;
    for (const char ch : body) {
        if (ch == '\n') {
            text += "\r\n";
        } else {
            text += ch;
        }
    }
    std::ofstream(path, std::ios::binary) << text;
    return QFile::decodeName(path.c_str());
}

} // namespace tav::element::test

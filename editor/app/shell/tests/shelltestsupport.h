// Test support for the editor's shell: every test gets its own user settings, application data
// and private temporary folder under the test program's home, the installation's data as its
// installation, a dialog script that answers every message, and a fresh editor state.
#pragma once

#include <editorstate/projectstate.h>
#include <platform/dialogs.h>
#include <platform/registry.h>

#include "scopedenv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <sstream>

namespace tav::editor::testing {

namespace fs = std::filesystem;

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& ch : name) {
            if (ch == '/') {
                ch = '_';
            }
        }
        const char* home = std::getenv("TAV_TEST_HOME");
        m_home = fs::path(home ? home : TAV_TEST_BINARY_DIR) / "cases" / name;
        fs::remove_all(m_home);
        fs::create_directories(m_home / "runtime");
        fs::permissions(m_home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        m_env.emplace_back("XDG_CONFIG_HOME", m_home / "config");
        m_env.emplace_back("XDG_DATA_HOME", m_home / "data");
        m_env.emplace_back("XDG_RUNTIME_DIR", m_home / "runtime");
        m_env.emplace_back("TAVORA_ROOT", fs::path(TAV_SOURCE_DATA_DIR));
        m_dialogs.emplace();
        editorState().reset();
    }
    void TearDown() override {
        m_dialogs.reset();
        editorState().reset();
    }

    // Points the installation root somewhere else (for the lifetime of the test).
    void setInstallationRoot(const fs::path& root) { m_env.emplace_back("TAVORA_ROOT", root); }

    fs::path userHive() const { return m_home / "config" / "Tavora" / "HKCU.reg"; }
    fs::path userLayout() const { return m_home / "data" / "Tavora" / "ORV.TAV.Layout.dsl"; }
    fs::path home() const { return m_home; }
    tav::dialogs::ScriptedDialogs& dialogs() { return *m_dialogs; }

    static std::string readFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static void writeFile(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }

    // A user value, nullopt when missing.
    static std::optional<std::string> userValue(const char* key, const char* name) {
        return tav::registry::readValue(tav::registry::Hive::User, key, name);
    }
    static bool setUserValue(const char* key, const char* name, const std::string& value) {
        tav::registry::createKey(tav::registry::Hive::User, key);
        return tav::registry::writeValue(tav::registry::Hive::User, key, name, value);
    }

private:
    fs::path m_home;
    std::list<tav::testing::ScopedEnv> m_env;
    std::optional<tav::dialogs::ScriptedDialogs> m_dialogs;
};

} // namespace tav::editor::testing

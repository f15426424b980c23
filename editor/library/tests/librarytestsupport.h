// Test support for the library commands: each case gets a scratch copy of the installation (so
// that templates, library files and target systems land there), its own user settings and
// private temporary folder, a dialog script and a fresh editor state.
#pragma once

#include <editorstate/projectstate.h>
#include <model/clslanguage.h>
#include <platform/dialogs.h>

#include "scopedenv.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <filesystem>
#include <fstream>
#include <list>
#include <optional>
#include <sstream>

namespace tav::library::testing {

namespace fs = std::filesystem;

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& ch : name) {
            if (ch == '/') {
                ch = '_';
            }
        }
        m_home = fs::path(TAV_TEST_BINARY_DIR) / "library-cases" / name;
        fs::remove_all(m_home);
        fs::create_directories(m_home / "runtime");
        fs::permissions(m_home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
        fs::copy(fs::path(TAV_SOURCE_DATA_DIR), root(), fs::copy_options::recursive);
        m_env.emplace_back("XDG_CONFIG_HOME", m_home / "config");
        m_env.emplace_back("XDG_DATA_HOME", m_home / "data");
        m_env.emplace_back("XDG_RUNTIME_DIR", m_home / "runtime");
        m_env.emplace_back("TAVORA_ROOT", root());
        m_dialogs.emplace();
        editor::editorState().reset();
    }
    void TearDown() override {
        m_dialogs.reset();
        editor::editorState().reset();
    }

    fs::path home() const { return m_home; }
    fs::path root() const { return m_home / "root"; }
    QString rootQ(const std::string& relative = {}) const {
        return QString::fromStdString((root() / relative).string());
    }
    dialogs::ScriptedDialogs& script() { return *m_dialogs; }

    static QString Text(int id) { return model::clsLanguage().LoadLanguageStringX(id); }

    // The texts of the messages asked, in order.
    QStringList messages() const {
        QStringList texts;
        for (const auto& asked : m_dialogs->asked()) {
            if (asked.kind == dialogs::Asked::Kind::Message) {
                texts << asked.text;
            }
        }
        return texts;
    }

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

private:
    fs::path m_home;
    std::list<tav::testing::ScopedEnv> m_env;
    std::optional<dialogs::ScriptedDialogs> m_dialogs;
};

} // namespace tav::library::testing

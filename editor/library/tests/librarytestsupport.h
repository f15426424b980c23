// Test support for the library commands: the shell's test frame (own user settings, private
// temporary folder, dialog script, fresh editor state) over a scratch copy of the installation,
// so that templates, library files and target systems land there.
#pragma once

#include "shelltestsupport.h"

#include <model/clslanguage.h>

#include <QString>
#include <QStringList>

namespace tav::library::testing {

namespace fs = std::filesystem;

class LibraryTest : public editor::testing::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        fs::copy(fs::path(TAV_SOURCE_DATA_DIR), root(), fs::copy_options::recursive);
        setInstallationRoot(root());
    }

    fs::path root() const { return home() / "root"; }
    QString rootQ(const std::string& relative = {}) const {
        return QString::fromStdString((root() / relative).string());
    }
    tav::dialogs::ScriptedDialogs& script() { return dialogs(); }

    static QString Text(int id) { return model::clsLanguage().LoadLanguageStringX(id); }

    // The texts of the messages asked, in order.
    QStringList messages() {
        QStringList texts;
        for (const auto& asked : dialogs().asked()) {
            if (asked.kind == tav::dialogs::Asked::Kind::Message) {
                texts << asked.text;
            }
        }
        return texts;
    }
};

} // namespace tav::library::testing

/*
 * Runs the program's start as one sequence: take the single-instance lock, bring the user settings
 * up to date, check the language, then show the splash or the main window and open a project named
 * on the command line. Main stops at the first step that fails, tells the user in a dialog and
 * returns false. The lock comes first, so a second process ends before it touches the settings.
 * m_main stays empty until ShowMainWindow runs, directly or through the splash's callback.
 */
#include "editorshell/startup.h"

#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <platform/dialogs.h>

#include <QApplication>
#include <QTimer>

#include <exception>

namespace tav::editor {

namespace {

const QString kTitle = QStringLiteral("Orvel Tavora");
const QString kCannotStart = QStringLiteral(
    "Can not start the program. Maybe the wrong version of the language is activated or the "
    "installation is corrupt!");

} // namespace

// Takes the whole line as one path and compares its last three letters without regard to case.
// With quotes around /a/b.tvp the text has ten characters: the closing quote is dropped to read
// the extension, and mid(1, 8) leaves the bare path.
std::optional<QString> CommandLineProject(const QString& commandLine) {
    const QString trimmed = commandLine.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    const bool quoted = trimmed.startsWith(QLatin1Char('"'));
    const QString extension = quoted ? trimmed.chopped(1).right(3) : trimmed.right(3);
    if (extension.toUpper() != QLatin1String("TVP")) {
        return std::nullopt;
    }
    return quoted ? trimmed.mid(1, trimmed.size() - 2) : trimmed;
}

Startup::Startup(MainWindowParts parts) : m_parts(std::move(parts)) {}

Startup::~Startup() = default;

void Startup::ShowMainWindow() {
    if (m_main) {
        return;
    }
    m_main = std::make_unique<frmMain>(m_parts);
    m_main->Load();
    m_main->show();
}

bool Startup::Main(const QString& commandLine) {
    try {
        QString reason;
        switch (m_instance.acquire(&reason)) { // 2
        case SingleInstance::Result::AlreadyRunning:
            tav::dialogs::critical(nullptr, kTitle,
                                   tav::model::clsLanguage().LoadLanguageStringX(5816));
            return false;
        case SingleInstance::Result::FolderRefused:
            tav::dialogs::critical(
                nullptr, kTitle,
                QStringLiteral("Can not start the program: the private temporary folder is "
                               "refused. %1")
                    .arg(reason));
            return false;
        case SingleInstance::Result::Acquired:
            break;
        }
        if (InitUserSettings() != 0) { // 3
            tav::dialogs::critical(nullptr, kTitle,
                                   QStringLiteral("Can not create user specific registry values "
                                                  "under HKEY_CURRENT_USER."));
            return false;
        }
        if (tav::model::clsLanguage().CheckIfLanguageDLLIsInstalled() != 0) { // 4
            tav::dialogs::critical(nullptr, kTitle, kCannotStart);
            return false;
        }
        // The option is read only for a blank command line; a named project skips the splash.
        const bool splash = commandLine.trimmed().isEmpty() &&
                            tav::model::clsRegistry().LoadTavoraUserSpecificOption(
                                tav::model::enumWinEditShowSplashScreen);
        if (splash) { // 5
            m_splash = std::make_unique<frmSplash>([this] { ShowMainWindow(); });
            m_splash->Load();
        } else {
            ShowMainWindow();
        }
        QApplication::processEvents();
        // A project implies a non-blank command line, so ShowMainWindow has already run and m_main
        // can serve as the timer's context. Qt drops the call if that window is destroyed first.
        if (const auto project = CommandLineProject(commandLine)) { // 6
            QTimer::singleShot(kOpenDelayMs, m_main.get(), [this, path = *project] {
                QApplication::processEvents();
                if (m_main) {
                    m_main->OpenProject(path);
                }
            });
        }
        return true;
    } catch (const std::exception&) { // 7
        tav::dialogs::critical(nullptr, kTitle, kCannotStart);
        return false;
    }
}

} // namespace tav::editor

// OrvTavora: the key layout editor.
#include <editorshell/editorparts.h>
#include <editorshell/startup.h>
#ifdef TAV_HAVE_EDITOR_WINDOWS
#include <editorwindows/editorwindows.h>
#endif

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvTavora"));
    // The editor's command line is one path; blanks in it come as several arguments.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    tav::editor::MainWindowParts parts = tav::editor::EditorParts();
#ifdef TAV_HAVE_EDITOR_WINDOWS
    tav::editor::AddEditorWindows(parts);
#endif
    tav::editor::Startup startup(std::move(parts));
    if (!startup.Main(commandLine)) {
        return 1;
    }
    return QApplication::exec();
}

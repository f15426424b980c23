// OrvTavora: the key layout editor.
#include <editorapp/editorparts.h>
#include <editorshell/startup.h>

#include <QApplication>
#include <QStringList>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvTavora"));
    // The editor's command line is one path; blanks in it come as several arguments.
    const QString commandLine = QApplication::arguments().mid(1).join(QLatin1Char(' '));
    tav::editor::Startup startup(tav::editor::EditorParts());
    if (!startup.Main(commandLine)) {
        return 1;
    }
    return QApplication::exec();
}

// Test helper: prints the MIME type Qt's database gives each argument, one per line, so that a
// test can ask a fresh process what the desktop now knows.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QMimeDatabase db;
    for (const QString& file : app.arguments().mid(1)) {
        const QMimeType type = db.mimeTypeForFile(file);
        out << type.name() << '\t' << type.comment() << '\n';
    }
    return 0;
}

#include "platform/launcher.h"

#include "platform/paths.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

namespace tav::launcher {
namespace {

RecordingLauncher* g_recorder = nullptr;

void setError(QString* error, const QString& why) {
    if (error != nullptr) {
        *error = why;
    }
}

// An entry of a folder, found as the installation's data names it (exact first, then without
// regard to case); "" when there is none.
QString findIn(const QString& folder, const QString& name, paths::EntryKind kind) {
    const auto found = paths::findInFolder(QFile::encodeName(folder).toStdString(),
                                           QFile::encodeName(name).toStdString(), kind);
    return found ? QFile::decodeName(QByteArray::fromStdString(found->string())) : QString();
}

} // namespace

// Every address reaches the desktop here: QDesktopServices hands it to the desktop's opener as a
// URL, never as a command line.
struct Opener {
    static bool open(const QUrl& url, QString* error) {
        bool ok = false;
        if (g_recorder != nullptr) {
            g_recorder->opened_.push_back(url);
            ok = g_recorder->succeed_;
        } else {
            ok = QDesktopServices::openUrl(url);
        }
        if (!ok) {
            setError(
                error,
                QStringLiteral("%1: the desktop could not open it").arg(url.toDisplayString()));
        }
        return ok;
    }
};

bool openHelp(const QString& helpFile, int topic, QString* error) {
    const QFileInfo info(helpFile);
    const QString suffix = info.suffix().toLower();
    QString page;
    if ((suffix == QLatin1String("html") || suffix == QLatin1String("htm")) && info.isFile()) {
        page = info.absoluteFilePath();
    } else {
        const QString folder =
            findIn(info.path(), info.completeBaseName(), paths::EntryKind::Folders);
        if (!folder.isEmpty()) {
            if (topic != 0) {
                page =
                    findIn(folder, QStringLiteral("%1.html").arg(topic), paths::EntryKind::Files);
            }
            if (page.isEmpty()) {
                page = findIn(folder, QStringLiteral("index.html"), paths::EntryKind::Files);
            }
        }
    }
    if (page.isEmpty()) {
        setError(error, QStringLiteral("%1: no help pages were found").arg(helpFile));
        return false;
    }
    return Opener::open(QUrl::fromLocalFile(QFileInfo(page).absoluteFilePath()), error);
}

QUrl webAddress(const QString& base, const QStringList& segmentsFromData, QString* error) {
    QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        setError(error, QStringLiteral("\"%1\" is not an absolute web address").arg(base));
        return {};
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        setError(error,
                 QStringLiteral("\"%1\" is refused: only http and https addresses are opened")
                     .arg(base));
        return {};
    }
    if (url.host().isEmpty()) {
        setError(error, QStringLiteral("\"%1\" names no host").arg(base));
        return {};
    }
    QString path = url.path(QUrl::FullyEncoded);
    for (const QString& segment : segmentsFromData) {
        if (segment.isEmpty()) {
            continue;
        }
        // A dot segment would take the address out of its base path when it is normalised, and
        // encoding does not help: "%2E" is decoded again, and browsers read "%2e%2e" as "..".
        if (segment == QLatin1String(".") || segment == QLatin1String("..")) {
            setError(error, QStringLiteral("\"%1\" cannot be part of a web address under \"%2\"")
                                .arg(segment, base));
            return {};
        }
        if (!path.endsWith(QLatin1Char('/'))) {
            path += QLatin1Char('/');
        }
        // Every byte but the unreserved ones is encoded, '/', '?', '#' and '%' included, so a
        // text from data stays one segment.
        path += QString::fromLatin1(QUrl::toPercentEncoding(segment));
    }
    url.setPath(path, QUrl::StrictMode);
    if (!url.isValid()) {
        setError(error, QStringLiteral("\"%1\" does not make a valid web address").arg(base));
        return {};
    }
    return url;
}

bool openWebPage(const QString& base, const QStringList& segmentsFromData, QString* error) {
    const QUrl url = webAddress(base, segmentsFromData, error);
    return url.isValid() && Opener::open(url, error);
}

bool openDocument(const QString& path, QString* error) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        setError(error, QStringLiteral("%1: the document does not exist").arg(path));
        return false;
    }
    return Opener::open(QUrl::fromLocalFile(info.absoluteFilePath()), error);
}

RecordingLauncher::RecordingLauncher(bool succeed) : succeed_(succeed), previous_(g_recorder) {
    g_recorder = this;
}

RecordingLauncher::~RecordingLauncher() {
    g_recorder = previous_;
}

} // namespace tav::launcher

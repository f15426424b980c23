/*
 * Splits paths as plain text and answers questions about files and folders. Path2Name, PathName
 * and FileNameWithoutExtension cut at the position lastSeparator finds and do not touch the disk;
 * Count_Files and Short_Name convert the path with toPath and ask the file system. The dialog, the
 * special folders and the opening of documents are left to the platform helpers. No call depends
 * on an earlier one.
 */
#include "common/file.h"

#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/paths.h"

#include <QFile>
#include <filesystem>
#include <fnmatch.h>
#include <limits>

namespace fs = std::filesystem;

namespace tav::common {
namespace {

// The position of the last '/' or '\'; -1 when there is none.
qsizetype lastSeparator(const QString& path) {
    // lastIndexOf gives -1 for a missing separator, so the larger value is the later one:
    // "C:\data/x.ini" gives 7.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

fs::path toPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}

} // namespace

QString File::Path2Name(const QString& strFilePath) const {
    // Without a separator this is mid(0), the whole text.
    return strFilePath.mid(lastSeparator(strFilePath) + 1);
}

QString File::DirectoryBrowser(QWidget* hWndOwner, const QString& strPrompt,
                               const QString& strInitialFolder) const {
    return dialogs::pickFolder(hWndOwner, strPrompt, strInitialFolder);
}

std::int16_t File::Count_Files(const QString& strSource) const {
    const qsizetype cut = strSource.lastIndexOf(QLatin1Char('/'));
    const QString folder = cut < 0    ? QStringLiteral(".")
                           : cut == 0 ? QStringLiteral("/")
                                      : strSource.left(cut);
    QString pattern = strSource.mid(cut + 1);
    // The Windows listing lets "*.*" stand for every name, with or without a dot.
    if (pattern == QLatin1String("*.*")) {
        pattern = QStringLiteral("*");
    }
    std::error_code ec;
    if (!fs::is_directory(toPath(folder), ec)) {
        return -1;
    }
    if (pattern.isEmpty()) {
        return 0;
    }
    const QByteArray patternBytes = QFile::encodeName(pattern);
    long count = 0;
    for (const std::string& name : paths::listFolder(toPath(folder), paths::EntryKind::Files)) {
        // FNM_PERIOD is not set, so '*' also matches a name with a leading dot.
        if (::fnmatch(patternBytes.constData(), name.c_str(), FNM_CASEFOLD) == 0) {
            ++count;
        }
    }
    // 32767 is the largest count that fits; 32768 would turn negative in the cast.
    if (count > std::numeric_limits<std::int16_t>::max()) {
        return -1;
    }
    return static_cast<std::int16_t>(count);
}

QString File::GetTempDirectory() const {
    return QString::fromStdString(folders::privateTempFolder().value_or(std::string()));
}

QString File::FileNameWithoutExtension(const QString& strFileName) const {
    const qsizetype dot = strFileName.lastIndexOf(QLatin1Char('.'));
    // "a.b/c" gives "" because its dot lies before the separator; "a.b/c.txt" gives "a.b/c",
    // folder included.
    if (dot < 0 || dot < lastSeparator(strFileName)) {
        return {};
    }
    return strFileName.left(dot);
}

QString File::PathName(QString strFileName) const {
    const qsizetype cut = lastSeparator(strFileName);
    return cut < 0 ? QString() : strFileName.left(cut);
}

QString File::Short_Name(const QString& Long_Path) const {
    std::error_code ec;
    // With `ec` given, exists reports an error as false instead of throwing.
    if (Long_Path.isEmpty() || !fs::exists(toPath(Long_Path), ec)) {
        return {};
    }
    return Long_Path;
}

QString File::GetSpecialFolder(std::int32_t CSIDL) const {
    return QString::fromStdString(folders::specialFolder(CSIDL));
}

void File::OpenFileWithProgram(const QString& strFileName, StartWindowState state) const {
    Q_UNUSED(state);
    launcher::openDocument(strFileName);
}

} // namespace tav::common

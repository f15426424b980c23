/*
 * Resolves the library and setup folders, finds files in them and performs the copy behind the
 * library's import functions. The folder functions only build paths and create nothing. Callers
 * usually join a folder with a BareName result, ask FindInFolder for an existing spelling and give
 * the outcome to CopyFileAtomic.
 */
#include "library/libraryfiles.h"

#include <model/clsregistry.h>
#include <platform/files.h>
#include <platform/folders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace tav::library {

namespace fs = std::filesystem;

QString LibraryFolder(const QString& relative) {
    QString folder =
        QFile::decodeName(folders::specialFolder(folders::CSIDL_COMMON_APPDATA).c_str());
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    // The trailing slash lets callers append a file name directly: "Hardware/Tvd" becomes
    // ".../Tavora/Hardware/Tvd/", and an argument already ending in a slash gets no second one.
    folder += QStringLiteral("Tavora/") + relative;
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString SetupFolder(const QString& name) {
    try {
        QString folder = model::clsRegistry().TavoraSetupPath();
        if (!folder.endsWith(QLatin1Char('/'))) {
            folder += QLatin1Char('/');
        }
        return folder + name + QLatin1Char('/');
    } catch (const model::RegistryError&) {
        return {};
    }
}

// Without a separator both searches give -1, so the cut starts at 0 and keeps the whole text. A
// path ending in a separator gives "".
QString BareName(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

QString FindInFolder(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // isFile keeps a folder of the same name, or an empty name, from counting as a match.
    if (QFileInfo(dir.filePath(name)).isFile()) {
        return dir.filePath(name);
    }
    QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    entries.sort(Qt::CaseInsensitive);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) {
            return dir.filePath(entry);
        }
    }
    return {};
}

bool CopyFileAtomic(const QString& source, const QString& target, bool replaceReadOnly,
                    QString* error, int* systemError) {
    // Always returns false, so each failing step can report and leave in one statement. Both
    // outputs stay untouched on success.
    const auto fail = [&](const QString& path, const std::error_code& ec) {
        if (systemError) {
            *systemError = ec.value();
        }
        if (error) {
            *error = path + QStringLiteral(": ") + QString::fromStdString(ec.message());
        }
        return false;
    };
    const fs::path from(QFile::encodeName(source).toStdString());
    const fs::path to(QFile::encodeName(target).toStdString());
    std::error_code ec;
    // The source is read before the target is touched, so an unreadable source leaves even the
    // target's mode unchanged.
    const auto content = files::readAll(from, ec, std::size_t(1) << 30);
    if (!content) {
        return fail(source, ec);
    }
    if (replaceReadOnly && files::isReadOnly(to)) {
        fs::permissions(to, fs::perms::owner_write, fs::perm_options::add, ec);
        if (ec) {
            return fail(target, ec);
        }
    }
    if (!files::atomicWrite(to, *content, ec)) {
        return fail(target, ec);
    }
    // A copy of a read-only source would keep nothing read-only: the target's own mode is kept
    // or new, but make sure its owner can write it (a library file must be replaceable).
    fs::permissions(to, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    return true;
}

} // namespace tav::library

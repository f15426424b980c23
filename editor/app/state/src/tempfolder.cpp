/*
 * Derives the project temp folder from the private temp folder of the platform layer, creates it
 * and deletes the files in it. Each call works the path out again through folderPath, so nothing
 * is remembered between calls. Failure shows in the return value, and the reason is written
 * through the error pointer when one is given. Emptying neither creates the folder nor needs it to
 * exist.
 */
#include "editorstate/tempfolder.h"

#include <platform/folders.h>

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::editor {

namespace {

constexpr const char* kFolderName = "TavoraTemp";

void setError(QString* error, const QString& text) {
    if (error) {
        *error = text;
    }
}

QString systemError(const std::string& path, int code) {
    return QStringLiteral("%1: %2").arg(QFile::decodeName(path.c_str()),
                                        QString::fromLocal8Bit(std::strerror(code)));
}

std::optional<std::string> folderPath(QString* error) {
    std::string reason;
    const auto base = tav::folders::privateTempFolder(&reason);
    if (!base) {
        setError(error, QString::fromStdString(reason));
        return std::nullopt;
    }
    // The name is appended without a separator, so the base has to end in '/'.
    return *base + kFolderName;
}

} // namespace

std::optional<QString> ProjectTempFolder(QString* error) {
    const auto path = folderPath(error);
    if (!path) {
        return std::nullopt;
    }
    return QFile::decodeName(path->c_str()) + QLatin1Char('/');
}

bool CreateProjectTempFolder(QString* error) {
    const auto path = folderPath(error);
    if (!path) {
        return false;
    }
    // Creating first and looking only on EEXIST leaves no gap between a check and the creation;
    // mode 0700 gives access to the owner alone.
    if (::mkdir(path->c_str(), 0700) == 0) {
        return true;
    }
    if (errno != EEXIST) {
        setError(error, systemError(*path, errno));
        return false;
    }
    struct stat info {};
    if (::lstat(path->c_str(), &info) != 0) {
        setError(error, systemError(*path, errno));
        return false;
    }
    // lstat describes a link itself, so a link to a folder fails here too.
    if (!S_ISDIR(info.st_mode)) {
        setError(error, QStringLiteral("%1: not a folder").arg(QFile::decodeName(path->c_str())));
        return false;
    }
    return true;
}

std::int32_t EmptyTempFolder(QString* error) {
    const auto path = folderPath(error);
    if (!path) {
        return 1;
    }
    // Opened without following a link, so a link put in the folder's place is never entered.
    const int dirFd = ::open(path->c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dirFd < 0) {
        if (errno == ENOENT) {
            return 0;
        }
        setError(error, systemError(*path, errno));
        return 1;
    }
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        // The text is built before close, which may change errno; a failed fdopendir leaves the
        // descriptor with us.
        setError(error, systemError(*path, errno));
        ::close(dirFd);
        return 1;
    }
    std::int32_t result = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        struct stat info {};
        // Subfolders, links and entries that cannot be examined stay, and do not count as
        // failures.
        if (::fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode)) {
            continue;
        }
        if (::unlinkat(dirFd, name.c_str(), 0) != 0) {
            // The loop goes on after a failed deletion, so the text left is that of the last one.
            setError(error, systemError(*path + "/" + name, errno));
            result = 1;
        }
    }
    ::closedir(dir);
    return result;
}

} // namespace tav::editor

/*
 * Looks up the user, the host and the system folder through POSIX calls and the folder helper. A
 * failed user or host lookup, or a path that does not exist, gives an empty string instead of an
 * error.
 */
#include "common/system.h"

#include "platform/folders.h"

#include <QFile>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tav::common {
namespace {

QString withoutTrailingSlash(const std::string& folder) {
    QString text = QString::fromStdString(folder);
    // The size test keeps the root folder: "/usr//" becomes "/usr", but "/" stays.
    while (text.size() > 1 && text.endsWith(QLatin1Char('/'))) {
        text.chop(1);
    }
    return text;
}

} // namespace

QString System::CurrentUser() const {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found still null. pw_name points into buffer, so it is
    // decoded before buffer goes.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found ||
        !found->pw_name) {
        return {};
    }
    return QFile::decodeName(found->pw_name);
}

QString System::CurrentMachineName() const {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) {
        return {};
    }
    return QString::fromLocal8Bit(name);
}

QString System::Long2ShortPath(const QString& Long_Path) const {
    std::error_code ec;
    if (Long_Path.isEmpty() ||
        !std::filesystem::exists(QFile::encodeName(Long_Path).toStdString(), ec)) {
        return {};
    }
    return Long_Path;
}

QString System::WindowsSystemPath() const {
    return withoutTrailingSlash(folders::systemFolder());
}

QString System::WindowsPath() const {
    return withoutTrailingSlash(folders::systemFolder());
}

} // namespace tav::common

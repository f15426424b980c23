/*
 * Prepares the per-user state the editor needs at start and answers two questions about the
 * process: whether it is the single running instance, and whether its user counts as an
 * administrator. InitUserSettings compares the version stored for the user with the program's own,
 * both as major * 100 + minor, and from that decides whether machine defaults are copied whole or
 * only gaps are filled. Helpers below it report failure by throwing, and InitUserSettings turns
 * that into a dialog and a result of 1. SingleInstance holds a lock file for as long as the object
 * keeps its QLockFile.
 */
#include "editorshell/usersettings.h"

#include "editorversion.h"

#include <model/clsregistry.h>
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/folders.h>
#include <platform/registry.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <grp.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tav::editor {

namespace {

using tav::model::clsRegistry;
using tav::model::HKEY_CURRENT_USER;
using tav::model::HKEY_LOCAL_MACHINE;

const QString kTitle = QStringLiteral("Orvel Tavora");
constexpr const char* kLayoutFileName = "ORV.TAV.Layout.dsl";

// A leading number as the settings texts have always been read: blanks skipped, digits up to
// the first other character; 0 without digits.
std::int32_t leadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace()) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int32_t value = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number, hence the limit to ASCII.
    for (; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i) {
        value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

// Adds the machine key's values that the user key lacks; the user's own values stay.
void copyMissingValues(const std::string& key) {
    using namespace tav::registry;
    Error err;
    // The machine values are read before the user key is created, so a failed read leaves the
    // user's side untouched.
    const auto machine = values(Hive::Machine, key, &err);
    if (!machine) {
        throw std::runtime_error(err.message);
    }
    if (!createKey(Hive::User, key, &err)) {
        throw std::runtime_error(err.message);
    }
    for (const Value& value : *machine) {
        if (!readValue(Hive::User, key, value.name)) {
            if (!writeValue(Hive::User, key, value.name, value.data, &err)) {
                throw std::runtime_error(err.message);
            }
        }
    }
}

void copyDefaultLayout(const QString& from, const QString& to) {
    std::error_code ec;
    const auto content = tav::files::readAll(QFile::encodeName(from).toStdString(), ec);
    if (!content) {
        throw std::runtime_error(QStringLiteral("The default docking layout %1 cannot be read: %2")
                                     .arg(from, QString::fromStdString(ec.message()))
                                     .toStdString());
    }
    const QByteArray target = QFile::encodeName(to);
    struct stat info {};
    // A failed stat, as for a file that does not exist yet, just skips the mode change.
    if (::stat(target.constData(), &info) == 0) {
        // An existing file may carry a read-only mark; it is replaced all the same.
        ::chmod(target.constData(), (info.st_mode & 07777) | S_IWUSR);
    }
    if (!tav::files::atomicWrite(target.toStdString(), *content, ec)) {
        throw std::runtime_error(QStringLiteral("The docking layout %1 cannot be written: %2")
                                     .arg(to, QString::fromStdString(ec.message()))
                                     .toStdString());
    }
}

} // namespace

// The minor number is padded to two digits: major 3 and minor 5 give "3.05", which
// UserSettingsVersionValue reads back as 305, the same as ProgramVersionValue.
QString ProgramSettingsVersion() {
    return QStringLiteral("%1.%2").arg(kVersionMajor).arg(kVersionMinor, 2, 10, QLatin1Char('0'));
}

// The order of versions holds only while the minor number stays below 100; 3 and 100 would equal 4
// and 0.
std::int32_t ProgramVersionValue() {
    return kVersionMajor * 100 + kVersionMinor;
}

// Looks at the first four characters only. An empty text yields 0, so a user without stored
// settings counts as older than any program version above 0.0; a text without a dot yields
// nullopt, which InitUserSettings reports as an error. The part after the dot is a plain number,
// so "3.5" and "3.05" both give 305.
std::optional<std::int32_t> UserSettingsVersionValue(const QString& stored) {
    const QString head = stored.left(4);
    if (head.isEmpty()) {
        return 0;
    }
    const qsizetype dot = head.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        return std::nullopt;
    }
    return leadingNumber(head.left(dot)) * 100 + leadingNumber(head.mid(dot + 1));
}

std::int32_t InitUserSettings() {
    const clsRegistry registry;
    try {
        // No separator is added after the folder, so its text has to end in one; the setup path
        // below gets its slash here.
        const QString userLayout = QFile::decodeName(tav::folders::userAppDataFolder().c_str()) +
                                   QLatin1String(kLayoutFileName);
        const QString defaultLayout =
            registry.TavoraSetupPath() + QLatin1Char('/') + QLatin1String(kLayoutFileName);

        const auto userValue = UserSettingsVersionValue(
            registry.LoadTavoraUserSpecificParameters(tav::model::enumUserSettingsVersion));
        if (!userValue) {
            tav::dialogs::critical(nullptr, kTitle,
                                   QStringLiteral("The registry value UserSettingsVersion does "
                                                  "not contain an . as digit grouping symbol."));
            return 1;
        }
        // Equal versions, or settings written by a later program, are not newer: with 305 stored,
        // a program at 304 only fills gaps.
        const bool newer = ProgramVersionValue() > *userValue;

        for (const char* key : {clsRegistry::KeyWindowPositions, clsRegistry::KeyParameters,
                                clsRegistry::KeyOptions}) {
            const QString name = QLatin1String(key);
            if (newer) {
                if (registry.CopyRegTree(HKEY_LOCAL_MACHINE, name, HKEY_CURRENT_USER, name) != 0) {
                    throw std::runtime_error(
                        QStringLiteral("The default settings %1 cannot be copied into the "
                                       "user's settings.")
                            .arg(name)
                            .toStdString());
                }
            } else if (!registry.RegistryKeysAvailable(HKEY_LOCAL_MACHINE, name, HKEY_CURRENT_USER,
                                                       name)) {
                copyMissingValues(key);
            }
        }

        // A missing layout file is restored even when the version has not changed; an existing one
        // is replaced only by a newer program.
        if (newer || !QFileInfo::exists(userLayout)) {
            QDir().mkpath(QFileInfo(userLayout).absolutePath());
            copyDefaultLayout(defaultLayout, userLayout);
        }

        // The version is stored last. If a step above throws, the old number remains and the next
        // start repeats the whole copy.
        if (newer && registry.SaveTavoraUserSpecificParameters(tav::model::enumUserSettingsVersion,
                                                               ProgramSettingsVersion()) != 0) {
            throw std::runtime_error("UserSettingsVersion cannot be written.");
        }
        return 0;
    } catch (const std::exception& e) {
        tav::dialogs::critical(nullptr, kTitle, QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

// An empty path is the failure signal for acquire. The reason is written only then, and a null
// pointer is allowed.
QString SingleInstance::lockFilePath(QString* reason) {
    std::string why;
    const auto folder = tav::folders::privateTempFolder(&why);
    if (!folder) {
        if (reason) {
            *reason = QString::fromStdString(why);
        }
        return {};
    }
    return QFile::decodeName(folder->c_str()) + QStringLiteral("OrvTavora.lock");
}

SingleInstance::Result SingleInstance::acquire(QString* reason) {
    const QString path = lockFilePath(reason);
    if (path.isEmpty()) {
        return Result::FolderRefused;
    }
    auto lock = std::make_unique<QLockFile>(path);
    // Never stale by age: only a lock whose process is gone is taken over.
    lock->setStaleLockTime(0);
    // A wait of 0 makes a second instance give up at once instead of blocking the start.
    if (!lock->tryLock(0)) {
        // LockFailedError means another process holds the lock; other errors, such as missing
        // permission, are reported as FolderRefused with a reason.
        if (lock->error() == QLockFile::LockFailedError) {
            return Result::AlreadyRunning;
        }
        if (reason) {
            *reason = QStringLiteral("%1 cannot be created").arg(path);
        }
        return Result::FolderRefused;
    }
    // Keeping the object keeps the lock, because QLockFile unlocks in its destructor. On the
    // failing paths the local pointer simply goes away.
    m_lock = std::move(lock);
    return Result::Acquired;
}

bool IsAdmin() {
    // With this option off, the account is not examined and the answer is true.
    if (!clsRegistry().LoadTavoraUserSpecificOption(tav::model::enumAdminCheck)) {
        return true;
    }
    if (::geteuid() == 0) {
        return true;
    }
    // The first getgroups call only asks for the count, and an error counts as 0. The spare entry
    // keeps the size above 0, since a size of 0 would make the second call another count query.
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)) + 1);
    const int n = ::getgroups(static_cast<int>(groups.size()), groups.data());
    if (n < 0) {
        return false;
    }
    groups.resize(static_cast<std::size_t>(n));
    // POSIX leaves open whether getgroups includes the effective group, so it is added; a
    // duplicate does no harm to the search.
    groups.push_back(::getegid());
    for (const char* name : {"sudo", "wheel"}) {
        // getgrnam returns null for a group the system does not have. Its result may be
        // overwritten by the next call, so it is compared before the next name is looked up.
        if (const group* entry = ::getgrnam(name)) {
            for (gid_t gid : groups) {
                if (gid == entry->gr_gid) {
                    return true;
                }
            }
        }
    }
    return false;
}

} // namespace tav::editor

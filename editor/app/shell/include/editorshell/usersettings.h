// Start-up services of the editor: bringing the user's settings up to date from the
// installation's defaults, the one-instance-per-session guard and the administrator test.
#pragma once

#include <QLockFile>
#include <QString>

#include <cstdint>
#include <memory>

namespace tav::editor {

// The program's version as the settings keep it: the major number, "." and the minor number
// as two digits ("4.20"); and its comparison value major * 100 + minor.
QString ProgramSettingsVersion();
std::int32_t ProgramVersionValue();

// The comparison value of a stored UserSettingsVersion: its first four characters, the number
// before the first "." times 100 plus the number after it (each read like a leading number, so
// "a" counts 0). 0 for an empty text; nullopt when the text has no ".".
std::optional<std::int32_t> UserSettingsVersionValue(const QString& stored);

// Makes the user's settings complete: when the program is newer than the user's settings
// version, the user's WINDOWPOSITIONS, PARAMETERS and OPTIONS are replaced by the installation's
// defaults, the default docking layout is copied and the program's version is written; when it
// is not newer, only the values the user lacks are added and a missing layout file is copied.
// 0 when the settings are ready; 1 after a failure, which has been reported to the user.
std::int32_t InitUserSettings();

// The one editor of a user session: a lock file in the user's private temporary folder. A lock
// left by an instance that is no longer running is taken over.
class SingleInstance {
public:
    enum class Result { Acquired, AlreadyRunning, FolderRefused };
    // Tries to take the lock; `reason` gets the refusal of the private folder.
    Result acquire(QString* reason = nullptr);
    // The lock file's path; "" when the private folder is refused.
    static QString lockFilePath(QString* reason = nullptr);

private:
    std::unique_ptr<QLockFile> m_lock;
};

// True when the user may administer the installation: always while the option AdminCheck is
// off; otherwise for root and for members of the group sudo or wheel.
bool IsAdmin();

} // namespace tav::editor

// The folders of the installation's library and the one way files are copied into them: read
// whole, written to a temporary file in the target folder and renamed over the target, so that a
// failed copy leaves the old file exactly as it was and never a half-written one.
#pragma once

#include <QString>

namespace tav::library {

// A folder below the common application data folder's "Tavora" folder ("Templates",
// "Hardware/Tvd", "Targetsystems/Preview", ...), ending in '/'.
QString LibraryFolder(const QString& relative);

// A folder of the installation's setup folder ("EmptyOutputFiles", "Disk"), ending in '/';
// "" when the setup path cannot be read.
QString SetupFolder(const QString& name);

// Copies `source` to `target` atomically. A read-only target is made writable first when
// `replaceReadOnly` is set (the user agreed to replace it); the copy itself is always writable by
// its owner. The source is never changed. False with a readable reason in `error` and the errno
// in `systemError` on failure.
bool CopyFileAtomic(const QString& source, const QString& target, bool replaceReadOnly,
                    QString* error = nullptr, int* systemError = nullptr);

// The text after the last '/' or '\'.
QString BareName(const QString& path);

// A file of that name in the folder: exactly first, then without regard to case (the folder's
// names sorted without regard to case, so the first match is the same everywhere); "" when none.
QString FindInFolder(const QString& folder, const QString& name);

} // namespace tav::library

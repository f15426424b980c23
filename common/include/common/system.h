// Facts about the user, the machine and the suite's system folders. No member throws.
#pragma once

#include <QString>

namespace tav::common {

class System {
public:
    // The logged-on user's name; "" when it cannot be found.
    QString CurrentUser() const;

    // The machine's host name; "" on failure.
    QString CurrentMachineName() const;

    // This file system has no short names: the path itself when it exists, else "".
    QString Long2ShortPath(const QString& Long_Path) const;

    // The suite's stand-in for the system folder (the folder of the running program), without
    // a trailing '/'.
    QString WindowsSystemPath() const;

    // The stand-in for the Windows folder: the same folder as WindowsSystemPath, since this
    // platform has no separate one.
    QString WindowsPath() const;
};

} // namespace tav::common

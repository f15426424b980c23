// File and folder helpers: path parts, special folders, the private temporary folder, the folder
// browser and opening documents. Paths of this system use '/'; the path-part members also split
// at '\', since data files from existing installations carry Windows paths. No member throws.
#pragma once

#include "common/osbasics.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace tav::common {

class File {
public:
    // The text after the last '/' or '\'; the whole text when it holds neither; "" for a text
    // ending in a separator.
    QString Path2Name(const QString& strFilePath) const;

    // Lets the user choose a folder (file-system folders only), owned by `hWndOwner` (may be
    // null), titled `strPrompt`, starting at `strInitialFolder`. The chosen folder without a
    // trailing '/' (except the root "/"); "" when cancelled or on failure.
    QString DirectoryBrowser(QWidget* hWndOwner, const QString& strPrompt,
                             const QString& strInitialFolder) const;

    // The number of regular files matching the pattern `strSource` (a folder and a name with
    // '*' and '?', matched without regard to case; "*.*" matches every name); 0 when none
    // match; -1 when the folder cannot be listed or the count does not fit 16 bits.
    std::int16_t Count_Files(const QString& strSource) const;

    // The user's private temporary folder, ending with '/'; "" when it cannot be had safely.
    QString GetTempDirectory() const;

    // The text before the last '.' of the last path component; "" when that component has no
    // dot (a dot in a folder name does not count).
    QString FileNameWithoutExtension(const QString& strFileName) const;

    // The text before the last '/' or '\' (without it); "" when there is none.
    QString PathName(QString strFileName) const;

    // This file system has no short names: the path itself when it exists, else "".
    QString Short_Name(const QString& Long_Path) const;

    // The folder for a shell folder number, ending with '/': 35 the installation's data, 26 the
    // user's application data, 37 the suite's program folder; "" for any other number.
    QString GetSpecialFolder(std::int32_t CSIDL) const;

    // Asks the desktop to open the file with its associated program; reports nothing. The window
    // state is left to the desktop.
    void OpenFileWithProgram(const QString& strFileName, StartWindowState state) const;
};

} // namespace tav::common

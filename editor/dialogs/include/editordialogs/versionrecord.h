// The version record of a file of the suite: the eight texts the build puts into every library
// and program (versionrecord.cmake), read back from the file.
#pragma once

#include <QString>

#include <array>

namespace tav::editor {

struct udtFileVersionRecord {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString OriginalFileName;
    QString ProductName;
    QString ProductVersion;

    bool operator==(const udtFileVersionRecord&) const = default;
};

// The record of the file at `path`: a text the record lacks is "?"; a file without a record, or
// one that cannot be read, gives eight empty texts. An empty path gives the previous call's
// record (user-interface thread only). Texts are cut at 255 characters.
udtFileVersionRecord GetFileVersionRecord(const QString& path);

} // namespace tav::editor

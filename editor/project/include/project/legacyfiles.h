// Bringing a project's hardware files and the installation's library in line while a project
// opens: the conversion of legacy .hwc entries, the check for a newer library revision of a
// unit's description, the refresh of the installed target system file from the project's copy,
// and the installation of the project's legend strips. All work on the project temp folder and
// the library folders; every name they take is reduced to a bare name first, and each step ends
// silently at a failure so that the open goes on.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;

namespace tav::project {

// Where the steps report: lines for the output window, and the owner of their message boxes.
struct LegacyContext {
    QString tempFolder; // the project temp folder, with or without a trailing '/'
    std::function<void(const QString&)> output;
    QWidget* window = nullptr;
    QString programVersion; // "major.minor" of the editor, for the legacy stamp
};

// A version text split at its first "." into two decimal numbers; (0, 0) when there is no "."
// or either part is not a number.
struct VersionNumbers {
    std::int32_t major = 0;
    std::int32_t minor = 0;
};
VersionNumbers SplitVersion(const QString& text);
// True when a is newer than b (major first, then minor).
bool IsNewer(VersionNumbers a, VersionNumbers b);

// A unit's file name ending in "hwc" (any case) becomes the same name with ".tvd": the library's
// file of that name is copied into the temp folder, else the project's own legacy file is
// renamed and stamped (four header lines, revision 0.5). `fileName` is changed in place. Always 0.
std::int32_t ConvertLegacyHardwareFile(QString& fileName, const LegacyContext& context);

// When the library holds a newer revision of the unit's file than the temp folder, asks whether
// to take it and on Yes copies it over the project's file. Always 0.
std::int32_t CheckLibraryRevision(const QString& fileName, const LegacyContext& context);

// Installs the project's target system file when the installation has none or an older version.
void RefreshTargetSystem(const QString& targetSystem, const LegacyContext& context);

// Copies each named legend strip from the temp folder into the library's legend strip folder
// when no file of that name (any case) is there; nothing is ever replaced. A failure ends the
// step.
void InstallLegendStrips(const QStringList& strips, const LegacyContext& context);

} // namespace tav::project

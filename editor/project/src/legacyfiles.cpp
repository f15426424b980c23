/*
 * Brings the files unpacked from a project into line with those installed on the machine. Hardware
 * and target system files are compared by version, and legend strips are installed where they are
 * absent. A LegacyContext carries the temp folder, the output callback, the owner window and the
 * program version through all of it. For a hardware file, the conversion has to come before the
 * revision check, because it changes the name that the check looks up. Most failures just end the
 * step and leave the open to go on.
 */
#include "project/legacyfiles.h"

#include "projectsupport.h"
#include "projecttext.h"

#include <common/inireader.h>
#include <model/clshwcfileparser.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/paths.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>

namespace tav::project {

namespace {

constexpr std::int32_t kTextCopiedFromLibrary1 = 10744;
constexpr std::int32_t kTextCopiedFromLibrary2 = 10745;
constexpr std::int32_t kTextCopiedFromLibrary3 = 10746;
constexpr std::int32_t kTextConverted1 = 10748;
constexpr std::int32_t kTextConverted2 = 10749;
constexpr std::int32_t kTextConverted3 = 10750;
constexpr std::int32_t kTextStamped = 10751;
constexpr std::int32_t kTextNewerRevision1 = 10752;
constexpr std::int32_t kTextNewerRevision2 = 10753;
constexpr std::int32_t kTextRevisionTaken1 = 10754;
constexpr std::int32_t kTextRevisionTaken2 = 10755;
constexpr std::int32_t kTextRevisionTaken3 = 10756;
constexpr std::int32_t kTextTargetSystemInstalled = 10694;
constexpr std::int32_t kTextTargetSystemUpdated = 10695;

const char* const kLegacyNotice =
    "The original legacy hardware file stays in the project file unchanged.";

QString find(const QString& folder, const QString& name) {
    return FindInFolder(folder, name);
}

QString joined(const QString& folder, const QString& name) {
    return JoinPath(folder, name);
}

// Copies `from` over (or to) `to` atomically; false on any failure.
bool copyFile(const QString& from, const QString& to) {
    std::error_code ec;
    const auto bytes = files::readAll(LocalName(from).toStdString(), ec);
    if (!bytes) {
        return false;
    }
    // The target folder may not exist yet, and the write needs it.
    QDir().mkpath(QFileInfo(to).absolutePath());
    return files::atomicWrite(LocalName(to).toStdString(), *bytes, ec);
}

void out(const LegacyContext& c, const QStringList& parts) {
    // The callback is optional; without one the message is dropped.
    if (c.output) {
        c.output(parts.join(QLatin1Char(' ')));
    }
}

std::optional<std::int32_t> decimal(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok, 10);
    // Blanks around the number are accepted, but any other extra character makes the whole text
    // invalid.
    return ok ? std::optional<std::int32_t>(n) : std::nullopt;
}

} // namespace

VersionNumbers SplitVersion(const QString& text) {
    // Splits at the first dot: "2.10" gives 2 and 10. "2" has no dot and "1.2.3" leaves "2.3" as
    // the minor part, so both give the default value.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        return {};
    }
    const auto major = decimal(text.left(dot));
    const auto minor = decimal(text.mid(dot + 1));
    if (!major || !minor) {
        return {};
    }
    return {*major, *minor};
}

bool IsNewer(VersionNumbers a, VersionNumbers b) {
    // Compares whole numbers, not text, so 2.10 is newer than 2.9. Equal versions are not newer.
    return a.major > b.major || (a.major == b.major && a.minor > b.minor);
}

std::int32_t ConvertLegacyHardwareFile(QString& fileName, const LegacyContext& c) {
    if (fileName.right(3).toUpper() != QStringLiteral("HWC")) {
        return 0;
    }
    const QString oldName = fileName;
    // "Panel.HWC" becomes "Panel.tvd". The caller's name changes here, before any file is touched,
    // and keeps the new form even if a later step gives up.
    fileName = fileName.left(fileName.size() - 4) + QStringLiteral(".tvd");
    const auto bareNew = BareName(fileName);
    if (!bareNew) {
        return 0;
    }
    const QString temp = c.tempFolder;
    const QString library = find(model::clsHWCFileParser::HardwareLibraryFolder(), *bareNew);
    // A library file of the new name takes precedence: it is copied into the temp folder and the
    // project's legacy file is not converted.
    if (!library.isEmpty()) {
        if (copyFile(library, joined(temp, *bareNew))) {
            out(c, {Text(kTextCopiedFromLibrary1), oldName, Text(kTextCopiedFromLibrary2), fileName,
                    Text(kTextCopiedFromLibrary3)});
        }
        return 0;
    }
    // The project's own legacy file must be there before anything is deleted.
    const QString legacy = find(temp, oldName);
    if (legacy.isEmpty()) {
        return 0;
    }
    const QString target = joined(temp, *bareNew);
    // QFile::rename does not overwrite, so a file already holding the new name has to go first.
    // The comparison with legacy keeps the source itself from being deleted.
    if (const QString existing = find(temp, *bareNew); !existing.isEmpty() && existing != legacy) {
        // A read-only file can refuse to be removed, so the owner's write permission is added
        // first.
        QFile::setPermissions(existing, QFile::permissions(existing) | QFile::WriteOwner);
        if (!QFile::remove(existing)) {
            return 0;
        }
    }
    if (!QFile::rename(legacy, target)) {
        return 0;
    }
    out(c,
        {Text(kTextConverted1), oldName, Text(kTextConverted2), fileName, Text(kTextConverted3)});
    const model::clsHWCFileParser parser;
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    // The header goes in before the revision is set; if it cannot be added, the converted file
    // stays in place without the new revision stamp.
    if (parser.AddHeaderInformation(
            target,
            QStringLiteral("This file was created automatically by Orvel Tavora ") +
                c.programVersion,
            QStringLiteral("Date: ") + locale.toString(now.date(), QLocale::ShortFormat),
            QStringLiteral("Time: ") + locale.toString(now.time(), QLocale::LongFormat),
            QString::fromLatin1(kLegacyNotice)) != 0) {
        return 0;
    }
    if (parser.Set_Revision(target, 0, 5) == 0) {
        out(c, {Text(kTextStamped)});
    }
    return 0;
}

std::int32_t CheckLibraryRevision(const QString& fileName, const LegacyContext& c) {
    const QString library = find(model::clsHWCFileParser::HardwareLibraryFolder(), fileName);
    const QString project = find(c.tempFolder, fileName);
    // There is nothing to compare unless both the library and the project hold the file.
    if (library.isEmpty() || project.isEmpty()) {
        return 0;
    }
    const model::clsHWCFileParser parser;
    const QString libraryRevision = parser.Get_Revision(library);
    // Only a strictly newer library file leads to the question; with equal revisions the project
    // keeps its copy without asking.
    if (!IsNewer(SplitVersion(libraryRevision), SplitVersion(parser.Get_Revision(project)))) {
        return 0;
    }
    const QString order = parser.Get_Ordernumber(project);
    const QString question = Text(kTextNewerRevision1) + QLatin1Char(' ') + order +
                             QStringLiteral(". ") + Text(kTextNewerRevision2);
    if (dialogs::question(c.window, Text(kTextTitleMessage), question, dialogs::Buttons::YesNo) !=
        dialogs::Button::Yes) {
        return 0;
    }
    // Replaces the unpacked copy in the temp folder, so units added afterwards load the newer
    // file.
    if (copyFile(library, project)) {
        out(c, {Text(kTextRevisionTaken1), order, Text(kTextRevisionTaken2), libraryRevision,
                Text(kTextRevisionTaken3)});
    }
    return 0;
}

// Works in the opposite direction to the hardware check: here the project's copy is the source and
// the installed folder the target. It installs an absent target system, or replaces one that is
// older than the project's, and tells the user only when the copy succeeded.
void RefreshTargetSystem(const QString& targetSystem, const LegacyContext& c) {
    const auto bare = BareName(targetSystem);
    if (!bare) {
        return;
    }
    const QString fileName = *bare + QStringLiteral(".tsy");
    const QString projectCopy = find(c.tempFolder, fileName);
    if (projectCopy.isEmpty()) {
        return;
    }
    const QString folder = model::clsTargetSystem::TargetSystemsFolder();
    if (folder.isEmpty()) {
        return;
    }
    const QString installed = find(folder, fileName);
    if (installed.isEmpty()) {
        if (copyFile(projectCopy, joined(folder, fileName))) {
            dialogs::information(c.window, Text(kTextTitleMain),
                                 Text(kTextTargetSystemInstalled) + *bare);
        }
        return;
    }
    QString major;
    QString minor;
    model::clsTargetSystem().Version(*bare, major, minor);
    common::clsIniReader ini;
    ini.setSeparator(QStringLiteral("="));
    QString projectVersion;
    ini.ReadKey(projectCopy, QStringLiteral("HEADER"), QStringLiteral("VERSION"), projectVersion,
                1);
    // Without a version in the project's copy nothing shows it to be newer, so the installed file
    // stays.
    if (projectVersion.isEmpty()) {
        return;
    }
    // A part that is not a number counts as 0. With 1.4 installed, a project copy of 1.10 replaces
    // it, while one of 1.4 or 1.3 does not.
    const VersionNumbers have{decimal(major).value_or(0), decimal(minor).value_or(0)};
    if (IsNewer(SplitVersion(projectVersion), have) && copyFile(projectCopy, installed)) {
        dialogs::information(c.window, Text(kTextTitleMain),
                             Text(kTextTargetSystemUpdated) + *bare);
    }
}

void InstallLegendStrips(const QStringList& strips, const LegacyContext& c) {
    const QString folder = model::clsHWCFileParser::LegendStripsFolder();
    if (folder.isEmpty()) {
        return;
    }
    for (const QString& strip : strips) {
        const QString source = find(c.tempFolder, strip);
        // A strip that is already installed is never overwritten, and one the project does not
        // contain is passed over.
        if (source.isEmpty() || !find(folder, strip).isEmpty()) {
            continue;
        }
        // The first failed copy ends the loop, so the strips after it are not tried.
        if (!copyFile(source, joined(folder, *BareName(strip)))) {
            return;
        }
    }
}

} // namespace tav::project

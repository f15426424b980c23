/*
 * Reads the keys of a target system file, checks them and installs the file with its pictures.
 * Each query opens the file anew through Key, so nothing is cached between validation, folder
 * check and copy. Devices turns the numbered DEVICES keys into section names, and the other
 * functions look up each device's settings under those names. ImportTargetSystemFile repeats both
 * checks itself, so a caller need not have run them, and copies only after they pass.
 */
#include "library/importtargetsystem.h"

#include "library/libraryfiles.h"

#include <common/inireader.h>

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace tav::library {

namespace {

constexpr int kMaxDevices = 999;

// A key's value; nullopt when the key is missing or empty.
std::optional<QString> Key(const QString& path, const char* section, const QString& key) {
    common::clsIniReader ini;
    ini.setSeparator(QStringLiteral("="));
    QString value;
    if (ini.ReadKey(path, QLatin1String(section), key, value, 0) !=
            common::clsIniReader::ReadKeyFound ||
        value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}
// This overload serves the device sections, whose names come from the file while the key is fixed;
// the one above has a fixed section and may take a computed key.
std::optional<QString> Key(const QString& path, const QString& section, const char* key) {
    common::clsIniReader ini;
    ini.setSeparator(QStringLiteral("="));
    QString value;
    if (ini.ReadKey(path, section, QLatin1String(key), value, 0) !=
            common::clsIniReader::ReadKeyFound ||
        value.isEmpty()) {
        return std::nullopt;
    }
    return value;
}

QStringList Devices(const QString& path) {
    QStringList devices;
    for (int n = 1; n <= kMaxDevices; ++n) {
        // The number is padded to three digits, so n = 7 asks for DEVICEID007. With 001, 002 and
        // 004 present the list ends after two devices, because 003 is missing.
        const auto id =
            Key(path, "DEVICES", QStringLiteral("DEVICEID%1").arg(n, 3, 10, QLatin1Char('0')));
        if (!id) {
            break;
        }
        devices << *id;
    }
    return devices;
}

// Expects a name already cut by BareName, so slashes are not tested here. The cut leaves "" for
// "pics/" and keeps "C:a.bmp" whole; the tests for an empty name and for a colon refuse these two.
bool IsPlainName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QChar(0)) && !name.contains(QLatin1Char(':'));
}

QString Canonical(const QString& folder) {
    const QString real = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist. Without the fallback two
    // different missing folders would both become "" and compare as equal.
    return real.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : real;
}

} // namespace

std::int32_t ValidateTSYFile(const QString& path, bool checkBuiltInPanels) {
    try {
        if (!Key(path, "HEADER", QStringLiteral("VERSION"))) {
            return kTsyNoVersion;
        }
        const auto hpx = Key(path, "CONFIG", QStringLiteral("HPXSUPPORT"));
        if (!hpx) {
            return kTsyNoHpxSupport;
        }
        // The value is trimmed before the comparison, so "1" with blanks around it gives the same
        // result.
        if (hpx->trimmed() == QLatin1String("1")) {
            return kTsyHpxSupportOne;
        }
        if (!Key(path, "CONFIG", QStringLiteral("DEVICEFAMILY"))) {
            return kTsyNoDeviceFamily;
        }
        const QStringList devices = Devices(path);
        // The pictures of all devices are checked before any built-in panel: a last device without
        // a picture gives 5 even when the first device's panel is missing from the library.
        for (const QString& device : devices) {
            const auto picture = Key(path, device, "DEVICEPREVIEWPIC");
            if (!picture) {
                return kTsyNoPreviewPicture;
            }
            if (!IsPlainName(BareName(*picture))) {
                return kTsyBroken;
            }
        }
        if (checkBuiltInPanels) {
            const common::clsIniReader ini;
            const QString tvdFolder = LibraryFolder(QStringLiteral("Hardware/Tvd"));
            for (const QString& device : devices) {
                const auto fixed = Key(path, device, "FIXEDPANEL");
                // A device without FIXEDPANEL has no built-in panel to look for and is passed
                // over.
                if (!fixed) {
                    continue;
                }
                const QString name = BareName(ini.ParseCommaSeparatedValues(2, *fixed));
                if (!IsPlainName(name)) {
                    return kTsyBroken;
                }
                if (FindInFolder(tvdFolder, name).isEmpty()) {
                    return kTsyBuiltInPanelMissing;
                }
            }
        }
        if (!Key(path, "CONFIG", QStringLiteral("REBOOTAFTERDOWNLOAD"))) {
            return kTsyNoRebootAfterDownload;
        }
        return kTsyValid;
    } catch (const std::exception&) {
        return kTsyBroken;
    }
}

// Devices without a picture are left out and the names are not tested for plainness;
// ValidateTSYFile has to accept the file before they are used in target paths.
QStringList TsyPreviewPictures(const QString& path) {
    QStringList pictures;
    for (const QString& device : Devices(path)) {
        if (const auto picture = Key(path, device, "DEVICEPREVIEWPIC")) {
            pictures << BareName(*picture);
        }
    }
    return pictures;
}

std::int32_t CheckPreviewFolder(const QString& tsyPath, const QString& folder, QString* missing) {
    const QString installed = LibraryFolder(QStringLiteral("Targetsystems/Preview"));
    if (Canonical(folder) == Canonical(installed)) {
        return kFolderIsInstallations;
    }
    for (const QString& picture : TsyPreviewPictures(tsyPath)) {
        // Both lookups ignore case as a fallback, so "Panel.bmp" in the file is satisfied by
        // "PANEL.BMP" in either folder. The first picture found in neither ends the search.
        if (FindInFolder(folder, picture).isEmpty() && FindInFolder(installed, picture).isEmpty()) {
            if (missing) {
                *missing = picture;
            }
            return kFolderPictureMissing;
        }
    }
    return kFolderOk;
}

ImportResult ImportTargetSystemFile(const QString& tsyPath, const QString& folder,
                                    bool checkBuiltInPanels) {
    ImportResult result;
    // This has to precede the copy loop, which appends the picture names to the installation's
    // folder and relies on their being plain.
    if (ValidateTSYFile(tsyPath, checkBuiltInPanels) != kTsyValid) {
        result.error = tsyPath + QStringLiteral(": not a valid target system file");
        return result;
    }
    QString missing;
    if (CheckPreviewFolder(tsyPath, folder, &missing) != kFolderOk) {
        result.error = folder + QStringLiteral(": the pictures cannot be taken from here");
        return result;
    }
    const QString installed = LibraryFolder(QStringLiteral("Targetsystems/Preview"));
    if (!QDir().mkpath(installed)) {
        result.error = installed + QStringLiteral(": cannot be created");
        return result;
    }
    // A picture in the chosen folder replaces the installed one. If a later copy fails, the
    // pictures copied so far stay in place.
    for (const QString& picture : TsyPreviewPictures(tsyPath)) {
        const QString source = FindInFolder(folder, picture);
        if (source.isEmpty()) {
            continue; // installed already
        }
        const QString existing = FindInFolder(installed, picture);
        const QString target = existing.isEmpty() ? installed + picture : existing;
        if (!CopyFileAtomic(source, target, true, &result.error)) {
            return result;
        }
    }
    // The target system file last: when it is in place, its pictures are too.
    // An installed file of the same name in another case is the one replaced, so that the
    // installation never holds two files that a case-insensitive lookup cannot tell apart.
    const QString targets = LibraryFolder(QStringLiteral("Targetsystems"));
    const QString existing = FindInFolder(targets, BareName(tsyPath));
    const QString target = existing.isEmpty() ? targets + BareName(tsyPath) : existing;
    if (!CopyFileAtomic(tsyPath, target, true, &result.error)) {
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tav::library

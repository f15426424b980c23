// Importing a target system file (.tsy) with the device pictures it names into the installation:
// its validation, the check of the chosen picture folder and the copy.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace tav::library {

// Results of ValidateTSYFile.
inline constexpr std::int32_t kTsyValid = 0;
inline constexpr std::int32_t kTsyNoVersion = 1;
inline constexpr std::int32_t kTsyNoHpxSupport = 2;
inline constexpr std::int32_t kTsyNoDeviceFamily = 3;
inline constexpr std::int32_t kTsyBroken = 4; // unreadable, or a name that is no plain file name
inline constexpr std::int32_t kTsyNoPreviewPicture = 5;
inline constexpr std::int32_t kTsyBuiltInPanelMissing = 6;
inline constexpr std::int32_t kTsyNoRebootAfterDownload = 7;
inline constexpr std::int32_t kTsyHpxSupportOne = 8;

// Checks, in this order, HEADER VERSION, CONFIG HPXSUPPORT (missing 2, the value 1 gives 8),
// CONFIG DEVICEFAMILY, every device's DEVICEPREVIEWPIC (DEVICES DEVICEID001, 002, ... up to the
// first missing number), with `checkBuiltInPanels` every device's FIXEDPANEL file in the
// hardware library, and CONFIG REBOOTAFTERDOWNLOAD; the first failure gives its result. Names
// from the file are cut to their last component; one that is still not a plain file name makes
// the file broken (4).
std::int32_t ValidateTSYFile(const QString& path, bool checkBuiltInPanels);

// The device pictures the file names, cut to their last component, in device order.
QStringList TsyPreviewPictures(const QString& path);

// Results of CheckPreviewFolder.
inline constexpr std::int32_t kFolderOk = 0;
inline constexpr std::int32_t kFolderIsInstallations = 1; // the installation's own picture folder
inline constexpr std::int32_t kFolderPictureMissing = 2;  // `missing` names the picture

// Whether the chosen folder can give the pictures of the target system file: not the
// installation's own folder (compared as real paths, so a link to it is refused too), and every
// picture either in the chosen folder or installed already.
std::int32_t CheckPreviewFolder(const QString& tsyPath, const QString& folder, QString* missing);

struct ImportResult {
    bool ok = false;
    QString error;
};

// Validates the file and the folder again, copies the pictures that the folder holds into the
// installation's picture folder and then the file into Targetsystems under its own name, each
// atomically: a failure leaves an installed target system file as it was.
ImportResult ImportTargetSystemFile(const QString& tsyPath, const QString& folder,
                                    bool checkBuiltInPanels);

} // namespace tav::library

// The build: validation, the unsaved project's one save, header, the channel x layer x unit x
// element loop, warnings, close and the ready dialog.
#include "compiler/compiler.h"

#include "common/file.h"
#include "model/clslanguage.h"
#include "model/clstargetsystem.h"
#include "panelview/controllerpanelnumber.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/lasterror.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <system_error>
#include <unistd.h>

namespace tav::compiler {

namespace fs = std::filesystem;
using editor::kFalse;
using editor::kTrue;
using element::udtZukBaseElement_ScanCodeInfo;
using systemview::udtTAVPanelViewer_PanelInfo;

namespace {

// Texts of the listing and the messages.
constexpr std::int32_t kTextTitle = 6001;
// Titles the information and question boxes shown before the build starts; kTextTitle titles the
// error boxes of a running build.
constexpr std::int32_t kTextTitleMessage = 6002;
constexpr std::int32_t kTextNoUnits = 5531;
constexpr std::int32_t kTextPortsNotConsecutive = 10912;
constexpr std::int32_t kTextPortsDuplicate = 10913;
constexpr std::int32_t kTextPortsGap = 10914;
constexpr std::int32_t kTextPortsRange = 10930;
constexpr std::int32_t kTextSaveFirst = 5508;
constexpr std::int32_t kTextOldFileInUse = 10834;
constexpr std::int32_t kTextProject = 5600;
constexpr std::int32_t kTextOutputFile = 5511;
constexpr std::int32_t kTextUserInfo = 5611;
constexpr std::int32_t kTextVersion = 5610;
constexpr std::int32_t kTextLockTime = 5535;
constexpr std::int32_t kTextPanelCount = 5537;
constexpr std::int32_t kTextLayerMode = 5536;
// First of three consecutive texts: Header adds the layer mode 0, 1 or 2 to it, so mode 2 is
// worded by text 5404.
constexpr std::int32_t kTextLayerModeShift = 5402;
constexpr std::int32_t kTextChannel = 5538;
constexpr std::int32_t kTextLayer = 5604;
constexpr std::int32_t kTextUnit = 5601;
constexpr std::int32_t kTextUnitAddress = 5612;
constexpr std::int32_t kTextUnitPanel = 5613;
constexpr std::int32_t kTextUnitFile = 5614;
constexpr std::int32_t kTextUnitHeading = 5608;
constexpr std::int32_t kTextCancelled = 5510;
constexpr std::int32_t kTextDone = 5603;
constexpr std::int32_t kTextWarnings = 10764;
constexpr std::int32_t kTextOtherLink = 10747;
constexpr std::int32_t kTextOverflow = 11212;
constexpr std::int32_t kTextLibraryMissing = 11213;
constexpr std::int32_t kTextRoutineMissing = 11214;
constexpr std::int32_t kTextCannotCreate = 11215;
constexpr std::int32_t kTextCannotWrite = 11216;
constexpr std::int32_t kTextCannotReplace = 11217;
constexpr std::int32_t kTextPathNotConvertible = 11218;
constexpr std::int32_t kTextErrorCode = 11219;

// The permission error the original reports with its own text (its run-time error 70).
constexpr int kErrorPermissionDenied = 70;
// Goes with every value that does not fit its byte. Run shows the description of such an error as
// it stands, because only number 70 is singled out there.
constexpr int kErrorOverflow = 6;
// Unit advances the bar by one step for each element in each of the 4 layers, so a unit with 128
// elements uses its share exactly: 4 x 128 = 512. Smaller units leave a rest, which Run fills at
// the end.
constexpr int kProgressStepsPerUnit = 512;

// A run-time error of the build, ending it through the error path.
struct RuntimeError {
    // Selects the message in Run: 70 brings the text for a file in use and needs no description,
    // any other number shows the description.
    int number = 0;
    QString description;
};

// The build was cancelled.
struct Cancelled {};

const QString kTab = QStringLiteral("\t");

// The text of a Windows error number as the system words it.
QString windowsErrorText(std::uint32_t code) {
    // Works by way of errno, whose wording the standard library supplies. A code without a
    // counterpart here, 0 included, leaves err at 0 and yields an empty text, which Reason answers
    // by showing the number alone.
    int err = 0;
    switch (code) {
    case win::ERROR_FILE_NOT_FOUND:
    case win::ERROR_PATH_NOT_FOUND:
        err = ENOENT;
        break;
    case win::ERROR_ACCESS_DENIED:
        err = EACCES;
        break;
    case win::ERROR_WRITE_PROTECT:
        err = EROFS;
        break;
    case win::ERROR_SHARING_VIOLATION:
        err = EBUSY;
        break;
    case win::ERROR_DISK_FULL:
        err = ENOSPC;
        break;
    case win::ERROR_INSUFFICIENT_BUFFER:
    case win::ERROR_FILENAME_EXCED_RANGE:
        err = ENAMETOOLONG;
        break;
    case win::ERROR_TOO_MANY_OPEN_FILES:
        err = EMFILE;
        break;
    default:
        break;
    }
    return err != 0 ? QString::fromStdString(std::generic_category().message(err)) : QString();
}

} // namespace

// ---- One build ----

class clsCompiler::Build {
public:
    // Holds references, not copies: the changes to the output path and the compiled mark land
    // directly in the open project, and a Build must not outlive its compiler or the caller's
    // flag.
    Build(clsCompiler& c, editor::Flag& waitForUser)
        : c(c), s(c.m_s), data(c.m_s.state.gudtProject.Data),
          settings(c.m_s.state.gudtProject.Settings), waitForUser(waitForUser) {}

    // Covers each way out of a build. After a successful or already cleaned-up build both the
    // handle and the temporary file are marked as gone, so this does nothing.
    ~Build() { DropFile(); }

    std::int32_t Run();

private:
    void Header();
    void FindSharedPanelNumbers();
    void Channel(CompilerChannel& channel);
    void Unit(CompilerChannel& channel, const QString& keyword, std::int32_t layer,
              std::int32_t address);
    void Key(const udtZukBaseElement_ScanCodeInfo& key, const QString& keyword, std::uint8_t panel,
             bool writable, std::int32_t layer, std::int32_t address, std::int32_t l,
             std::uint32_t& ledTypesWritten);

    void DeleteOldFile();
    // False after telling the user.
    bool CreateFile();
    // Must follow the last write, since this close is the one that saves. Also false after telling
    // the user.
    bool CloseAndPlaceFile();
    // Closes the open file without saving and removes the temporary file.
    void DropFile();

    // Ends a build that failed after the progress dialog appeared.
    std::int32_t Failed(const QString& message, dialogs::Icon icon, const QString& title);
    std::int32_t Cancel();

    // Guards each number that the file stores as one byte; outside 0 to 255 it throws and so ends
    // the build instead of storing a wrapped value.
    std::uint8_t ToByte(std::int64_t value);
    // The flag is polled once per layer and once per unit. Between the polls DebugOutput processes
    // events, which gives a handler the chance to set it. A cancel during a unit's elements
    // therefore takes effect at the next unit or layer.
    void CheckCancel() {
        if (s.state.gblnCancelBuild != kFalse) {
            throw Cancelled{};
        }
    }
    // The shape decides which arguments reach the listing: Key shows hardwareNumber and layer,
    // Unit shows value, and File shows value without any link or address.
    void Warn(enumCompilerWarningShape shape, std::int32_t textId, const QString& keyword,
              std::int32_t address, std::int32_t l, std::int32_t hardwareNumber, std::int32_t layer,
              std::int32_t value = 0) {
        udtCompilerWarning w;
        w.lngLogicalNumber = l;
        w.lngButtonHardwareNumber = hardwareNumber;
        w.lngTextID = textId;
        w.lngLayer = layer;
        w.lngDeviceAddress = address;
        w.strLinkConnector = keyword;
        w.Shape = shape;
        w.lngValue = value;
        c.AddWarning(w);
    }
    void WarnFile(std::int32_t textId, std::int32_t value) {
        Warn(enumCompilerWarningShape::File, textId, {}, 0, 0, 0, 0, value);
    }
    // Puts the system's wording first and the labelled number in brackets. ERROR_ACCESS_DENIED,
    // for example, gives the text for EACCES followed by the label and 5.
    QString Reason(std::uint32_t code) {
        const QString system = windowsErrorText(code);
        const QString number = c.Text(kTextErrorCode) + u' ' + QString::number(code);
        return system.isEmpty() ? number : system + QStringLiteral(" (") + number + u')';
    }

    clsCompiler& c;
    Services& s;
    editor::udtProjectData& data;
    editor::udtProjectSettings& settings;
    editor::Flag& waitForUser;

    QString outputPath;
    fs::path tempPath;
    // True from the moment the temporary name is reserved until the rename has succeeded; while it
    // is true, DropFile removes the file.
    bool tempCreated = false;
    // LYT_INVALID_HANDLE means that nothing is open. Both closing paths put that value back before
    // they call the library, so a handle is closed once.
    LytFileHandle handle = LYT_INVALID_HANDLE;
    std::int32_t panelCount = 0;
    int progress = 0;
    // Indexed by layer - 1 and not reset between units or channels, so key switches are numbered
    // through the whole build separately for each layer.
    std::array<std::int32_t, 4> keySwitchCounters{};
};

// Returns 0 only once the finished file lies at its output path. A cancelled or failed build
// returns 1 after it has reported itself and cleaned up, so the caller has nothing more to show.
std::int32_t clsCompiler::Build::Run() {
    // Cleared before the progress dialog appears, so that a cancel left over from an earlier build
    // cannot stop this one at its first check.
    s.state.gblnCancelBuild = kFalse;
    s.dialogs.ShowBuild();
    s.mainWindow.SetEnabled(false);
    ProcessEvents();
    s.listing.SelectListingTab();
    s.listing.SetListingText(QString());
    c.m_listing.Clear();
    try {
        c.DebugOutput(c.Text(kTextProject) + u' ' + s.project.ChannelWindow1Caption());
        c.DebugOutput(QString());
        c.DebugOutput(kTab + c.Text(kTextOutputFile) + data.strOutputFilePath);
        c.DebugOutput(QString());

        // Stays false until the very end, so a project whose build fails or is cancelled does not
        // count as compiled.
        data.blnCompiled = kFalse;
        common::File file;
        QString stem = file.FileNameWithoutExtension(data.strOutputFilePath);
        if (stem.isEmpty()) {
            // A path without an extension keeps its whole name.
            stem = data.strOutputFilePath;
        }
        outputPath = stem + QStringLiteral(".lyt");
        // The project keeps the path with its .lyt extension, even when the build fails later.
        data.strOutputFilePath = outputPath;
        // Comes before any file is created, so an output file that cannot be replaced ends the
        // build before the long loop. From here on the previous output is gone, whatever the
        // outcome.
        DeleteOldFile();
        // CreateFile has already shown its message and cleaned up when it answers false.
        if (!CreateFile()) {
            return 1;
        }

        int units = 0;
        for (int n = 1; n <= 3; ++n) {
            if (CompilerChannel* channel = s.project.Channel(n)) {
                units += channel->Panels();
            }
        }
        // A maximum of 1 keeps the bar's range from being empty when no units are counted.
        s.dialogs.SetBuildProgressMaximum(units > 0 ? units * kProgressStepsPerUnit : 1);

        Header();
        // Runs before the channels, so its warnings enter the limited table ahead of the per-key
        // ones and are not crowded out by them.
        FindSharedPanelNumbers();
        // The lower bound makes sure that channel 1 is built even when the project states no link
        // connectors.
        const int channels = std::clamp(data.lngLinkConnectors, 1, 4);
        for (int n = 1; n <= channels; ++n) {
            if (CompilerChannel* channel = s.project.Channel(n)) {
                Channel(*channel);
            }
        }

        // Has to precede the last DebugOutputWrite, because it only appends lines and does not
        // show them.
        c.ListWarnings();
        // Fills the steps that units with fewer than 128 elements left over.
        s.dialogs.SetBuildProgressValue(units > 0 ? units * kProgressStepsPerUnit : 1);
        c.DebugOutput(QString());
        c.DebugOutput(c.Text(kTextDone));
        c.DebugOutputWrite();
        if (!CloseAndPlaceFile()) {
            return 1;
        }
        // Only a caller that passes kTrue gets the ready dialog; otherwise the build ends without
        // waiting for anyone.
        if (waitForUser == kTrue) {
            s.dialogs.ShowBuildReady(c.m_warningCount);
            ProcessEvents();
        }
        data.blnCompiled = kTrue;
        s.dialogs.UnloadBuild();
        return 0;
    } catch (const Cancelled&) {
        return Cancel();
    } catch (const RuntimeError& e) {
        // DeleteOldFile throws this number without a description, so the text has to be chosen
        // here.
        if (e.number == kErrorPermissionDenied) {
            return Failed(c.Text(kTextOldFileInUse), dialogs::Icon::Critical, c.Text(kTextTitle));
        }
        return Failed(e.description, dialogs::Icon::None, {});
    } catch (const LytBindingError& e) {
        // An empty routine name means that the library as a whole is the trouble, and then the
        // reason is shown as well. Otherwise the message names the routine and the library that
        // lacks it.
        const QString message =
            e.routine.isEmpty()
                ? c.Text(kTextLibraryMissing) + u'\n' + e.library + u'\n' + e.reason
                : c.Text(kTextRoutineMissing) + u' ' + e.routine + u'\n' + e.library;
        return Failed(message, dialogs::Icon::Critical, c.Text(kTextTitle));
    } catch (const std::exception& e) {
        return Failed(QString::fromLocal8Bit(e.what()), dialogs::Icon::None, {});
    }
}

std::uint8_t clsCompiler::Build::ToByte(std::int64_t value) {
    // 0 and 255 pass; -1 and 256 throw with the number in the message. The 64-bit parameter lets
    // any 32-bit value arrive unchanged for this test.
    if (value < 0 || value > 255) {
        throw RuntimeError{kErrorOverflow, c.Text(kTextOverflow) + u' ' + QString::number(value)};
    }
    return static_cast<std::uint8_t>(value);
}

void clsCompiler::Build::DeleteOldFile() {
    const fs::path path(QFile::encodeName(outputPath).toStdString());
    std::error_code ec;
    // Looks at the path itself rather than at what a link points to, so a symbolic link is removed
    // as a link, even a dangling one. A status that cannot be read counts as no file, and
    // CreateFile then runs into the cause and reports it.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (!fs::exists(status)) {
        return;
    }
    // Needed because the removal below would also delete an empty directory without complaint.
    if (fs::is_directory(status)) {
        throw RuntimeError{EISDIR, QString::fromStdString(std::generic_category().message(EISDIR)) +
                                       u'\n' + outputPath};
    }
    if (!fs::remove(path, ec)) {
        const int err = ec.value();
        // These four all mean that the file may not be removed, and share the one text that Run
        // holds for number 70. Other errors carry the system's wording and the path.
        if (err == EACCES || err == EPERM || err == EBUSY || err == EROFS) {
            throw RuntimeError{kErrorPermissionDenied, {}};
        }
        throw RuntimeError{err, QString::fromStdString(ec.message()) + u'\n' + outputPath};
    }
}

// Works in two steps: the system reserves a fresh name, then the library opens that name itself.
// The handle is stored only after both succeeded, so later writes can rely on it.
bool clsCompiler::Build::CreateFile() {
    const fs::path target(QFile::encodeName(outputPath).toStdString());
    // A bare file name has no parent path; the current folder then takes its place.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // The temporary file lies beside the output file, so that the final rename stays within one
    // file system; created exclusively, so no other file is ever emptied or followed.
    std::string name = target.filename().string();
    // Keeps the temporary name within the usual limit of 255 bytes: a dot, 200 bytes, a dot, 8
    // random characters and .tmp come to 214.
    if (name.size() > 200) {
        name.resize(200);
    }
    int err = 0;
    // Only a name that is already taken leads to another attempt; any other error would come back
    // for every name and ends the loop at once.
    for (int attempt = 0; attempt < 100 && !tempCreated; ++attempt) {
        // The last 8 characters of a 64-bit random number written in base 36, which uses only
        // digits and lower-case letters.
        const QString suffix =
            QString::number(QRandomGenerator::global()->generate64(), 36).right(8);
        const fs::path candidate = folder / ("." + name + "." + suffix.toStdString() + ".tmp");
        // The descriptor serves only to claim the name and is closed again at once. The process's
        // umask narrows the mode 0666.
        const int fd =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            ::close(fd);
            tempPath = candidate;
            // Set before the remaining checks, so that Failed removes the temporary file when one
            // of them ends the build.
            tempCreated = true;
        } else if (errno != EEXIST) {
            err = errno;
            break;
        }
    }
    if (!tempCreated) {
        // err is still 0 when all 100 names were taken, and the reason is then EEXIST.
        const QString reason =
            QString::fromStdString(std::generic_category().message(err != 0 ? err : EEXIST));
        // Failed returns 1, so the comparison is false: one statement shows the message, cleans up
        // and gives this method its answer. The other error returns here and in CloseAndPlaceFile
        // work the same way.
        return Failed(c.Text(kTextCannotCreate) + u'\n' + outputPath + u'\n' + reason,
                      dialogs::Icon::Critical, c.Text(kTextTitle)) == 0;
    }
    bool lossless = true;
    // The library takes the path in the Windows-1252 code page. A character that is lost in the
    // conversion would name a different file from the one just reserved, so the build stops
    // instead.
    const std::string ansi = cp1252::fromUtf8(tempPath.string(), &lossless);
    if (!lossless) {
        return Failed(c.Text(kTextCannotCreate) + u'\n' + outputPath + u'\n' +
                          c.Text(kTextPathNotConvertible),
                      dialogs::Icon::Critical, c.Text(kTextTitle)) == 0;
    }
    // Clears any older code, so that what GetLastError returns after a failure is not left over
    // from an earlier call.
    SetLastError(0);
    const LytFileHandle h = s.lyt.LytCreateFileA(ansi.c_str());
    // Both values count as failure. They are tested before handle is assigned, so DropFile never
    // tries to close them.
    if (h == LYT_INVALID_HANDLE || h == 0) {
        const std::uint32_t code = GetLastError();
        return Failed(c.Text(kTextCannotCreate) + u'\n' + outputPath + u'\n' + Reason(code),
                      dialogs::Icon::Critical, c.Text(kTextTitle)) == 0;
    }
    handle = h;
    return true;
}

bool clsCompiler::Build::CloseAndPlaceFile() {
    SetLastError(0);
    // The handle is given up before the call, so even a close that fails or throws is not repeated
    // by DropFile. The temporary file is still marked and gets removed.
    const LytFileHandle h = std::exchange(handle, LYT_INVALID_HANDLE);
    if (s.lyt.LytCloseFile(h) == 0) {
        const std::uint32_t code = GetLastError();
        return Failed(c.Text(kTextCannotWrite) + u'\n' + outputPath + u'\n' + Reason(code),
                      dialogs::Icon::Critical, c.Text(kTextTitle)) == 0;
    }
    const fs::path target(QFile::encodeName(outputPath).toStdString());
    std::error_code ec;
    // The output name comes into being only now, with the complete contents; until then the data
    // exists only under the temporary name.
    fs::rename(tempPath, target, ec);
    if (ec) {
        return Failed(c.Text(kTextCannotReplace) + u'\n' + outputPath + u'\n' +
                          QString::fromStdString(ec.message()),
                      dialogs::Icon::Critical, c.Text(kTextTitle)) == 0;
    }
    // The temporary name no longer exists after the rename, so the destructor has nothing left to
    // remove.
    tempCreated = false;
    return true;
}

// May be called any number of times: Failed and Cancel call it, and the destructor calls it again
// after them. The file is closed first and removed second, so the library no longer holds it when
// it goes.
void clsCompiler::Build::DropFile() {
    if (handle != LYT_INVALID_HANDLE) {
        const LytFileHandle h = std::exchange(handle, LYT_INVALID_HANDLE);
        try {
            s.lyt.LytCloseFileEx(h, 0);
        } catch (const LytBindingError&) {
            // Nothing was saved: a file is only written by a close that saves.
        }
    }
    if (tempCreated) {
        // The form with an error code does not throw, which matters because the destructor takes
        // this path too.
        std::error_code ec;
        fs::remove(tempPath, ec);
        tempCreated = false;
    }
}

// The message comes first, while the main window is still disabled; the temporary file goes and
// the window is enabled again once the user has answered. The fixed result 1 lets Run return it
// directly.
std::int32_t clsCompiler::Build::Failed(const QString& message, dialogs::Icon icon,
                                        const QString& title) {
    dialogs::MessageRequest request;
    request.icon = icon;
    request.title = title;
    request.text = message;
    dialogs::messageBox(s.mainWindow.Window(), request);
    DropFile();
    // Shows the lines gathered since the last write, so the listing reveals how far the build
    // came.
    c.DebugOutputWrite();
    s.mainWindow.SetEnabled(true);
    s.dialogs.UnloadBuild();
    return 1;
}

// Like Failed, but without a message box: the only notice is the line in the listing, which must
// be appended before the listing is written out.
std::int32_t clsCompiler::Build::Cancel() {
    c.DebugOutput(c.Text(kTextCancelled));
    c.DebugOutput(QString());
    c.DebugOutputWrite();
    DropFile();
    s.dialogs.UnloadBuild();
    s.mainWindow.SetEnabled(true);
    return 1;
}

// A value that the library refuses becomes a warning and the build goes on. A panel count that
// does not fit a byte does end it, through ToByte.
void clsCompiler::Build::Header() {
    const LytFileHandle h = handle;
    const QString userInfo = settings.strOutputFileUserInfo;
    // The length handed over below is that of the converted bytes, not of the text in UTF-8: an
    // umlaut counts as 1 byte here, not as 2.
    const std::string userInfoBytes = cp1252::fromUtf8(userInfo.toStdString());
    if (s.lyt.LytWriteUserInfoA(h, userInfoBytes.data(),
                                static_cast<std::int32_t>(userInfoBytes.size())) == 0) {
        WarnFile(kTextWarnUserInfo, static_cast<std::int32_t>(userInfoBytes.size()));
    }
    c.DebugOutput(kTab + c.Text(kTextUserInfo) + u' ' + userInfo);

    const QString version =
        settings.strOutputFileMajorVersion + u'.' + settings.strOutputFileMinorVersion;
    const std::string versionBytes = cp1252::fromUtf8(version.toStdString());
    if (s.lyt.LytWriteFileVersionA(h, versionBytes.data(),
                                   static_cast<std::int32_t>(versionBytes.size())) == 0) {
        WarnFile(kTextWarnVersion, static_cast<std::int32_t>(versionBytes.size()));
    }
    c.DebugOutput(kTab + c.Text(kTextVersion) + u' ' + version);

    const std::int32_t lockTime = settings.lngPanelLockTime;
    if (s.lyt.LytWritePanelLockTime(h, static_cast<std::uint32_t>(lockTime)) == 0) {
        WarnFile(kTextWarnLockTime, lockTime);
    }
    c.DebugOutput(kTab + c.Text(kTextLockTime) + u' ' + QString::number(lockTime) +
                  QStringLiteral("ms"));

    const std::int32_t multiPanel =
        model::clsTargetSystem().MultiPanelSupport(settings.strTargetSystem);
    CompilerChannel* first = s.project.Channel(1);
    // Below 2, the target system sets no count of its own and the units on channel 1 are counted:
    // support 0 with 3 units gives 3. Support 8 gives 8, however many units there are. Without a
    // channel 1 the count is 0.
    panelCount = multiPanel < 2 ? (first != nullptr ? first->Panels() : 0) : multiPanel;
    if (s.lyt.LytWritePanelCount(h, ToByte(panelCount)) == 0) {
        WarnFile(kTextWarnPanelCount, panelCount);
    }
    c.DebugOutput(kTab + c.Text(kTextPanelCount) + u' ' + QString::number(panelCount));

    const std::int32_t mode = settings.lngLayerMode;
    // Any other mode is neither written nor listed, which also keeps the text number below within
    // its three texts.
    if (mode >= 0 && mode <= 2) {
        if (s.lyt.LytWriteKeyLayerMode(h, static_cast<std::uint8_t>(mode)) == 0) {
            WarnFile(kTextWarnRefused, static_cast<std::int32_t>(GetLastError()));
        }
        c.DebugOutput(kTab + c.Text(kTextLayerMode) + u' ' + c.Text(kTextLayerModeShift + mode));
    }
    c.DebugOutputWrite();
}

// Walks all units in build order and remembers each panel number. If two units both come to panel
// 3, the first passes silently and the second is reported with its own address and the value 3.
// The build still writes both.
void clsCompiler::Build::FindSharedPanelNumbers() {
    std::set<std::int32_t> used;
    const int channels = std::clamp(data.lngLinkConnectors, 1, 4);
    for (int n = 1; n <= channels; ++n) {
        CompilerChannel* channel = s.project.Channel(n);
        if (channel == nullptr) {
            continue;
        }
        const QString keyword = channel->LinkConnector();
        const std::int32_t units = channel->Panels();
        for (std::int32_t k = 1; k <= units; ++k) {
            const std::optional<std::int32_t> p = panelview::ControllerPanelNumber(keyword, k);
            // insert reports false when the number was already there. A unit without a number is
            // passed over here; Unit ends the build for it.
            if (p && !used.insert(*p).second) {
                Warn(enumCompilerWarningShape::Unit, kTextWarnPanelShared, keyword, k, 0, 0, 0, *p);
            }
        }
    }
}

// The layer loop lies outside the unit loop, so all units of layer 1 are written and listed before
// the first unit of layer 2.
void clsCompiler::Build::Channel(CompilerChannel& channel) {
    const QString keyword = channel.LinkConnector();
    c.DebugOutput(QString());
    c.DebugOutput(kTab + c.Text(kTextChannel) + c.LinkConnectorText(keyword));
    for (std::int32_t layer = 1; layer <= 4; ++layer) {
        c.DebugOutput(QString());
        c.DebugOutput(kTab + kTab + c.Text(kTextLayer) + u' ' + QString::number(layer));
        CheckCancel();
        const std::int32_t units = channel.Panels();
        for (std::int32_t k = 1; k <= units; ++k) {
            Unit(channel, channel.LinkConnector(), layer, k);
        }
    }
}

void clsCompiler::Build::Unit(CompilerChannel& channel, const QString& keyword, std::int32_t layer,
                              std::int32_t address) {
    // The panel number depends on the connector as well as the address. Without one the unit has
    // no place in the file, so the build ends with the address in the message.
    const std::optional<std::int32_t> number = panelview::ControllerPanelNumber(keyword, address);
    if (!number) {
        throw RuntimeError{kErrorOverflow, c.Text(kTextOverflow) + u' ' + QString::number(address)};
    }
    CheckCancel();
    const udtTAVPanelViewer_PanelInfo unit = channel.GetZukPanelViewerInfoByDeviceAddress(address);
    const std::uint8_t panel = ToByte(*number);
    QString lockText;
    // The library refuses a unit's lock group only for a panel it cannot hold; then it would
    // refuse every write of the unit, which is said once instead.
    const bool writable = c.WritePanelLockGroup(handle, panel, unit.PanelLockGroup, lockText) == 0;
    // This method runs once per layer for the same unit; the test for layer 1 keeps the warning
    // from appearing four times. The keys of such a unit are still listed, but not written.
    if (!writable && layer == 1) {
        Warn(enumCompilerWarningShape::Unit, kTextWarnPanelRange, keyword, address, 0, 0, 0, panel);
    }
    c.DebugOutput(QString());
    c.DebugOutput(kTab + kTab + c.Text(kTextUnit) + u' ' + c.Text(kTextUnitAddress) +
                  QString::number(address) + QStringLiteral(", ") + c.Text(kTextUnitPanel) +
                  QString::number(panel) + QStringLiteral(", ") + c.Text(kTextUnitFile) +
                  common::File().Path2Name(unit.strHwcFileName) + QStringLiteral(", ") + lockText);
    c.DebugOutput(QString());
    c.DebugOutput(kTab + kTab + c.Text(kTextUnitHeading));
    c.DebugOutput(kTab + kTab + QString(81, u'-'));
    // One bit per LED type of the file, started afresh for each unit and layer, so the same type
    // may occur again in the next layer.
    std::uint32_t ledTypesWritten = 0;
    // Elements are numbered from 1, and that number is also what the listing and the warnings
    // show.
    for (std::int32_t l = 1; l <= unit.lngButtons; ++l) {
        s.dialogs.SetBuildProgressValue(++progress);
        const udtZukBaseElement_ScanCodeInfo key = channel.GetZukBaseElementInfo(address, l);
        Key(key, keyword, panel, writable, layer, address, l, ledTypesWritten);
    }
    c.DebugOutputWrite();
}

// Assembles the codes, writes the LED, the key switch numbers and the codes, then adds the listing
// line. Refusals only warn, and the line is added even when nothing could be written.
void clsCompiler::Build::Key(const udtZukBaseElement_ScanCodeInfo& key, const QString& keyword,
                             std::uint8_t panel, bool writable, std::int32_t layer,
                             std::int32_t address, std::int32_t l, std::uint32_t& ledTypesWritten) {
    // The file counts layers from 0, the project and the listing from 1.
    const auto fileLayer = static_cast<std::uint8_t>(layer - 1);
    const auto warnKey = [&](std::int32_t textId, std::int32_t hardwareNumber) {
        Warn(enumCompilerWarningShape::Key, textId, keyword, address, l, hardwareNumber, layer);
    };
    CodeBuffer buffer{};
    std::uint8_t pressCount = 0;
    std::uint8_t releaseCount = 0;
    // Result 1 warns but the codes are still written; 3 warns and leaves them out; 4, a key
    // without codes, is written with both counts at 0.
    const std::int32_t assembled = HPX_MakeScanCode(
        *key.PressScanCode(layer), *key.ReleaseScanCode(layer), pressCount, releaseCount, buffer);
    if (assembled == 1) {
        warnKey(kTextWarnUnbalanced, key.lngButtonHardwareNumber);
    } else if (assembled == 3) {
        warnKey(kTextWarnCodesTooLong, key.lngButtonHardwareNumber);
    }

    const std::int32_t ledType = LedTypeOfLayer(key, layer);
    if (ledType != element::LedNotEnabled && writable) {
        if (key.lngLedHardwareNumber < 0) {
            // Half of a negative number would round onto LED 0, another LED.
            warnKey(kTextWarnLedNumber, key.lngLedHardwareNumber);
        } else {
            const std::int32_t fileType = LedType2LytLedType(ledType);
            // Hardware number 510 gives 255 and passes; 511 is rounded to 256 and ends the build.
            const std::uint8_t number = ToByte(LedNumber(key.lngLedHardwareNumber));
            // The bit stands for the file's type, not the project's. Two different LED types that
            // both become the general type therefore count as shared.
            const std::uint32_t bit = 1u << fileType;
            if ((ledTypesWritten & bit) != 0) {
                warnKey(kTextWarnLedShared, key.lngLedHardwareNumber);
            }
            if (s.lyt.LytWriteSpecialLedNumber(handle, panel, fileLayer, fileType, number) == 0) {
                warnKey(kTextWarnRefused, key.lngLedHardwareNumber);
            } else {
                // Set only after an accepted write, so a refused LED does not make the next one of
                // its type look shared.
                ledTypesWritten |= bit;
            }
        }
    }

    const auto type = key.enumBaseElementType;
    if (type == element::Key || type == element::OvalKeySwitch) {
        // WriteKeySwitchNumbers stores the numbers under file layer 0, so one call per key is
        // enough.
        if (layer == 1 && writable && c.WriteKeySwitchNumbers(handle, key, panel) != 0) {
            warnKey(kTextWarnKeySwitch, key.lngKeyHardwareNumber);
        }
        // Counts also when nothing could be written, because the number belongs to the listing.
        ++keySwitchCounters[static_cast<std::size_t>(layer - 1)];
    }

    // -1 means that the element has no button. Codes that did not fit the buffer were already
    // reported above and must not be written cut short.
    if (key.lngButtonHardwareNumber != -1 && writable && assembled != 3) {
        const std::uint8_t button = ToByte(key.lngButtonHardwareNumber);
        if (s.lyt.LytWriteKeyScanCodes(handle, panel, fileLayer, button, buffer.data(), pressCount,
                                       releaseCount) == 0) {
            // Picks the warning that explains the refusal best: with 20 press and 3 release codes
            // the sum is 23 and the length is named, before the button number is looked at. Only
            // when both are in range is the general text used.
            if (pressCount + releaseCount > 22) {
                warnKey(kTextWarnCodesTooLong, key.lngButtonHardwareNumber);
            } else if (button > 127) {
                warnKey(kTextWarnButtonRange, key.lngButtonHardwareNumber);
            } else {
                warnKey(kTextWarnRefused, key.lngButtonHardwareNumber);
            }
        }
    }
    // Called after the counter was raised, so a key switch shows its own number, starting with 1.
    c.DebugOutput(c.CreateDebugOutputStringByElement(key, buffer, pressCount, releaseCount, l,
                                                     layer, keySwitchCounters));
}

// ---- The compiler ----

clsCompiler::clsCompiler(Services services)
    : m_s(std::move(services)),
      m_warningTable(std::make_unique<std::array<udtCompilerWarning, WarningTableSize>>()),
      m_warnings(*m_warningTable) {}

clsCompiler::~clsCompiler() = default;

// Each text is looked up once and then served from the cache, an empty one included. A text source
// given with the services takes the place of the language table.
QString clsCompiler::Text(std::int32_t id) {
    const auto found = m_textCache.constFind(id);
    if (found != m_textCache.constEnd()) {
        return *found;
    }
    const QString text = m_s.texts ? m_s.texts(id) : model::clsLanguage().LoadLanguageStringX(id);
    m_textCache.insert(id, text);
    return text;
}

// Lets the dialogs repaint and take clicks during the build. Handlers can therefore run in the
// middle of any method that adds a listing line, which is why Run disables the main window before
// its first call.
void clsCompiler::ProcessEvents() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

// Only collects the line; nothing is visible until DebugOutputWrite.
void clsCompiler::DebugOutput(const QString& line) {
    m_listing.Append(line);
    ProcessEvents();
}

// Hands over the whole listing each time, not just the new lines, so it is called once per unit
// rather than per line.
void clsCompiler::DebugOutputWrite() {
    m_s.listing.SetListingText(m_listing.Text());
    ProcessEvents();
}

void clsCompiler::ResetWarnings() {
    for (udtCompilerWarning& w : m_warnings) {
        w = udtCompilerWarning{};
    }
    m_warningCount = 0;
}

// Once the table is full, further warnings are dropped without a word. The count stops there too,
// so the listing and the ready dialog show at most WarningTableSize.
void clsCompiler::AddWarning(const udtCompilerWarning& warning) {
    if (m_warningCount >= WarningTableSize) {
        return;
    }
    m_warnings[static_cast<std::size_t>(m_warningCount)] = warning;
    ++m_warningCount;
}

// Appends nothing when there are no warnings, not even the heading.
void clsCompiler::ListWarnings() {
    if (m_warningCount == 0) {
        return;
    }
    DebugOutput(QString());
    DebugOutput(QString::number(m_warningCount) + u' ' + Text(kTextWarnings));
    DebugOutput(QString());
    for (int i = 0; i < m_warningCount; ++i) {
        const udtCompilerWarning& w = m_warnings[static_cast<std::size_t>(i)];
        QString line = kTab + Text(w.lngTextID) + u' ';
        if (w.Shape == enumCompilerWarningShape::File) {
            line += QString::number(w.lngValue);
        } else {
            QString link = LinkConnectorText(w.strLinkConnector);
            // LinkConnectorText answers an unknown keyword with an empty text; a general wording
            // keeps the line from starting with a bare comma.
            if (link.isEmpty()) {
                link = Text(kTextOtherLink);
            }
            line += link + QStringLiteral(", ") + QString::number(w.lngDeviceAddress) +
                    QStringLiteral(", ");
            // After link and address a key shows two numbers: 2, 17, 3 stands for address 2,
            // hardware number 17 and layer 3. A unit shows its one value there instead.
            if (w.Shape == enumCompilerWarningShape::Key) {
                line += QString::number(w.lngButtonHardwareNumber) + QStringLiteral(", ") +
                        QString::number(w.lngLayer);
            } else {
                line += QString::number(w.lngValue);
            }
        }
        DebugOutput(line);
    }
}

std::int32_t clsCompiler::CompileOutputFile(editor::Flag& waitForUser) {
    return CompileLytFile(waitForUser, false);
}

// Validates, makes sure that the project has an output path, then runs one Build. afterSave is
// true only in the call it makes to itself, which limits the save to a single round.
std::int32_t clsCompiler::CompileLytFile(editor::Flag& waitForUser, bool afterSave) {
    // Stands before the validation, so a build that is turned down does not keep the warnings of
    // the one before.
    ResetWarnings();
    if (!ValidateProject()) {
        return 1;
    }
    editor::udtProjectData& data = m_s.state.gudtProject.Data;
    if (data.strOutputFilePath.isEmpty()) {
        // A save that answered success without giving the project a path would ask forever.
        if (afterSave) {
            return 1;
        }
        if (dialogs::question(m_s.mainWindow.Window(), Text(kTextTitleMessage),
                              Text(kTextSaveFirst)) != dialogs::Button::Yes) {
            return 1;
        }
        m_s.mainWindow.SetHourglass(true);
        if (m_s.mainWindow.SaveProject() != 0) {
            return 1;
        }
        m_s.mainWindow.SetHourglass(false);
        // Starts again from the top, so the project is validated once more after the save.
        return CompileLytFile(waitForUser, true);
    }
    Build build(*this, waitForUser);
    return build.Run();
}

// A project without units does not stop the check: its ports are still looked at, so a second
// message can follow. The first channel with faulty ports ends it.
bool clsCompiler::ValidateProject() {
    std::int32_t units = 0;
    for (int n = 1; n <= 3; ++n) {
        if (CompilerChannel* channel = m_s.project.Channel(n)) {
            units += channel->Panels();
        }
    }
    bool valid = true;
    if (units == 0) {
        dialogs::information(m_s.mainWindow.Window(), Text(kTextTitleMessage), Text(kTextNoUnits));
        valid = false;
    }
    for (int n = 1; n <= m_s.state.gudtProject.Data.lngLinkConnectors; ++n) {
        const std::int32_t result = CheckChannelPorts(n);
        if (result != 0) {
            // Any other result than 0, 2, 3 or 4 is reported as ports that are not consecutive.
            const std::int32_t text = result == 2   ? kTextPortsDuplicate
                                      : result == 3 ? kTextPortsGap
                                      : result == 4 ? kTextPortsRange
                                                    : kTextPortsNotConsecutive;
            dialogs::information(m_s.mainWindow.Window(), Text(kTextTitleMessage), Text(text));
            return false;
        }
    }
    return valid;
}

std::int32_t clsCompiler::CheckChannelPorts(int channel) {
    // The caller counts up to the project's number of link connectors; a number beyond 3 has no
    // ports to check and passes, as does a channel that does not exist.
    if (channel < 1 || channel > 3) {
        return 0;
    }
    CompilerChannel* control = m_s.project.Channel(channel);
    return control != nullptr ? control->VextraPortsOk() : 0;
}

} // namespace tav::compiler

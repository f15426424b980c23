// Saving and closing a project, the Save As dialog and the recent-files list.
#include "project/projectfiles.h"

#include "project/frmprogress.h"
#include "project/keyfile.h"
#include "project/projectformat.h"
#include "projectsupport.h"
#include "projecttext.h"

#include <editorstate/projectstate.h>
#include <element/helpscale.h>
#include <model/clshwcfileparser.h>
#include <model/clsregistry.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>
#include <platform/files.h>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::project {

namespace {

constexpr std::int32_t kTextNameRefused = 3033;
constexpr std::int32_t kTextNothingToSave = 5531;
constexpr std::int32_t kTextPortsWrong = 5532;
constexpr std::int32_t kTextProjectFilter = 5701;
constexpr std::int32_t kTextSaveAsTitle = 5702;
constexpr std::int32_t kTextRecentMissing = 5709;
constexpr std::int32_t kTextSaveQuestion1 = 5807;
constexpr std::int32_t kTextSaveQuestion2 = 10811;
constexpr std::int32_t kTextSaveFailed = 5812;
constexpr std::int32_t kTextDiskFull = 5813;
constexpr std::int32_t kTextOverwrite = 5817;
constexpr std::int32_t kTextAccessError = 10708;
constexpr std::int32_t kTextPacking = 10743;
// The save's progress bar ends at 150. Gathering the units advances it by 5 each, so 16 units
// amount to 80, and packing covers the 70 steps from 80 to 150.
constexpr int kSaveBarMaximum = 150;
constexpr int kSaveBarBeforePacking = 80;
constexpr int kSaveBarPerUnit = 5;

// The hook lives in a function-local static, so SetRenameFault and SaveProject reach the same
// object. While it is empty no failure is simulated; a nonzero result is taken as the errno of a
// failed rename.
std::function<int()>& renameFault() {
    static std::function<int()> hook;
    return hook;
}

QString errnoText(int e) {
    return QString::fromLocal8Bit(std::strerror(e));
}

// True when the folder's mode lets anyone write, so that a read-only folder is refused for
// every user alike.
bool FolderHasWriteBit(const QString& folder) {
    struct stat st {};
    return ::stat(LocalName(folder).constData(), &st) == 0 &&
           (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

// A missing file or folder (ENOENT, ENOTDIR) is grouped with refused permissions, so the user gets
// the access message with the project's path rather than a raw error text.
bool IsAccessError(int e) {
    return e == EACCES || e == EPERM || e == EROFS || e == ENOENT || e == ENOTDIR;
}

} // namespace

// Thrown inside SaveProject to abandon the save from any step. It is not derived from
// std::exception, so SaveProject needs a separate catch clause for it. There kind picks the
// message, and description and number are shown for Other.
struct ProjectFiles::SaveFailure {
    enum class Kind { Cancelled, Declined, DiskFull, Access, Other };
    Kind kind = Kind::Other;
    QString description;
    int number = 0;

    // Disk full is tested first, then access. What remains is Other, where the system's text is
    // appended because that description is shown to the user; the other two kinds have fixed
    // messages.
    static SaveFailure FromErrno(int e, const QString& what) {
        if (e == ENOSPC || e == EDQUOT) {
            return {Kind::DiskFull, what, e};
        }
        if (IsAccessError(e)) {
            return {Kind::Access, what, e};
        }
        return {Kind::Other, what + QStringLiteral(": ") + errnoText(e), e};
    }
    // Sorts a failure of Zip or Check into the same kinds, so packing errors give the same
    // messages as errors of plain file writes.
    static SaveFailure FromArchive(const ArchiveError& error) {
        if (error.isDiskFull()) {
            return {Kind::DiskFull, error.Description(), error.systemError};
        }
        if (IsAccessError(error.systemError)) {
            return {Kind::Access, error.Description(), error.systemError};
        }
        return {Kind::Other, error.Description(), error.systemError};
    }
};

// The dot counts only within the last path component. For "/a.b/name" the name starts at 5 and the
// last dot is at 2, so the extension is appended; "/p/Line.tvp" with "lyt" becomes "/p/Line.lyt".
// Without a dot the search gives -1, which is below any name start, and the extension is appended
// too.
QString ChangeExtension(const QString& path, const QString& extension) {
    const qsizetype nameStart =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < nameStart) {
        return path + QLatin1Char('.') + extension;
    }
    return path.left(dot + 1) + extension;
}

// Without a separator cut is -1 and mid(0) gives the whole text. A path ending in a separator
// gives an empty name, which the Save As check refuses.
QString FileNameOf(const QString& path) {
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

namespace testing {
void SetRenameFault(std::function<int()> hook) {
    renameFault() = std::move(hook);
}
} // namespace testing

ProjectFiles::ProjectFiles(ProjectHost& host) : m_host(host) {}
ProjectFiles::~ProjectFiles() = default;

void ProjectFiles::AddProject2Menu() {
    const QString path = editor::gudtProject().Data.strProjectPath;
    if (path.isEmpty()) {
        return;
    }
    // Menus take a single "&" as a shortcut mark, so it is doubled in the shown text while the
    // real path goes along unchanged. m_objFileRecentFiles_Click can undo the doubling.
    m_host.AddRecentFile(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")), path);
}

// Returns 0 when the project was saved and 1 otherwise. The project's old file is replaced only by
// the rename in step 11, so a failure before that leaves it as it was. Each way out has to undo
// the disabled window and the hourglass set in step 1.
std::int32_t ProjectFiles::SaveProject() {
    auto& project = editor::gudtProject();
    auto& data = project.Data;

    // 1.
    m_zip = std::make_unique<cZip>();
    m_host.SetEnabled(false);
    m_host.SetHourglass(true);

    // 2. Something to save.
    int units = 0;
    for (int c = 1; c <= kMaxChannels; ++c) {
        if (ProjectChannel* channel = m_host.Channel(c)) {
            units += channel->Panels();
        }
    }
    ProjectChannel* first = m_host.Channel(1);
    // VextraPortsOk is called only after the null test. With no units at all, the "nothing to
    // save" message is chosen whatever the ports say.
    if (units == 0 || first == nullptr || first->VextraPortsOk() != 0) {
        if (units == 0) {
            dialogs::information(m_host.Window(), Text(kTextTitleMessage),
                                 Text(kTextNothingToSave));
        } else {
            ShowError(m_host.Window(), kTextTitleMessage, Text(kTextPortsWrong));
        }
        m_host.SetHourglass(false);
        m_host.SetEnabled(true);
        return 1;
    }

    // Kept for the Declined case, in which Save As has already put the new path and names into the
    // record.
    const QString oldPath = data.strProjectPath;
    const QString oldName = data.strProjectName;
    const QString oldOutput = data.strOutputFilePath;
    // A QPointer turns null when the form is destroyed, so the delete in the handlers and the test
    // in the Progress callback work even if the form is gone or was not yet created.
    QPointer<frmSaveProject> form;
    QString reserved; // the temporary archive in the project's folder
    try {
        // 3. Save As.
        if (data.strProjectPath.isEmpty()) {
            // The dialog comes back after a refused name. The loop is left by an accepted choice,
            // by cancelling or by declining to overwrite.
            for (;;) {
                dialogs::FileRequest request;
                request.mode = dialogs::FileMode::Save;
                request.title = Text(kTextSaveAsTitle);
                request.folder = DefaultProjectFolder();
                request.fileName = data.strProjectName;
                request.filter = Text(kTextProjectFilter) + QStringLiteral("|*.tvp");
                request.defaultSuffix = QStringLiteral("tvp");
                const QString chosen = dialogs::pickFile(m_host.Window(), request);
                if (chosen.isEmpty()) {
                    throw SaveFailure{SaveFailure::Kind::Cancelled, {}, 0};
                }
                // "/" separates folders here; only the file name's characters are checked.
                const QString name = FileNameOf(chosen);
                static const QString refused = QStringLiteral("*<>|\"\\");
                // The whole path may have 250 UTF-16 units; 251 are refused.
                bool bad = name.isEmpty() || chosen.size() > 250;
                for (QChar ch : refused) {
                    bad = bad || name.contains(ch);
                }
                if (bad) {
                    dialogs::information(m_host.Window(), Text(kTextTitleMessage),
                                         Text(kTextNameRefused));
                    continue;
                }
                data.strProjectPath = chosen;
                data.strProjectName = name;
                data.strOutputFilePath = ChangeExtension(chosen, QStringLiteral("lyt"));
                RememberProjectFolder(chosen);
                if (QFileInfo::exists(chosen) &&
                    dialogs::question(m_host.Window(), Text(kTextTitleMessage),
                                      Text(kTextOverwrite)) != dialogs::Button::Yes) {
                    throw SaveFailure{SaveFailure::Kind::Declined, {}, 0};
                }
                break;
            }
        }
        const QString target = data.strProjectPath;
        const QString folder = QFileInfo(target).absolutePath();
        // Checked before the backup, so that a refused folder is left untouched.
        if (!FolderHasWriteBit(folder)) {
            throw SaveFailure::FromErrno(EACCES, target);
        }

        // 4. Backup.
        if (model::clsRegistry().LoadTavoraUserSpecificOption(model::enumBackup) &&
            QFileInfo(target).isFile()) {
            const QString backup = ChangeExtension(target, QStringLiteral("bak"));
            // QFile::copy does not overwrite, so an older backup has to go first. Owner write
            // permission is added to it beforehand, and a backup that cannot be removed stops the
            // save before the project file is touched.
            if (QFileInfo::exists(backup)) {
                QFile::setPermissions(backup, QFile::permissions(backup) | QFile::WriteOwner);
                if (!QFile::remove(backup)) {
                    throw SaveFailure::FromErrno(EACCES, backup);
                }
            }
            if (!QFile::copy(target, backup)) {
                throw SaveFailure{SaveFailure::Kind::Access, backup, 0};
            }
        }

        // 5.
        form = new frmSaveProject(m_host.Window());
        form->labActualPanel->setText(QStringLiteral("0"));
        form->prbProgressBar->setMaximum(kSaveBarMaximum);
        form->labNameOftheProject->setText(ProjectProgressForm::LabelText(data.strProjectName));
        form->ShowModeless();
        m_host.ProcessEvents();
        m_host.SetGUIState(0, -1, -1);

        // 6.
        QString error;
        const auto temp = PreparedTempFolder(&error);
        if (!temp) {
            throw SaveFailure{SaveFailure::Kind::Other, error, 0};
        }
        const QString descriptionPath = JoinPath(*temp, QString::fromLatin1(kDescriptionFile));
        // Removes a description left by an earlier run. The new one is collected in memory and
        // written in step 9, when all units and strips are known.
        QFile::remove(descriptionPath);
        DescriptionWriter description;
        WriteProjectHeader(description, data.strProjectName, project.Settings,
                           data.lngLinkConnectors);
        m_zip->ClearFileSpecs();

        // 7.
        const int channels = std::max(1, data.lngLinkConnectors);
        // Counts the same channels as the unit loop in step 8, so that the running number in the
        // label ends at this total.
        int total = 0;
        for (int c = 1; c <= channels; ++c) {
            if (ProjectChannel* channel = m_host.Channel(c)) {
                total += channel->Panels();
            }
        }

        // 8. The units.
        const model::clsHWCFileParser parser;
        const double scale = element::GetDpiScaleFactor();
        const QString bitmapFolder = model::clsHWCFileParser::BitmapFolder();
        const QString stripFolder = model::clsHWCFileParser::LegendStripsFolder();
        // Looks in the bitmap folder first and in the temporary folder second. A missing bitmap
        // yields an empty text and a debug line, and add() then skips it, so the save goes on
        // without it.
        auto resolveBitmap = [&](const QString& hwcFile) {
            const QString name = parser.Get_Bitmap(hwcFile);
            if (name.isEmpty()) {
                return QString();
            }
            QString found = FindInFolder(bitmapFolder, name);
            if (found.isEmpty()) {
                found = FindInFolder(*temp, name);
            }
            if (found.isEmpty()) {
                m_host.DebugOutput(QStringLiteral("%1: bitmap %2 not found; it is not saved.")
                                       .arg(FileNameOf(hwcFile), name));
            }
            return found;
        };
        // AddFileSpec answers 2 for a missing file, which is only logged. It answers 1 when the
        // list already holds that name, so a bitmap or unit file shared by several units is packed
        // once.
        auto add = [&](const QString& file) {
            if (!file.isEmpty() && m_zip->AddFileSpec(file) == 2) {
                m_host.DebugOutput(QStringLiteral("%1: not found; it is not saved.").arg(file));
            }
        };
        int running = 0;
        int strips = 0;
        for (int c = 1; c <= channels; ++c) {
            ProjectChannel* channel = m_host.Channel(c);
            if (channel == nullptr) {
                continue;
            }
            const std::int32_t panels = channel->Panels();
            for (std::int32_t j = 1; j <= panels; ++j) {
                form->labActualPanel->setText(QStringLiteral("%1/%2").arg(total).arg(++running));
                m_host.ProcessEvents();
                const auto info = channel->GetZukPanelViewerInfoByDeviceAddress(j);

                // The key file.
                const QString keyFileName = KeyFileName(c, j);
                if (keyFileName.isEmpty()) {
                    throw SaveFailure{
                        SaveFailure::Kind::Other,
                        QStringLiteral("device address %1 has no key file name").arg(j), 0};
                }
                const QString keyFile = JoinPath(*temp, keyFileName);
                QByteArray keys;
                // max() keeps a negative key count from reaching reserve; the loop below then adds
                // nothing and an empty file is written.
                keys.reserve(static_cast<qsizetype>(keyfile::KeySize) *
                             std::max(info.lngButtons, 0));
                for (std::int32_t k = 1; k <= info.lngButtons; ++k) {
                    keys += EncodeKey(channel->GetZukBaseElementInfo(j, k));
                }
                std::error_code ec;
                if (!files::atomicWrite(
                        LocalName(keyFile).toStdString(),
                        std::string_view(keys.constData(), static_cast<std::size_t>(keys.size())),
                        ec)) {
                    throw SaveFailure::FromErrno(ec.value(), keyFile);
                }
                add(keyFile);

                // The PANEL entry.
                udtProjectPanelEntry entry;
                // Just the file name is stored, because the archive holds its files under bare
                // names and a folder would match no entry.
                entry.strHwcFileName = FileNameOf(info.strHwcFileName);
                entry.lngPosX = StoredPosition(info.lngPosX, scale);
                entry.lngPosY = StoredPosition(info.lngPosY, scale);
                entry.bFixed = !info.bDeleteable;
                entry.DeviceType = info.DeviceType;
                entry.PanelLockGroup = info.PanelLockGroup;
                // ExtConnector counts from 1 and the array from 0, so connector 4 goes to index 3.
                for (int k = 1; k <= 4; ++k) {
                    entry.ConnectedPanel[static_cast<std::size_t>(k - 1)] =
                        info.ExtConnector(k)->lngConnectedPanel;
                }
                entry.strExtOptHwcFileName = FileNameOf(info.strExtOptHwcFileName);
                description.WriteKey(LayoutSection(c), PanelKey(c, j), FormatPanelEntry(entry));

                // Bitmap and legend strip.
                const QString bitmap = resolveBitmap(info.strHwcFileName);
                if (const auto strip = BareName(info.LegendStrips)) {
                    QString found = FindInFolder(*temp, *strip);
                    if (found.isEmpty()) {
                        found = FindInFolder(stripFolder, *strip);
                    }
                    // Only a first addition (0) gets a LEGENDSTRIPS entry. ++strips runs just in
                    // that case, so the numbers have no gaps: if units 1 and 2 share a strip and
                    // unit 3 has another, the numbers are 1 and 2.
                    if (!found.isEmpty() && m_zip->AddFileSpec(found) == 0) {
                        description.WriteKey(QStringLiteral("LEGENDSTRIPS"), StripKey(++strips),
                                             FileNameOf(found));
                    }
                }
                add(bitmap);
                add(info.strHwcFileName);
                if (info.DeviceType == 3 && !info.strExtOptHwcFileName.isEmpty()) {
                    add(resolveBitmap(info.strExtOptHwcFileName));
                    add(info.strExtOptHwcFileName);
                }
                form->Advance(kSaveBarPerUnit);
            }
        }

        // 9. The description and the target system.
        {
            // All WriteKey calls must be done by now, since the bytes are taken once and written
            // in a single step.
            const QByteArray bytes = description.Bytes();
            std::error_code ec;
            if (!files::atomicWrite(
                    LocalName(descriptionPath).toStdString(),
                    std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                    ec)) {
                throw SaveFailure::FromErrno(ec.value(), descriptionPath);
            }
        }
        add(descriptionPath);
        if (!project.Settings.strTargetSystem.isEmpty()) {
            const QString tsy =
                FindInFolder(model::clsTargetSystem::TargetSystemsFolder(),
                             project.Settings.strTargetSystem + QStringLiteral(".tsy"));
            if (tsy.isEmpty()) {
                m_host.DebugOutput(QStringLiteral("%1.tsy: not found; it is not saved.")
                                       .arg(project.Settings.strTargetSystem));
            } else {
                add(tsy);
            }
        }

        // 10.
        form->prbProgressBar->setValue(kSaveBarBeforePacking);
        form->labActualPanel->setText(Text(kTextPacking));
        form->repaint();

        // 11. Pack into a temporary file beside the project, check it, then replace.
        QByteArray pattern = LocalName(
            JoinPath(folder, QStringLiteral(".") + FileNameOf(target) + QStringLiteral(".XXXXXX")));
        // mkstemp creates the file and replaces the six X in pattern by a unique ending, giving
        // ".Line.tvp." plus six characters for Line.tvp. It lies in the target's folder because
        // rename works only within one file system.
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) {
            throw SaveFailure::FromErrno(errno, target);
        }
        ::close(fd);
        // From here on a failure has to delete the temporary file; the cleanup after the handlers
        // does so while reserved is not empty.
        reserved = QFile::decodeName(pattern);
        m_zip->ZipFile = reserved;
        // Maps the packed share onto the rest of the bar: done = 0.5 gives 80 + 0.5 * 70 = 115.
        // min() keeps a value above 1 from passing the maximum.
        m_zip->Progress = [&form](double done) {
            if (form) {
                form->prbProgressBar->setValue(std::min(
                    kSaveBarMaximum,
                    kSaveBarBeforePacking +
                        static_cast<int>(done * (kSaveBarMaximum - kSaveBarBeforePacking))));
            }
        };
        // Check runs only after a successful Zip, and both leave their error in LastError. The
        // archive is checked while the old project is still in place.
        if (!m_zip->Zip() || !m_zip->Check()) {
            throw SaveFailure::FromArchive(m_zip->LastError());
        }
        struct stat old {};
        // mkstemp makes the file with mode 0600, so the permissions are set by hand: those of the
        // file being replaced, or for a new project 0666 less the umask, such as 0644 with umask
        // 022.
        const mode_t mode =
            ::stat(LocalName(target).constData(), &old) == 0 ? (old.st_mode & 07777) : [] {
                // umask can be read only by setting it, so it is set to 0 and put back at once. It
                // applies to the whole process, so nothing belongs between the two calls.
                const mode_t mask = ::umask(0);
                ::umask(mask);
                return static_cast<mode_t>(0666 & ~mask);
            }();
        ::chmod(pattern.constData(), mode);
        if (const int injected = renameFault() ? renameFault()() : 0; injected != 0) {
            throw SaveFailure::FromErrno(injected, target);
        }
        // rename puts the new archive in the old one's place in one step, so the target name
        // refers to either the old file or the complete new one.
        if (::rename(pattern.constData(), LocalName(target).constData()) != 0) {
            throw SaveFailure::FromErrno(errno, target);
        }
        // The temporary name no longer exists, so an exception thrown later must not make the
        // cleanup delete anything.
        reserved.clear();
        form->prbProgressBar->setValue(kSaveBarMaximum);

        // 12.
        AddProject2Menu();
        m_host.SetChannelWindow1Caption(data.strProjectName);
        m_host.SetGUIState(-1, -1, -1);
        data.blnModified = editor::kFalse;
        data.blnCompiled = editor::kFalse;
        delete form;
        m_host.SetEnabled(true);
        m_host.Focus();
        m_host.UpdateProjectNameInCaption();
        m_host.SetHourglass(false);
        return 0;
    } catch (const SaveFailure& failure) {
        delete form;
        const QString breaks = QStringLiteral("\r\n\r\n");
        switch (failure.kind) {
        // Declining happens after the new path and names were stored, so they are taken back.
        // Cancelling happens before that and has nothing to restore; neither shows a message.
        case SaveFailure::Kind::Declined:
            data.strProjectPath = oldPath;
            data.strProjectName = oldName;
            data.strOutputFilePath = oldOutput;
            break;
        case SaveFailure::Kind::Cancelled:
            break;
        case SaveFailure::Kind::DiskFull:
            ShowError(m_host.Window(), kTextTitleMessage,
                      Text(kTextSaveFailed) + breaks + Text(kTextDiskFull));
            break;
        case SaveFailure::Kind::Access:
            // The path shown is the project's, even when the refused file was the backup or one in
            // the temporary folder.
            ShowError(m_host.Window(), kTextTitleMessage,
                      Text(kTextSaveFailed) + breaks + Text(kTextAccessError) +
                          data.strProjectPath);
            break;
        case SaveFailure::Kind::Other:
            ShowError(m_host.Window(), kTextTitleMessage,
                      Text(kTextSaveFailed) + breaks + failure.description +
                          QStringLiteral(" (%1)").arg(failure.number));
            break;
        }
    } catch (const std::exception& e) {
        delete form;
        ShowError(m_host.Window(), kTextTitleMessage,
                  Text(kTextSaveFailed) + QStringLiteral("\r\n\r\n") +
                      QString::fromLocal8Bit(e.what()) + QStringLiteral(" (0)"));
    }
    // Reached only from the two handlers, as success returns inside the try block.
    if (!reserved.isEmpty()) {
        QFile::remove(reserved);
    }
    m_host.SetGUIState(-1, -1, -1);
    m_host.SetEnabled(true);
    m_host.SetHourglass(false);
    return 1;
}

// An empty path makes SaveProject ask for a name. If nothing was saved the old path is put back,
// which also covers the early return with no units, where the path is still empty.
void ProjectFiles::m_objFileSaveProjectAs_Click() {
    auto& data = editor::gudtProject().Data;
    const QString remembered = data.strProjectPath;
    data.strProjectPath.clear();
    if (SaveProject() != 0) {
        data.strProjectPath = remembered;
    }
}

// Returns 0 when closed, 1 when no project is open, 2 in on-line mode, 3 while blnVextraPortView
// is set, 4 when the user cancels the question and 5 when the save does not succeed. The channels
// are cleared only on the way to 0. With SaveProjectIfModified false, changes are dropped without
// a question.
std::int32_t ProjectFiles::CloseProject(bool SaveProjectIfModified) {
    auto& data = editor::gudtProject().Data;
    if (data.blnProjectOpen == editor::kFalse) {
        return 1;
    }
    if (data.blnOnLineMode != editor::kFalse) {
        return 2;
    }
    if (data.blnVextraPortView != editor::kFalse) {
        return 3;
    }
    if (SaveProjectIfModified && data.blnModified != editor::kFalse) {
        const QString text = Text(kTextSaveQuestion1) + QLatin1Char(' ') + data.strProjectName +
                             Text(kTextSaveQuestion2);
        switch (dialogs::question(m_host.Window(), Text(kTextTitleMessage), text,
                                  dialogs::Buttons::YesNoCancel)) {
        case dialogs::Button::Yes:
            if (SaveProject() != 0) {
                return 5;
            }
            break;
        case dialogs::Button::No:
            break;
        default:
            return 4;
        }
    }
    try {
        m_host.HideChannelWindows();
        // All kMaxChannels are cleared, not just those up to lngLinkConnectors, so no units stay
        // behind for the next project.
        for (int c = 1; c <= kMaxChannels; ++c) {
            if (ProjectChannel* channel = m_host.Channel(c)) {
                channel->Clear();
            }
        }
        m_host.SetGUIState(0, -1, -1);
        m_host.EnableFileCommands();
        ResetProjectRecord();
        m_host.TreeViewRefresh();
        m_host.UpdateStatusBar();
        m_host.UpdateProjectNameInCaption();
        m_host.Focus();
    } catch (const std::exception&) {
        // Closing answers 0 after an unexpected failure here as well.
    }
    return 0;
}

void ProjectFiles::m_objFileRecentFiles_Click(const QString& entryText) {
    try {
        // Both 0 and 1 let the command go on: the project was closed or none was open. The other
        // codes mean that it stays open.
        const std::int32_t closed = CloseProject(true);
        if (closed != 0 && closed != 1) {
            return;
        }
        QString path = entryText;
        // The text is first tried as it stands, since a file name may really contain "&&". Only if
        // there is no such file is the menu's doubling undone: "R&&D.tvp" becomes "R&D.tvp".
        if (!QFileInfo(path).isFile()) {
            path.replace(QStringLiteral("&&"), QStringLiteral("&"));
        }
        if (QFileInfo(path).isFile()) {
            OpenProject(path);
        } else {
            ShowError(m_host.Window(), kTextTitleMessage, Text(kTextRecentMissing));
        }
    } catch (const std::exception&) {
        // Unexpected failures end the command silently.
    }
}

} // namespace tav::project

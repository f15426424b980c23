/*
 * Carries out three project commands: storing the open project as a template, exporting an empty
 * output file, and packing a setup disk archive. Each handler reads the shared editor state, asks
 * its questions through the dialogs layer, and only then touches the disk. Saving, building and
 * counting units are left to callbacks in the host, which may be unset. A refused question, a
 * cancelled file choice or a failed save or build ends the command without a further message from
 * here, while a failed copy or pack is reported in an error box.
 */
#include "library/projectexports.h"

#include "library/libraryfiles.h"

#include <editorstate/projectstate.h>
#include <editorstate/tempfolder.h>
#include <model/clslanguage.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>
#include <project/archive.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tav::library {

namespace {

constexpr std::int32_t TextTitleInfo = 6001;
constexpr std::int32_t TextTitle = 6002;
constexpr std::int32_t TextTemplateNotSaved = 10954;
constexpr std::int32_t TextTemplateExists = 9006;
constexpr std::int32_t TextTemplateSaved = 9007;
constexpr std::int32_t TextTemplateFailed = 9008;
constexpr std::int32_t TextExportTitle = 10819;
constexpr std::int32_t TextExportFilter = 10820;
constexpr std::int32_t TextExported = 10822;
constexpr std::int32_t TextExportFailed = 10823;
constexpr std::int32_t TextNoUnits = 4522;
constexpr std::int32_t TextBuildFirst = 4523;
constexpr std::int32_t TextSetupDiskWritten = 10964;
constexpr std::int32_t TextSetupDiskFilter = 10965;
constexpr std::int32_t TextSetupDiskTitle = 10966;
constexpr std::int32_t TextSetupDiskFailed = 10975;
constexpr int kMaxChannels = 4;

QString Text(std::int32_t id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// An unset Window callback gives a null owner, which the handlers hand on to the dialogs as it is.
QWidget* Owner(const ProjectExportHost& host) {
    return host.Window ? host.Window() : nullptr;
}

// The folder part of a path with its separator; "" for a bare name.
QString FolderOf(const QString& path) {
    // Either separator may come last in a mixed path: "C:\a/b.tvp" gives "C:\a/". A separator that
    // does not occur counts as -1, so the result is negative only when neither is there.
    const qsizetype cut =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? QString() : path.left(cut + 1);
}

} // namespace

// The order here is the order of the archive entries after Lyt.Lyt. The list is built on the first
// call and the returned reference stays valid afterwards.
const QStringList& SetupDiskFiles() {
    // The key configuration service program, its start file, the panel controller's EFI service
    // program and its start script; the programs are the maker's, the installation brings them.
    static const QStringList files{QStringLiteral("LytSvc.exe"), QStringLiteral("Autoexec.bat"),
                                   QStringLiteral("PanelSvc.efi"), QStringLiteral("startup.nsh")};
    return files;
}

// Only a value above 1 selects the larger file: 0 and 1 give Empty1.lyt, 2 and 16 both give
// Empty16.lyt.
QString EmptyOutputFileName(std::int32_t multiPanel) {
    return multiPanel > 1 ? QStringLiteral("Empty16.lyt") : QStringLiteral("Empty1.lyt");
}

QString SetupDiskName(const QString& projectName) {
    const qsizetype dot = projectName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QStringLiteral("zip") : projectName.left(dot + 1) + QStringLiteral("zip");
}

void m_objFileSaveasTemplate_Click(const ProjectExportHost& host) {
    QWidget* owner = Owner(host);
    // This must stay a reference: a path that the save below puts into the state is then seen when
    // the file name and the copy source are read.
    const editor::udtProjectData& data = editor::editorState().gudtProject.Data;
    if (data.strProjectPath.isEmpty() && // 1
        dialogs::question(owner, Text(TextTitle), Text(TextTemplateNotSaved)) !=
            dialogs::Button::Yes) {
        return;
    }
    // The template is copied from the project file on disk, so the state in memory has to be
    // written first. An unset callback counts as a failed save.
    if (!host.SaveProject || host.SaveProject() != 0) { // 2
        return;
    }
    const QString folder = LibraryFolder(QStringLiteral("Templates")); // 3
    QString error;
    // mkpath also succeeds when the folder is already there, so the first template creates it and
    // later ones pass straight through.
    if (!QDir().mkpath(folder)) {
        dialogs::critical(owner, Text(TextTitle),
                          Text(TextTemplateFailed) + QLatin1Char(' ') + folder);
        return;
    }
    const QString target = folder + BareName(data.strProjectPath);
    // Stays false unless the user agrees below, so the copy is told to replace a file only after a
    // Yes.
    bool replace = false;
    if (QFileInfo::exists(target)) { // 4
        if (dialogs::question(owner, Text(TextTitle), Text(TextTemplateExists)) !=
            dialogs::Button::Yes) {
            return;
        }
        replace = true;
    }
    // The old template is replaced only by a whole new one.
    if (!CopyFileAtomic(data.strProjectPath, target, replace, &error)) { // 5
        dialogs::critical(owner, Text(TextTitle),
                          Text(TextTemplateFailed) + QLatin1Char(' ') + error);
        return;
    }
    dialogs::information(owner, Text(TextTitle), Text(TextTemplateSaved));
}

void m_objProjectExportEmptyFile_Click(const ProjectExportHost& host) {
    QWidget* owner = Owner(host);
    const editor::udtProject& project = editor::editorState().gudtProject;
    dialogs::FileRequest request; // 1
    request.mode = dialogs::FileMode::Save;
    request.title = Text(TextExportTitle);
    request.fileName = QStringLiteral("Empty.lyt");
    request.folder = FolderOf(project.Data.strProjectPath);
    request.filter = Text(TextExportFilter) + QStringLiteral("|*.lyt");
    request.defaultSuffix = QStringLiteral("lyt");
    const QString chosen = dialogs::pickFile(owner, request);
    if (chosen.isEmpty()) { // 4: cancelled
        return;
    }
    // The target system's name becomes a number and the number a file name: a multi-panel value of
    // 2 ends in Empty16.lyt. The folder is joined without a separator, so SetupFolder has to
    // supply one at its end.
    const QString source = // 2
        SetupFolder(QStringLiteral("EmptyOutputFiles")) +
        EmptyOutputFileName(
            model::clsTargetSystem().MultiPanelSupport(project.Settings.strTargetSystem));
    QString error;
    if (!CopyFileAtomic(source, chosen, false, &error)) { // 3, 4
        dialogs::critical(owner, Text(TextTitleInfo), Text(TextExportFailed));
        return;
    }
    dialogs::information(owner, Text(TextTitleInfo),
                         Text(TextExported) + QLatin1Char(' ') + chosen);
}

void m_objProjectSetupDisk_Click(const ProjectExportHost& host) {
    QWidget* owner = Owner(host);
    const editor::udtProject& project = editor::editorState().gudtProject;
    project::cZip zip;      // 1
    std::int32_t units = 0; // 2
    // A stored count outside the range is pulled into it: 0 still looks at channel 1, and 9 looks
    // at channels 1 to 4.
    const int channels = std::clamp(project.Data.lngLinkConnectors, 1, kMaxChannels);
    for (int n = 1; n <= channels; ++n) {
        units += host.Panels ? host.Panels(n) : 0;
    }
    if (units == 0) { // 3
        dialogs::information(owner, Text(TextTitle), Text(TextNoUnits));
        return;
    }
    if (project.Data.blnCompiled != editor::kTrue) { // 4
        if (dialogs::question(owner, Text(TextTitle), Text(TextBuildFirst)) !=
            dialogs::Button::Yes) {
            return;
        }
        // Zero means a successful build, so a missing callback is given 1 and stops the command.
        const std::int32_t built = host.CompileOutputFile ? host.CompileOutputFile() : 1;
        // Runs before the result is looked at, so the window is enabled again after a failed build
        // too.
        if (host.EnableMainWindow) {
            host.EnableMainWindow();
        }
        if (built != 0) {
            return;
        }
    }
    dialogs::FileRequest request; // 5
    request.mode = dialogs::FileMode::Save;
    request.title = Text(TextSetupDiskTitle);
    request.fileName = SetupDiskName(project.Data.strProjectName);
    request.folder = FolderOf(project.Data.strProjectPath);
    request.filter = Text(TextSetupDiskFilter) + QStringLiteral("|*.zip");
    request.defaultSuffix = QStringLiteral("zip");
    request.confirmOverwrite = true;
    const QString chosen = dialogs::pickFile(owner, request);
    if (chosen.isEmpty()) { // 8
        return;
    }
    // 6: the archive is packed beside the chosen file and replaces it only when whole, so a
    // failed pack keeps a former archive.
    QString error;
    // The folder is asked for only when its creation succeeded; otherwise the value is empty and
    // error is there for the message below.
    const auto temp = editor::CreateProjectTempFolder(&error) ? editor::ProjectTempFolder(&error)
                                                              : std::optional<QString>();
    // Stays false when the temporary folder, the copy or the pack fails, so one message below
    // serves all three, with error telling the reason.
    bool written = false;
    if (temp) {
        // The output file is packed from a copy with a fixed name, because the entry must be
        // called Lyt.Lyt whatever the project's file is called.
        const QString lyt = QDir(*temp).filePath(QStringLiteral("Lyt.Lyt"));
        if (CopyFileAtomic(project.Data.strOutputFilePath, lyt, true, &error)) {
            zip.ClearFileSpecs();
            zip.AddFileSpec(lyt);
            const QString disk = SetupFolder(QStringLiteral("Disk"));
            for (const QString& name : SetupDiskFiles()) {
                zip.AddFileSpec(disk + name); // a missing program is left out
            }
            zip.ZipFile = chosen;
            written = zip.Zip();
            if (!written) {
                error = zip.LastError().Description();
            }
            // The copy is removed after a good and a failed pack alike, but not before Zip has
            // returned, since the archive is made from it.
            QFile::remove(lyt);
        }
    }
    if (!written) {
        dialogs::critical(owner, Text(TextTitle),
                          Text(TextSetupDiskFailed) + QLatin1Char(' ') + error);
        return;
    }
    dialogs::information(owner, Text(TextTitleInfo), Text(TextSetupDiskWritten)); // 7
}

} // namespace tav::library

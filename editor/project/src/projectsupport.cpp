/*
 * Gives the project code its shared helpers for file lookup, the temp folder, the remembered
 * project folder and error messages. FindInFolder and JoinPath only work out paths, while
 * PreparedTempFolder may create a folder. ResetProjectRecord changes the global project record in
 * place, and the two folder functions read and store the same user-specific registry parameter.
 */
#include "projectsupport.h"

#include "projecttext.h"

#include <editorstate/projectstate.h>
#include <editorstate/tempfolder.h>
#include <element/helpscale.h>
#include <model/clsregistry.h>
#include <platform/dialogs.h>
#include <platform/launcher.h>
#include <platform/paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tav::project {

QString FindInFolder(const QString& folder, const QString& name) {
    const auto bare = BareName(name);
    if (!bare || folder.isEmpty()) {
        return {};
    }
    // Kept in a named variable because the string_view below points into its bytes.
    const QByteArray local = LocalName(*bare);
    const auto found = paths::findInFolder(
        LocalName(folder).toStdString(),
        std::string_view(local.constData(), static_cast<std::size_t>(local.size())),
        paths::EntryKind::Files);
    return found ? QFile::decodeName(QByteArray::fromStdString(found->string())) : QString();
}

QString JoinPath(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

std::optional<QString> PreparedTempFolder(QString* error) {
    // Creation comes first; if it fails, the path is not asked for and error is left as the
    // creation set it.
    if (!editor::CreateProjectTempFolder(error)) {
        return std::nullopt;
    }
    return editor::ProjectTempFolder(error);
}

// Clears field by field instead of replacing the record, so a field not named here keeps its value
// across a reset. A new field that must not leak into the next project has to be added here.
void ResetProjectRecord() {
    auto& p = editor::gudtProject();
    p.Settings.strProjectNotes.clear();
    p.Settings.lngHPXEnabled = 1;
    for (QString& link : p.Settings.strLinkInterface) {
        link.clear();
    }
    p.Settings.strDeviceID.clear();
    p.Settings.strTargetSystem.clear();
    p.Data.blnProjectOpen = editor::kFalse;
    p.Data.blnCompiled = editor::kFalse;
    p.Data.strOutputFilePath.clear();
    p.Data.strProjectPath.clear();
    p.Data.strProjectName.clear();
    p.Data.blnFixedPanel = editor::kFalse;
    p.Data.strFixedPanelHWCFile.clear();
    p.Data.strFixedPanelLinkConnector.clear();
}

QString DefaultProjectFolder() {
    return model::clsRegistry().LoadTavoraUserSpecificParameters(
        model::enumZukWinEditProjectFolder);
}

void RememberProjectFolder(const QString& chosenFile) {
    const model::clsRegistry registry;
    if (registry.LoadTavoraUserSpecificOption(model::enumFixProjectFolder)) {
        return;
    }
    // Stores the folder only: "/work/a/plan.x" is remembered as "/work/a".
    registry.SaveTavoraUserSpecificParameters(model::enumZukWinEditProjectFolder,
                                              QFileInfo(chosenFile).absolutePath());
}

void ShowError(QWidget* owner, std::int32_t titleText, const QString& text,
               std::int32_t helpContext) {
    dialogs::MessageRequest request;
    request.icon = dialogs::Icon::Critical;
    request.title = Text(titleText);
    request.text = text;
    // Without a help topic the handler stays unset.
    if (helpContext != 0) {
        // Captures the topic by value, so the handler does not depend on this function's
        // parameter. It does nothing when no help file is found.
        request.help = [helpContext]() {
            const QString file = element::ApplicationHelpFile();
            if (!file.isEmpty()) {
                launcher::openHelp(file, helpContext);
            }
        };
    }
    dialogs::messageBox(owner, request);
}

} // namespace tav::project

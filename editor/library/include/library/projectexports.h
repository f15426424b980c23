// Three File and Project commands that copy or pack project files for the user: Save as template
// (the project file into the library's templates), Export empty file (an empty key configuration
// file of the installation, which clears a controller) and Setup disk (the key configuration file
// and the installation's setup-disk programs in one ZIP archive for the panel's boot medium).
// Every file they write is written atomically; a failure leaves the old file and is told.
// User-interface thread only; questions and messages go through the dialog seam.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QWidget;

namespace tav::library {

// What the commands need of the main window; a member left empty counts as described.
struct ProjectExportHost {
    // Owner of the dialogs; may be null.
    std::function<QWidget*()> Window;
    // Saves the project (Save As when it has no path): 0 saved. Empty: not saved.
    std::function<std::int32_t()> SaveProject;
    // Builds the key configuration file without waiting for the user: 0 built. Empty: not built.
    std::function<std::int32_t()> CompileOutputFile;
    // The display units of channel n (1 to 4). Empty: none.
    std::function<std::int32_t(int channel)> Panels;
    // Enables and focuses the main window after a build.
    std::function<void()> EnableMainWindow;
};

// The setup-disk programs in the order they go into the archive, after Lyt.Lyt.
const QStringList& SetupDiskFiles();

// The empty output file for a target system's multi-panel value: "Empty16.lyt" above 1, else
// "Empty1.lyt".
QString EmptyOutputFileName(std::int32_t multiPanel);

// The archive name proposed for a project name: up to and including its last '.', then "zip"
// ("zip" alone for a name without one).
QString SetupDiskName(const QString& projectName);

void m_objFileSaveasTemplate_Click(const ProjectExportHost& host);
void m_objProjectExportEmptyFile_Click(const ProjectExportHost& host);
void m_objProjectSetupDisk_Click(const ProjectExportHost& host);

} // namespace tav::library

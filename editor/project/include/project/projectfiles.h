// Opening, saving and closing the editor's project (the main window's OpenProject, SaveProject,
// CloseProject, the Save As dialog and the recent-files list) over the project state record and
// the ProjectHost interface. User-interface thread only; every question and message goes
// through the platform's dialog seam.
//
// Opening empties the project temp folder before it unpacks, and fails (text 10741 with the
// reason) when the archive cannot be unpacked whole; a failed open empties the channel views.
// Saving packs into a temporary file in the project's folder, checks it and only then renames
// it over the project file; any failure leaves the old file as it was and answers 1.
#pragma once

#include "project/archive.h"
#include "project/projectchannel.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace tav::project {

// The path with the extension of its last component replaced by `extension` (without the dot),
// or the extension appended when the file name has none: a dotted folder is never cut.
QString ChangeExtension(const QString& path, const QString& extension);

// The text after the last "/" or "\".
QString FileNameOf(const QString& path);

class ProjectFiles {
public:
    explicit ProjectFiles(ProjectHost& host);
    ~ProjectFiles();

    // Closes the current project and opens the file; an empty path asks with the open dialog.
    // Outcomes are shown to the user.
    void OpenProject(const QString& strProjectFile);

    // 0 saved; 1 not saved (refused, cancelled or failed; the user has been told where a message
    // applies). Without a project path the Save As dialog asks first.
    std::int32_t SaveProject();

    // 0 closed; 1 no project was open; 2 online mode is on; 3 the keypad-port view is on; 4 the
    // user cancelled the save question; 5 saving failed and the project stays open.
    std::int32_t CloseProject(bool SaveProjectIfModified);

    // Puts the project path at the top of the recent-files list.
    void AddProject2Menu();

    // The File commands.
    void m_objFileOpenProject_Click() { OpenProject(QString()); }
    void m_objFileSaveProject_Click() { SaveProject(); }
    void m_objFileSaveProjectAs_Click();
    void m_objFileCloseProject_Click() { CloseProject(true); }
    // A recent-files entry chosen: its text as the list gives it back.
    void m_objFileRecentFiles_Click(const QString& entryText);

    // The open's unpacking adapter and the save's packing adapter of the last run; nullptr
    // before the first.
    const cUnzip* unzip() const { return m_unzip.get(); }
    const cZip* zip() const { return m_zip.get(); }

private:
    struct SaveFailure;
    ProjectHost& m_host;
    std::unique_ptr<cUnzip> m_unzip;
    std::unique_ptr<cZip> m_zip;
};

namespace testing {
// While set, the save asks the hook before it renames the checked archive over the project
// file; a nonzero answer fails the rename with that errno. Tests only.
void SetRenameFault(std::function<int()> hook);
} // namespace testing

} // namespace tav::project

// The about box: the program's name, version, build and copyright, and the version of every
// library the editor uses. Shown modal over the main window by Help About; OK closes it.
#pragma once

#include "editordialogs/versionrecord.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace tav::editor {

// One line of the lists: the name, a tab, four blanks, "V" and the version.
QString ComponentLine(const QString& name, const QString& version);

class frmAbout : public QDialog {
    Q_OBJECT
public:
    // `programFile` is the file whose record gives the copyright (the running program unless
    // given); `libraryFolder` where the suite's libraries are looked up (the folder the editor's
    // libraries were loaded from unless given).
    explicit frmAbout(QWidget* parent = nullptr, const QString& programFile = QString(),
                      const QString& libraryFolder = QString());

    QLabel* imgAboutPic() const { return m_imgAboutPic; }
    QLabel* labProductName() const { return m_labProductName; }
    QLabel* labVersion() const { return m_labVersion; }
    QLabel* labCopyRights() const { return m_labCopyRights; }
    QLabel* labWarranty() const { return m_labWarranty; }
    QListWidget* lstTavoraLocalComponents() const { return m_lstTavoraLocalComponents; }
    QListWidget* lstWindowsComponents() const { return m_lstWindowsComponents; }
    QPushButton* cmdOK() const { return m_cmdOK; }

    // The suite's own libraries, by file name, in the order listed.
    static QStringList OwnLibraries();
    // The folder the editor's libraries were loaded from, ending in "/"; "" when unknown.
    static QString LoadedLibraryFolder();

private:
    void Load(const QString& programFile, const QString& libraryFolder);

    QLabel* m_imgAboutPic;
    QLabel* m_labProductName;
    QLabel* m_labVersion;
    QListWidget* m_lstTavoraLocalComponents;
    QListWidget* m_lstWindowsComponents;
    QLabel* m_labWarranty;
    QLabel* m_labCopyRights;
    QPushButton* m_cmdOK;
};

} // namespace tav::editor

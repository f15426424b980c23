// The new-project wizard: five modal pages that collect the answers in gudtNewProject; the last
// page names the project in gudtProject.Data and adds the main display unit to channel 1.
//
// Navigation: a page shows the next page modally. Back sets gblnWizardBack and unloads its page;
// the page below then clears the flag and stays open (the user is back on it). Any other end
// (Finish, Cancel, a template chosen) unloads every page of the chain in turn. Cancel and the
// window's close box run CancelWizard; code that unloads a page does not.
#pragma once

#include "clipboard/creationhost.h"
#include "editorstate/projectstate.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;
class QHBoxLayout;
class QVBoxLayout;

namespace tav::model {
class clsPictureBox;
}

namespace tav::editordialogs {

// What every page has: caption 5001, the title picture on the left, a title and a text, the
// button row, Cancel and the chain rule above.
class WizardPage : public QDialog {
    Q_OBJECT
public:
    WizardPage(const char* name, editor::ProjectCreationHost& host, editor::EditorState& state,
               bool picture);

    // The page's load: translation and whatever the page fills.
    virtual void Load();
    // Cancel: the wizard ends unfinished, the main window is left without a project state.
    void CancelWizard();
    // Back: back to the page below.
    void Back_Click();

    QPushButton* cmdBack = nullptr;
    QPushButton* cmdForward = nullptr; // Forward, Next or Finish
    QPushButton* cmdCancel = nullptr;
    QLabel* labTitle = nullptr;
    QLabel* labDescription = nullptr;
    QLabel* imgTitle = nullptr;

protected:
    // Shows `next` modally; when it comes back by Back, this page stays (true), otherwise it
    // unloads itself (false).
    bool ShowNext(WizardPage& next);
    // Unloads the page without the cancel steps.
    void Unload();
    // Called when the user is back on this page from the next one.
    virtual void BackOnPage() {}
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    QVBoxLayout* body = nullptr;      // the page's own controls go here
    QHBoxLayout* buttonRow = nullptr; // Back, Forward, Cancel
    editor::ProjectCreationHost& m_host;
    editor::EditorState& m_state;

private:
    bool m_unloading = false;
};

class frmNewProjectSummary : public WizardPage {
    Q_OBJECT
public:
    frmNewProjectSummary(editor::ProjectCreationHost& host, editor::EditorState& state);
    void Load() override;
    void Finish_Click();

    QLineEdit* txtProjectFile = nullptr;
    QLineEdit* txtTargetSystem = nullptr;
    QLabel* labDeviceInterface = nullptr;
    QLabel* labMainDisplay = nullptr;
    QLineEdit* txtMainDisplay = nullptr;
};

class frmNewProjectInsertMainDisplay : public WizardPage {
    Q_OBJECT
public:
    frmNewProjectInsertMainDisplay(editor::ProjectCreationHost& host, editor::EditorState& state);
    void Load() override;
    // Fills the tree and reselects the chosen unit; run every time the page becomes active.
    void Activate();
    void Tree_Click();
    void Link_Click();
    void Next_Click();

    QTreeWidget* trvHWCFileTreeView = nullptr;
    QLabel* labOrderNumber = nullptr;
    QLabel* labDescriptionCaption = nullptr;
    QLabel* labUnitDescription = nullptr;
    model::clsPictureBox* imgPreview = nullptr;
    QLabel* labLink = nullptr;
    QLabel* imgInfo = nullptr;
    QCheckBox* chkImpDefKeyConfig = nullptr;

protected:
    void BackOnPage() override { Activate(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowDetails(bool shown);
};

class frmNewProjectTargetSystem : public WizardPage {
    Q_OBJECT
public:
    frmNewProjectTargetSystem(editor::ProjectCreationHost& host, editor::EditorState& state);
    void Load() override;
    void Target_Click();
    void Forward_Click();

    QComboBox* cmbTargetSystems = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class frmNewProject : public WizardPage {
    Q_OBJECT
public:
    frmNewProject(editor::ProjectCreationHost& host, editor::EditorState& state);
    void Load() override;
    void Browse_Click();
    void Forward_Click();
    // Whether a project name may be used: not empty, none of \ / : * ? " < > | and no control
    // character.
    static bool ProjectNameAllowed(const QString& name);

    QLineEdit* txtProjectName = nullptr;
    QLineEdit* txtPath2Project = nullptr;
    QPushButton* cmdBrowse = nullptr;

private:
    bool Forward();
};

class frmNewProjectWizard : public WizardPage {
    Q_OBJECT
public:
    explicit frmNewProjectWizard(editor::ProjectCreationHost& host,
                                 editor::EditorState& state = editor::editorState());
    void Load() override;
    void Option_Click();
    void Forward_Click();

    std::array<QRadioButton*, 2> optTypeOfProject{};
    QListWidget* ListView1 = nullptr;

private:
    void TemplatesChanged();
};

} // namespace tav::editordialogs

// The symbol library: the modal dialog in which the user picks a display unit, an extension unit
// or a unit with an extension option from the hardware library and adds it to the active
// channel. The tree is filled by a one-shot timer shortly after opening, so that the dialog is
// on the screen while the library is read.
#pragma once

#include "clipboard/creationhost.h"
#include "editorstate/projectstate.h"

#include <QDialog>
#include <QTimer>

#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace tav::model {
class clsPictureBox;
}

namespace tav::editordialogs {

class frmSymbolLibrary : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 3000;
    // The delay of the tree's fill in milliseconds; 300 in the program, 0 in tests.
    static int& FillDelay();

    explicit frmSymbolLibrary(editor::ProjectCreationHost host = {},
                              editor::EditorState& state = editor::editorState(),
                              QWidget* parent = nullptr);

    // What is inserted: -1 a main display unit; 1 to 4 an extension unit at that connector of
    // the channel's selected unit; 10 the extension option of strMainPanelHWCFile (set by the
    // dialog itself). Set by the caller before Load.
    std::int32_t m_lngSelectedExtensionConnector = -1;
    // The library file (relative to the description folder) whose extension options are
    // offered; "" otherwise.
    QString strMainPanelHWCFile;

    // The form's load: hides the details, translates, reads the import option and starts the
    // fill timer.
    void Load();
    // The fill timer's one run: refuses a second main unit beside a CV4 unit (text 10969, the
    // dialog closes) or fills the tree.
    void timInitialTreeViewUpdate_Timer();
    // Refills the tree; with an order number, preselects that unit.
    void RefreshHardwareLibraryTree(const QString& strOrderNumber);
    // Apply and double click: offers a unit's extension options first, else inserts.
    void ApplySelection();
    // Inserts the selected unit. 0 inserted (its order number and address given back), else not.
    std::int32_t AddDisplayUnitToProject(QString& strOrderNumber, std::int32_t& lngDeviceAddress);
    void LoadOptions();
    void SaveOptions();
    void Tree_Click();
    void Link_Click();

    // Whether the dialog stays open after inserting `file` (a full path).
    bool StaysOpenAfterInsert(const QString& file) const;

    QTreeWidget* trvTreeView = nullptr;
    QLabel* labOrderNumber = nullptr;
    QLabel* labDescriptionCaption = nullptr;
    QLabel* labDescription = nullptr;
    model::clsPictureBox* imgPreview = nullptr;
    QLabel* labLink = nullptr;
    QLabel* imgHardwarreLibInfo = nullptr;
    QCheckBox* chkImportStandardKeyConfiguration = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHelp = nullptr;
    QTimer timInitialTreeViewUpdate;

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnableControls(bool on);
    void ShowDetails(bool shown);
    void Hourglass(bool on);

    editor::ProjectCreationHost m_host;
    editor::EditorState& m_state;
    bool m_unloaded = false;
};

// Shows the symbol library modally for the extension connector (-1: a unit of its own).
void ShowSymbolLibrary(const editor::ProjectCreationHost& host, QWidget* owner,
                       std::int32_t extensionConnector);

} // namespace tav::editordialogs

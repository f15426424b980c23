// The project settings dialog: output file version and user info, the project notes, the key
// layer mode and the panel lock time, all kept in gudtProject.Settings. Modal, loaded anew each
// time; nothing is stored before OK.
#pragma once

#include "clipboard/creationhost.h"
#include "editorstate/projectstate.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tav::editordialogs {

class frmProjectSettings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxUserInfo = 88;
    static constexpr int kMaxNotes = 1000;
    static constexpr int kHelpTopic = 4000;

    explicit frmProjectSettings(editor::ProjectCreationHost host = {},
                                editor::EditorState& state = editor::editorState(),
                                QWidget* parent = nullptr);

    // Translates, fills the boxes from the settings and shows or hides the lock time tab.
    void Load();
    // Checks the lock time box: 0 valid, 1 not a number, 2 outside 1 to 65535 (after either,
    // text 10715).
    std::int32_t CheckSettings();
    // The number of characters the notes take as stored (a line break counts as CR LF).
    static std::int32_t StoredLength(const QString& text);

    void OK_Click();
    void Cancel_Click();
    void Help_Click();
    void chkPanelLock_Click();
    void Tab_Click(int index);

    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtMajorVersion = nullptr;
    QLineEdit* txtMinorVersion = nullptr;
    QPlainTextEdit* txtUserInfo = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QLabel* labFreeChars = nullptr;
    std::array<QRadioButton*, 3> optLayerMode{};
    QCheckBox* chkPanelLock = nullptr;
    QLabel* labLockTime = nullptr;
    QLineEdit* txtLockTime = nullptr;
    QLabel* labLockUnit = nullptr;
    QLabel* labLockDescription = nullptr;
    QGroupBox* fraVersion = nullptr;
    QGroupBox* fraUserInfo = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    // The lock time tab; it is in the tab widget only while shown.
    QWidget* tabLockTime = nullptr;
    bool LockTimeTabShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateFreeChars();
    void LimitText(QPlainTextEdit* box, int maxStored);

    editor::ProjectCreationHost m_host;
    editor::EditorState& m_state;
};

} // namespace tav::editordialogs

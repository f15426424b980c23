// The Windows shortcut picker: a fixed list of 19 shortcuts (Ctrl+Alt+Del, Alt+Tab, the Windows
// keys, F13 to F24, ...); OK appends the chosen shortcut's bytes, as the key configuration
// dialog's code-type option says, and its entry to the dialog's current cell.
#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace tav::element {

class CodeCellTarget;
class RestrictedComboBox;

class frmSpecialWindowsKey : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2600;
    static constexpr int ShortcutCount = 19;

    // The text number of the shortcut with that index (0-18): 2610 + index up to 16, then
    // 10928 and 10929.
    static int TextOfShortcut(int index);
    // The shortcut indices in the order OK compares the chosen name with their texts.
    static const std::array<int, ShortcutCount>& MatchOrder();

    // `target` (not owned) must outlive the picker.
    frmSpecialWindowsKey(CodeCellTarget& target, QWidget* owner = nullptr);

    RestrictedComboBox* cmbSpecialFunction = nullptr;
    QLabel* labTitel = nullptr;
    QLabel* imgSpecialFunction = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ok();

    CodeCellTarget& m_target;
};

} // namespace tav::element

// The special panel function picker: lists the panel functions (system reset, layer switches,
// contrast and backlight steps) that the edited element's target system offers; OK appends the
// chosen function's code byte and its entry to the current cell of the key configuration dialog.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

namespace tav::model {
class clsTargetSystem;
}

namespace tav::element {

class CodeCellTarget;
class RestrictedComboBox;

class frmSpecialIPCKey : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2601;

    // One row of the offered functions, in list order.
    struct FunctionRow {
        int textId;            // the name shown
        std::int32_t function; // the enumSpecialKeyFunctions value it inserts
        std::int32_t (*support)(const model::clsTargetSystem&, const QString&);
        bool notOnExtensionUnit; // left out for an element whose DeviceType is 2
    };
    static const std::array<FunctionRow, 9>& FunctionTable();
    // The text numbers in the order OK compares the chosen name with them.
    static const std::array<int, 9>& MatchOrder();

    // `target` (not owned) must outlive the picker.
    frmSpecialIPCKey(CodeCellTarget& target, QWidget* owner = nullptr);

    RestrictedComboBox* cmbSpecialFunction = nullptr;
    QLabel* labTitel = nullptr;
    QLabel* imgSpecialFunction = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    void fillList();
    void ok();

    CodeCellTarget& m_target;
};

} // namespace tav::element

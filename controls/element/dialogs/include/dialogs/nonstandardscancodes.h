// The non-standard scan code picker: lists the entries of the installation's
// NonStandardScancodes.cfg by their display text; OK appends the chosen entry's bytes, as the key
// configuration dialog's code-type option says, and its entry to the dialog's current cell.
#pragma once

#include "dialogs/nonstandardscancodefile.h"

#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;

namespace tav::element {

class CodeCellTarget;
class RestrictedComboBox;

class frmNonStandardScancodes : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpTopic = 2604;

    // The file is read once, here, from the setup folder in the language of the settings. A
    // missing or damaged file gives an empty list. `target` (not owned) must outlive the picker.
    frmNonStandardScancodes(CodeCellTarget& target, QWidget* owner = nullptr);
    // As above, from the file `path` in `language` (for tests and callers that know the file).
    frmNonStandardScancodes(CodeCellTarget& target, const QString& path, const QString& language,
                            QWidget* owner = nullptr);

    // See NonStandardScancodeFile::ConvertHex.
    static std::uint64_t ConvertHex(const QString& H) {
        return NonStandardScancodeFile::ConvertHex(H);
    }

    RestrictedComboBox* cmbNonStandardScancodes = nullptr;
    QLabel* labTitle = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    void build();
    void ok();

    CodeCellTarget& m_target;
    QList<NonStandardScancodeFile::Entry> m_entries;
};

} // namespace tav::element

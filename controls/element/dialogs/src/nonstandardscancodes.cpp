/*
 * Modal picker that offers the display texts of the scancode entries and inserts the chosen
 * entry's make and break codes into the target. Both constructors build the widgets, load the
 * entries and preselect the first one; they differ in where the path and language come from. On OK
 * the shown text is matched back to an entry, its codes are converted, and the target's answer
 * decides whether the dialog closes.
 */
#include "dialogs/nonstandardscancodes.h"

#include "dialogs/codecelltarget.h"
#include "dialogs/restrictedcombobox.h"
#include "uiservices.h"

#include "element/helpscale.h"

#include "model/clsregistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav::element {

namespace {
constexpr int TextTitle = 10815;
constexpr int TextHeading = 10816;

// A registry error becomes an empty string, which the constructor treats as having no file to
// read.
QString setupFolder() {
    try {
        return model::clsRegistry().TavoraSetupPath();
    } catch (const model::RegistryError&) {
        return {};
    }
}
} // namespace

// The target is held by reference and used when OK is clicked, so it must outlive the dialog.
frmNonStandardScancodes::frmNonStandardScancodes(CodeCellTarget& target, QWidget* owner)
    : QDialog(owner), m_target(target) {
    // Must come first, because it creates the combo box filled below.
    build();
    const QString folder = setupFolder();
    // With an empty folder, PathIn would produce a path directly under the root, so the read is
    // skipped and the list stays empty.
    if (!folder.isEmpty())
        m_entries = NonStandardScancodeFile::ReadEntries(NonStandardScancodeFile::PathIn(folder),
                                                         model::clsRegistry().GetTavoraLanguage());
    for (const auto& entry : m_entries)
        cmbNonStandardScancodes->addEntry(entry.strDisplayText);
    // With no entries the shown text is empty, which ok() takes as nothing to insert.
    cmbNonStandardScancodes->setShownText(m_entries.isEmpty() ? QString()
                                                              : m_entries.first().strDisplayText);
}

// Takes the path and language from the caller, so the registry is not consulted here.
frmNonStandardScancodes::frmNonStandardScancodes(CodeCellTarget& target, const QString& path,
                                                 const QString& language, QWidget* owner)
    : QDialog(owner), m_target(target) {
    build();
    m_entries = NonStandardScancodeFile::ReadEntries(path, language);
    for (const auto& entry : m_entries)
        cmbNonStandardScancodes->addEntry(entry.strDisplayText);
    cmbNonStandardScancodes->setShownText(m_entries.isEmpty() ? QString()
                                                              : m_entries.first().strDisplayText);
}

void frmNonStandardScancodes::build() {
    setObjectName(QStringLiteral("frmNonStandardScancodes"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    labTitle = new QLabel(this);
    labTitle->setWordWrap(true);
    cmbNonStandardScancodes = new RestrictedComboBox(this);
    cmbNonStandardScancodes->setObjectName(QStringLiteral("cmbNonStandardScancodes"));
    const ui::OkCancelHelp buttons = ui::MakeOkCancelHelp(this, HelpTopic, true);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    cmdHelp = buttons.help;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(labTitle);
    layout->addWidget(cmbNonStandardScancodes);
    layout->addLayout(buttons.row);

    connect(cmdOK, &QPushButton::clicked, this, &frmNonStandardScancodes::ok);

    setWindowTitle(ui::Text(TextTitle));
    labTitle->setText(ui::Text(TextHeading));
}

void frmNonStandardScancodes::ok() {
    const QString text = cmbNonStandardScancodes->shownText();
    // An empty list offers nothing to insert: an empty entry would only add a code group
    // without codes.
    if (text.isEmpty()) {
        accept();
        return;
    }
    // The lowest-numbered entry of that text wins.
    const NonStandardScancodeFile::Entry* entry = nullptr;
    // Iterating by reference matters: the pointer kept below must refer to the element in
    // m_entries, not to a loop copy that is gone after the iteration.
    for (const auto& candidate : m_entries) {
        if (candidate.strDisplayText == text) {
            entry = &candidate;
            break;
        }
    }
    // A shown text that matches no entry closes the dialog without touching the target.
    if (entry == nullptr) {
        accept();
        return;
    }
    // Both lists are converted before the target is called, so a bad break list cannot leave the
    // make codes inserted alone.
    const auto makeCodes = NonStandardScancodeFile::CodeValues(entry->strMakeCode);
    const auto breakCodes = NonStandardScancodeFile::CodeValues(entry->strBreakCode);
    // An entry whose codes cannot be stored inserts nothing and keeps the picker open.
    if (!makeCodes || !breakCodes)
        return;
    // Only Done goes on to add the display text and then check the syntax, so the check runs with
    // codes and text both in place. Refused closes the dialog without adding the text; Failed
    // leaves it open so the user can choose again or cancel.
    switch (m_target.AppendCodes(*makeCodes, *breakCodes, 3)) {
    case CodeCellTarget::AppendResult::Done:
        m_target.AddEntryToCurrentCell(text);
        m_target.CheckScanCodeSyntax();
        accept();
        break;
    case CodeCellTarget::AppendResult::Refused:
        accept();
        break;
    case CodeCellTarget::AppendResult::Failed:
        break;
    }
}

} // namespace tav::element

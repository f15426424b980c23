/*
 * Offers the Windows shortcuts in a modal list and hands the make and break codes of the chosen
 * one to the code cell target. A shortcut is known by its index, which leads to its text number
 * and to its codes; ok() gets back from the shown text to the index by comparing texts in the
 * match order. After that the target checks its syntax and the dialog accepts, whether or not
 * codes were taken. F1 is handled by the dialog, because the list ignores that key and so passes
 * it up.
 */
#include "dialogs/specialwindowskey.h"

#include "dialogs/codecelltarget.h"
#include "dialogs/restrictedcombobox.h"
#include "element/codetables.h"
#include "uiservices.h"

#include "element/helpscale.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tav::element {

namespace {
constexpr int TextTitle = 2015;
constexpr int TextHeading = 2016;
} // namespace

int frmSpecialWindowsKey::TextOfShortcut(int index) {
    return WindowsShortcutTextId(index);
}

// A permutation of 0 to 18. An index left out here would still be offered in the list, but ok()
// would not find it.
const std::array<int, frmSpecialWindowsKey::ShortcutCount>& frmSpecialWindowsKey::MatchOrder() {
    // Texts 2610, 2612, 2611, 2613 ... 2626, 10928, 10929; the order matters only when two
    // texts are equal.
    static const std::array<int, ShortcutCount> order = {0,  2,  1,  3,  4,  5,  6,  7,  8, 9,
                                                         10, 11, 12, 13, 14, 15, 16, 17, 18};
    return order;
}

frmSpecialWindowsKey::frmSpecialWindowsKey(CodeCellTarget& target, QWidget* owner)
    : QDialog(owner), m_target(target) {
    setObjectName(QStringLiteral("frmSpecialWindowsKey"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    imgSpecialFunction = new QLabel(this);
    imgSpecialFunction->setPixmap(style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32));
    labTitel = new QLabel(this);
    labTitel->setWordWrap(true);
    cmbSpecialFunction = new RestrictedComboBox(this);
    cmbSpecialFunction->setObjectName(QStringLiteral("cmbSpecialFunction"));
    // The list has to carry the topic itself: ShowContextHelp() searches from the focus widget
    // upwards, and MakeOkCancelHelp() puts no help context on the dialog.
    ui::SetHelpContext(cmbSpecialFunction, HelpTopic);
    const ui::OkCancelHelp buttons = ui::MakeOkCancelHelp(this, HelpTopic, true);
    cmdOK = buttons.ok;
    cmdCancel = buttons.cancel;
    cmdHelp = buttons.help;

    auto* top = new QHBoxLayout;
    top->addWidget(imgSpecialFunction);
    top->addWidget(labTitel, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cmbSpecialFunction);
    layout->addLayout(buttons.row);

    connect(cmdOK, &QPushButton::clicked, this, &frmSpecialWindowsKey::ok);

    setWindowTitle(ui::Text(TextTitle));
    labTitel->setText(ui::Text(TextHeading));

    for (int index = 0; index < ShortcutCount; ++index)
        cmbSpecialFunction->addEntry(ui::Text(TextOfShortcut(index)), index);
    cmbSpecialFunction->setShownText(cmbSpecialFunction->itemText(0));
}

void frmSpecialWindowsKey::ok() {
    const QString name = cmbSpecialFunction->shownText();
    for (const int index : MatchOrder()) {
        if (ui::Text(TextOfShortcut(index)) != name)
            continue;
        std::array<std::int32_t, 101> make{};
        std::array<std::int32_t, 101> brk{};
        std::int32_t makeCount = 0;
        std::int32_t breakCount = 0;
        GetWindowsShortcutCodes(make, makeCount, brk, breakCount, index);
        // Only the first makeCount and breakCount places are codes; the zeros behind them must not
        // reach the cell.
        const std::vector<std::int32_t> makeCodes(make.begin(), make.begin() + makeCount);
        const std::vector<std::int32_t> breakCodes(brk.begin(), brk.begin() + breakCount);
        // The name is added only when the codes were taken, otherwise the cell would show a
        // shortcut that it has no bytes for.
        if (m_target.AppendCodes(makeCodes, breakCodes, 3) == CodeCellTarget::AppendResult::Done)
            m_target.AddEntryToCurrentCell(name);
        break;
    }
    m_target.CheckScanCodeSyntax();
    accept();
}

// Accepting F1 keeps it from travelling on to a parent. Other keys, Esc and Enter among them, get
// the usual QDialog treatment.
void frmSpecialWindowsKey::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1) {
        ui::ShowContextHelp(focusWidget());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tav::element

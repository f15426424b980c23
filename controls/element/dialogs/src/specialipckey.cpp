/*
 * Lets the user pick one panel function in a modal dialog and hands its code to the code cell
 * target the dialog was opened for. The constructor builds the widgets and fills the list from a
 * static function table, filtered by device type and by the target system's support flags. A
 * choice travels back as its display text, not as an index: ok() looks the shown text up in the
 * match order, takes the row with that text number and fetches the code of its function. Both
 * tables therefore have to hold the same nine text numbers.
 */
#include "dialogs/specialipckey.h"

#include "dialogs/codecelltarget.h"
#include "dialogs/restrictedcombobox.h"
#include "uiservices.h"

#include "element/helpscale.h"

#include "element/codetables.h"
#include "element/scancodebuffers.h"
#include "element/zukbaseelementtypes.h"
#include "model/clstargetsystem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace tav::element {

namespace {
constexpr int TextTitle = 2009;
constexpr int TextHeading = 2013;
constexpr std::int32_t ExtensionUnitDeviceType = 2;

// Gives the make codes of a panel function as a list of no or one element. The count reported by
// the call sets the length, and it must not exceed the one place the array has. The break side is
// only asked for because the call fills both.
std::vector<std::int32_t> specialFunctionCode(std::int32_t function) {
    std::array<std::int32_t, 1> make{};
    std::array<std::int32_t, 1> unusedBreak{};
    std::int32_t makeCount = 0;
    std::int32_t breakCount = 0;
    GetSpecialFunctionCode(make, makeCount, unusedBreak, breakCount, function);
    return {make.begin(), make.begin() + makeCount};
}
} // namespace

// Row order is the order in which functions are offered to the list. Only the two background light
// rows, 2601 and 2602, set the last field, which keeps them off the list when the device type is
// 2.
const std::array<frmSpecialIPCKey::FunctionRow, 9>& frmSpecialIPCKey::FunctionTable() {
    using TS = model::clsTargetSystem;
    // Text 2600 is offered under the layer-1 switch and inserts the warm-start code, which the
    // panel treats as the switch back to layer 1.
    static const std::array<FunctionRow, 9> table = {{
        {2608, SystemReset,
         [](const TS& t, const QString& s) { return t.SystemResetFuncSupport(s); }, false},
        {2600, WarmStart,
         [](const TS& t, const QString& s) { return t.SwitchToLayer1FuncSupport(s); }, false},
        {2605, Layer2, [](const TS& t, const QString& s) { return t.SwitchToLayer2FuncSupport(s); },
         false},
        {2606, Layer3, [](const TS& t, const QString& s) { return t.SwitchToLayer3FuncSupport(s); },
         false},
        {2607, Layer4, [](const TS& t, const QString& s) { return t.SwitchToLayer4FuncSupport(s); },
         false},
        {2603, ContrastHigher,
         [](const TS& t, const QString& s) { return t.ContrastPlusFuncSupport(s); }, false},
        {2604, ContrastLower,
         [](const TS& t, const QString& s) { return t.ContrastMinusFuncSupport(s); }, false},
        {2601, BackgroundLightLigther,
         [](const TS& t, const QString& s) { return t.BrightnessPlusFuncSupport(s); }, true},
        {2602, BackgroundLightDarker,
         [](const TS& t, const QString& s) { return t.BrightnessMinusFuncSupport(s); }, true},
    }};
    return table;
}

// The order in which ok() compares texts with the chosen one. It decides only between equal texts:
// if 2601 and 2608 read the same in the current language, 2601 wins, although 2608 comes first in
// the function table.
const std::array<int, 9>& frmSpecialIPCKey::MatchOrder() {
    static const std::array<int, 9> order = {2601, 2602, 2603, 2604, 2600, 2605, 2606, 2607, 2608};
    return order;
}

frmSpecialIPCKey::frmSpecialIPCKey(CodeCellTarget& target, QWidget* owner)
    : QDialog(owner), m_target(target) {
    setObjectName(QStringLiteral("frmSpecialIPCKey"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    imgSpecialFunction = new QLabel(this);
    imgSpecialFunction->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32));
    labTitel = new QLabel(this);
    labTitel->setWordWrap(true);
    cmbSpecialFunction = new RestrictedComboBox(this);
    cmbSpecialFunction->setObjectName(QStringLiteral("cmbSpecialFunction"));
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

    // OK is the one button left to connect, as MakeOkCancelHelp has tied Cancel to reject() and
    // Help to the topic.
    connect(cmdOK, &QPushButton::clicked, this, &frmSpecialIPCKey::ok);

    setWindowTitle(ui::Text(TextTitle));
    labTitel->setText(ui::Text(TextHeading));
    fillList();
}

void frmSpecialIPCKey::fillList() {
    const model::clsTargetSystem targetSystem;
    const bool onExtensionUnit = m_target.DeviceType() == ExtensionUnitDeviceType;
    try {
        for (const FunctionRow& row : FunctionTable()) {
            // Tested before the support question, so the flag of a withheld row is not read and
            // cannot end the filling by being no number.
            if (row.notOnExtensionUnit && onExtensionUnit)
                continue;
            // Support means exactly 1; a flag with another number leaves the function out.
            if (row.support(targetSystem, m_target.TargetSystem()) == 1)
                cmbSpecialFunction->addEntry(ui::Text(row.textId), row.function);
        }
    } catch (const model::TypeMismatchError&) {
        // A flag that is not a number ends the filling; what was added stays, nothing is chosen.
        cmbSpecialFunction->setShownText(QString());
        return;
    }
    // While nothing is chosen, addEntry() keeps the empty text shown, so the first entry becomes
    // current only here. An empty list keeps showing the empty text.
    cmbSpecialFunction->setShownText(
        cmbSpecialFunction->count() > 0 ? cmbSpecialFunction->itemText(0) : QString());
}

void frmSpecialIPCKey::ok() {
    const QString name = cmbSpecialFunction->shownText();
    // An empty text means an empty list or a filling that was cut short. The dialog then closes as
    // accepted without touching the cell.
    if (name.isEmpty()) {
        accept();
        return;
    }
    std::vector<std::int32_t> makeCodes;
    // With the text of 2603 chosen, the loop passes 2601 and 2602, stops at 2603 and takes the
    // code of ContrastHigher.
    for (const int textId : MatchOrder()) {
        if (ui::Text(textId) != name)
            continue;
        for (const FunctionRow& row : FunctionTable())
            if (row.textId == textId)
                makeCodes = specialFunctionCode(row.function);
        break;
    }
    // A panel function is always one press-and-release entry, whatever the code-type option.
    if (m_target.AppendCodes(makeCodes, {}, 0) == CodeCellTarget::AppendResult::Done)
        m_target.AppendToCurrentCellText(u'[' + EntryName(name) + QChar(MakeMark) +
                                         QChar(BreakMark) + u']');
    // The dialog closes even when the codes were refused; in that case no text was added to the
    // cell.
    accept();
}

} // namespace tav::element

// The three pickers of the key configuration dialog against a recording stand-in for the dialog's
// current cell: what each offers, what its OK hands on, and when it stays open.
#include "dialogs/codecelltarget.h"
#include "dialogs/nonstandardscancodes.h"
#include "dialogs/restrictedcombobox.h"
#include "dialogs/specialipckey.h"
#include "dialogs/specialwindowskey.h"
#include "testsupport.h"

#include "model/clslanguage.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tav::element;

namespace {

// Expected texts are looked up by number in the language table, so the tests do not depend on the
// wording of a language.
QString text(int id) {
    return tav::model::clsLanguage().LoadLanguageStringX(id);
}

// The arguments of one AppendCodes call, copied so that they can be checked after the picker has
// closed.
struct Append {
    std::vector<std::int32_t> make;
    std::vector<std::int32_t> brk;
    int codeType;
};

// Notes what a picker hands over and replies with preset values. Set targetSystem and deviceType
// before building a picker, because its list is already filled when the constructor returns.
// Declare the cell before the picker, so that it is destroyed after it.
class RecordingCell : public CodeCellTarget {
public:
    AppendResult AppendCodes(const std::vector<std::int32_t>& makeCodes,
                             const std::vector<std::int32_t>& breakCodes, int codeType) override {
        // The call is noted before the answer is given, so a refused or failed append counts as
        // one call too.
        appends.push_back({makeCodes, breakCodes, codeType});
        return answer;
    }
    // Adds to the text instead of replacing it, so a picker that wrote twice would show up in the
    // comparison.
    void AppendToCurrentCellText(const QString& t) override { cellText += t; }
    void AddEntryToCurrentCell(const QString& name) override { entries << name; }
    void CheckScanCodeSyntax() override { ++syntaxChecks; }
    QString TargetSystem() const override { return targetSystem; }
    std::int32_t DeviceType() const override { return deviceType; }

    // Done lets a picker go on to its text or entry; tests of the other paths overwrite it before
    // the click on OK.
    AppendResult answer = AppendResult::Done;
    std::vector<Append> appends;
    QString cellText;
    QStringList entries;
    int syntaxChecks = 0;
    QString targetSystem = QStringLiteral("All");
    std::int32_t deviceType = 0;
};

// Reads the whole list in display order, so that a comparison covers number, order and wording at
// once.
QStringList entriesOf(const RestrictedComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

QStringList texts(std::initializer_list<int> ids) {
    QStringList out;
    for (const int id : ids)
        out << text(id);
    return out;
}

// Ends each line with CR LF, which the reader needs to find its sections; a file with bare LF has
// to be written by hand. The file is closed when the function returns, before a picker opens it.
QString writeCfg(const QString& name, const QStringList& lines) {
    QFile file(dialogs_test::ScratchFolder(QStringLiteral("pickers")) + u'/' + name);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString& line : lines)
        file.write(line.toLatin1() + "\r\n");
    return file.fileName();
}

} // namespace

TEST(SpecialFunctionPicker, OffersWhatTheTargetSystemSupports) {
    struct Case {
        const char* targetSystem;
        std::int32_t deviceType;
        QStringList expected;
    };
    // The order of the numbers is the order in the list, which is not ascending: 2608 comes first.
    // Device type 2 loses the last two entries, 2601 and 2602.
    const Case cases[] = {
        {"All", 0, texts({2608, 2600, 2605, 2606, 2607, 2603, 2604, 2601, 2602})},
        {"All", 2, texts({2608, 2600, 2605, 2606, 2607, 2603, 2604})}, // no backlight
        {"Few", 0, {}},               // no SPECIALFUNCTIONKEYS section
        {"Missing", 0, {}},           // no file at all
        {"Broken", 0, texts({2608})}, // a flag that is not a number ends the list
    };
    for (const auto& c : cases) {
        RecordingCell cell;
        cell.targetSystem = QString::fromLatin1(c.targetSystem);
        cell.deviceType = c.deviceType;
        frmSpecialIPCKey picker(cell);
        EXPECT_EQ(entriesOf(picker.cmbSpecialFunction), c.expected) << c.targetSystem;
        // The first entry is shown; without entries (or after a broken flag) nothing is.
        const bool broken = QByteArray(c.targetSystem) == "Broken";
        // The condition is the whole expression before the question mark. For "Broken" the list
        // holds one entry, yet the shown text stays empty; otherwise the first entry is
        // preselected.
        EXPECT_EQ(picker.cmbSpecialFunction->shownText(),
                  c.expected.isEmpty() || broken ? QString() : c.expected.first());
    }
}

TEST(SpecialFunctionPicker, OkInsertsTheFunctionByteWithBothMarks) {
    struct Case {
        int textId;
        std::int32_t byte;
    };
    // Text 2600 is offered under the layer-1 switch and inserts the warm-start byte.
    const Case cases[] = {{2600, 0xF5}, {2608, 0xFE}, {2603, 0xF4}, {2602, 0xFB}, {2607, 0xF3}};
    // A new cell and picker for each function, so that exactly one append is recorded per click.
    for (const auto& c : cases) {
        RecordingCell cell;
        frmSpecialIPCKey picker(cell);
        picker.cmbSpecialFunction->setShownText(text(c.textId));
        picker.show();
        picker.cmdOK->click();
        EXPECT_FALSE(picker.isVisible());
        ASSERT_EQ(cell.appends.size(), 1u) << c.textId;
        EXPECT_EQ(cell.appends[0].make, std::vector<std::int32_t>{c.byte});
        // The function byte goes into the make codes alone; the break list stays empty.
        EXPECT_TRUE(cell.appends[0].brk.empty());
        EXPECT_EQ(cell.appends[0].codeType, 0); // whatever the code-type option says
        // The cell text is the name followed by the two angle marks U+2039 and U+203A, all within
        // square brackets.
        EXPECT_EQ(cell.cellText, u'[' + text(c.textId) + QChar(0x2039) + QChar(0x203A) + u']');
    }

    // A refusal of the budget closes the picker without text; an empty list only closes.
    RecordingCell refused;
    refused.answer = CodeCellTarget::AppendResult::Refused;
    frmSpecialIPCKey picker(refused);
    picker.show();
    // Nothing was chosen, so OK takes the preselected first entry and the cell is really asked.
    picker.cmdOK->click();
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(refused.appends.size(), 1u);
    EXPECT_TRUE(refused.cellText.isEmpty());

    RecordingCell none;
    // This target system yields an empty list, as the test above shows, so OK has no function byte
    // to append and must not ask the cell.
    none.targetSystem = QStringLiteral("Few");
    frmSpecialIPCKey empty(none);
    empty.show();
    empty.cmdOK->click();
    EXPECT_FALSE(empty.isVisible());
    EXPECT_TRUE(none.appends.empty());
}

TEST(SpecialFunctionPicker, ListTakesOnlyUpDownAndEnter) {
    RecordingCell cell;
    frmSpecialIPCKey picker(cell);
    picker.show();
    RestrictedComboBox* list = picker.cmbSpecialFunction;
    list->setFocus();
    // In an ordinary combo box End would jump to the last entry. The index is still 0 afterwards,
    // so both this key and the letter were swallowed.
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_C); // would search for a name starting with C
    EXPECT_EQ(list->currentIndex(), 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    // Two steps down from entry 0 give 2, and one step up gives 1, the entry that Enter then
    // confirms.
    EXPECT_EQ(list->currentIndex(), 2);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentIndex(), 1);
    // Enter reaches the picker's default button, OK.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(picker.isVisible());
    ASSERT_EQ(cell.appends.size(), 1u);
    // Entry 1 of the full list is text 2600, whose byte is 0xF5; the keyboard path ends in the
    // same append as a click on OK.
    EXPECT_EQ(cell.appends[0].make, std::vector<std::int32_t>{0xF5});
}

TEST(WindowsShortcutPicker, OffersNineteenShortcutsAndAppendsByTheCodeType) {
    RecordingCell cell;
    // A target system without a file empties the list of the function picker, but the Windows
    // shortcuts do not depend on it.
    cell.targetSystem = QStringLiteral("Missing");
    frmSpecialWindowsKey picker(cell);
    ASSERT_EQ(picker.cmbSpecialFunction->count(), 19);
    EXPECT_EQ(picker.cmbSpecialFunction->itemText(0), text(2610));
    // Entries 0 to 16 have the consecutive texts 2610 to 2626. The two added behind them, 10928
    // and 10929, bring the count to 19.
    EXPECT_EQ(picker.cmbSpecialFunction->itemText(16), text(2626));
    EXPECT_EQ(picker.cmbSpecialFunction->itemText(17), text(10928));
    EXPECT_EQ(picker.cmbSpecialFunction->itemText(18), text(10929));
    EXPECT_EQ(picker.cmbSpecialFunction->shownText(), text(2610));

    picker.cmbSpecialFunction->setShownText(text(10929)); // Alt+F4
    picker.show();
    picker.cmdOK->click();
    EXPECT_FALSE(picker.isVisible());
    ASSERT_EQ(cell.appends.size(), 1u);
    EXPECT_EQ(cell.appends[0].make, (std::vector<std::int32_t>{0x11, 0x0C}));
    // The keys are released in reverse order, each with its own F0: pressed as 11, 0C and released
    // as F0 0C, F0 11.
    EXPECT_EQ(cell.appends[0].brk, (std::vector<std::int32_t>{0xF0, 0x0C, 0xF0, 0x11}));
    EXPECT_EQ(cell.appends[0].codeType, 3); // as the dialog's option says
    // The shortcut is handed on as a named entry, where the function picker writes bracketed text
    // into the cell.
    EXPECT_EQ(cell.entries, QStringList{text(10929)});
    EXPECT_EQ(cell.syntaxChecks, 1);

    // Refused: no entry, but the make/break check still runs.
    RecordingCell refused;
    refused.answer = CodeCellTarget::AppendResult::Refused;
    frmSpecialWindowsKey second(refused);
    second.show();
    second.cmdOK->click();
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(refused.appends.size(), 1u);
    // Without a choice OK sends the first shortcut, text 2610, whose make code has four bytes.
    EXPECT_EQ(refused.appends[0].make, (std::vector<std::int32_t>{0x14, 0x11, 0xE0, 0x71}));
    EXPECT_TRUE(refused.entries.isEmpty());
    EXPECT_EQ(refused.syntaxChecks, 1);
}

TEST(NonStandardCodePicker, OffersTheShippedEntriesAndAppendsTheChosenOne) {
    RecordingCell cell;
    // With the cell as its single argument the picker finds the shipped file by itself; the tests
    // below pass a path and a language.
    frmNonStandardScancodes picker(cell);
    ASSERT_EQ(picker.cmbNonStandardScancodes->count(), 14);
    EXPECT_EQ(picker.cmbNonStandardScancodes->shownText(), QStringLiteral("Power (ACPI)"));
    // The comma belongs to the quoted name, so the text must match as a whole and not just up to
    // "Mute".
    picker.cmbNonStandardScancodes->setShownText(QStringLiteral("Mute, multimedia"));
    picker.show();
    picker.cmdOK->click();
    EXPECT_FALSE(picker.isVisible());
    ASSERT_EQ(cell.appends.size(), 1u);
    EXPECT_EQ(cell.appends[0].make, (std::vector<std::int32_t>{0xE0, 0x23}));
    EXPECT_EQ(cell.appends[0].brk, (std::vector<std::int32_t>{0xE0, 0xF0, 0x23}));
    // The code type is 3, as for the Windows shortcuts, while the function picker sends 0.
    EXPECT_EQ(cell.appends[0].codeType, 3);
    EXPECT_EQ(cell.entries, QStringList{QStringLiteral("Mute, multimedia")});
}

TEST(NonStandardCodePicker, OkOnWhatCannotBeInserted) {
    QStringList many;
    // 102 items is one more than CodeValues accepts, so this entry is listed but cannot be
    // converted.
    for (int i = 0; i < 102; ++i)
        many << QStringLiteral("1C");
    const QString path =
        writeCfg(QStringLiteral("cases.cfg"),
                 {"[SCANCODE1]", "001REMARK:same", "MAKECODE:11", "[SCANCODE2]", "001REMARK:same",
                  "MAKECODE:22", "[SCANCODE3]", "001REMARK:too many", "MAKECODE:" + many.join(u','),
                  "[SCANCODE4]", "001REMARK:too big", "MAKECODE:80000000", "[SCANCODE5]",
                  "001REMARK:no byte", "MAKECODE:1FF", "BREAKCODE:F0,1C"});
    // appendAsked tells whether the codes got as far as the cell, staysOpen whether the picker is
    // still visible after OK.
    struct Case {
        const char* choice;
        CodeCellTarget::AppendResult answer;
        bool appendAsked;
        bool staysOpen;
        std::vector<std::int32_t> make;
    };
    // Codes that cannot be converted keep the picker open without asking the cell. Once asked, the
    // answer decides: Failed leaves it open for another choice, while Done and Refused close it.
    const Case cases[] = {
        {"same", CodeCellTarget::AppendResult::Done, true, false, {0x11}}, // lower number wins
        {"too many", CodeCellTarget::AppendResult::Done, false, true, {}},
        {"too big", CodeCellTarget::AppendResult::Done, false, true, {}},
        {"no byte", CodeCellTarget::AppendResult::Failed, true, true, {0x1FF}},
        {"no byte", CodeCellTarget::AppendResult::Refused, true, false, {0x1FF}},
    };
    for (const auto& c : cases) {
        RecordingCell cell;
        cell.answer = c.answer;
        frmNonStandardScancodes picker(cell, path, QStringLiteral("ENGLISH"));
        picker.cmbNonStandardScancodes->setShownText(QString::fromLatin1(c.choice));
        picker.show();
        picker.cmdOK->click();
        EXPECT_EQ(picker.isVisible(), c.staysOpen) << c.choice;
        // Fatal, because the next check reads the first append. Where none is expected, the empty
        // `make` of the case is not compared.
        ASSERT_EQ(cell.appends.size(), c.appendAsked ? 1u : 0u) << c.choice;
        if (c.appendAsked) {
            EXPECT_EQ(cell.appends[0].make, c.make) << c.choice;
        }
        // The answer Done alone is not enough: "too many" and "too big" have it preset, but the
        // cell is never asked, so no entry may appear.
        const bool inserted = c.answer == CodeCellTarget::AppendResult::Done && c.appendAsked;
        EXPECT_EQ(cell.entries.size(), inserted ? 1 : 0) << c.choice;
    }
}

TEST(NonStandardCodePicker, DamagedFilesGiveAnEmptyListAndOkInsertsNothing) {
    const QString folder = dialogs_test::ScratchFolder(QStringLiteral("pickers"));
    const QString lf = folder + QStringLiteral("/lf.cfg");
    {
        QFile file(lf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Written by hand because writeCfg would add CR LF. The enclosing block closes the file
        // before a picker reads it.
        file.write("[SCANCODE1]\n001REMARK:one\nMAKECODE:1C\n");
    }
    // In badhex.cfg the numbering starts at 2, and in nofirst.cfg section 1 has no text item.
    // Either way the reading ends before its first entry, whatever the codes are.
    const QString files[] = {
        folder + QStringLiteral("/missing.cfg"),
        lf,
        writeCfg(QStringLiteral("badhex.cfg"), {"[SCANCODE2]", "001REMARK:two", "MAKECODE:ZZ"}),
        writeCfg(QStringLiteral("nofirst.cfg"), {"[SCANCODE1]", "MAKECODE:1C"}),
    };
    for (const QString& path : files) {
        RecordingCell cell;
        frmNonStandardScancodes picker(cell, path, QStringLiteral("ENGLISH"));
        EXPECT_EQ(picker.cmbNonStandardScancodes->count(), 0) << path.toStdString();
        EXPECT_TRUE(picker.cmbNonStandardScancodes->shownText().isEmpty());
        picker.show();
        picker.cmdOK->click();
        // With an empty list OK just closes the picker, unlike an entry whose codes cannot be
        // converted, which keeps it open.
        EXPECT_FALSE(picker.isVisible());
        EXPECT_TRUE(cell.appends.empty()) << path.toStdString();
        EXPECT_TRUE(cell.entries.isEmpty());
    }
    // A bad hexadecimal item is the byte 0x00, and the entry is offered.
    RecordingCell cell;
    frmNonStandardScancodes picker(
        cell, writeCfg(QStringLiteral("zz.cfg"), {"[SCANCODE1]", "001REMARK:zz", "MAKECODE:ZZ,1c"}),
        QStringLiteral("ENGLISH"));
    picker.show();
    picker.cmdOK->click();
    ASSERT_EQ(cell.appends.size(), 1u);
    // ZZ takes its place in the list as 0 and does not end it, so the 1C behind it is kept; the
    // lower-case digit reads the same.
    EXPECT_EQ(cell.appends[0].make, (std::vector<std::int32_t>{0x00, 0x1C}));
}

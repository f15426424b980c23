// The key configuration dialog on a real key element, opened through the element's own
// OpenConfigurationDialog and driven through the scriptable dialog seam: defining codes, LED
// functions and the note, OK, Cancel and the close box, the byte budget, the LED lists, the
// stored position, the editing commands and key capture.
#include "dialogs/asciicharactertable.h"
#include "dialogs/configurationdialog.h"
#include "dialogs/nonstandardscancodes.h"
#include "dialogs/restrictedcombobox.h"
#include "dialogs/specialipckey.h"
#include "dialogs/specialwindowskey.h"
#include "testsupport.h"

#include "element/codetables.h"
#include "element/directinput.h"
#include "element/helpscale.h"
#include "element/modconstants.h"
#include "element/scancodebuffers.h"
#include "model/clslanguage.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "screenshots.h"

using namespace tav::element;
using dialogs_test::MakeElement;
using tav::dialogs::ScriptedDialogs;

namespace {

// The marks that end an entry in a cell's text. An entry with press codes carries the first, one
// with release codes the second, and one with both carries them in this order.
const QChar Make(0x2039);
const QChar Break(0x203A);

QString text(int id) {
    return tav::model::clsLanguage().LoadLanguageStringX(id);
}

// Builds a stored sequence from its bytes. Unused places are filled with 0xFF, the same value that
// separates the groups, so the length can only come from NextValue. That is the index of the last
// byte, not of the next free place: {0xFF, 0x1C, 0xFF} gives 2. The list must hold at least one
// byte.
udtZukBaseElement_ZUK_SCANCODE sequence(std::initializer_list<std::uint8_t> bytes) {
    udtZukBaseElement_ZUK_SCANCODE s;
    s.Value.fill(0xFF);
    int i = 0;
    for (const std::uint8_t b : bytes)
        s.Value[i++] = b;
    s.NextValue = i - 1;
    return s;
}

// The bytes from Value[0] to Value[NextValue].
std::vector<int> used(const udtZukBaseElement_ZUK_SCANCODE& s) {
    // The end is one past NextValue because that index is itself in use. An empty sequence has
    // NextValue 0 and yields its single 0xFF.
    return {s.Value.begin(), s.Value.begin() + s.NextValue + 1};
}

// Opens the element's own dialog and works it from queued answers. An answer has to be queued
// before the action that opens its dialog, because that action returns only when the dialog has
// closed. The editing state is shared by the whole process, so it is reset before and after each
// test, and the stored user settings are reset before.
class ConfigurationDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ResetEditingState();
        dialogs_test::ResetUserSettings();
    }
    void TearDown() override { ResetEditingState(); }

    // Opens the element's editing; `drive` works the dialog. Returns the events the element
    // raised, in order.
    QStringList open(ctlTAVBaseElement& element,
                     std::function<void(frmConfigurationDialog&)> drive) {
        QStringList events;
        auto c1 = QObject::connect(&element, &ctlTAVBaseElement::ProjectModified,
                                   [&] { events << QStringLiteral("ProjectModified"); });
        auto c2 = QObject::connect(
            &element, &ctlTAVBaseElement::SendKeyDefinition,
            [&](const QString& p1) { events << QStringLiteral("SendKeyDefinition:") + p1; });
        // Runs inside OpenConfigurationDialog() below, so it may use `drive` and the other locals
        // by reference. A failed ASSERT leaves only this function, not the test that called
        // open().
        script.answerDialog([&](QDialog& d) {
            auto* dialog = qobject_cast<frmConfigurationDialog*>(&d);
            ASSERT_NE(dialog, nullptr);
            drive(*dialog);
        });
        element.OpenConfigurationDialog();
        // The two lambdas refer to the local `events`, so the connections must not outlive this
        // call.
        QObject::disconnect(c1);
        QObject::disconnect(c2);
        return events;
    }

    // Queues the answer for the next picker the dialog shows.
    template <typename Picker> void answerPicker(std::function<void(Picker&)> drive) {
        // The answer holds its own copy of `drive`, as it runs only after this function has
        // returned.
        script.answerDialog([drive](QDialog& d) {
            auto* picker = qobject_cast<Picker*>(&d);
            ASSERT_NE(picker, nullptr) << d.metaObject()->className();
            drive(*picker);
        });
    }

    // Inserts the character `code`, 1 to 255, into the given cell through the ASCII table. The
    // cell is set just before the menu command, because the command works on the current cell.
    void chooseAscii(frmConfigurationDialog& d, int row, int column, int code) {
        script.answerDialog([row, column, code](QDialog& t) {
            auto& table = static_cast<frmASCIICharacterTable&>(t);
            // The reverse of the table's numbering: for 65, 64 / 15 gives row 4 and 64 % 15 gives
            // column 4.
            table.msgASCIICodes->setCurrentCell((code - 1) / 15, (code - 1) % 15);
            table.ChooseCurrentCell();
            table.cmdOK->click();
        });
        d.msgScanCodes->SetCurrentCell(row, column);
        d.MNU_POPUP_ASCII->trigger();
    }

    // Inserts a panel function into the given cell. The picker's OK goes by the shown text, so
    // setting that text is enough to choose.
    void chooseSpecial(frmConfigurationDialog& d, int row, int column, int textId) {
        answerPicker<frmSpecialIPCKey>([textId](frmSpecialIPCKey& p) {
            p.cmbSpecialFunction->setShownText(text(textId));
            p.cmdOK->click();
        });
        d.msgScanCodes->SetCurrentCell(row, column);
        d.MNU_SPECIALKEY->trigger();
    }

    // The script records dialogs and message boxes in one list, so only the records of the message
    // kind are counted.
    int messagesAsked() const {
        int n = 0;
        for (const auto& a : script.asked())
            n += a.kind == tav::dialogs::Asked::Kind::Message;
        return n;
    }

    ScriptedDialogs script;
};

// Presses and releases keys at the dialog's window, as the keyboard does (each modifier key is
// an event of its own).
void keys(frmConfigurationDialog& d, std::initializer_list<std::pair<Qt::Key, bool>> events) {
    // The events go to the window and not to a widget picked by the test, so Qt finds the receiver
    // as it does for real input. They carry no modifier flags, even while a modifier key is down.
    for (const auto& [key, down] : events) {
        if (down)
            QTest::keyPress(d.windowHandle(), key);
        else
            QTest::keyRelease(d.windowHandle(), key);
    }
}

} // namespace

// Fills one element with each kind of entry the dialog can make and then compares the whole stored
// record. In the expected sequences a 0xFF stands before each group and after the last one, and
// there are as many groups as bracketed entries in the cell's text.
TEST_F(ConfigurationDialog, DefiningAKeyAndOk) {
    auto e = MakeElement(RectLed, true, QStringLiteral("All"));
    ctlTAVBaseElement& element = *e.element;
    element.setHardwareNumberKey(17);
    QString captured;

    const QStringList events = open(element, [&](frmConfigurationDialog& d) {
        EXPECT_EQ(d.windowTitle(), text(2005));
        ASSERT_EQ(d.msgScanCodes->Row(), 1);
        ASSERT_EQ(d.msgScanCodes->Column(), 1);

        // Layer 1 press: Ctrl+C captured at the keyboard, then the character "A".
        d.msgScanCodes->setFocus();
        QTest::keyClick(d.msgScanCodes, Qt::Key_Return);
        ASSERT_TRUE(EditingState().gblnDirectInputActive);
        EXPECT_EQ(d.focusWidget(), d.cmdFocusCatcher); // the window's focus, active or not
        EXPECT_EQ(d.msgScanCodes->Cell(1, 1)->background().color(), QColor(0, 255, 0));
        QTest::keyRelease(d.windowHandle(), Qt::Key_Return); // the switching key: nothing
        // A chord becomes one entry, written when its last key comes up. After C is released Ctrl
        // is still down, so the cell has to be empty at that point.
        keys(d, {{Qt::Key_Control, true}, {Qt::Key_C, true}, {Qt::Key_C, false}});
        EXPECT_TRUE(d.CellText(1, 1).isEmpty()); // Ctrl is still held
        keys(d, {{Qt::Key_Control, false}});
        captured = d.CellText(1, 1);
        d.ToggleDirectInput();
        ASSERT_FALSE(EditingState().gblnDirectInputActive);
        EXPECT_EQ(d.msgScanCodes->Cell(1, 1)->background().color(), QColor(255, 255, 255));
        // Goes into the cell that already holds the captured chord, so it also shows that an
        // insertion appends and does not replace.
        chooseAscii(d, 1, 1, 65);

        // Layer 1 release: a special panel function.
        chooseSpecial(d, 1, 2, 2603);

        // Layer 2 press: Alt+F4, make codes only; layer 2 release: a non-standard code, break
        // codes only.
        d.optCodeType[1]->setChecked(true);
        answerPicker<frmSpecialWindowsKey>([](frmSpecialWindowsKey& p) {
            p.cmbSpecialFunction->setShownText(text(10929));
            p.cmdOK->click();
        });
        d.msgScanCodes->SetCurrentCell(2, 1);
        d.MNU_POPUP_WINDOWSKEY->trigger();
        // The option holds for whatever is inserted from now on; entries made before keep the
        // codes they were given.
        d.optCodeType[2]->setChecked(true);
        answerPicker<frmNonStandardScancodes>([](frmNonStandardScancodes& p) {
            p.cmbNonStandardScancodes->setShownText(QStringLiteral("Volume up"));
            p.cmdOK->click();
        });
        d.msgScanCodes->SetCurrentCell(2, 2);
        d.MNU_POPUP_NONSTANDARDCODE->trigger();

        // LED functions per layer, and the note.
        d.cmbLEDTypes[0]->setCurrentIndex(d.cmbLEDTypes[0]->findData(int(PowerLed)));
        d.cmbLEDTypes[1]->setCurrentIndex(d.cmbLEDTypes[1]->findData(int(Layer2Led)));
        d.cmbLEDTypes[3]->setCurrentIndex(d.cmbLEDTypes[3]->findData(int(AlarmLed)));
        // Layer 4 is given a function and loses it again, so its record must end as LedNotEnabled
        // and not as AlarmLed.
        d.cmdDeleteLED[3]->click();
        d.cmbLEDTypes[2]->setCurrentIndex(d.cmbLEDTypes[2]->findData(int(RunLed)));
        d.txtButtonNotes->setFocus();
        QTest::keyClicks(d.txtButtonNotes, QStringLiteral("Start"));
        // In the note Return is a line break and must not press a button. It is stored as a
        // carriage return and a line feed.
        QTest::keyClick(d.txtButtonNotes, Qt::Key_Return);
        QTest::keyClicks(d.txtButtonNotes, QStringLiteral("pump"));

        EXPECT_EQ(messagesAsked(), 0);
        d.cmdOK->click();
        EXPECT_FALSE(d.isVisible());
    });

    // The captured entry: the two key names joined by "+", both marks.
    ASSERT_TRUE(captured.startsWith(u'[') && captured.endsWith(QString(Make) + Break + u']'))
        << captured.toStdString();
    EXPECT_EQ(captured.count(u'['), 1);
    EXPECT_TRUE(captured.contains(u'+'));

    const udtZukBaseElement_ScanCodeInfo r = element.ZukBaseElementScanCodeBuffer();
    // First group: Ctrl and C go down (14, 21), then come up in reverse order, each release led by
    // F0. Second group: Alt (11) is held while the digits 6 (74) and 5 (73) are pressed and
    // released, which spells the character code 65.
    EXPECT_EQ(used(r.strLayer1PressScanCode),
              (std::vector<int>{0xFF, 0x14, 0x21, 0xF0, 0x21, 0xF0, 0x14, 0xFF, 0x11, 0x74, 0xF0,
                                0x74, 0x73, 0xF0, 0x73, 0xF0, 0x11, 0xFF}));
    EXPECT_EQ(used(r.strLayer1ReleaseScanCode), (std::vector<int>{0xFF, 0xF4, 0xFF}));
    // The shortcut was inserted with make codes only, so the two presses of Alt+F4 are there
    // without a release.
    EXPECT_EQ(used(r.strLayer2PressScanCode), (std::vector<int>{0xFF, 0x11, 0x0C, 0xFF}));
    // Break codes only: the F0 shows that this is the release, and no press comes before it.
    EXPECT_EQ(used(r.strLayer2ReleaseScanCode), (std::vector<int>{0xFF, 0xE0, 0xF0, 0x32, 0xFF}));
    // A layer that was not touched holds the single 0xFF of an empty sequence.
    EXPECT_EQ(r.strLayer3PressScanCode.NextValue, 0);
    // The text grows in step with the groups: the captured entry first, the character behind it.
    EXPECT_EQ(r.strLayer1PressString, captured + QStringLiteral("[ASCII:65") + Make + Break + u']');
    EXPECT_EQ(r.strLayer1ReleaseString, u'[' + text(2603) + Make + Break + u']');
    EXPECT_EQ(r.strLayer2PressString, u'[' + EntryName(text(10929)) + Make + u']');
    EXPECT_EQ(r.strLayer2ReleaseString, QStringLiteral("[Volume up") + Break + u']');
    EXPECT_TRUE(r.strLayer3PressString.isEmpty() && r.strLayer4ReleaseString.isEmpty());
    EXPECT_EQ(r.lngLEDTypeLayer1, PowerLed);
    EXPECT_EQ(r.lngLEDTypeLayer2, Layer2Led);
    EXPECT_EQ(r.lngLEDTypeLayer3, RunLed);
    EXPECT_EQ(r.lngLEDTypeLayer4, LedNotEnabled);
    EXPECT_EQ(r.strBaseElementNotes, QStringLiteral("Start\r\npump"));
    EXPECT_EQ(r.enumWizardButtonType, ManuallyDefined);
    EXPECT_EQ(r.lngKeyHardwareNumber, 17);
    EXPECT_TRUE(element.IsDefined());
    // OK: ProjectModified, then the definition as it now is.
    EXPECT_EQ(events, (QStringList{QStringLiteral("ProjectModified"),
                                   QStringLiteral("SendKeyDefinition:") + r.strLayer1PressString}));
    EXPECT_TRUE(script.drained());
}

// Changes each part of a stored definition and leaves the dialog in three ways, none of which may
// keep a change. Each pass builds its own element, so a definition damaged in one pass cannot show
// up in the next.
TEST_F(ConfigurationDialog, CancelEscAndCloseBoxPutTheDefinitionBack) {
    enum class Exit { Cancel, Escape, CloseBox };
    for (const Exit exit : {Exit::Cancel, Exit::Escape, Exit::CloseBox}) {
        auto e = MakeElement(OvalLed, true, QStringLiteral("All"));
        ctlTAVBaseElement& element = *e.element;
        udtZukBaseElement_ScanCodeInfo before = element.ZukBaseElementScanCodeBuffer();
        // Two groups for the two entries of the text set below, so that Backspace can take away
        // one of each.
        before.strLayer1PressScanCode = sequence({0xFF, 0x1C, 0xFF, 0x32, 0xFF});
        before.strLayer1PressString =
            QStringLiteral("[A") + Make + Break + QStringLiteral("][B") + Make + Break + u']';
        before.strLayer3ReleaseScanCode = sequence({0xFF, 0xF1, 0xFF});
        before.strLayer3ReleaseString = QStringLiteral("[Layer 2") + Make + Break + u']';
        before.lngLEDTypeLayer2 = CapsLockLed;
        before.strBaseElementNotes = QStringLiteral("old note");
        element.SetZukBaseElementDefinition(before);
        // Read back after storing, so the later comparison is with what the element really held
        // and not with what was handed to it.
        before = element.ZukBaseElementScanCodeBuffer();
        // Unusable stored values, replaced by what the dialog closes with.
        dialogs_test::SetUserValue(QStringLiteral("PARAMETERS"),
                                   QStringLiteral("ConfigDialogMsFlexGridRow1Width"),
                                   QStringLiteral("x"));
        dialogs_test::SetUserValue(QStringLiteral("PARAMETERS"), QStringLiteral("ConfigDialogTop"),
                                   QStringLiteral("x"));

        const QStringList events = open(element, [&](frmConfigurationDialog& d) {
            QTest::keyClick(d.msgScanCodes, Qt::Key_Backspace);
            d.msgScanCodes->SetCurrentCell(3, 2);
            d.CopyScanCodes();
            d.msgScanCodes->SetCurrentCell(4, 1);
            d.PasteScanCodes();
            chooseSpecial(d, 2, 1, 2608);
            // Capture is left running on purpose: Cancel and the close box have to end it
            // themselves, which DirectInputRunning() checks after the dialog is gone.
            d.ToggleDirectInput();
            keys(d, {{Qt::Key_Q, true}, {Qt::Key_Q, false}});
            d.cmdDeleteLED[1]->click();
            d.txtButtonNotes->setPlainText(QStringLiteral("new note"));
            // Edits reach the element at once and not only on OK. Without this check the test
            // would also pass if none of the edits above had done anything.
            ASSERT_NE(element.ZukBaseElementScanCodeBuffer(), before);
            switch (exit) {
            case Exit::Cancel:
                d.cmdCancel->click();
                break;
            case Exit::Escape:
                // Esc during capture is a key; once capture is off it cancels.
                keys(d, {{Qt::Key_Escape, true}, {Qt::Key_Escape, false}});
                ASSERT_TRUE(d.isVisible());
                d.ToggleDirectInput();
                QTest::keyClick(d.msgScanCodes, Qt::Key_Escape);
                break;
            case Exit::CloseBox:
                d.close();
                break;
            }
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(element.ZukBaseElementScanCodeBuffer(), before) << int(exit);
        EXPECT_EQ(element.ButtonNotes(), QStringLiteral("old note"));
        EXPECT_FALSE(DirectInputRunning());
        // Leaving without OK sends the old definition once more and raises no ProjectModified.
        EXPECT_EQ(events,
                  QStringList{QStringLiteral("SendKeyDefinition:") + before.strLayer1PressString});
        // The dialog's place is stored whichever way it closes.
        EXPECT_EQ(dialogs_test::UserValue(QStringLiteral("PARAMETERS"),
                                          QStringLiteral("ConfigDialogMsFlexGridRow1Width")),
                  QStringLiteral("4100"));
        // The stored position depends on the screen, so the test only asks that the unusable "x"
        // has become a number.
        bool isNumber = false;
        dialogs_test::UserValue(QStringLiteral("PARAMETERS"), QStringLiteral("ConfigDialogTop"))
            .toInt(&isNumber);
        EXPECT_TRUE(isNumber);
    }
}

// Fills layer 1 to exactly 22 bytes, 12 + 9 in the press cell and 1 in the release cell, and then
// tries one more. The limit is 22 in the first case, which refuses it, and 43 in the second, which
// takes it. Separators do not count, and press and release share the budget of their layer.
TEST_F(ConfigurationDialog, LayerBudgetRefusesTheByteTooManySilently) {
    struct Case {
        bool hpx;
        bool refused;
    };
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        auto e = MakeElement(Rect, c.hpx, QStringLiteral("All"));
        // Declared outside the dialog's function because they are compared after the dialog has
        // closed.
        QString pressBefore;
        udtZukBaseElement_ZUK_SCANCODE sequenceBefore;
        open(*e.element, [&](frmConfigurationDialog& d) {
            EXPECT_EQ(EditingState().glngMaxScanCodeBytesPerLayer, c.hpx ? 22 : 43);
            chooseAscii(d, 1, 1, 255);    // 12 bytes
            chooseAscii(d, 1, 1, 65);     // 9 bytes
            chooseSpecial(d, 1, 2, 2608); // the 22nd byte of layer 1, in its release cell
            // Index 2 is one byte between two separators, so the entry that fills the budget
            // exactly was still accepted.
            ASSERT_EQ(e.element->ZukBaseElementScanCodeBuffer().strLayer1ReleaseScanCode.NextValue,
                      2);
            pressBefore = d.CellText(1, 1);
            sequenceBefore = e.element->ZukBaseElementScanCodeBuffer().strLayer1PressScanCode;
            chooseSpecial(d, 1, 1, 2605); // the 23rd
            chooseAscii(d, 2, 1, 1);      // another layer is not affected
            d.cmdOK->click();
        });
        const auto r = e.element->ZukBaseElementScanCodeBuffer();
        if (c.refused) {
            EXPECT_EQ(r.strLayer1PressString, pressBefore);
            EXPECT_EQ(r.strLayer1PressScanCode, sequenceBefore);
        } else {
            EXPECT_EQ(r.strLayer1PressString,
                      pressBefore + u'[' + text(2605) + Make + Break + u']');
            // This is the press cell alone: 12 + 9 + 1. With the release cell the layer holds 23
            // bytes.
            EXPECT_EQ(r.strLayer1PressScanCode.CodeByteCount(), 22);
        }
        // Code 1 has one digit: Alt down is one byte, the digit takes three and Alt up takes two,
        // together 6.
        EXPECT_EQ(r.strLayer2PressScanCode.CodeByteCount(), 6);
        // No message through the dialog seam.
        EXPECT_EQ(messagesAsked(), 0);
    }
}

// The element's type decides which tabs it gets: a plain LED has no codes tab and opens on the LED
// tab, Oval and Rect have no LED tab, and the two combined types have both. The note tab is there
// for each type.
TEST_F(ConfigurationDialog, TabsFollowTheElementType) {
    struct Case {
        int type;
        bool codes, leds;
        int current;
        int caption;
    };
    const Case cases[] = {{Led, false, true, 1, 2006},
                          {Oval, true, false, 0, 2005},
                          {Rect, true, false, 0, 2005},
                          {OvalLed, true, true, 0, 2005},
                          {RectLed, true, true, 0, 2005}};
    for (const auto& c : cases) {
        auto e = MakeElement(c.type, true, QStringLiteral("All"));
        // Both kinds of content are stored whatever the type, to show that the dialog leaves out
        // the kind for which the type has no tab.
        e.element->setPressKeyDefLayer(2, QStringLiteral("[x]"));
        e.element->setLEDTypeLayer(1, PowerLed);
        open(*e.element, [&](frmConfigurationDialog& d) {
            EXPECT_EQ(d.sstScanCode->isTabVisible(0), c.codes) << c.type;
            EXPECT_EQ(d.sstScanCode->isTabVisible(1), c.leds) << c.type;
            EXPECT_TRUE(d.sstScanCode->isTabVisible(2));
            EXPECT_EQ(d.sstScanCode->currentIndex(), c.current);
            EXPECT_EQ(d.windowTitle(), text(c.caption));
            EXPECT_EQ(d.CellText(2, 1), c.codes ? QStringLiteral("[x]") : QString());
            EXPECT_EQ(d.AnyScanCodeDefined(), c.codes);
            EXPECT_EQ(d.AnyLEDDefined(), c.leds);
            d.cmdOK->click();
        });
        // OK on an LED without key empties the key strings; the others keep them.
        EXPECT_EQ(e.element->PressKeyDefLayer(2),
                  c.type == Led ? QString() : QStringLiteral("[x]"));
        // Unlike the key strings of a plain LED, the LED function outlasts OK even on the types
        // without an LED tab.
        EXPECT_EQ(e.element->LEDTypeLayer(1), PowerLed);
    }
}

TEST_F(ConfigurationDialog, LedListsOfferTheFreeFunctionsOfTheTargetSystem) {
    // Builds the expected list in the order RestrictedComboBox::addEntry() gives when it sorts: by
    // case-folded text in the rules of the locale. Comparing with the same rule keeps the test
    // independent of the language.
    auto names = [](std::initializer_list<enumLedType> functions) {
        QStringList out;
        for (const enumLedType f : functions)
            out << LedTypeToName(f);
        std::sort(out.begin(), out.end(), [](const QString& a, const QString& b) {
            return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded()) < 0;
        });
        return out;
    };
    auto entries = [](const RestrictedComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    };
    const QStringList allHpx =
        names({HarddiskLed, PowerLed, CapsLockLed, NumLockLed, Layer1Led, Layer2Led, Layer3Led,
               Layer4Led, PanelLockedLed, ScrollLockLed, AlarmLed, RunLed});

    // Device interface mode: another element of the unit uses Layer2Led in layer 2 and PowerLed
    // in layer 1, which is also this element's own function there.
    {
        auto e = MakeElement(Led, true, QStringLiteral("All"));
        // Each pair is a function and the layer in which another element uses it. Use counts per
        // layer, so Layer2Led is missing from layer 2 but still offered in layers 1 and 3.
        // PowerLed stays in layer 1 because this element has it there itself.
        e.panel->used = {{Layer2Led, 2}, {PowerLed, 1}};
        e.element->setLEDTypeLayer(1, PowerLed);
        open(*e.element, [&](frmConfigurationDialog& d) {
            EXPECT_EQ(entries(d.cmbLEDTypes[0]), allHpx);
            QStringList layer2 = allHpx;
            layer2.removeAll(LedTypeToName(Layer2Led));
            EXPECT_EQ(entries(d.cmbLEDTypes[1]), layer2);
            EXPECT_EQ(entries(d.cmbLEDTypes[2]), allHpx);
            for (auto* list : d.cmbLEDTypes)
                EXPECT_TRUE(list->isEnabled());
            EXPECT_EQ(d.cmbLEDTypes[0]->shownText(), LedTypeToName(PowerLed));
            EXPECT_EQ(d.cmbLEDTypes[1]->shownText(), LedTypeToName(LedNotEnabled));
            d.cmdDeleteLED[0]->click();
            EXPECT_EQ(d.cmbLEDTypes[0]->shownText(), LedTypeToName(LedNotEnabled));
            d.cmdOK->click();
        });
        EXPECT_EQ(e.element->LEDTypeLayer(1), LedNotEnabled);
    }
    // Without device interface mode: layer 1 only, and only user, temperature, hard disk and
    // power LEDs; a flag that is not a number is not offered and the dialog still opens.
    struct Case {
        bool hpx;
        const char* targetSystem;
        QStringList layer1;
    };
    // An unusable or absent flag only shortens the list. "Few" lacks the temperature LED, "Broken"
    // leaves the power LED alone, and "Missing" leaves nothing to offer.
    const Case cases[] = {
        {false, "All", names({UserLed, TemperatureLed, HarddiskLed, PowerLed})},
        {false, "Few", names({UserLed, HarddiskLed, PowerLed})},
        {false, "Broken", names({PowerLed})},
        {true, "Broken", names({PowerLed})},
        {true, "Missing", {}},
    };
    for (const auto& c : cases) {
        auto e = MakeElement(RectLed, c.hpx, QString::fromLatin1(c.targetSystem));
        // The expectations inside the function would pass unnoticed if the dialog never opened, so
        // the flag records that it did.
        bool opened = false;
        open(*e.element, [&](frmConfigurationDialog& d) {
            opened = true;
            EXPECT_EQ(entries(d.cmbLEDTypes[0]), c.layer1) << c.targetSystem;
            for (int i = 1; i < 4; ++i)
                EXPECT_EQ(d.cmbLEDTypes[i]->isEnabled(), c.hpx);
            d.cmdCancel->click();
        });
        EXPECT_TRUE(opened);
    }
}

// An ordinary combo box would jump to an entry on a letter and to the last one on End. This list
// drops such keys and moves only with the up and down arrows.
TEST_F(ConfigurationDialog, LedListTakesNoTypedKeys) {
    auto e = MakeElement(Led, true, QStringLiteral("All"));
    int chosen = -1;
    open(*e.element, [&](frmConfigurationDialog& d) {
        RestrictedComboBox* list = d.cmbLEDTypes[0];
        list->setFocus();
        QTest::keyClick(list, Qt::Key_P);
        QTest::keyClick(list, Qt::Key_Delete);
        QTest::keyClick(list, Qt::Key_End);
        // Index -1 together with a shown text is the normal state without a function:
        // LedNotEnabled is no entry, so its name is shown as the placeholder.
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->shownText(), LedTypeToName(LedNotEnabled));
        // From no entry, Down goes to the first one.
        QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), 0);
        // Read from the list and not fixed in the test, because the first entry depends on how the
        // texts sort.
        chosen = list->itemData(0).toInt();
        QTest::keyClick(list, Qt::Key_Return); // no default button: the dialog stays open
        EXPECT_TRUE(d.isVisible());
        d.cmdOK->click();
    });
    EXPECT_EQ(e.element->LEDTypeLayer(1), chosen);
}

// Checks the stored place and widths in both directions, first with good values and then with
// values that cannot be used. Settings are in twips and the widgets in pixels, so each expected
// number is divided or multiplied by 15.
TEST_F(ConfigurationDialog, PlaceAndColumnWidthsAreKeptInTheSettings) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QString key = QStringLiteral("PARAMETERS");
    auto set = [&](const char* name, const QString& value) {
        dialogs_test::SetUserValue(key, QString::fromLatin1(name), value);
    };
    // A stored place on the screen is used as it is (twips, 15 to the pixel).
    set("ConfigDialogTop", QStringLiteral("1500"));
    set("ConfigDialogLeft", QStringLiteral("750.4"));
    set("ConfigDialogMsFlexGridRow0Width", QStringLiteral("450"));
    set("ConfigDialogMsFlexGridRow1Width", QStringLiteral("3000"));
    set("ConfigDialogMsFlexGridRow2Width", QStringLiteral("3300"));
    auto e = MakeElement(Rect, true, QStringLiteral("All"));
    open(*e.element, [&](frmConfigurationDialog& d) {
        // A stored fraction is allowed: 750.4 / 15 is 50.03 and becomes 50 pixels, 1500 / 15 is
        // 100.
        EXPECT_EQ(d.pos(), QPoint(screen.left() + 50, screen.top() + 100));
        // 450, 3000 and 3300 twips are 30, 200 and 220 pixels.
        EXPECT_EQ(d.msgScanCodes->ColumnWidth(0), 30);
        EXPECT_EQ(d.msgScanCodes->ColumnWidth(1), 200);
        EXPECT_EQ(d.msgScanCodes->ColumnWidth(2), 220);
        EXPECT_GE(d.width(), 623); // 9345 twips at least
        d.move(screen.left() + 20, screen.top() + 40);
        // 210 pixels are saved as 3150 twips, while the columns left alone go back as 450 and
        // 3300.
        d.msgScanCodes->SetColumnWidth(1, 210);
        d.cmdOK->click();
    });
    auto value = [&](const char* name) {
        return dialogs_test::UserValue(key, QString::fromLatin1(name));
    };
    EXPECT_EQ(value("ConfigDialogTop"), QString::number((screen.top() + 40) * 15));
    EXPECT_EQ(value("ConfigDialogLeft"), QString::number((screen.left() + 20) * 15));
    EXPECT_EQ(value("ConfigDialogMsFlexGridRow0Width"), QStringLiteral("450"));
    EXPECT_EQ(value("ConfigDialogMsFlexGridRow1Width"), QStringLiteral("3150"));
    EXPECT_EQ(value("ConfigDialogMsFlexGridRow2Width"), QStringLiteral("3300"));

    // Stored values that cannot be used: the default place (on the screen) and widths; the
    // dialog always opens, and what it closes with replaces the bad values.
    struct Case {
        const char* top;
        const char* left;
        const char* width;
    };
    // In order: nothing stored, text that is no number or empty, values far below zero with a
    // width of 0, values far too large with a negative width, and a usable left side next to an
    // unusable top and width.
    const Case cases[] = {{nullptr, nullptr, nullptr},
                          {"abc", "", "wide"},
                          {"-90000", "-90000", "0"},
                          {"1e12", "300000", "-5"},
                          {"900000", "1500", "99999999"}};
    for (const auto& c : cases) {
        // The pass before has saved good values on closing, so they are cleared before the bad
        // ones are set.
        dialogs_test::ResetUserSettings();
        for (const char* name :
             {"ConfigDialogTop", "ConfigDialogLeft", "ConfigDialogMsFlexGridRow1Width"}) {
            // Wrapped in QByteArray because == on two plain char pointers would compare addresses
            // and not the names.
            const char* v = QByteArray(name) == "ConfigDialogTop"    ? c.top
                            : QByteArray(name) == "ConfigDialogLeft" ? c.left
                                                                     : c.width;
            // A null pointer stands for a setting that is not there at all, which is a different
            // case from one that is stored as an empty string.
            if (v == nullptr)
                dialogs_test::RemoveUserValue(key, QString::fromLatin1(name));
            else
                set(name, QString::fromLatin1(v));
        }
        auto f = MakeElement(Rect, true, QStringLiteral("All"));
        bool opened = false;
        open(*f.element, [&](frmConfigurationDialog& d) {
            opened = true;
            // Checking the top-left and the bottom-right corner shows that the whole dialog lies
            // on the screen and not just its start.
            EXPECT_TRUE(screen.contains(d.frameGeometry().topLeft())) << c.top;
            EXPECT_TRUE(screen.contains(QRect(d.pos(), d.size()).bottomRight())) << c.top;
            EXPECT_EQ(d.msgScanCodes->ColumnWidth(1),
                      frmConfigurationDialog::DefaultColumnWidthTwips[1] / 15);
            d.cmdCancel->click();
        });
        EXPECT_TRUE(opened);
        bool isNumber = false;
        value("ConfigDialogTop").toInt(&isNumber);
        EXPECT_TRUE(isNumber) << c.top;
        // The default has to come back exactly. Had it gone through pixels, 4100 twips would have
        // become 273 * 15 = 4095.
        EXPECT_EQ(value("ConfigDialogMsFlexGridRow1Width"),
                  QString::number(frmConfigurationDialog::DefaultColumnWidthTwips[1]));
    }
}

// Works the grid's editing keys on prepared cells and checks text and bytes together after each
// step, since removing an entry must take one bracketed text and one group of bytes.
TEST_F(ConfigurationDialog, DeleteBackspaceCopyAndPaste) {
    auto e = MakeElement(Rect, true, QStringLiteral("All"));
    udtZukBaseElement_ScanCodeInfo r = e.element->ZukBaseElementScanCodeBuffer();
    const QString a = QStringLiteral("[A") + Make + Break + u']';
    const QString b = QStringLiteral("[B") + Make + Break + u']';
    r.strLayer1PressScanCode = sequence({0xFF, 0x1C, 0xFF, 0x32, 0xFF});
    r.strLayer1PressString = a + b;
    r.strLayer1ReleaseScanCode = sequence({0xFF, 0x1C, 0xFF, 0x32, 0xFF});
    r.strLayer1ReleaseString = a + b;
    r.strLayer2ReleaseScanCode = sequence({0xFF, 0x11, 0x22, 0x33, 0xFF});
    r.strLayer2ReleaseString = QStringLiteral("[copied]");
    // Twenty bytes, close enough to the layer limit of 22 that pasting them next to a three-byte
    // sequence goes over it.
    r.strLayer3PressScanCode = sequence(
        {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 0xFF});
    r.strLayer3PressString = QStringLiteral("[twenty]");
    r.strLayer4ReleaseScanCode = sequence({0xFF, 0x55, 0x66, 0x77, 0xFF});
    r.strLayer4ReleaseString = QStringLiteral("[three]");
    e.element->SetZukBaseElementDefinition(r);

    open(*e.element, [&](frmConfigurationDialog& d) {
        // Reads the element's record afresh at each call, because the editing commands change it
        // while the dialog is open. Column 1 is the press sequence, column 2 the release sequence.
        auto seq = [&](int layer, int column) {
            const auto rec = e.element->ZukBaseElementScanCodeBuffer();
            return column == 1 ? *rec.PressScanCode(layer) : *rec.ReleaseScanCode(layer);
        };
        d.msgScanCodes->setFocus();
        // Backspace removes the last entry, Delete the first; text and groups stay in step.
        QTest::keyClick(d.msgScanCodes, Qt::Key_Backspace);
        EXPECT_EQ(d.CellText(1, 1), a);
        EXPECT_EQ(used(seq(1, 1)), (std::vector<int>{0xFF, 0x1C, 0xFF}));
        d.msgScanCodes->SetCurrentCell(1, 2);
        QTest::keyClick(d.msgScanCodes, Qt::Key_Delete);
        EXPECT_EQ(d.CellText(1, 2), b);
        EXPECT_EQ(used(seq(1, 2)), (std::vector<int>{0xFF, 0x32, 0xFF}));
        // Removing the last entry leaves an empty text and a sequence with only its opening 0xFF,
        // so NextValue is back at 0.
        QTest::keyClick(d.msgScanCodes, Qt::Key_Delete);
        EXPECT_EQ(d.CellText(1, 2), QString());
        EXPECT_EQ(seq(1, 2).NextValue, 0);
        // Typing a letter neither edits nor moves the current cell.
        QTest::keyClick(d.msgScanCodes, Qt::Key_T);
        EXPECT_EQ(d.msgScanCodes->Row(), 1);
        EXPECT_EQ(d.msgScanCodes->Column(), 2);

        // Copy of an empty cell empties the clipboard; Paste stays disabled until a copy.
        EXPECT_FALSE(d.MNU_POPUP_PASTE->isEnabled());
        QTest::keyClick(d.msgScanCodes, Qt::Key_C, Qt::ControlModifier);
        EXPECT_FALSE(EditingState().gudtClipboard.Valid);
        d.msgScanCodes->SetCurrentCell(2, 2);
        QTest::keyClick(d.msgScanCodes, Qt::Key_C, Qt::ControlModifier);
        EXPECT_TRUE(EditingState().gudtClipboard.Valid);
        EXPECT_TRUE(d.MNU_POPUP_PASTE->isEnabled());
        // Paste replaces: twice gives the same; Ctrl+Shift+V pastes as well.
        d.msgScanCodes->SetCurrentCell(4, 1);
        QTest::keyClick(d.msgScanCodes, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(d.msgScanCodes, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(d.CellText(4, 1), QStringLiteral("[copied]"));
        EXPECT_EQ(seq(4, 1), seq(2, 2));
        // The layer's other sequence counts, the replaced one does not: 20 + 3 > 22.
        d.msgScanCodes->SetCurrentCell(3, 1);
        d.CopyScanCodes();
        d.msgScanCodes->SetCurrentCell(4, 2);
        // Layer 4 already has 3 bytes in its press cell, so the 20 from the clipboard would make
        // 23. The paste is refused and the old entry stays.
        d.PasteScanCodes();
        EXPECT_EQ(d.CellText(4, 2), QStringLiteral("[three]"));
        d.msgScanCodes->SetCurrentCell(3, 1);
        // Pasting the sequence over itself is allowed: the 20 bytes being replaced do not count,
        // otherwise the layer would come to 40.
        d.PasteScanCodes();
        EXPECT_EQ(d.CellText(3, 1), QStringLiteral("[twenty]"));
        // Backspace in the note box changes no cell.
        d.txtButtonNotes->setFocus();
        // The key goes to the note box, which has the focus, although the grid's current cell is
        // still the one in layer 3.
        QTest::keyClick(d.txtButtonNotes, Qt::Key_Backspace);
        EXPECT_EQ(d.CellText(3, 1), QStringLiteral("[twenty]"));
        d.cmdOK->click();
    });
    EXPECT_EQ(e.element->PressKeyDefLayer(1), a);
    EXPECT_EQ(e.element->PressKeyDefLayer(4), QStringLiteral("[copied]"));
    EXPECT_EQ(e.element->ReleaseKeyDefLayer(4), QStringLiteral("[three]"));
}

// Follows capture through two starts and two stops. While it runs, the keys that usually steer a
// dialog, such as Enter, Esc and Tab, are recorded, and Esc becomes Cancel again only after a
// regular stop.
TEST_F(ConfigurationDialog, KeyCaptureOwnsEnterAndEscUntilItStops) {
    auto e = MakeElement(Rect, true, QStringLiteral("All"));
    QList<bool> status;
    QObject::connect(e.element, &ctlTAVBaseElement::DirectInputStatusChanged,
                     [&](bool on) { status << on; });
    open(*e.element, [&](frmConfigurationDialog& d) {
        d.msgScanCodes->setFocus();
        QTest::keyClick(d.msgScanCodes, Qt::Key_Return);
        ASSERT_TRUE(EditingState().gblnDirectInputActive);
        EXPECT_FALSE(d.EscapeIsCancel());
        // Enter and Esc are keys to record; the dialog stays open.
        keys(d, {{Qt::Key_Return, true}, {Qt::Key_Return, false}});
        keys(d, {{Qt::Key_Escape, true}, {Qt::Key_Escape, false}});
        EXPECT_TRUE(d.isVisible());
        // One entry for Enter and one for Esc: the keys were released one after the other, so they
        // do not form a chord.
        EXPECT_EQ(d.CellText(1, 1).count(u'['), 2);
        // Enter (set-2 5A) and Esc (76), each pressed and released.
        EXPECT_EQ(used(e.element->ZukBaseElementScanCodeBuffer().strLayer1PressScanCode),
                  (std::vector<int>{0xFF, 0x5A, 0xF0, 0x5A, 0xFF, 0x76, 0xF0, 0x76, 0xFF}));
        // A click on another cell moves the capture there.
        const QPoint cell = d.msgScanCodes->viewport()->mapFrom(
            d.msgScanCodes, d.msgScanCodes->CellRect(3, 2).center());
        // The position was mapped from the grid to its viewport, as this is where the mouse event
        // is sent.
        QTest::mouseClick(d.msgScanCodes->viewport(), Qt::LeftButton, {}, cell);
        EXPECT_EQ(d.msgScanCodes->Cell(3, 2)->background().color(), QColor(0, 255, 0));
        EXPECT_EQ(d.msgScanCodes->Cell(1, 1)->background().color(), QColor(255, 255, 255));
        // Tab would otherwise move the focus; here it has to arrive as a key in the cell that was
        // just clicked.
        keys(d, {{Qt::Key_Tab, true}, {Qt::Key_Tab, false}});
        EXPECT_FALSE(d.CellText(3, 2).isEmpty());

        // The right mouse button stops capture and opens the pop-up; Esc then no longer
        // cancels until capture is toggled once more.
        QTest::mousePress(d.msgScanCodes->viewport(), Qt::RightButton, {}, cell);
        EXPECT_FALSE(EditingState().gblnDirectInputActive);
        EXPECT_TRUE(d.MNU_POPUP->isVisible());
        // Closed by hand so that the keys that follow reach the grid and not the menu.
        d.MNU_POPUP->hide();
        EXPECT_EQ(d.msgScanCodes->Cell(3, 2)->background().color(), QColor(255, 255, 255));
        d.msgScanCodes->setFocus();
        QTest::keyClick(d.msgScanCodes, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        // Shift+F10 opens the pop-up at the current cell.
        QTest::keyClick(d.msgScanCodes, Qt::Key_F10, Qt::ShiftModifier);
        EXPECT_TRUE(d.MNU_POPUP->isVisible());
        d.MNU_POPUP->hide();
        // A double click toggles on; Shift with Ctrl toggles off, and Esc is Cancel again.
        QTest::mouseDClick(d.msgScanCodes->viewport(), Qt::LeftButton, {}, cell);
        ASSERT_TRUE(EditingState().gblnDirectInputActive);
        keys(d, {{Qt::Key_Shift, true}});
        // keys() sends no modifier flags, so the Ctrl press that has to arrive with Shift held is
        // sent directly.
        QTest::keyPress(d.windowHandle(), Qt::Key_Control, Qt::ShiftModifier);
        EXPECT_FALSE(EditingState().gblnDirectInputActive);
        EXPECT_TRUE(d.EscapeIsCancel());
        keys(d, {{Qt::Key_Control, false}, {Qt::Key_Shift, false}});
        d.msgScanCodes->setFocus();
        QTest::keyClick(d.msgScanCodes, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
    });
    // On by Return, off by the right mouse button, on by the double click and off by Shift with
    // Ctrl. Moving the capture to another cell reports nothing.
    EXPECT_EQ(status, (QList<bool>{true, false, true, false}));
    EXPECT_EQ(messagesAsked(), 0);
}

// A character is stored as Alt held down while the digits of its code are typed. There are no
// leading zeros: 7 takes one digit and 65 takes two. OK without a choice and Cancel both leave the
// cell empty.
TEST_F(ConfigurationDialog, AsciiCharacterAsAltAndKeypadDigits) {
    struct Case {
        int code; // 0: OK without a choice in a table never used; -1: cancelled
        std::vector<int> bytes;
    };
    const std::vector<Case> cases = {
        {65, {0xFF, 0x11, 0x74, 0xF0, 0x74, 0x73, 0xF0, 0x73, 0xF0, 0x11, 0xFF}},
        {7, {0xFF, 0x11, 0x6C, 0xF0, 0x6C, 0xF0, 0x11, 0xFF}},
        {0, {0xFF}},
        {-1, {0xFF}},
    };
    for (const auto& c : cases) {
        // Needed in each pass: the code chosen in the pass before stays in the shared state, and
        // OK without a choice would return it again.
        ResetEditingState();
        auto e = MakeElement(Rect, true, QStringLiteral("All"));
        open(*e.element, [&](frmConfigurationDialog& d) {
            if (c.code > 0) {
                chooseAscii(d, 1, 1, c.code);
            } else {
                script.answerDialog([&](QDialog& t) {
                    auto& table = static_cast<frmASCIICharacterTable&>(t);
                    (c.code == 0 ? table.cmdOK : table.cmdCancel)->click();
                });
                // No cell is set here; the dialog opens on row 1, column 1, which is the cell
                // checked below.
                d.MNU_POPUP_ASCII->trigger();
            }
            d.cmdOK->click();
        });
        const auto r = e.element->ZukBaseElementScanCodeBuffer();
        EXPECT_EQ(used(r.strLayer1PressScanCode), c.bytes) << c.code;
        EXPECT_EQ(r.strLayer1PressString,
                  c.code > 0 ? QStringLiteral("[ASCII:%1").arg(c.code) + Make + Break + u']'
                             : QString());
    }
}

TEST_F(ConfigurationDialog, NonStandardCodesThatAreNoBytes) {
    // The first entry has a make value above a byte, the second a good make list with such a break
    // value, and the third 23 good bytes, one more than a layer takes here.
    dialogs_test::WriteNonStandardFile(
        {"[SCANCODE1]", "001REMARK:big make", "MAKECODE:1C,1FF", "BREAKCODE:F0,1C", "[SCANCODE2]",
         "001REMARK:big break", "MAKECODE:1C", "BREAKCODE:F0,1FF", "[SCANCODE3]", "001REMARK:long",
         "MAKECODE:" + QStringList(23, QStringLiteral("1C")).join(u',')});
    struct Case {
        const char* entry;
        int codeType;
        bool staysOpen;
        std::vector<int> bytes;
    };
    // Code type 1 inserts make codes only and type 2 break codes only. "big break" therefore works
    // with type 1, where its bad list is not used, and fails with type 2.
    const Case cases[] = {
        {"big make", 0, true, {0xFF}},               // a value above a byte: nothing, stays open
        {"big break", 1, false, {0xFF, 0x1C, 0xFF}}, // the break list is not added
        {"big break", 2, true, {0xFF}},
        {"long", 0, false, {0xFF}}, // 23 bytes: refused by the budget, closes
    };
    for (const auto& c : cases) {
        auto e = MakeElement(Rect, true, QStringLiteral("All"));
        // The underscore keeps the name apart from the fixture's open(), which is called in the
        // next line.
        bool open_ = false;
        open(*e.element, [&](frmConfigurationDialog& d) {
            d.optCodeType[c.codeType]->setChecked(true);
            answerPicker<frmNonStandardScancodes>([&](frmNonStandardScancodes& p) {
                p.cmbNonStandardScancodes->setShownText(QString::fromLatin1(c.entry));
                p.cmdOK->click();
                // Read straight after the click, as this is the moment when a refused value has
                // left the picker on screen and an accepted one has closed it.
                open_ = p.isVisible();
            });
            d.MNU_POPUP_NONSTANDARDCODE->trigger();
            d.cmdOK->click();
        });
        EXPECT_EQ(open_, c.staysOpen) << c.entry << c.codeType;
        EXPECT_EQ(used(e.element->ZukBaseElementScanCodeBuffer().strLayer1PressScanCode), c.bytes)
            << c.entry << c.codeType;
    }
    // The file is shared with other tests, so the usual one is put back.
    dialogs_test::RestoreNonStandardFile();
}

// The status bar shows how much of the 1000 characters is left, counted as the note is stored.
// Typing stops at the limit, but a stored note that is already longer is kept whole and gives a
// negative number.
TEST_F(ConfigurationDialog, NoteCounterAndLength) {
    auto e = MakeElement(Rect, true, QStringLiteral("All"));
    const QString counter = text(2109);
    open(*e.element, [&](frmConfigurationDialog& d) {
        EXPECT_EQ(d.StatusBar1->currentMessage(), counter + QStringLiteral("1000"));
        d.txtButtonNotes->setPlainText(QString(998, u'n'));
        EXPECT_EQ(d.StatusBar1->currentMessage(), counter + QStringLiteral("2"));
        d.txtButtonNotes->setFocus();
        d.txtButtonNotes->moveCursor(QTextCursor::End);
        QTest::keyClick(d.txtButtonNotes, Qt::Key_Return); // a line break counts two
        // 998 characters and a line break of two make 1000, so none of these three letters is
        // taken.
        QTest::keyClicks(d.txtButtonNotes, QStringLiteral("xyz"));
        EXPECT_EQ(d.StatusBar1->currentMessage(), counter + QStringLiteral("0"));
        EXPECT_EQ(d.txtButtonNotes->storedLength(), 1000);
        d.cmdOK->click();
    });
    EXPECT_EQ(e.element->ButtonNotes(), QString(998, u'n') + QStringLiteral("\r\n"));

    // A longer note from a project file is never cut.
    const QString stored = QString(1500, u'm');
    e.element->setButtonNotes(stored);
    open(*e.element, [&](frmConfigurationDialog& d) {
        // 1000 - 1500 = -500.
        EXPECT_EQ(d.StatusBar1->currentMessage(), counter + QStringLiteral("-500"));
        d.cmdOK->click();
    });
    EXPECT_EQ(e.element->ButtonNotes(), stored);
}

TEST_F(ConfigurationDialog, UntouchedNoteGoesBackExactlyAndAnEditedOneKeepsItsCharacters) {
    const QString nbsp(QChar(0x00A0));
    const QString lineSeparator(QChar(0x2028));
    // These are characters that the plain text of a Qt text document does not give back as they
    // were: the no-break space becomes a space, and the lone carriage return, the line separator
    // and the pair all become line feeds.
    const QString stored = QStringLiteral("a") + nbsp + QStringLiteral("b\rc") + lineSeparator +
                           QStringLiteral("d\r\ne");
    auto e = MakeElement(Rect, true, QStringLiteral("All"));
    e.element->setButtonNotes(stored);
    // OK without an edit must return the stored string itself and not one rebuilt from the editor.
    open(*e.element, [&](frmConfigurationDialog& d) { d.cmdOK->click(); });
    EXPECT_EQ(e.element->ButtonNotes(), stored);

    // Typed and taken away again: still untouched.
    open(*e.element, [&](frmConfigurationDialog& d) {
        d.txtButtonNotes->setFocus();
        d.txtButtonNotes->moveCursor(QTextCursor::End);
        QTest::keyClick(d.txtButtonNotes, Qt::Key_X);
        QTest::keyClick(d.txtButtonNotes, Qt::Key_Backspace);
        d.cmdOK->click();
    });
    EXPECT_EQ(e.element->ButtonNotes(), stored);

    e.element->setButtonNotes(QStringLiteral("1") + nbsp + QStringLiteral("2\r\n3"));
    open(*e.element, [&](frmConfigurationDialog& d) {
        d.txtButtonNotes->setFocus();
        d.txtButtonNotes->moveCursor(QTextCursor::End);
        // After a real edit the note is taken from the editor. The no-break space and the
        // two-character line break have to survive that as well.
        QTest::keyClick(d.txtButtonNotes, Qt::Key_4);
        d.cmdOK->click();
    });
    EXPECT_EQ(e.element->ButtonNotes(), QStringLiteral("1") + nbsp + QStringLiteral("2\r\n34"));
}

// Stores function numbers that the dialog has no name for. They show as an empty text, do not
// count as a defined LED, and OK replaces them with LedNotEnabled.
TEST_F(ConfigurationDialog, LedFunctionOutsideTheTableIsStoredAsNoneOnOk) {
    for (const int stored : {99, -1, 15}) {
        auto e = MakeElement(RectLed, true, QStringLiteral("All"));
        e.element->setLEDTypeLayer(2, stored);
        open(*e.element, [&](frmConfigurationDialog& d) {
            EXPECT_TRUE(d.cmbLEDTypes[1]->shownText().isEmpty()) << stored;
            EXPECT_FALSE(d.AnyLEDDefined()) << stored;
            d.cmdOK->click();
        });
        EXPECT_EQ(e.element->LEDTypeLayer(2), LedNotEnabled) << stored;
        // With the unknown function gone and no codes stored, nothing is left that would make the
        // element count as defined.
        EXPECT_FALSE(e.element->IsDefined()) << stored;
    }
}

// Lets the panel fail when the LED lists are being loaded, once with an exception that has a
// description and once with something that carries none. Each time one message has to appear, no
// dialog may be shown, and the definition must stay as it was.
TEST_F(ConfigurationDialog, FailingLedQuestionEndsTheLoadingWithItsMessage) {
    auto e = MakeElement(RectLed, true, QStringLiteral("All"));
    e.element->setPressKeyDefLayer(1, QStringLiteral("[x]"));
    const udtZukBaseElement_ScanCodeInfo before = e.element->ZukBaseElementScanCodeBuffer();
    // Removed first, so that finding a value afterwards proves that it was written during this
    // failed opening.
    dialogs_test::RemoveUserValue(QStringLiteral("PARAMETERS"), QStringLiteral("ConfigDialogTop"));
    e.panel->fails = true;
    script.answerMessage(tav::dialogs::Button::Ok);
    QStringList events;
    // open() is not used here: it queues an answer for a dialog, and since no dialog comes up that
    // answer would be left over.
    QObject::connect(e.element, &ctlTAVBaseElement::SendKeyDefinition, [&](const QString& p1) {
        events << QStringLiteral("SendKeyDefinition:") + p1;
    });
    e.element->OpenConfigurationDialog();
    // No dialog was shown.
    for (const auto& a : script.asked())
        EXPECT_NE(a.kind, tav::dialogs::Asked::Kind::Dialog);
    EXPECT_EQ(EditingState().frmConfigurationDialog, nullptr);
    ASSERT_EQ(messagesAsked(), 1);
    const tav::dialogs::Asked& message = script.asked().front();
    EXPECT_EQ(message.buttons, tav::dialogs::Buttons::Ok);
    // The number is 440 because the exception is neither a registry, a type mismatch nor a system
    // error.
    EXPECT_EQ(message.text, QStringLiteral("440, the panel view could not answer"));
    EXPECT_EQ(e.element->ZukBaseElementScanCodeBuffer(), before);
    EXPECT_EQ(events, QStringList{QStringLiteral("SendKeyDefinition:[x]")});
    // The dialog that unloaded itself still stored where it was.
    EXPECT_FALSE(
        dialogs_test::UserValue(QStringLiteral("PARAMETERS"), QStringLiteral("ConfigDialogTop"))
            .isEmpty());

    // A failure that carries nothing is told as well.
    e.panel->fails = false;
    e.panel->failsWithNothing = true;
    script.answerMessage(tav::dialogs::Button::Ok);
    EXPECT_NO_THROW(ShowConfigurationDialog(*e.element, nullptr));
    EXPECT_EQ(EditingState().frmConfigurationDialog, nullptr);
    // The script keeps its record over both failures, so the second message makes the count 2.
    ASSERT_EQ(messagesAsked(), 2);
    EXPECT_EQ(script.asked().back().text, QStringLiteral("440, Automation error"));

    // The next opening works on a clean editing state.
    e.panel->failsWithNothing = false;
    bool shown = false;
    open(*e.element, [&](frmConfigurationDialog& d) {
        shown = true;
        EXPECT_EQ(EditingState().frmConfigurationDialog, &d);
        d.msgScanCodes->SetCurrentCell(2, 1);
        // Runs on the newly opened dialog, after two that ended while loading, to show that
        // nothing of them is left in the way.
        d.CheckScanCodeSyntax();
        d.cmdCancel->click();
    });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(script.drained());
}

// True when the picture holds text inside `area`: pixels that stand out from the area's
// background (its top-left pixel), black or red alike.
bool showsText(const QImage& picture, const QRect& area) {
    const QColor background = picture.pixelColor(area.topLeft());
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Adds the differences of the three colour channels. On white, black gives 765 and red
            // 510, both above 150, while the pale edge pixels of smoothed letters stay below it.
            ink += std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                               std::abs(c.blue() - background.blue()) >
                           150
                       ? 1
                       : 0;
        }
    // A few pixels are asked for so that a single stray one does not pass as text.
    return ink >= 4;
}

// Every cell of the grid is on screen and fully inside the grid, the fixed ones show their texts
// in the grid's picture, and `scrolls` says whether a scroll bar is showing.
void expectFixedCellsInSight(frmConfigurationDialog& d, bool scrolls) {
    ScanCodeGrid* grid = d.msgScanCodes;
    // Looks at the painted picture as well as the cell texts, because a header can have the right
    // text and still be covered or scrolled away.
    const QImage picture = grid->grab().toImage();
    // The frame is taken off on each side, so a cell that reaches under it does not count as
    // inside.
    const QRect inside = grid->rect().adjusted(grid->frameWidth(), grid->frameWidth(),
                                               -grid->frameWidth(), -grid->frameWidth());
    const QString headers[3] = {text(2002), text(2003), text(2004)};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid->CellText(0, c), headers[c]);
        const QRect cell = grid->CellRect(0, c);
        // When the columns scroll, the press and release headers move with them, so only the
        // corner header is sure to be in sight.
        if (c == 0 || !scrolls) {
            EXPECT_TRUE(inside.contains(cell)) << "header " << c;
            // The cell is shrunk by two pixels so that its border lines are not taken for text.
            EXPECT_TRUE(showsText(picture, cell.adjusted(2, 2, -2, -2))) << "header " << c;
        }
    }
    for (int r = 1; r <= 4; ++r) {
        // The syntax check replaces a layer's number with "X" when it finds a mistake, so both are
        // right here.
        EXPECT_TRUE(grid->CellText(r, 0) == QString::number(r) || grid->CellText(r, 0) == "X");
        const QRect cell = grid->CellRect(r, 0);
        EXPECT_TRUE(inside.contains(cell)) << "layer " << r;
        EXPECT_TRUE(showsText(picture, cell.adjusted(2, 1, -2, -1))) << "layer " << r;
        if (!scrolls) {
            for (int c = 1; c <= 2; ++c) {
                EXPECT_TRUE(inside.contains(grid->CellRect(r, c))) << r << ", " << c;
            }
        }
    }
    EXPECT_EQ(grid->horizontalScrollBar()->isVisible(), scrolls);
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
}

// Takes the pictures of the dialog from a prepared definition and, on the way, checks that all
// cells are visible at the default widths and that the syntax check marks the right layer.
TEST_F(ConfigurationDialog, Screenshot) {
    auto e = MakeElement(RectLed, true, QStringLiteral("All"));
    udtZukBaseElement_ScanCodeInfo r = e.element->ZukBaseElementScanCodeBuffer();
    r.strLayer1PressScanCode = sequence({0xFF, 0x14, 0x21, 0xF0, 0x21, 0xF0, 0x14, 0xFF});
    r.strLayer1PressString = QStringLiteral("[Ctrl Left+c") + Make + Break + u']';
    r.strLayer1ReleaseScanCode = sequence({0xFF, 0xF4, 0xFF});
    r.strLayer1ReleaseString = u'[' + text(2603) + Make + Break + u']';
    r.strLayer2PressScanCode = sequence({0xFF, 0x11, 0x0C, 0xFF});
    r.strLayer2PressString = u'[' + text(10929) + Make + u']';
    r.strLayer2ReleaseString = QStringLiteral("[F13") + Break + u']';
    // A make mark without its break: the syntax check marks layer 3 with a red "X".
    r.strLayer3PressString = QStringLiteral("[Shift Left") + Make + u']';
    r.lngLEDTypeLayer1 = PowerLed;
    e.element->SetZukBaseElementDefinition(r);
    // The installation's default column widths (800, 4100 and 4100 twips).
    ASSERT_EQ(dialogs_test::UserValue(QStringLiteral("PARAMETERS"),
                                      QStringLiteral("ConfigDialogMsFlexGridRow1Width")),
              QStringLiteral("4100"));
    open(*e.element, [&](frmConfigurationDialog& d) {
        // Opened with the header row, the layer numbers and every data cell in sight; the last
        // layer keeps them so.
        expectFixedCellsInSight(d, false);
        EXPECT_EQ(d.CellText(3, 0), QStringLiteral("X"));
        EXPECT_EQ(d.msgScanCodes->Cell(3, 0)->foreground().color(), QColor(255, 0, 0));
        // Layer 2 has a make-only entry in its press cell and a break-only entry in its release
        // cell. That passes the check, unlike the make mark of layer 3, which has no break in
        // either cell.
        EXPECT_EQ(d.CellText(2, 0), QStringLiteral("2"));
        // Makes the last cell current, which would scroll the grid if it did not fit.
        d.msgScanCodes->SetCurrentCell(4, 2);
        expectFixedCellsInSight(d, false);
        d.msgScanCodes->SetCurrentCell(2, 2);
        const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
        EXPECT_TRUE(d.grab().save(folder + QStringLiteral("/configurationdialog-codes.png")));
        d.sstScanCode->setCurrentIndex(1);
        EXPECT_TRUE(d.grab().save(folder + QStringLiteral("/configurationdialog-leds.png")));
        d.cmdCancel->click();
    });
}

TEST_F(ConfigurationDialog, FixedRowAndColumnStayInSightWhenTheCellsScroll) {
    // Press and release columns wider than the screen takes: the data cells scroll, the header
    // row and the layer numbers do not.
    const int screenTwips = QGuiApplication::primaryScreen()->availableGeometry().width() * 15;
    // Each column gets three quarters of the screen's width, so the two together are half as wide
    // again as the screen.
    for (const char* name : {"ConfigDialogMsFlexGridRow1Width", "ConfigDialogMsFlexGridRow2Width"})
        dialogs_test::SetUserValue(QStringLiteral("PARAMETERS"), QString::fromLatin1(name),
                                   QString::number(screenTwips * 3 / 4));
    auto e = MakeElement(Rect, true, QStringLiteral("All"));
    open(*e.element, [&](frmConfigurationDialog& d) {
        EXPECT_LE(d.width(), QGuiApplication::primaryScreen()->availableGeometry().width());
        d.msgScanCodes->SetCurrentCell(4, 2);
        // Going to the release column has to scroll sideways; without that the check below would
        // prove nothing about the fixed cells.
        EXPECT_GT(d.msgScanCodes->horizontalScrollBar()->value(), 0);
        expectFixedCellsInSight(d, true);
        const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
        EXPECT_TRUE(d.grab().save(folder + QStringLiteral("/configurationdialog-wide.png")));
        d.cmdCancel->click();
    });
}

// Covers help in its three forms, the F1 key, the Help button and the picker's own topic, and
// between them the two ways in which switching capture can fail.
TEST_F(ConfigurationDialog, HelpAndFailedCaptureSwitches) {
    tav::launcher::RecordingLauncher launcher;
    auto e = MakeElement(Rect, true, QStringLiteral("All"));
    open(*e.element, [&](frmConfigurationDialog& d) {
        // F1 opens the dialog's topic, except while keys are captured.
        d.msgScanCodes->setFocus();
        QTest::keyClick(d.msgScanCodes, Qt::Key_F1);
        ASSERT_EQ(launcher.opened().size(), 1u);
        EXPECT_TRUE(launcher.opened()[0].toString().endsWith(QStringLiteral("/2000.html")));
        d.ToggleDirectInput();
        keys(d, {{Qt::Key_F1, true}, {Qt::Key_F1, false}});
        // The count is unchanged because F1 was recorded as a key and did not open help.
        EXPECT_EQ(launcher.opened().size(), 1u);
        d.ToggleDirectInput();
        d.cmdHelp->click();
        EXPECT_EQ(launcher.opened().size(), 2u);

        // A switch that fails says so (5822 on, 5823 off) and leaves the state as it was.
        script.answerMessage(tav::dialogs::Button::Ok);
        script.answerMessage(tav::dialogs::Button::Ok);
        // Capture is started without the dialog, whose flag still says off. Its next toggle
        // therefore tries to start it again, which fails with message 5822.
        ASSERT_TRUE(SwitchDirectInput(true, OwnerConfigurationDialog)); // running already
        d.ToggleDirectInput();
        EXPECT_FALSE(EditingState().gblnDirectInputActive);
        SwitchDirectInput(false, OwnerConfigurationDialog);
        // The opposite case: the flag says on although nothing runs, so the toggle tries to stop
        // capture and fails with message 5823.
        EditingState().gblnDirectInputActive = true; // but nothing runs
        d.ToggleDirectInput();
        EXPECT_TRUE(EditingState().gblnDirectInputActive);
        d.cmdOK->click();
    });
    std::vector<QString> messages;
    for (const auto& a : script.asked())
        if (a.kind == tav::dialogs::Asked::Kind::Message) {
            messages.push_back(a.text);
            EXPECT_EQ(a.title, text(6001));
            EXPECT_EQ(a.icon, tav::dialogs::Icon::Critical);
        }
    // Compared as a whole list, so the order and the absence of a third message are checked too.
    EXPECT_EQ(messages, (std::vector<QString>{text(5822), text(5823)}));

    // The Windows shortcut list carries the picker's topic.
    struct Cell : CodeCellTarget {
        AppendResult AppendCodes(const std::vector<std::int32_t>&, const std::vector<std::int32_t>&,
                                 int) override {
            // The picker needs a target to be built; this one takes everything and keeps nothing,
            // as only the help key is tested.
            return AppendResult::Done;
        }
        void AppendToCurrentCellText(const QString&) override {}
        void AddEntryToCurrentCell(const QString&) override {}
        void CheckScanCodeSyntax() override {}
        QString TargetSystem() const override { return {}; }
        std::int32_t DeviceType() const override { return 0; }
    } cell;
    // ShowContextHelp() does nothing while the application's help file is empty, so it has to be
    // set before F1 is pressed.
    SetApplicationHelpFile(HelpFilePath().value_or(QString()));
    frmSpecialWindowsKey picker(cell);
    picker.show();
    picker.cmbSpecialFunction->setFocus();
    // The list ignores F1, so it reaches the dialog, which finds the topic on the focused list.
    // This is the third request recorded.
    QTest::keyClick(picker.cmbSpecialFunction, Qt::Key_F1);
    ASSERT_EQ(launcher.opened().size(), 3u);
    EXPECT_TRUE(launcher.opened()[2].toString().endsWith(QStringLiteral("/2600.html")));
}

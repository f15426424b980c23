// Page 1 of the button wizard: what each kind of key writes into the element, the preset from
// the element's definition, the cancel paths, key capture on the page, the special function
// list and the layer budget.
#include "wizardtestsupport.h"

#include "wizard/buttonwizardpage1.h"
#include "wizard/buttonwizardpage2.h"
#include "wizard/buttonwizardpage3.h"

#include "dialogs/restrictedcombobox.h"
#include "element/scancodebuffers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace tav::element::test {
namespace {

using Page1 = frmButtonWizardPage1;
using Page2 = frmButtonWizardPage2;
using Page3 = frmButtonWizardPage3;
using Sequence89 = udtZukBaseElement_ZUK_SCANCODE;

// The page's text for left Ctrl and c pressed together: the key names in the order pressed, joined
// by "+". It is expected both in the capture field and in the stored strings.
const QString CtrlC = QStringLiteral("Ctrl Left+c");

std::vector<int> bytesOf(const Sequence89& sequence) {
    // Widened to int so that a failed comparison lists the bytes as numbers.
    return {sequence.Value.begin(), sequence.Value.end()};
}

// Every layer of `record` holds these sequences and strings.
void ExpectEveryLayer(const udtZukBaseElement_ScanCodeInfo& record, const Sequence89& press,
                      const Sequence89& release, const QString& pressString,
                      const QString& releaseString) {
    // Layers count from 1 to 4. The trace names the layer in a failure message, since the same
    // expectations run for all four.
    for (int layer = 1; layer <= 4; ++layer) {
        SCOPED_TRACE("layer " + std::to_string(layer));
        EXPECT_EQ(bytesOf(*record.PressScanCode(layer)), bytesOf(press));
        EXPECT_EQ(record.PressScanCode(layer)->NextValue, press.NextValue);
        EXPECT_EQ(bytesOf(*record.ReleaseScanCode(layer)), bytesOf(release));
        EXPECT_EQ(record.ReleaseScanCode(layer)->NextValue, release.NextValue);
        // PressString and ReleaseString give writable access to the record's strings (Define
        // assigns through them), so they are called on a non-const copy of the const parameter.
        udtZukBaseElement_ScanCodeInfo copy = record;
        EXPECT_EQ(*copy.PressString(layer), pressString);
        EXPECT_EQ(*copy.ReleaseString(layer), releaseString);
    }
}

// A definition the wizard made earlier, the same in every layer.
void Define(ctlTAVBaseElement& element, std::int32_t kind, const Sequence89& press,
            const Sequence89& release, const QString& pressString, const QString& releaseString) {
    // Starts from the element's present record, so whatever is not set below keeps its value when
    // the record is stored again.
    udtZukBaseElement_ScanCodeInfo record = element.ZukBaseElementScanCodeBuffer();
    record.enumWizardButtonType = static_cast<enumWizardOptions>(kind);
    for (int layer = 1; layer <= 4; ++layer) {
        *record.PressScanCode(layer) = press;
        *record.ReleaseScanCode(layer) = release;
        *record.PressString(layer) = pressString;
        *record.ReleaseString(layer) = releaseString;
    }
    element.SetZukBaseElementDefinition(record);
}

void StartCapture(Page1& page) {
    // Return in the capture field is what switches the capture on. The field must be enabled for
    // this, so a test that needs another key kind clicks its radio button first.
    QTest::keyClick(page.txtScanCodes, Qt::Key_Return);
    ASSERT_TRUE(DirectInputRunning());
}

QStringList entriesOf(const QComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        entries << list.itemText(i);
    }
    return entries;
}

void Choose(QComboBox& list, const QString& entry) {
    const int index = list.findText(entry);
    // Without this stop a misspelt entry would go on to setCurrentIndex(-1), which clears the
    // selection, and the test would fail later for a less obvious reason. The assertion leaves
    // this helper, not the calling test.
    ASSERT_GE(index, 0) << entry.toStdString();
    list.setCurrentIndex(index);
}

using Page1Test = WizardTest;

// Runs the whole wizard once per kind of key. The page handlers are queued with OnPage first;
// OpenWizard then shows the pages, and the handlers click through them. The results are read from
// the element after the wizard has closed.
TEST_F(Page1Test, EachKindWritesItsCodesAndStringsIntoAllFourLayers) {
    struct Case {
        const char* name;
        std::int32_t type;
        int kind;
        std::function<void(Page1&)> input;
        QString led; // the LED function chosen on page 2; "" for keys without LED
        enumLedType ledFunction;
        Sequence89 press, release;
        QString pressString, releaseString;
    };
    // In the sequences the number after the bytes is the index of the closing 0xFF, one more than
    // the count of code bytes. Ctrl+c as a normal key gives the make codes 14 21, then the break
    // codes in reverse order, F0 21 F0 14: six code bytes, so 0xFF is at index 7. A tip key has
    // the same codes split in two, 14 21 on press (index 3) and F0 21 F0 14 on release (index 5).
    const Case cases[] = {
        {"normal key on a Rect: make then break codes on press", Rect, NormalKey,
         [](Page1& page) {
             page.optKeyType[NormalKey]->click();
             StartCapture(page);
             Combination({CtrlLeft, KeyC});
         },
         QString(), LedNotEnabled, Sequence({0x00, 0x14, 0x21, 0xF0, 0x21, 0xF0, 0x14, 0xFF}, 7),
         Sequence({}, 0), Entry(CtrlC, true, true), QString()},
        {"tip key on an Oval: make codes on press, break codes on release", Oval, TipKey,
         [](Page1& page) {
             StartCapture(page); // a key without a definition opens as a tip key
             Combination({CtrlLeft, KeyC});
         },
         QString(), LedNotEnabled, Sequence({0x00, 0x14, 0x21, 0xFF}, 3),
         Sequence({0x00, 0xF0, 0x21, 0xF0, 0x14, 0xFF}, 5), Entry(CtrlC, true, false),
         Entry(CtrlC, false, true)},
        {"special function on a RectLed: its code byte on press", RectLed, IPCFunction,
         [](Page1& page) {
             page.optKeyType[IPCFunction]->click();
             // Chosen by its text, because the position of a special function in the list depends
             // on the target system and the device type.
             Choose(*page.cmdSpecialIPCFunction, QStringLiteral("Contrast higher"));
         },
         QStringLiteral("Hard disk LED"), HarddiskLed, Sequence({0x00, 0xF4, 0xFF}, 2),
         Sequence({}, 0), Entry(QStringLiteral("Contrast higher"), true, true), QString()},
        {"Windows shortcut Alt+F4 on an OvalLed: make bytes on press, break bytes on release",
         OvalLed, WindowsShortCut,
         [](Page1& page) {
             page.optKeyType[WindowsShortCut]->click();
             // Entry 18 is the last of the 19 shortcuts, Alt+F4;
             // SpecialFunctionsFollowTheTargetSystemAndTheDeviceType pins that position.
             page.cmbWindowsShortCuts->setCurrentIndex(18);
         },
         QStringLiteral("Power LED"), PowerLed, Sequence({0x00, 0x11, 0x0C, 0xFF}, 3),
         Sequence({0x00, 0xF0, 0x0C, 0xF0, 0x11, 0xFF}, 5),
         Entry(QStringLiteral("Alt+F4"), true, false),
         Entry(QStringLiteral("Alt+F4"), false, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The event list is compared as a whole below, so what an earlier case recorded has to go
        // first.
        events.clear();
        ClearPanel();
        ctlTAVBaseElement& element = NewElement(c.type);
        OnPage<Page1>([&](Page1& page) {
            c.input(page);
            page.cmdForward->click();
        });
        // Page 2 comes up just for the types with an LED. For Rect and Oval page 1 leads straight
        // to page 3, and a handler queued for page 2 would be left over and fail the drained()
        // check.
        if (!c.led.isEmpty()) {
            OnPage<Page2>([&](Page2& page) {
                Choose(*page.cmbLEDTypes, c.led);
                page.cmdForward->click();
            });
        }
        OnPage<Page3>([](Page3& page) { page.cmdOK->click(); });
        OpenWizard(element);

        EXPECT_TRUE(script->drained());
        EXPECT_EQ(script->unanswered(), 0);
        const udtZukBaseElement_ScanCodeInfo record = element.ZukBaseElementScanCodeBuffer();
        EXPECT_EQ(record.enumWizardButtonType, c.kind);
        ExpectEveryLayer(record, c.press, c.release, c.pressString, c.releaseString);
        // Types without an LED are checked too: their four layers must stay at LedNotEnabled.
        for (int layer = 1; layer <= 4; ++layer) {
            EXPECT_EQ(element.LEDTypeLayer(layer), c.ledFunction) << "layer " << layer;
        }
        EXPECT_TRUE(element.Parts().linOK);
        // The order counts as well: the project is marked as modified before the definition is
        // sent. A cancelled wizard leaves out the first event.
        EXPECT_EQ(events, (std::vector<std::string>{"ProjectModified", "SendKeyDefinition"}));
        EXPECT_FALSE(DirectInputRunning());
    }
}

// Changes a defined key on page 1, leaves by each of the three ways out and expects the old
// definition back. The window position is the one thing that survives a cancel.
TEST_F(Page1Test, CancelEscAndTheCloseBoxPutTheDefinitionBackAndKeepThePosition) {
    struct Case {
        const char* name;
        std::function<void(Page1&)> leave;
    };
    const Case cases[] = {
        {"Cancel", [](Page1& page) { page.cmdCancel->click(); }},
        {"Esc once capture is off",
         [](Page1& page) {
             // While the capture runs, Esc is taken as a key to record and would not close the
             // page. Shift+Ctrl on the focus catcher ends the capture first.
             QTest::keyClick(page.cmdFocusCatcher, Qt::Key_Control, Qt::ShiftModifier);
             ASSERT_FALSE(DirectInputRunning());
             QTest::keyClick(page.focusWidget(), Qt::Key_Escape);
         }},
        {"close box", [](Page1& page) { page.close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ctlTAVBaseElement& element = NewElement(Rect);
        Define(element, NormalKey, Sequence({0x00, 0x1C, 0xF0, 0x1C, 0xFF}, 4), Sequence({}, 0),
               Entry(QStringLiteral("a"), true, true), QString());
        // A copy by value, taken before the wizard opens, so that the page's writes to the element
        // cannot change it.
        const udtZukBaseElement_ScanCodeInfo before = element.ZukBaseElementScanCodeBuffer();
        bool closed = false;
        OnPage<Page1>([&](Page1& page) {
            page.move(300, 200);
            page.optKeyType[TipKey]->click();
            StartCapture(page);
            Combination({KeyC});
            // Page 1 writes captured codes to the element at once, not on Next. This proves that
            // there is something to undo; without it the comparison after the wizard would pass
            // even if cancelling restored nothing.
            ASSERT_NE(element.ZukBaseElementScanCodeBuffer(), before);
            c.leave(page);
            // Noted here, while the page is still at hand, and checked after OpenWizard has
            // returned.
            closed = !page.isVisible();
        });
        OpenWizard(element);

        EXPECT_TRUE(closed);
        EXPECT_EQ(element.ZukBaseElementScanCodeBuffer(), before);
        // Positions are stored at 15 units per pixel: the page was moved to (300, 200), so the top
        // is 200 * 15 = 3000 and the left 300 * 15 = 4500.
        EXPECT_EQ(UserParameter("ConfigDialogTop"), QStringLiteral("3000"));
        EXPECT_EQ(UserParameter("ConfigDialogLeft"), QStringLiteral("4500"));
        // Cancel still sends the definition, now the restored one, but does not mark the project
        // as modified.
        EXPECT_EQ(events, std::vector<std::string>{"SendKeyDefinition"});
        EXPECT_FALSE(DirectInputRunning());
        EXPECT_FALSE(EditingState().gblnButtonWizardBack);
    }
}

// Opens the wizard on existing definitions of each kind, checks what page 1 shows and confirms
// without a real change. The stored record must come out equal to the one that went in, whether
// Next skips the rebuild or, with touchInput, makes the codes and strings again from the input
// shown.
TEST_F(Page1Test, OpensPresetFromTheDefinitionAndNextWithoutInputKeepsIt) {
    struct Case {
        const char* name;
        std::int32_t kind;
        Sequence89 press, release;
        QString pressString, releaseString;
        int checked;
        int input; // 0 the capture field, 2 the function list, 3 the shortcut list
        QString shown;
        bool touchInput; // a key on the input, which makes Next rebuild the definition
    };
    // The function list does not offer this text, yet the page has to show it and Next has to keep
    // its code byte 0xF5, even when the definition is rebuilt.
    const QString warmStart = QStringLiteral("Switch to layer 1");
    const Case cases[] = {
        {"normal key", NormalKey, Sequence({0x00, 0x1C, 0xF0, 0x1C, 0xFF}, 4), Sequence({}, 0),
         Entry("a", true, true), QString(), NormalKey, 0, QStringLiteral("a"), false},
        {"tip key", TipKey, Sequence({0x00, 0x1C, 0xFF}, 2), Sequence({0x00, 0xF0, 0x1C, 0xFF}, 3),
         Entry("a", true, false), Entry("a", false, true), TipKey, 0, QStringLiteral("a"), false},
        {"special function the list does not offer", IPCFunction, Sequence({0x00, 0xF5, 0xFF}, 2),
         Sequence({}, 0), Entry(warmStart, true, true), QString(), IPCFunction, 2, warmStart,
         false},
        {"the same, rebuilt by Next", IPCFunction, Sequence({0x00, 0xF5, 0xFF}, 2), Sequence({}, 0),
         Entry(warmStart, true, true), QString(), IPCFunction, 2, warmStart, true},
        {"Windows shortcut", WindowsShortCut, Sequence({0x00, 0x11, 0x0D, 0xFF}, 3),
         Sequence({0x00, 0xF0, 0x0D, 0xF0, 0x11, 0xFF}, 5), Entry("Alt+Tab", true, false),
         Entry("Alt+Tab", false, true), WindowsShortCut, 3, QStringLiteral("Alt+Tab"), true},
        {"manually defined without strings: a tip key with an empty field", ManuallyDefined,
         Sequence({}, 0, 0xFF), Sequence({}, 0, 0xFF), QString(), QString(), TipKey, 0, QString(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ctlTAVBaseElement& element = NewElement(Rect);
        Define(element, c.kind, c.press, c.release, c.pressString, c.releaseString);
        const udtZukBaseElement_ScanCodeInfo before = element.ZukBaseElementScanCodeBuffer();
        OnPage<Page1>([&](Page1& page) {
            // The kind checked equals the stored kind except for ManuallyDefined, which opens as a
            // tip key. The record must still say ManuallyDefined at the end, because an untouched
            // page writes nothing.
            EXPECT_EQ(page.SelectedKeyType(), c.checked);
            // Just the input that belongs to the checked kind is enabled; the other two are off.
            EXPECT_EQ(page.txtScanCodes->isEnabled(), c.input == 0);
            EXPECT_EQ(page.cmdSpecialIPCFunction->isEnabled(), c.input == 2);
            EXPECT_EQ(page.cmbWindowsShortCuts->isEnabled(), c.input == 3);
            EXPECT_EQ(page.KeyInputText(c.checked), c.shown);
            // Filling the page from the definition must not count as a change, or Next would
            // rebuild a definition nobody touched.
            EXPECT_FALSE(page.KeyDefinitionChanged());
            if (c.touchInput) {
                // The key press marks the definition as changed but must not pick another entry,
                // as the text is checked again below.
                QTest::keyClick(c.input == 2 ? page.cmdSpecialIPCFunction
                                             : page.cmbWindowsShortCuts,
                                Qt::Key_X);
                EXPECT_TRUE(page.KeyDefinitionChanged());
                EXPECT_EQ(page.KeyInputText(c.checked), c.shown);
            }
            page.cmdForward->click();
        });
        OnPage<Page3>([](Page3& page) { page.cmdOK->click(); });
        OpenWizard(element);

        EXPECT_TRUE(script->drained());
        EXPECT_EQ(element.ZukBaseElementScanCodeBuffer(), before);
        // OK marks the project as modified even though the definition is the same as before.
        EXPECT_EQ(events, (std::vector<std::string>{"ProjectModified", "SendKeyDefinition"}));
    }
}

// Follows one capture from start to end: Esc is recorded, a new combination replaces it,
// Shift+Ctrl stops the capture, and the same Esc then cancels the page.
TEST_F(Page1Test, KeysWhileCapturingFollowTheCaptureRules) {
    ctlTAVBaseElement& element = NewElement(Rect);
    const udtZukBaseElement_ScanCodeInfo before = element.ZukBaseElementScanCodeBuffer();
    bool stillOpen = false;
    bool closedByEsc = false;
    OnPage<Page1>([&](Page1& page) {
        page.optKeyType[NormalKey]->click();
        // Enter in the capture field switches the capture on and does not go on to page 3.
        StartCapture(page);
        // One page asked for so far means that page 3 has not opened.
        EXPECT_EQ(script->asked().size(), 1u);
        EXPECT_EQ(page.txtScanCodes->palette().color(QPalette::Base), QColor(0, 255, 0));
        // Esc is captured like any other key.
        QTest::keyClick(page.windowHandle(), Qt::Key_Escape);
        stillOpen = page.isVisible();
        EXPECT_EQ(page.txtScanCodes->text(), QStringLiteral("Esc"));
        // During the capture just the codes reach the element. The strings stay empty until Next
        // writes them, which is why both are expected empty here while the field already shows
        // "Esc".
        ExpectEveryLayer(element.ZukBaseElementScanCodeBuffer(),
                         Sequence({0x00, 0x76, 0xF0, 0x76, 0xFF}, 4), Sequence({}, 0), QString(),
                         QString());
        // The next combination replaces it.
        Combination({CtrlLeft, KeyC});
        EXPECT_EQ(page.txtScanCodes->text(), CtrlC);
        ExpectEveryLayer(element.ZukBaseElementScanCodeBuffer(),
                         Sequence({0x00, 0x14, 0x21, 0xF0, 0x21, 0xF0, 0x14, 0xFF}, 7),
                         Sequence({}, 0), QString(), QString());
        // Shift+Ctrl on the focus catcher ends the capture; then Esc cancels.
        QTest::keyClick(page.cmdFocusCatcher, Qt::Key_Control, Qt::ShiftModifier);
        EXPECT_FALSE(DirectInputRunning());
        // The field's background tells the user the state: green while capturing, white otherwise.
        EXPECT_EQ(page.txtScanCodes->palette().color(QPalette::Base), QColor(Qt::white));
        QTest::keyClick(page.windowHandle(), Qt::Key_Escape);
        closedByEsc = !page.isVisible();
    });
    OpenWizard(element);

    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(closedByEsc);
    EXPECT_EQ(element.ZukBaseElementScanCodeBuffer(), before);
}

// Builds page 1 without showing it and reads its lists. The target's flags decide which special
// functions are offered, and device type 2 drops the two backlight entries. With BrokenFlags just
// the first two functions remain.
TEST_F(Page1Test, SpecialFunctionsFollowTheTargetSystemAndTheDeviceType) {
    struct Case {
        QString target;
        std::int32_t deviceType;
        QStringList offered;
    };
    const Case cases[] = {
        {AllSpecials,
         0,
         {"System reset", "Contrast higher", "Contrast lower", "Backlight brighter",
          "Backlight darker"}},
        {AllSpecials, 2, {"System reset", "Contrast higher", "Contrast lower"}},
        {NoSpecials, 0, {}},
        {BrokenFlags, 0, {"System reset", "Contrast higher"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.toStdString() + " device type " + std::to_string(c.deviceType));
        ctlTAVBaseElement& element = NewElement(Rect, true, c.target);
        element.setDeviceType(c.deviceType);
        // The page takes its element from the editing state when it is constructed, so this has to
        // be set before the next line.
        EditingState().gctlActualBaseElement = &element;
        const Page1 page;
        EXPECT_EQ(entriesOf(*page.cmdSpecialIPCFunction), c.offered);
        EXPECT_EQ(page.optKeyType[IPCFunction]->isEnabled(), !c.offered.isEmpty());
        // QStringList::value(0) gives an empty string for an empty list, so this line also covers
        // the target without special functions, where indexing with [0] would be out of range.
        EXPECT_EQ(page.KeyInputText(IPCFunction), c.offered.value(0));
        const QStringList shortcuts = entriesOf(*page.cmbWindowsShortCuts);
        // Stops the test before the fixed indexes below can run past the end of a shorter list.
        // The shortcuts are the same for each target and device type.
        ASSERT_EQ(shortcuts.size(), 19);
        EXPECT_EQ(shortcuts[0], QStringLiteral("Ctrl+Alt+Del"));
        EXPECT_EQ(shortcuts[17], QStringLiteral("Ctrl+Shift+Esc"));
        EXPECT_EQ(shortcuts[18], QStringLiteral("Alt+F4"));
        EXPECT_EQ(page.KeyInputText(WindowsShortCut), shortcuts[0]);
    }
}

// Deleting clears the field and leaves nothing for Next to rebuild, so the element ends as
// manually defined, with the wizard's empty sequence and no strings in the four layers.
TEST_F(Page1Test, DeleteThenNextLeavesAnEmptyManualDefinition) {
    ctlTAVBaseElement& element = NewElement(Rect);
    Define(element, NormalKey, Sequence({0x00, 0x1C, 0xF0, 0x1C, 0xFF}, 4), Sequence({}, 0),
           Entry("a", true, true), QString());
    OnPage<Page1>([&](Page1& page) {
        page.cmdDeleteKEY->click();
        EXPECT_TRUE(page.txtScanCodes->text().isEmpty());
        EXPECT_FALSE(page.KeyDefinitionChanged());
        page.cmdForward->click();
    });
    OnPage<Page3>([](Page3& page) { page.cmdOK->click(); });
    OpenWizard(element);

    EXPECT_EQ(element.WizardOptions(), ManuallyDefined);
    ExpectEveryLayer(element.ZukBaseElementScanCodeBuffer(), Sequence89::WizardSequence(),
                     Sequence89::WizardSequence(), QString(), QString());
    // With neither codes nor an LED function the key loses its mark as defined.
    EXPECT_FALSE(element.Parts().linOK);
}

// A letter or left-hand modifier costs 3 bytes in a normal key, 1 to make and 2 to break (1C, F0
// 1C). Insert and Delete cost 5, 2 to make and 3 to break (E0 70, E0 F0 70). Four of the first
// sort and two of the second give 4 * 3 + 2 * 5 = 22, just what a layer holds in device interface
// mode.
TEST_F(Page1Test, ACombinationBeyondTheLayerBudgetIsRefused) {
    // 22 code bytes: three modifiers and a letter (3 each), Insert and Delete (5 each).
    const Sequence89 twentyTwo =
        Sequence({0x00, 0x14, 0x12, 0x11, 0x1C, 0xE0, 0x70, 0xE0, 0x71, 0xE0, 0xF0, 0x71,
                  0xE0, 0xF0, 0x70, 0xF0, 0x1C, 0xF0, 0x11, 0xF0, 0x12, 0xF0, 0x14, 0xFF},
                 23);
    const QString twentyTwoNames = QStringLiteral("Ctrl Left+Shift Left+Alt+a+Insert+Del");
    struct Case {
        bool hpx;
        bool twentyThreeFit;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.hpx ? "device interface mode, 22 bytes per layer" : "43 bytes per layer");
        ctlTAVBaseElement& element = NewElement(Rect, c.hpx);
        OnPage<Page1>([&](Page1& page) {
            // A normal key puts make and break codes into the press sequence, so that one sequence
            // uses up the layer's budget and the release sequence stays empty.
            page.optKeyType[NormalKey]->click();
            StartCapture(page);
            Combination({CtrlLeft, ShiftLeft, AltLeft, KeyA, Insert, Delete});
            EXPECT_EQ(page.txtScanCodes->text(), twentyTwoNames);
            ExpectEveryLayer(element.ZukBaseElementScanCodeBuffer(), twentyTwo, Sequence({}, 0),
                             QString(), QString());
            // 23 code bytes: a letter and four navigation keys.
            Combination({KeyA, Insert, Delete, Home, End});
            const udtZukBaseElement_ScanCodeInfo record = element.ZukBaseElementScanCodeBuffer();
            if (c.twentyThreeFit) {
                EXPECT_EQ(page.txtScanCodes->text(), QStringLiteral("a+Insert+Del+Pos1+End"));
                EXPECT_EQ(CodeBytesInLayer(1, record), 23);
            } else {
                // A refused combination changes nothing: the field and the element keep the
                // previous one, and Next then stores that.
                EXPECT_EQ(page.txtScanCodes->text(), twentyTwoNames);
                ExpectEveryLayer(record, twentyTwo, Sequence({}, 0), QString(), QString());
            }
            page.cmdForward->click();
        });
        OnPage<Page3>([](Page3& page) { page.cmdOK->click(); });
        OpenWizard(element);
        // Layer 4 is read after the wizard has closed, so the result holds beyond the capture and
        // for the last layer as well.
        EXPECT_EQ(CodeBytesInLayer(4, element.ZukBaseElementScanCodeBuffer()),
                  c.twentyThreeFit ? 23 : 22);
    }
}

} // namespace
} // namespace tav::element::test

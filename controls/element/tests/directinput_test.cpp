// Key capture: key events with native scan codes (the evdev code + 8, as X11 delivers them) sent
// to the capturing window, and the code groups and key strings they leave in the element and the
// owner. Bytes are the set-2 codes of the keys; names are the keys' display names.
#include "element/ctltavbaseelement.h"
#include "element/directinput.h"
#include "element/helpscale.h"
#include "element/scancodebuffers.h"

#include "elementtestsupport.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tav::element::test {
namespace {

// Runs a key capture from end to end: synthetic key events go to a window, and the tests read back
// the code groups in the element's record and the text in a fake dialog or wizard page. The
// fixture first opens the element's configuration, which makes it the element being edited and
// sets its byte budget; then it creates the fake dialog whose row, column and code type steer the
// capture. A test switches the capture on, sends its steps and compares; because groups append,
// tables that loop clear the record and switch off between cases. The Windows key path is fed
// directly through KeyboardHookProc, and the last test checks the translation of a single event
// with no capture running.
const QString M = QStringLiteral("\u2039");
const QString B = QStringLiteral("\u203A");

// One key event: evdev code, the Qt key the platform reports with it, its modifiers.
struct KeyStep {
    // Repeat stands for two events, not one: send() turns it into a release and a press that both
    // carry the auto-repeat flag.
    enum Kind { Down, Up, Repeat } kind;
    // Held without the X11 offset; send() adds the 8, so EvA = 30 travels as native code 38.
    int evdev;
    // Needed beside the scan code, because the same key can mean different things: evdev 71 comes
    // with Key_7 while Num Lock is on and with Key_Home while it is off.
    int qtKey;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
KeyStep down(int evdev, int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {KeyStep::Down, evdev, qtKey, m};
}
KeyStep up(int evdev, int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier) {
    return {KeyStep::Up, evdev, qtKey, m};
}
KeyStep repeat(int evdev, int qtKey) {
    return {KeyStep::Repeat, evdev, qtKey};
}

// evdev codes of the keys used below.
enum Evdev {
    // The enum is unscoped so that its values convert to the plain int of KeyStep, where bare
    // numbers such as 1 for Escape or 16 + i are used as well.
    EvA = 30,
    EvC = 46,
    EvQ = 16,
    EvLeftCtrl = 29,
    EvLeftShift = 42,
    EvLeftAlt = 56,
    EvF1 = 59,
    EvEnter = 28,
    EvTab = 15,
    EvKp7 = 71,
    EvKpEnter = 96,
    EvRightCtrl = 97,
    EvKpSlash = 98,
    EvPrint = 99,
    EvRightAlt = 100,
    EvHome = 102,
    EvDelete = 111,
    EvPause = 119,
    EvLeftMeta = 125,
    EvNumLock = 69,
    EvMenu = 127,
    EvF13 = 183,
    EvF24 = 194,
};

class DirectInput : public ElementTest {
protected:
    // The order matters: the base fixture first, then the layout, then an element that is opened
    // for editing, and last the fake dialog the capture writes to.
    void SetUp() override {
        ElementTest::SetUp();
        // Key names and codes depend on the layout, so it is pinned to US; with the machine's own
        // layout the expected strings could differ.
        SetCaptureKeyboardLayout(CaptureKeyboardLayout::US);
        element = std::make_unique<ctlTAVBaseElement>();
        element->InitProperties();
        element->setElementType(Rect);
        // The configuration hook reports success without showing a window, so
        // OpenConfigurationDialog runs through and leaves this element as the edited one with its
        // byte budget set.
        SetElementDialogHooks({[](ctlTAVBaseElement&, QWidget*) { return true; }, {}, {}});
        element->OpenConfigurationDialog();
        dialog = std::make_unique<FakeConfigurationDialog>();
        // Row and column choose the target: row 1, column 1 is layer 1's press sequence, and row
        // 3, column 2 is layer 3's release sequence.
        dialog->row = 1;
        dialog->column = 1;
        // Code type 0 records both make and break codes; 1 keeps the make codes and 2 the break
        // codes.
        dialog->codeType = 0;
    }
    void TearDown() override {
        ElementTest::TearDown();
        // The layout is set through a free function and outlives the fixture, so it is handed back
        // here for the tests that follow in the same process.
        SetCaptureKeyboardLayout(CaptureKeyboardLayout::Automatic);
    }

    // Sends the key event to the capturing window.
    void send(const KeyStep& step, QWidget* window = nullptr) {
        // Events go to the QWindow rather than to a widget, as the platform delivers them. What
        // the capture lets pass is then forwarded to the widgets, which is what reachesWidgets()
        // measures.
        QWindow* target = (window != nullptr ? window : dialog->window.get())->windowHandle();
        EXPECT_NE(target, nullptr);
        const auto native = static_cast<quint32>(step.evdev + 8);
        if (step.kind == KeyStep::Repeat) {
            // X11 auto-repeat reaches Qt as release and press pairs. The capture must tell this
            // release from a real one, or a held key would end its combination at the first
            // repeat.
            QKeyEvent release(QEvent::KeyRelease, step.qtKey, step.modifiers, native, 0, 0, {},
                              true);
            QKeyEvent press(QEvent::KeyPress, step.qtKey, step.modifiers, native, 0, 0, {}, true);
            QCoreApplication::sendEvent(target, &release);
            QCoreApplication::sendEvent(target, &press);
            return;
        }
        QKeyEvent event(step.kind == KeyStep::Down ? QEvent::KeyPress : QEvent::KeyRelease,
                        step.qtKey, step.modifiers, native, 0, 0);
        QCoreApplication::sendEvent(target, &event);
    }
    // Sends the key event; true when it reached a widget of the window (the capture let it pass).
    bool reachesWidgets(const KeyStep& step) {
        // Compares the counter before and after instead of expecting one more, since a key event
        // that a widget ignores goes on to its parents and is counted again. It needs widgetKeys
        // installed as the application's event filter; without that it returns false.
        const int before = widgetKeys.count;
        send(step);
        return widgetKeys.count > before;
    }
    void sendAll(const std::vector<KeyStep>& steps, QWidget* window = nullptr) {
        for (const auto& step : steps) {
            send(step, window);
        }
    }

    void clearElement() {
        // Works on a copy of the record: all eight sequences, press and release of four layers,
        // are replaced by new empty ones and take effect when the copy is set back.
        udtZukBaseElement_ScanCodeInfo r = element->ZukBaseElementScanCodeBuffer();
        for (int layer = 1; layer <= 4; ++layer) {
            *r.PressScanCode(layer) = udtZukBaseElement_ZUK_SCANCODE::NewElementSequence();
            *r.ReleaseScanCode(layer) = udtZukBaseElement_ZUK_SCANCODE::NewElementSequence();
        }
        element->setZukBaseElementScanCodeBuffer(r);
        // The grid text is kept apart from the record, so it is emptied too; otherwise the next
        // combination would be appended to the old string.
        for (auto& row : dialog->cells) {
            row = {};
        }
    }

    std::vector<int> press1() const {
        // The lists keep the delimiters: a sequence without codes reads as the single value 0xFF,
        // and one holding the letter a reads as FF 1C F0 1C FF.
        return UpToNextValue(element->ZukBaseElementScanCodeBuffer().strLayer1PressScanCode);
    }

    // Counts the key events that reach the widgets of any window.
    struct WidgetKeyCounter : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            // An application filter sees the event at the QWindow as well. The widget check leaves
            // that delivery out, so a key swallowed by the capture does not count.
            if (watched->isWidgetType() &&
                (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
                ++count;
            }
            // False lets the event go on to its receiver; the counter observes and must not hold
            // keys back itself.
            return false;
        }
        int count = 0;
    } widgetKeys;

    // Declared before the dialog, so it is destroyed after it.
    std::unique_ptr<ctlTAVBaseElement> element;
    std::unique_ptr<FakeConfigurationDialog> dialog;
};

// Make codes follow the order of pressing and break codes run in reverse, whatever the order of
// release. Left Ctrl and C give 14 21 F0 21 F0 14 even when Ctrl is let go first.
TEST_F(DirectInput, EachCombinationAppendsItsGroupAndItsEntry) {
    struct Case {
        const char* what;
        std::vector<KeyStep> steps;
        std::vector<int> group; // the sequence from its leading 0xFF to its closing 0xFF
        QString text;
    };
    const auto kp = Qt::KeypadModifier;
    // The unusual rows are extended keys, whose break is E0 F0 xx; Print Screen, which has two
    // codes each way; and Pause, whose whole sequence counts as its make code. Keypad 7 is 6C with
    // Num Lock on but takes Home's E0 6C and the name Pos1 with it off.
    const std::vector<Case> cases = {
        {"a letter",
         {down(EvA, Qt::Key_A), up(EvA, Qt::Key_A)},
         {0xFF, 0x1C, 0xF0, 0x1C, 0xFF},
         "[a" + M + B + "]"},
        {"left Ctrl and C",
         {down(EvLeftCtrl, Qt::Key_Control), down(EvC, Qt::Key_C), up(EvC, Qt::Key_C),
          up(EvLeftCtrl, Qt::Key_Control)},
         {0xFF, 0x14, 0x21, 0xF0, 0x21, 0xF0, 0x14, 0xFF},
         "[Ctrl Left+c" + M + B + "]"},
        {"left Ctrl and C released in the other order",
         {down(EvLeftCtrl, Qt::Key_Control), down(EvC, Qt::Key_C), up(EvLeftCtrl, Qt::Key_Control),
          up(EvC, Qt::Key_C)},
         {0xFF, 0x14, 0x21, 0xF0, 0x21, 0xF0, 0x14, 0xFF},
         "[Ctrl Left+c" + M + B + "]"},
        {"Shift+F1",
         {down(EvLeftShift, Qt::Key_Shift), down(EvF1, Qt::Key_F1), up(EvF1, Qt::Key_F1),
          up(EvLeftShift, Qt::Key_Shift)},
         {0xFF, 0x12, 0x05, 0xF0, 0x05, 0xF0, 0x12, 0xFF},
         "[Shift Left+F1" + M + B + "]"},
        {"Ctrl+Alt+Del",
         {down(EvLeftCtrl, Qt::Key_Control), down(EvLeftAlt, Qt::Key_Alt),
          down(EvDelete, Qt::Key_Delete), up(EvDelete, Qt::Key_Delete), up(EvLeftAlt, Qt::Key_Alt),
          up(EvLeftCtrl, Qt::Key_Control)},
         {0xFF, 0x14, 0x11, 0xE0, 0x71, 0xE0, 0xF0, 0x71, 0xF0, 0x11, 0xF0, 0x14, 0xFF},
         "[Ctrl Left+Alt+Del" + M + B + "]"},
        {"Print Screen",
         {down(EvPrint, Qt::Key_Print), up(EvPrint, Qt::Key_Print)},
         {0xFF, 0xE0, 0x12, 0xE0, 0x7C, 0xE0, 0xF0, 0x7C, 0xE0, 0xF0, 0x12, 0xFF},
         "[Print" + M + B + "]"},
        {"Pause has no break codes",
         {down(EvPause, Qt::Key_Pause), up(EvPause, Qt::Key_Pause)},
         {0xFF, 0xE1, 0x14, 0x77, 0xE1, 0xF0, 0x14, 0xF0, 0x77, 0xFF},
         "[Pause" + M + B + "]"},
        {"keypad 7 with Num Lock on",
         {down(EvKp7, Qt::Key_7, kp), up(EvKp7, Qt::Key_7, kp)},
         {0xFF, 0x6C, 0xF0, 0x6C, 0xFF},
         "[Numpad 7" + M + B + "]"},
        {"keypad 7 with Num Lock off",
         {down(EvKp7, Qt::Key_Home, kp), up(EvKp7, Qt::Key_Home, kp)},
         {0xFF, 0xE0, 0x6C, 0xE0, 0xF0, 0x6C, 0xFF},
         "[Pos1" + M + B + "]"},
        {"keypad Enter",
         {down(EvKpEnter, Qt::Key_Enter, kp), up(EvKpEnter, Qt::Key_Enter, kp)},
         {0xFF, 0xE0, 0x5A, 0xE0, 0xF0, 0x5A, 0xFF},
         "[Numpad Enter" + M + B + "]"},
        {"keypad /",
         {down(EvKpSlash, Qt::Key_Slash, kp), up(EvKpSlash, Qt::Key_Slash, kp)},
         {0xFF, 0xE0, 0x4A, 0xE0, 0xF0, 0x4A, 0xFF},
         "[Numpad /" + M + B + "]"},
        {"right Ctrl",
         {down(EvRightCtrl, Qt::Key_Control), up(EvRightCtrl, Qt::Key_Control)},
         {0xFF, 0xE0, 0x14, 0xE0, 0xF0, 0x14, 0xFF},
         "[Ctrl Right" + M + B + "]"},
        {"AltGr and Q as X11 reports them (no left Ctrl)",
         {down(EvRightAlt, Qt::Key_AltGr), down(EvQ, Qt::Key_Q), up(EvQ, Qt::Key_Q),
          up(EvRightAlt, Qt::Key_AltGr)},
         {0xFF, 0xE0, 0x11, 0x15, 0xF0, 0x15, 0xE0, 0xF0, 0x11, 0xFF},
         "[Alt Gr+q" + M + B + "]"},
        {"an auto-repeated key counts once",
         {down(EvA, Qt::Key_A), repeat(EvA, Qt::Key_A), repeat(EvA, Qt::Key_A),
          repeat(EvA, Qt::Key_A), up(EvA, Qt::Key_A)},
         {0xFF, 0x1C, 0xF0, 0x1C, 0xFF},
         "[a" + M + B + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A group is appended to what is there, so without this the second case would read the
        // first case's codes in front of its own.
        clearElement();
        ASSERT_EQ(SwitchDirectInput(true, 0), 1);
        sendAll(c.steps);
        EXPECT_EQ(press1(), c.group);
        EXPECT_EQ(dialog->cells[1][1], c.text);
        // Each case ends its own capture, since switching on while one is running yields no value
        // and would fail the assertion at the top of the next round.
        ASSERT_EQ(SwitchDirectInput(false, 0), 1);
    }
}

TEST_F(DirectInput, TheCodeTypeOptionChoosesBytesAndMarks) {
    struct Case {
        int option;
        std::vector<int> group;
        QString text;
    };
    const std::vector<Case> cases = {
        {0, {0xFF, 0x1C, 0xF0, 0x1C, 0xFF}, "[a" + M + B + "]"},
        {1, {0xFF, 0x1C, 0xFF}, "[a" + M + "]"},
        {2, {0xFF, 0xF0, 0x1C, 0xFF}, "[a" + B + "]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        clearElement();
        dialog->codeType = c.option;
        ASSERT_EQ(SwitchDirectInput(true, 0), 1);
        sendAll({down(EvA, Qt::Key_A), up(EvA, Qt::Key_A)});
        EXPECT_EQ(press1(), c.group);
        EXPECT_EQ(dialog->cells[1][1], c.text);
        SwitchDirectInput(false, 0);
    }
}

TEST_F(DirectInput, CombinationsAppendToTheCurrentCell) {
    // Layer 3's release cell, away from the fixture's row 1, column 1, to show that the target is
    // taken from the dialog's current cell.
    dialog->row = 3;
    dialog->column = 2;
    setUserOption("SyntaxCheck", "1");
    ASSERT_EQ(SwitchDirectInput(true, 0), 1);
    // The release of the key that switched the capture on comes first and emits nothing.
    send(up(EvEnter, Qt::Key_Return));
    EXPECT_EQ(dialog->cells[3][2], QString());
    // The combination is complete when its last key is up, so these two calls make two groups.
    // They share a delimiter: the second adds 15 F0 15 FF behind the 0xFF that closed the first.
    sendAll({down(EvA, Qt::Key_A), up(EvA, Qt::Key_A)});
    sendAll({down(EvQ, Qt::Key_Q), up(EvQ, Qt::Key_Q)});
    EXPECT_EQ(dialog->cells[3][2], "[a" + M + B + "][q" + M + B + "]");
    EXPECT_EQ(UpToNextValue(element->ZukBaseElementScanCodeBuffer().strLayer3ReleaseScanCode),
              (std::vector<int>{0xFF, 0x1C, 0xF0, 0x1C, 0xFF, 0x15, 0xF0, 0x15, 0xFF}));
    // The make/break check ran on the grid.
    EXPECT_EQ(dialog->cells[3][0], "3");
}

TEST_F(DirectInput, ElevenKeysHeldGiveOneCombinationOfTheFirstTen) {
    // q w e r t y u i o p [ : evdev 16 to 26
    const std::vector<int> qtKeys = {Qt::Key_Q, Qt::Key_W, Qt::Key_E,          Qt::Key_R,
                                     Qt::Key_T, Qt::Key_Y, Qt::Key_U,          Qt::Key_I,
                                     Qt::Key_O, Qt::Key_P, Qt::Key_BracketLeft};
    ASSERT_EQ(SwitchDirectInput(true, 0), 1);
    // Presses evdev 16 to 26 without a release between them, so eleven keys are down at once, one
    // more than a combination holds.
    for (int i = 0; i < 11; ++i) {
        send(down(16 + i, qtKeys[static_cast<std::size_t>(i)]));
    }
    // Releases in the order of pressing, the opposite of the order in which the break codes are
    // expected.
    for (int i = 0; i < 10; ++i) {
        send(up(16 + i, qtKeys[static_cast<std::size_t>(i)]));
    }
    // The eleventh key is still down: nothing yet.
    EXPECT_EQ(press1(), std::vector<int>{0xFF});
    // 26 is 16 + 10, the bracket key. It adds no code and no name of its own, yet its release is
    // what completes the combination.
    send(up(26, Qt::Key_BracketLeft));
    EXPECT_EQ(press1(),
              (std::vector<int>{0xFF, 0x15, 0x1D, 0x24, 0x2D, 0x2C, 0x35, 0x3C, 0x43, 0x44, 0x4D,
                                0xF0, 0x4D, 0xF0, 0x44, 0xF0, 0x43, 0xF0, 0x3C, 0xF0, 0x35, 0xF0,
                                0x2C, 0xF0, 0x2D, 0xF0, 0x24, 0xF0, 0x1D, 0xF0, 0x15, 0xFF}));
    EXPECT_EQ(dialog->cells[1][1], "[q+w+e+r+t+y+u+i+o+p" + M + B + "]");
}

TEST_F(DirectInput, ACombinationBeyondTheBudgetIsDroppedSilently) {
    // With HPX enabled a layer holds 22 bytes instead of 43. The budget is set when the
    // configuration opens, so the fixture's earlier call does not cover this and the dialog is
    // opened again.
    element->setHPXEnabled(true);
    element->OpenConfigurationDialog(); // budget 22
    // Fills the layer to 17 bytes. Ctrl+C would make 17 + 6 = 23, one over the limit, while a
    // single letter makes 17 + 3 = 20 and still fits.
    ASSERT_EQ(AddScanCodes(std::vector<std::int32_t>(17, 0x1C), 17, {}, 0, 1, 0, 0), 0);
    const auto before = press1();
    ASSERT_EQ(SwitchDirectInput(true, 0), 1);
    // Ctrl+C needs 6 bytes: 23 would be too many.
    sendAll({down(EvLeftCtrl, Qt::Key_Control), down(EvC, Qt::Key_C), up(EvC, Qt::Key_C),
             up(EvLeftCtrl, Qt::Key_Control)});
    EXPECT_EQ(press1(), before);
    EXPECT_EQ(dialog->cells[1][1], QString());
    // The keys are gone; the next combination starts afresh and fits.
    sendAll({down(EvA, Qt::Key_A), up(EvA, Qt::Key_A)});
    // 17 + 3 for 1C F0 1C: the 0xFF delimiters are not part of the byte count.
    EXPECT_EQ(element->ZukBaseElementScanCodeBuffer().strLayer1PressScanCode.CodeByteCount(), 20);
    EXPECT_EQ(dialog->cells[1][1], "[a" + M + B + "]");
}

TEST_F(DirectInput, OnTheWizardPageEachCombinationReplacesTheLast) {
    FakeWizardPage1 page;
    page.keyType = TipKey;
    // Owner 2 is the wizard page, where 0 is the configuration dialog. There is no current cell
    // here; the codes go to all four layers.
    ASSERT_EQ(SwitchDirectInput(true, 2), 1);
    sendAll({down(EvLeftCtrl, Qt::Key_Control), down(EvC, Qt::Key_C), up(EvC, Qt::Key_C),
             up(EvLeftCtrl, Qt::Key_Control)},
            page.window.get());
    EXPECT_EQ(page.scanCodesText, "Ctrl Left+c");
    auto r = element->ZukBaseElementScanCodeBuffer();
    // Make and break codes are split between the press and the release sequence of each layer.
    // These sequences open with 0x00 instead of 0xFF, and the page's text carries no marks.
    for (int layer = 1; layer <= 4; ++layer) {
        EXPECT_EQ(UpToNextValue(*r.PressScanCode(layer)),
                  (std::vector<int>{0x00, 0x14, 0x21, 0xFF}));
        EXPECT_EQ(UpToNextValue(*r.ReleaseScanCode(layer)),
                  (std::vector<int>{0x00, 0xF0, 0x21, 0xF0, 0x14, 0xFF}));
    }
    sendAll({down(EvA, Qt::Key_A), up(EvA, Qt::Key_A)}, page.window.get());
    EXPECT_EQ(page.scanCodesText, "a");
    r = element->ZukBaseElementScanCodeBuffer();
    // Layer 4 now holds 00 1C FF, with nothing left of Ctrl+C: on this page a combination
    // overwrites where the dialog appends.
    EXPECT_EQ(UpToNextValue(r.strLayer4PressScanCode), (std::vector<int>{0x00, 0x1C, 0xFF}));
    // Keys sent to another window are not captured.
    sendAll({down(EvQ, Qt::Key_Q), up(EvQ, Qt::Key_Q)});
    EXPECT_EQ(page.scanCodesText, "a");
    EXPECT_EQ(dialog->cells[1][1], QString());
}

TEST_F(DirectInput, SwitchingOnAndOff) {
    // Counts status changes over the whole test. The two refused calls and the failed one must add
    // nothing to the two real switches.
    QSignalSpy status(element.get(), &ctlTAVBaseElement::DirectInputStatusChanged);
    // A marker value, so that the empty name expected during the capture is known to come from
    // switching on.
    SetApplicationHelpFile(QStringLiteral("before"));

    ASSERT_EQ(SwitchDirectInput(true, 0), 1);
    EXPECT_TRUE(DirectInputRunning());
    EXPECT_EQ(ApplicationHelpFile(), QString()); // F1 opens nothing while capturing
    EXPECT_EQ(dialog->catcher->focusPolicy(), Qt::StrongFocus);
    // No value means that the requested state already holds; this differs from 0, which is
    // returned when there is no window to capture.
    EXPECT_EQ(SwitchDirectInput(true, 0), std::nullopt);

    ASSERT_EQ(SwitchDirectInput(false, 0), 1);
    EXPECT_FALSE(DirectInputRunning());
    // Switching off sets the installation's help file and does not bring back the name that was
    // there before, so \"before\" is gone for good.
    EXPECT_EQ(ApplicationHelpFile(), HelpFilePath().value_or(QString()));
    EXPECT_FALSE(ApplicationHelpFile().isEmpty());
    EXPECT_EQ(dialog->catcher->focusPolicy(), Qt::NoFocus);
    // The dialog is told exactly once that the capture ended, which is its chance to move the
    // focus off the catcher that no longer accepts it.
    EXPECT_EQ(dialog->focusAfterCaptureCount, 1);
    EXPECT_EQ(SwitchDirectInput(false, 0), std::nullopt);

    ASSERT_EQ(status.count(), 2);
    EXPECT_TRUE(status.at(0).at(0).toBool());
    EXPECT_FALSE(status.at(1).at(0).toBool());

    // Without a window of that owner there is nothing to capture.
    EXPECT_EQ(SwitchDirectInput(true, 2), 0);
    EXPECT_FALSE(DirectInputRunning());
    EXPECT_EQ(status.count(), 2);
}

TEST_F(DirectInput, ResetGridHighlightWhitensEveryDataCell) {
    // Starts from green everywhere, so that a cell left alone can be told from one that was
    // painted white.
    for (auto& row : dialog->backColors) {
        row.fill(0x00FF00);
    }
    ResetGridHighlight();
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Row 0 and column 0 are headings and keep their colour; of the 5 x 3 cells the eight
            // in rows 1 to 4 and columns 1 to 2 turn white.
            const bool data = row >= 1 && column >= 1;
            EXPECT_EQ(
                dialog->backColors[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)],
                data ? 0xFFFFFF : 0x00FF00)
                << row << "," << column;
        }
    }
}

TEST_F(DirectInput, ShortcutsOfTheWindowDoNotTakeKeysWhileCapturing) {
    ASSERT_EQ(SwitchDirectInput(true, 0), 1);
    // Qt asks with ShortcutOverride before it runs a shortcut; an accepted one is then delivered
    // as an ordinary key press. Without that, Alt+O would trigger a control of the window instead
    // of being recorded.
    QKeyEvent mnemonic(QEvent::ShortcutOverride, Qt::Key_O, Qt::AltModifier);
    // Clears the accepted flag first, so the final check can be met only by the capture accepting
    // the event.
    mnemonic.ignore();
    QCoreApplication::sendEvent(dialog->grid, &mnemonic);
    EXPECT_TRUE(mnemonic.isAccepted());
}

TEST_F(DirectInput, SystemKeysAreHeldBackOnlyWithDisableLowLevelKeys) {
    // reachesWidgets() depends on this filter; it is removed at the end of the test because the
    // counter belongs to the fixture.
    QCoreApplication::instance()->installEventFilter(&widgetKeys);
    // The option is written before the capture is switched on, here and in the second half, where
    // the capture is restarted for the new value.
    setUserOption("DisableLowLevelKeys", "1");
    ASSERT_EQ(SwitchDirectInput(true, 0), 1);
    EXPECT_TRUE(reachesWidgets(down(EvLeftAlt, Qt::Key_Alt)));
    // Tab is held back because Alt is down, while Alt itself passes. A key held back is missing
    // from the recording too, so the group ends up as Alt alone.
    EXPECT_FALSE(reachesWidgets(down(EvTab, Qt::Key_Tab)));
    EXPECT_FALSE(reachesWidgets(up(EvTab, Qt::Key_Tab)));
    EXPECT_TRUE(reachesWidgets(up(EvLeftAlt, Qt::Key_Alt)));
    EXPECT_FALSE(reachesWidgets(down(EvLeftMeta, Qt::Key_Meta)));
    EXPECT_FALSE(reachesWidgets(up(EvLeftMeta, Qt::Key_Meta)));
    // Evdev 1 is Escape. Ctrl+Escape is a system combination as well, so just the left Ctrl is
    // recorded, as a second group after Alt.
    sendAll({down(EvLeftCtrl, Qt::Key_Control), down(1, Qt::Key_Escape), up(1, Qt::Key_Escape),
             up(EvLeftCtrl, Qt::Key_Control)});
    EXPECT_EQ(dialog->cells[1][1], "[Alt" + M + B + "][Ctrl Left" + M + B + "]");
    SwitchDirectInput(false, 0);

    clearElement();
    setUserOption("DisableLowLevelKeys", "0");
    ASSERT_EQ(SwitchDirectInput(true, 0), 1);
    EXPECT_TRUE(reachesWidgets(down(EvLeftAlt, Qt::Key_Alt)));
    EXPECT_TRUE(reachesWidgets(down(EvTab, Qt::Key_Tab)));
    EXPECT_TRUE(reachesWidgets(up(EvTab, Qt::Key_Tab)));
    EXPECT_TRUE(reachesWidgets(up(EvLeftAlt, Qt::Key_Alt)));
    // With the option off the same keys pass to the widgets and are recorded: make codes 11 0D,
    // then F0 0D F0 11.
    EXPECT_EQ(dialog->cells[1][1], "[Alt+Tab" + M + B + "]");
    EXPECT_EQ(press1(), (std::vector<int>{0xFF, 0x11, 0x0D, 0xF0, 0x0D, 0xF0, 0x11, 0xFF}));
    QCoreApplication::instance()->removeEventFilter(&widgetKeys);
}

TEST_F(DirectInput, KeysAsWindowsReportsThem) {
    ASSERT_EQ(SwitchDirectInput(true, 0), 1);
    // AltGr: Windows reports a left Ctrl before the right Alt; it is dropped.
    const PcKey ctrl{0x11, 0x1D, 0};
    // The three values are the Windows virtual key, the set-1 scan code and 1 for an extended key.
    // That last value is all that tells the right Alt from the left one.
    const PcKey altGr{0x12, 0x38, 1};
    const PcKey q{0x51, 0x10, 0};
    // The second argument is true for a release. Ctrl arrives first and looks like a real key; it
    // has to vanish once the extended Alt follows, and its late release must not leave a group
    // either.
    KeyboardHookProc(ctrl, false);
    KeyboardHookProc(altGr, false);
    KeyboardHookProc(q, false);
    KeyboardHookProc(q, true);
    KeyboardHookProc(altGr, true);
    KeyboardHookProc(ctrl, true);
    EXPECT_EQ(dialog->cells[1][1], "[Alt Gr+q" + M + B + "]");
    EXPECT_EQ(press1(),
              (std::vector<int>{0xFF, 0xE0, 0x11, 0x15, 0xF0, 0x15, 0xE0, 0xF0, 0x11, 0xFF}));

    // Print Screen arrives as a release only, also while Ctrl and Alt are held.
    clearElement();
    // Same key and scan code as AltGr but not extended, so here the Ctrl pressed before it is
    // kept.
    const PcKey alt{0x12, 0x38, 0};
    const PcKey print{0x2C, 0x37, 1};
    KeyboardHookProc(ctrl, false);
    KeyboardHookProc(alt, false);
    // With no press to go by, the release has to supply both halves: E0 12 E0 7C is placed after
    // the make codes of Ctrl and Alt, and its break codes before theirs.
    KeyboardHookProc(print, true);
    KeyboardHookProc(alt, true);
    KeyboardHookProc(ctrl, true);
    EXPECT_EQ(dialog->cells[1][1], "[Ctrl Left+Alt+Print" + M + B + "]");
    EXPECT_EQ(press1(), (std::vector<int>{0xFF, 0x14, 0x11, 0xE0, 0x12, 0xE0, 0x7C, 0xE0, 0xF0,
                                          0x7C, 0xE0, 0xF0, 0x12, 0xF0, 0x11, 0xF0, 0x14, 0xFF}));
}

TEST(NativeKeys, ScanCodesMapToTheKeysWindowsReports) {
    struct Case {
        const char* what;
        // Adding 8 to -8 gives a native code of 0, the case of a platform that reports none.
        int evdev; // -8: no native code
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        // Empty where the key cannot be expressed as a PcKey, as for evdev 240.
        std::optional<PcKey> expected;
    };
    const auto kp = Qt::KeypadModifier;
    // The scan code alone does not identify a key: Home and keypad 7 share 0x47 and differ in the
    // extended flag, and keypad 7 changes from 0x67 to 0x24 with Num Lock. Without a native code
    // the result is worked out from the Qt key.
    const std::vector<Case> cases = {
        {"A", EvA, Qt::Key_A, {}, PcKey{0x41, 0x1E, 0}},
        {"right Ctrl", EvRightCtrl, Qt::Key_Control, {}, PcKey{0x11, 0x1D, 1}},
        {"keypad /", EvKpSlash, Qt::Key_Slash, kp, PcKey{0x6F, 0x35, 1}},
        {"Print Screen", EvPrint, Qt::Key_Print, {}, PcKey{0x2C, 0x00, 1}},
        {"Pause", EvPause, Qt::Key_Pause, {}, PcKey{0x13, 0x45, 0}},
        {"Num Lock", EvNumLock, Qt::Key_NumLock, {}, PcKey{0x90, 0x45, 1}},
        {"Home", EvHome, Qt::Key_Home, {}, PcKey{0x24, 0x47, 1}},
        {"keypad 7, Num Lock on", EvKp7, Qt::Key_7, kp, PcKey{0x67, 0x47, 0}},
        {"keypad 7, Num Lock off", EvKp7, Qt::Key_Home, kp, PcKey{0x24, 0x47, 0}},
        {"keypad 5, Num Lock off", 76, Qt::Key_Clear, kp, PcKey{0x0C, 0x4C, 0}},
        {"left Windows key", EvLeftMeta, Qt::Key_Meta, {}, PcKey{0x5B, 0x5B, 1}},
        {"context menu key", EvMenu, Qt::Key_Menu, {}, PcKey{0x5D, 0x5D, 1}},
        {"F13", EvF13, Qt::Key_F13, {}, PcKey{0x7C, 0x64, 0}},
        {"F24", EvF24, Qt::Key_F24, {}, PcKey{0x87, 0x76, 0}},
        {"a key without a set-1 code", 240, Qt::Key_unknown, {}, std::nullopt},
        {"A without a native code", -8, Qt::Key_A, {}, PcKey{0x41, 0x1E, 0}},
        {"Print Screen without a native code", -8, Qt::Key_Print, {}, PcKey{0x2C, 0x00, 1}},
    };
    // There is no fixture here, so the layout is set and given back by the test itself. The loop
    // uses EXPECT, which lets a failing case go on to the reset at the end.
    SetCaptureKeyboardLayout(CaptureKeyboardLayout::US);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers,
                              static_cast<quint32>(c.evdev + 8), 0, 0);
        EXPECT_EQ(TranslateKeyEvent(event), c.expected);
    }
    SetCaptureKeyboardLayout(CaptureKeyboardLayout::Automatic);
}

} // namespace
} // namespace tav::element::test

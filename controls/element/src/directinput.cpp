/*
 * Captures a key combination typed in a dialog's window and hands it to that dialog as readable
 * text and as set-2 make and break codes. SwitchDirectInput starts the capture by installing an
 * application-wide event filter; the filter translates each key event of the window and passes it
 * to KeyboardHookProc. That function records the key in a table and, as soon as no recorded key is
 * down, emits the whole combination and empties the table. The steps share one static Capture
 * record, and keys arriving while no capture is running are ignored.
 */
#include "element/directinput.h"

#include "element/ctltavbaseelement.h"
#include "element/helpscale.h"
#include "element/modconstants.h"
#include "element/scancodebuffers.h"

#include "directinputstate.h"

#include "model/clsregistry.h"
#include "scancodes/keyboardlayout.h"
#include "scancodes/keydisplayname.h"
#include "scancodes/set2codes.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <array>
#include <memory>
#include <set>

namespace tav::element {

namespace {

namespace sc = tav::scancodes;

// Virtual keys the capture treats specially.
constexpr std::int32_t VK_TAB = 0x09;
constexpr std::int32_t VK_SHIFT = 0x10;
constexpr std::int32_t VK_CONTROL = 0x11;
constexpr std::int32_t VK_MENU = 0x12;
constexpr std::int32_t VK_PAUSE = 0x13;
constexpr std::int32_t VK_ESCAPE = 0x1B;
constexpr std::int32_t VK_SNAPSHOT = 0x2C;
constexpr std::int32_t VK_LWIN = 0x5B;
constexpr std::int32_t VK_RWIN = 0x5C;
constexpr std::int32_t VK_NUMLOCK = 0x90;

// Set-1 codes and the extended flag of the keys whose evdev code differs from their set-1 code
// (evdev codes 1-83 and 86-88 are the set-1 codes themselves).
struct EvdevKey {
    int evdev;
    std::int32_t scanCode;
    std::int32_t extended;
};
// Searched by fromEvdev for codes outside the two identity ranges; a code missing here, such as 84
// or 85, makes the key untranslatable, so it is never recorded.
constexpr EvdevKey kEvdevKeys[] = {
    {96, 0x1C, 1},  // keypad Enter
    {97, 0x1D, 1},  // right Ctrl
    {98, 0x35, 1},  // keypad /
    {99, 0x00, 1},  // Print Screen: recorded under code 0
    {100, 0x38, 1}, // right Alt (AltGr)
    {102, 0x47, 1}, // Home
    {103, 0x48, 1}, // Up
    {104, 0x49, 1}, // Page Up
    {105, 0x4B, 1}, // Left
    {106, 0x4D, 1}, // Right
    {107, 0x4F, 1}, // End
    {108, 0x50, 1}, // Down
    {109, 0x51, 1}, // Page Down
    {110, 0x52, 1}, // Insert
    {111, 0x53, 1}, // Delete
    {119, 0x45, 0}, // Pause (Windows reports it without the flag, Num Lock with it)
    {125, 0x5B, 1}, // left Windows key
    {126, 0x5C, 1}, // right Windows key
    {127, 0x5D, 1}, // context menu key
    {183, 0x64, 0}, // F13 ... F23
    {184, 0x65, 0}, {185, 0x66, 0}, {186, 0x67, 0}, {187, 0x68, 0}, {188, 0x69, 0}, {189, 0x6A, 0},
    {190, 0x6B, 0}, {191, 0x6C, 0}, {192, 0x6D, 0}, {193, 0x6E, 0}, {194, 0x76, 0}, // F24
};
constexpr int kEvdevNumLock = 69;
constexpr int kEvdevPause = 119;
constexpr int kEvdevPrint = 99;
// X11 and Wayland key codes are the evdev codes shifted by 8.
constexpr quint32 kNativeOffset = 8;

// Looked up again for every translated key and every emission, so a change also takes effect in
// the middle of a running capture.
CaptureKeyboardLayout g_layoutChoice = CaptureKeyboardLayout::Automatic;

const sc::KeyboardLayout& captureLayout() {
    switch (g_layoutChoice) {
    case CaptureKeyboardLayout::US:
        return sc::KeyboardLayout::get(sc::KeyboardLayoutId::US);
    case CaptureKeyboardLayout::German:
        return sc::KeyboardLayout::get(sc::KeyboardLayoutId::German);
    case CaptureKeyboardLayout::Automatic:
        break;
    }
    // Automatic chooses German only when the input method reports a German locale; any other
    // language, or no GUI application yet, gives US.
    if (qGuiApp != nullptr && QGuiApplication::inputMethod() != nullptr &&
        QGuiApplication::inputMethod()->locale().language() == QLocale::German) {
        return sc::KeyboardLayout::get(sc::KeyboardLayoutId::German);
    }
    return sc::KeyboardLayout::get(sc::KeyboardLayoutId::US);
}

// Looks at the Qt key alone, so the digits of the main row pass too; the caller must check the key
// position itself. The comma covers layouts whose keypad decimal key types one.
bool isKeypadDigitOrDecimal(int qtKey) {
    return (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || qtKey == Qt::Key_Period ||
           qtKey == Qt::Key_Comma;
}

std::optional<PcKey> fromEvdev(int evdev, int qtKey) {
    PcKey key;
    if ((evdev >= 1 && evdev <= 83) || (evdev >= 86 && evdev <= 88)) {
        key.ScanCode = evdev;
    } else {
        const EvdevKey* found = nullptr;
        for (const EvdevKey& row : kEvdevKeys) {
            if (row.evdev == evdev) {
                found = &row;
                break;
            }
        }
        if (found == nullptr) {
            return std::nullopt;
        }
        key.ScanCode = found->scanCode;
        key.Extended = found->extended;
    }
    // Num Lock and Pause share scan code 0x45 and differ only in the flag: evdev 69 becomes 0x45
    // with Extended 1, evdev 119 becomes 0x45 with Extended 0. Their virtual keys are set directly
    // instead of being looked up in the layout.
    if (evdev == kEvdevNumLock) {
        key.Extended = 1;
        key.VirtualKey = VK_NUMLOCK;
    } else if (evdev == kEvdevPause) {
        key.VirtualKey = VK_PAUSE;
    } else if (evdev == kEvdevPrint) {
        key.VirtualKey = VK_SNAPSHOT;
    } else {
        // A keypad key gives its digit with Num Lock on, its navigation key with it off; the
        // event's key tells which.
        const bool keypad = key.Extended == 0 && key.ScanCode >= 0x47 && key.ScanCode <= 0x53 &&
                            key.ScanCode != 0x4A && key.ScanCode != 0x4E;
        // Evdev 79 is scan code 0x4F, the keypad 1: with Num Lock on the event carries Key_1 and
        // the last argument is true, with it off it carries Key_End and the argument is false.
        // Keypad minus (0x4A) and plus (0x4E) lie inside the range but have no second meaning, so
        // they are left out.
        key.VirtualKey = captureLayout().virtualKeyForScanCode(
            key.ScanCode, key.Extended != 0, keypad && isKeypadDigitOrDecimal(qtKey));
    }
    // Virtual key 0 marks an unused row in the key table, so a key the layout cannot name must not
    // get that far.
    if (key.VirtualKey == 0) {
        return std::nullopt;
    }
    return key;
}

// For events without a native scan code (synthetic ones, platforms without key codes): the
// virtual key from the Qt key, the key position from the layout.
std::optional<PcKey> fromQtKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
    std::int32_t vk = 0;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        vk = 0x41 + (qtKey - Qt::Key_A);
    } else if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // Keypad digits have virtual keys of their own: a 5 gives 0x65 on the keypad and 0x35 on
        // the main row.
        vk = (keypad ? 0x60 : 0x30) + (qtKey - Qt::Key_0);
    } else if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        vk = 0x70 + (qtKey - Qt::Key_F1);
    } else {
        struct Row {
            int qtKey;
            std::int32_t vk;
        };
        static constexpr Row rows[] = {
            {Qt::Key_Escape, VK_ESCAPE},   {Qt::Key_Tab, VK_TAB},
            {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Backspace, 0x08},
            {Qt::Key_Return, 0x0D},        {Qt::Key_Enter, 0x0D},
            {Qt::Key_Space, 0x20},         {Qt::Key_Shift, VK_SHIFT},
            {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
            {Qt::Key_AltGr, VK_MENU},      {Qt::Key_CapsLock, 0x14},
            {Qt::Key_NumLock, VK_NUMLOCK}, {Qt::Key_ScrollLock, 0x91},
            {Qt::Key_Pause, VK_PAUSE},     {Qt::Key_Print, VK_SNAPSHOT},
            {Qt::Key_Insert, 0x2D},        {Qt::Key_Delete, 0x2E},
            {Qt::Key_Home, 0x24},          {Qt::Key_End, 0x23},
            {Qt::Key_PageUp, 0x21},        {Qt::Key_PageDown, 0x22},
            {Qt::Key_Left, 0x25},          {Qt::Key_Up, 0x26},
            {Qt::Key_Right, 0x27},         {Qt::Key_Down, 0x28},
            {Qt::Key_Meta, VK_LWIN},       {Qt::Key_Super_L, VK_LWIN},
            {Qt::Key_Super_R, VK_RWIN},    {Qt::Key_Menu, 0x5D},
        };
        for (const Row& row : rows) {
            if (row.qtKey == qtKey) {
                vk = row.vk;
                break;
            }
        }
    }
    if (vk == 0) {
        return std::nullopt;
    }
    PcKey key;
    key.VirtualKey = vk;
    // Same form as the Print Screen row of the evdev table, set here because the layout is not
    // asked for its position.
    if (vk == VK_SNAPSHOT) {
        key.ScanCode = 0;
        key.Extended = 1;
        return key;
    }
    const sc::Set1Key position = captureLayout().scanCodeForVirtualKey(vk);
    // A negative scan code means that the layout has no position for this virtual key.
    if (position.scanCode < 0) {
        return std::nullopt;
    }
    key.ScanCode = position.scanCode;
    key.Extended = position.extended ? 1 : 0;
    // Both Alt keys share one virtual key, and so do both Enter keys, so the layout's position
    // cannot tell them apart. The flag marks the right-hand or keypad one; emitCombination relies
    // on it to recognise AltGr.
    if (qtKey == Qt::Key_AltGr || (qtKey == Qt::Key_Enter && keypad)) {
        key.Extended = 1;
    }
    return key;
}

// The key table: one row per recorded key (virtual key, down flag, set-1 code, extended flag).
// At most ten keys are counted; row `count` is searched and tested like the used rows, and row
// 10 takes an eleventh key without counting it.
constexpr int kTableRows = 51;
constexpr int kMaxKeys = 10;
enum Column { ColVirtualKey = 0, ColDown = 1, ColScanCode = 2, ColExtended = 3 };
using KeyTable = std::array<std::array<std::int32_t, 4>, kTableRows>;

class CaptureFilter;

// The state of the one capture that can run at a time. SwitchDirectInput fills it, the filter and
// KeyboardHookProc update it, and ResetDirectInput returns it to idle.
struct Capture {
    bool running = false;
    // Set at switch-on and left alone by the reset; it is read only while a capture is running.
    std::int32_t owner = 0;
    // True when such keys are to be discarded, not when they are to be captured.
    bool lowLevelKeys = false;
    // Becomes null by itself when the window is destroyed; from then on no event counts as
    // belonging to the capture.
    QPointer<QWidget> window;
    // Owned here, since installEventFilter does not take ownership of the filter.
    std::unique_ptr<CaptureFilter> filter;
    KeyTable keys{};
    int count = 0;
    // Virtual keys down at the moment, for the modifier state and the Alt/Ctrl tests.
    std::set<std::int32_t> held;
};

Capture& capture() {
    static Capture state;
    return state;
}

// Gives null for an unknown owner number and also when that dialog is not registered in the
// editing state, so callers must check the result.
DirectInputOwner* ownerFor(std::int32_t owner) {
    if (owner == OwnerConfigurationDialog) {
        return EditingState().frmConfigurationDialog;
    }
    if (owner == OwnerWizardPage1) {
        return EditingState().frmButtonWizardPage1;
    }
    return nullptr;
}

void focusCatcherTabStop(std::int32_t owner, bool tabStop, bool takeFocus) {
    DirectInputOwner* o = ownerFor(owner);
    QWidget* catcher = o != nullptr ? o->FocusCatcher() : nullptr;
    if (catcher == nullptr) {
        return;
    }
    // The catcher accepts focus only while a capture runs; with NoFocus it drops out of the tab
    // order again.
    catcher->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
    if (takeFocus) {
        catcher->setFocus(Qt::OtherFocusReason);
    }
}

void clearTable() {
    Capture& c = capture();
    c.keys = {};
    c.count = 0;
}

void recordEvent(const PcKey& key, bool keyUp) {
    Capture& c = capture();
    const int n = c.count;
    if (keyUp) {
        // The search includes row `count`, because an eleventh key sits there uncounted and its
        // release must clear the down flag too. Otherwise noKeyDown would never become true again.
        for (int row = 0; row <= n; ++row) {
            if (c.keys[row][ColVirtualKey] == key.VirtualKey) {
                c.keys[row][ColDown] = 0;
                return;
            }
        }
        // Windows reports only the release of Print Screen.
        if (key.VirtualKey == VK_SNAPSHOT) {
            // Added as already released, so this single event can complete a combination: with
            // nothing else down, noKeyDown holds right afterwards. In row 0 it also replaces the
            // down mark set at switch-on.
            c.keys[n] = {VK_SNAPSHOT, 0, 0, key.Extended};
            if (n < kMaxKeys) {
                c.count = n + 1;
            }
        }
        // The release of a key whose press was never recorded leaves the table as it is.
        return;
    }
    int found = -1;
    for (int row = 0; row <= n; ++row) {
        if (c.keys[row][ColVirtualKey] == key.VirtualKey) {
            found = row;
        }
    }
    // Auto-repeat rewrites the key's row.
    const int row = found >= 0 ? found : n;
    c.keys[row] = {key.VirtualKey, 1, key.ScanCode, key.Extended};
    if (found < 0 && n < kMaxKeys) {
        c.count = n + 1;
    }
}

bool noKeyDown() {
    const Capture& c = capture();
    // Row `count` is tested as well: it may hold the switch-on mark or an uncounted eleventh key,
    // and either must hold back the emission.
    for (int row = 0; row <= c.count; ++row) {
        if (c.keys[row][ColDown] == 1) {
            return false;
        }
    }
    return true;
}

// Turns the recorded rows into display text and scan codes, empties the table, stores the codes
// and then shows the text in the owner. Called only when no row is marked down.
void emitCombination() {
    Capture& c = capture();
    // AltGr: Windows reports a left Ctrl before the right Alt; it is no key of the combination.
    int altGr = -1;
    for (int row = 0; row <= c.count; ++row) {
        if (c.keys[row][ColVirtualKey] == VK_MENU && c.keys[row][ColScanCode] == 0x38 &&
            c.keys[row][ColExtended] == 1) {
            altGr = row;
        }
    }
    // The Ctrl is dropped only if it stands directly before AltGr, hence the test for row 1 or
    // higher. Rows Ctrl, AltGr, E with count 3 move up to AltGr, E with count 2.
    if (altGr >= 1 && c.keys[altGr - 1][ColVirtualKey] == VK_CONTROL &&
        c.keys[altGr - 1][ColScanCode] == 0x1D && c.keys[altGr - 1][ColExtended] == 0) {
        for (int row = altGr - 1; row < c.count && row + 1 < kTableRows; ++row) {
            c.keys[row] = c.keys[row + 1];
        }
        --c.count;
    }

    const sc::KeyboardLayout& layout = captureLayout();
    const std::int32_t unicode = EditingState().glngUnicodeKeyNames;
    QString text = QStringLiteral("[");
    for (int row = 0; row < c.count; ++row) {
        const auto& k = c.keys[row];
        const QString name = sc::ScanCode2KeyDisplayName(k[ColVirtualKey], k[ColScanCode],
                                                         k[ColExtended], unicode, layout);
        text += name;
        // No plus sign follows the last key or a key without a name, so such a key leaves no
        // doubled separator.
        if (row != c.count - 1 && c.count > 1 && !name.isEmpty()) {
            text += u'+';
        }
    }

    // The modifier state at emission time chooses among a key's sequences.
    sc::ModifierState modifiers;
    // The filter updates `held` before it calls KeyboardHookProc, so the key whose release
    // triggered this emission is no longer in the set.
    modifiers.blnShiftDown = c.held.count(VK_SHIFT) != 0;
    modifiers.blnCtrlDown = c.held.count(VK_CONTROL) != 0;
    modifiers.blnAltDown = c.held.count(VK_MENU) != 0;
    modifiers.blnNumLock = c.held.count(VK_NUMLOCK) != 0;

    std::array<std::int32_t, 101> make{};
    std::array<std::int32_t, 101> brk{};
    int makeCount = 0;
    int breakCount = 0;
    // The conversion yields make and break codes together, so each key is converted twice and one
    // half is appended each time. Codes beyond the 101 entries of the target are dropped.
    const auto convert = [&](const std::array<std::int32_t, 4>& k, bool breakPart) {
        std::array<std::int32_t, sc::kMaxSet2MakeBytes> keyMake{};
        std::array<std::int32_t, sc::kMaxSet2MakeBytes> keyBreak{};
        int keyMakeCount = 0;
        int keyBreakCount = 0;
        sc::Set1ScanCode2Set2MakeBreak(k[ColScanCode], k[ColVirtualKey], k[ColExtended], keyMake,
                                       keyMakeCount, keyBreak, keyBreakCount, modifiers);
        auto& target = breakPart ? brk : make;
        int& count = breakPart ? breakCount : makeCount;
        const auto& source = breakPart ? keyBreak : keyMake;
        const int sourceCount = breakPart ? keyBreakCount : keyMakeCount;
        for (int i = 0; i < sourceCount && count < static_cast<int>(target.size()); ++i) {
            target[static_cast<std::size_t>(count++)] = source[static_cast<std::size_t>(i)];
        }
    };
    // Keys are pressed in the recorded order and released in the opposite order.
    for (int row = 0; row < c.count; ++row) {
        convert(c.keys[row], false);
    }
    // For Ctrl then C, the make list holds Ctrl, C and the break list C, Ctrl.
    for (int row = c.count - 1; row >= 0; --row) {
        convert(c.keys[row], true);
    }
    // Done before the early returns below, so the next combination starts at row 0 whatever
    // becomes of this one.
    clearTable();

    const std::int32_t owner = c.owner;
    // Unless the codes were stored, the owner's text stays unchanged, so the display does not show
    // keys that were not added.
    if (AddScanCodes(make, makeCount, brk, breakCount, CodeTypeFromDialog, 0, owner) !=
        AddScanCodesDone) {
        return;
    }
    if (owner == OwnerConfigurationDialog) {
        ConfigurationDialogAccess* dialog = EditingState().frmConfigurationDialog;
        if (dialog == nullptr) {
            return;
        }
        // 0 marks the text as make and break, 1 as make only, 2 as break only; any other value
        // adds no mark.
        const int selected = dialog->SelectedCodeType();
        if (selected == 0) {
            text += QString(QChar(MakeMark)) + QChar(BreakMark);
        } else if (selected == 1) {
            text += QChar(MakeMark);
        } else if (selected == 2) {
            text += QChar(BreakMark);
        }
        text += u']';
        // Without names and marks only the brackets remain, and nothing is written.
        if (text != QLatin1String("[]")) {
            const int row = dialog->GridRow();
            const int column = dialog->GridColumn();
            // The combination is appended to what the cell already shows, and the syntax check
            // runs only once the cell holds the new text.
            dialog->SetCellText(row, column, dialog->CellText(row, column) + text);
            CheckScanCodeSyntax();
        }
    } else if (owner == OwnerWizardPage1) {
        if (WizardPage1Access* page = EditingState().frmButtonWizardPage1) {
            // The wizard gets the names without the opening bracket; the closing one and the marks
            // are added only for the configuration dialog.
            page->SetScanCodesText(text.mid(1));
        }
    }
}

// True when the event must not reach the program: with DisableLowLevelKeys, the keys with which
// the desktop would switch or open windows.
bool discardedSystemKey(const PcKey& key) {
    const Capture& c = capture();
    if (!c.lowLevelKeys) {
        return false;
    }
    // Relies on the modifier being pressed first: with Alt held, Tab is discarded and never
    // reaches the table, so releasing Alt afterwards emits Alt alone.
    const bool alt = c.held.count(VK_MENU) != 0;
    const bool ctrl = c.held.count(VK_CONTROL) != 0;
    return (alt && (key.VirtualKey == VK_TAB || key.VirtualKey == VK_ESCAPE)) ||
           (ctrl && key.VirtualKey == VK_ESCAPE) || key.VirtualKey == VK_LWIN ||
           key.VirtualKey == VK_RWIN;
}

bool belongsToCaptureWindow(QObject* object) {
    const QWidget* window = capture().window.data();
    if (window == nullptr) {
        return false;
    }
    // The filter sees events for every object of the application. A native window is compared by
    // its handle, a widget by its top-level window.
    if (object->isWindowType()) {
        return static_cast<QWindow*>(object) == window->windowHandle();
    }
    if (object->isWidgetType()) {
        return static_cast<QWidget*>(object)->window() == window;
    }
    return false;
}

// Installed on the application, so it sees events before their receivers do. Returning true
// swallows an event; recorded keys return false and still travel on to the widgets.
class CaptureFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride) {
            // Shortcuts and mnemonics would take the key before it is recorded.
            if (belongsToCaptureWindow(watched)) {
                // Accepting it makes Qt deliver the key as an ordinary KeyPress, which is then
                // recorded below.
                event->accept();
                return true;
            }
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
            return false;
        }
        // Each key event reaches the window first and then its widgets; it is recorded once,
        // at the window.
        if (!watched->isWindowType() || !belongsToCaptureWindow(watched)) {
            return false;
        }
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        const bool keyUp = type == QEvent::KeyRelease;
        // A held key repeats as release and press pairs; only the presses count.
        if (keyUp && keyEvent->isAutoRepeat()) {
            return false;
        }
        const std::optional<PcKey> key = TranslateKeyEvent(*keyEvent);
        if (!key) {
            return false;
        }
        Capture& c = capture();
        const bool discard = discardedSystemKey(*key);
        if (keyUp) {
            c.held.erase(key->VirtualKey);
        } else {
            c.held.insert(key->VirtualKey);
        }
        // A discarded key still counts in `held` but is neither recorded nor passed on.
        if (discard) {
            return true;
        }
        KeyboardHookProc(*key, keyUp);
        return false;
    }
};

} // namespace

// Uses the native code where there is one, since it identifies the physical key. Native code 38
// minus 8 is evdev 30, which is scan code 0x1E, the A position. Codes 1 to 7 would fall below zero
// after the shift and are rejected.
std::optional<PcKey> TranslateKeyEvent(const QKeyEvent& event) {
    const quint32 native = event.nativeScanCode();
    if (native != 0) {
        if (native < kNativeOffset) {
            return std::nullopt;
        }
        return fromEvdev(static_cast<int>(native - kNativeOffset), event.key());
    }
    return fromQtKey(event.key(), event.modifiers());
}

void SetCaptureKeyboardLayout(CaptureKeyboardLayout layout) {
    g_layoutChoice = layout;
}

void CheckOSPlatform() {
    // Set unconditionally; emitCombination passes the value on when it asks for key names.
    EditingState().glngUnicodeKeyNames = 1;
}

// Returns 1 after a change of state, 0 when the capture cannot start for lack of a window or an
// application, and nothing when it is already in the requested state.
std::optional<std::int32_t> SwitchDirectInput(bool on, std::int32_t owner) {
    Capture& c = capture();
    if (on && !c.running) {
        const bool lowLevelKeys =
            model::clsRegistry().LoadTavoraUserSpecificOption(model::enumDisableLowLevelKeys);
        DirectInputOwner* o = ownerFor(owner);
        QWidget* window = o != nullptr ? o->CaptureWindow() : nullptr;
        if (window == nullptr || QCoreApplication::instance() == nullptr) {
            return 0;
        }
        c.lowLevelKeys = lowLevelKeys;
        // The top-level window is stored, because belongsToCaptureWindow compares top-level
        // windows.
        c.window = window->window();
        c.filter = std::make_unique<CaptureFilter>();
        QCoreApplication::instance()->installEventFilter(c.filter.get());
        c.running = true;
        c.held.clear();
        // Stays empty for the length of the capture; the switch-off puts HelpFilePath back, or an
        // empty name if there is none.
        SetApplicationHelpFile(QString());
        focusCatcherTabStop(owner, true, true);
        if (ctlTAVBaseElement* element = EditingState().gctlActualBaseElement.data()) {
            element->RaiseDirectInputStatusChanged(true);
        }
        // Row 0 is marked down (with virtual key 0) until the first key press overwrites it, so
        // that a release arriving first (of the key that switched the capture on) emits nothing.
        c.keys[0][ColDown] = 1;
        c.owner = owner;
        return 1;
    }
    if (!on && c.running) {
        // Comes first, so that the notifications and focus changes below already run with the
        // filter gone and DirectInputRunning false.
        detail::ResetDirectInput();
        if (ctlTAVBaseElement* element = EditingState().gctlActualBaseElement.data()) {
            element->RaiseDirectInputStatusChanged(false);
        }
        SetApplicationHelpFile(HelpFilePath().value_or(QString()));
        // Uses the owner passed in, not the stored one, so callers must name the same owner for
        // switching off as for switching on.
        focusCatcherTabStop(owner, false, false);
        if (DirectInputOwner* o = ownerFor(owner)) {
            o->FocusAfterCapture();
        }
        return 1;
    }
    return std::nullopt;
}

bool DirectInputRunning() {
    return capture().running;
}

void KeyboardHookProc(const PcKey& key, bool keyUp) {
    Capture& c = capture();
    if (!c.running) {
        return;
    }
    // Recorded keys go on to the widgets, where a Tab, for instance, can move the focus; each
    // event brings it back to the catcher.
    focusCatcherTabStop(c.owner, true, true);
    recordEvent(key, keyUp);
    if (noKeyDown()) {
        emitCombination();
    }
}

void ResetGridHighlight() {
    ConfigurationDialogAccess* dialog = EditingState().frmConfigurationDialog;
    if (dialog == nullptr) {
        return;
    }
    // Starts at 1 in both directions, leaving the first row and column as they are.
    for (int row = 1; row < dialog->GridRows(); ++row) {
        for (int column = 1; column < dialog->GridColumns(); ++column) {
            dialog->SetCellBackColor(row, column, 0xFFFFFF);
        }
    }
}

namespace detail {

void ResetDirectInput() {
    Capture& c = capture();
    // The filter is detached before it is destroyed. Without an application there is nothing to
    // detach from, and calling this with no capture running changes nothing that matters.
    if (c.filter && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(c.filter.get());
    }
    c.filter.reset();
    c.running = false;
    c.window.clear();
    c.lowLevelKeys = false;
    c.held.clear();
    clearTable();
}

} // namespace detail

} // namespace tav::element

/*
 * Turns the chosen kind of key into code sequences, kind and display strings of the current
 * element, then runs the next page modally from inside Forward(). Input is written straight into
 * the element, so cancelling restores a saved definition instead of dropping local data.
 * blnKeyDefinitionChanged decides whether Next rewrites the element; gblnButtonWizardBack, tested
 * once the later page has closed, decides whether this page stays. While gblnDirectInputActive is
 * set, keys belong to the capture, whose result arrives through SetScanCodesText() and is taken
 * back there when it is too long.
 */
#include "wizard/buttonwizardpage1.h"

#include "wizard/buttonwizardpage2.h"
#include "wizard/buttonwizardpage3.h"

#include "wizardpictures.h"

#include "dialogs/restrictedcombobox.h"
#include "element/codetables.h"
#include "element/ctltavbaseelement.h"
#include "element/directinput.h"
#include "element/helpscale.h"
#include "element/scancodebuffers.h"

#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "model/clstargetsystem.h"

#include "platform/dialogs.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tav::element {

namespace {

// One support query of the target system model, as a plain function for the tables below.
template <std::int32_t (model::clsTargetSystem::*Member)(const QString&) const>
std::int32_t ask(const model::clsTargetSystem& targetSystem, const QString& name) {
    // The member is a template argument, so each instance is an ordinary function whose address
    // fits into the table below.
    return (targetSystem.*Member)(name);
}

constexpr int TextTooltipScanCodes = 10955;

// The special panel functions page 1 may offer, in list order, each with the support member of
// the target system that must answer 1; the brightness steps never on an extension unit.
struct OfferedFunction {
    int textId;
    std::int32_t (*support)(const model::clsTargetSystem&, const QString&);
    bool notOnExtensionUnit;
};
// The first row that the target system supports is also the entry the list shows at first.
constexpr OfferedFunction OfferedFunctions[] = {
    {2608, &ask<&model::clsTargetSystem::SystemResetFuncSupport>, false},
    {2603, &ask<&model::clsTargetSystem::ContrastPlusFuncSupport>, false},
    {2604, &ask<&model::clsTargetSystem::ContrastMinusFuncSupport>, false},
    {2601, &ask<&model::clsTargetSystem::BrightnessPlusFuncSupport>, true},
    {2602, &ask<&model::clsTargetSystem::BrightnessMinusFuncSupport>, true},
};
constexpr std::int32_t ExtensionUnitDeviceType = 2;

// The names Next recognises, in the order it compares them. The last four are never offered but
// may be preset from an element that holds them.
struct NamedFunction {
    int textId;
    enumSpecialKeyFunctions function;
};
constexpr NamedFunction NamedFunctions[] = {
    {2601, BackgroundLightLigther},
    {2602, BackgroundLightDarker},
    {2603, ContrastHigher},
    {2604, ContrastLower},
    {2600, WarmStart},
    {2605, Layer2},
    {2606, Layer3},
    {2607, Layer4},
    {2608, SystemReset},
};

// The shortcut entries in the order Next compares their names: 2610 to 2626, then 10929 before
// 10928 (this order only matters when two texts are equal).
constexpr int ShortcutMatchOrder[] = {0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                      10, 11, 12, 13, 14, 15, 16, 18, 17};

QString languageText(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// A key string without its brackets and marks: what the kind's input shows.
QString StripKeyString(QString keyString) {
    // Each mark is removed wherever it stands, not just at the ends: "[A][B]" becomes "AB".
    for (const char16_t c : {u'[', u']', MakeMark, BreakMark}) {
        keyString.remove(QChar(c));
    }
    return keyString;
}

// A colour number of the settings, 0x00BBGGRR.
QColor fromColourNumber(std::int32_t number) {
    // Taken as unsigned so that the shifts work on plain bits even for a negative number.
    // 0x0000FFFF gives red 255, green 255 and blue 0, which is yellow.
    const auto c = static_cast<std::uint32_t>(number);
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

std::optional<std::int32_t> wholeNumber(const QString& text) {
    bool ok = false;
    // Read as a floating number and checked for range before the cast, because casting a value
    // outside the integer's range is undefined. "255.5" gives 256; an empty text gives no value.
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// A stored position in twips: a decimal number, with "." or "," as the decimal sign.
std::optional<double> storedTwips(model::enumZukPosition which) {
    // A registry error, a text that is not a number and an absurdly large number all end as
    // "nothing stored", so the caller has one case to handle.
    QString stored;
    try {
        stored = model::clsRegistry().ZukWinPositions(which);
    } catch (const model::RegistryError&) {
        return std::nullopt;
    }
    // "1500,5" is read as 1500.5, while "1.500,5" turns into "1.500.5" and is rejected.
    stored = stored.trimmed().replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(stored, &ok);
    // The limit keeps the later conversion to pixels inside an int: at 15 twips per pixel, 1e9
    // twips are about 67 million pixels.
    if (!ok || !std::isfinite(value) || std::abs(value) > 1e9) {
        return std::nullopt;
    }
    return value;
}

bool isArrowKey(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// The controls come first, since registering makes the page reachable for the key capture and
// load() writes into them.
frmButtonWizardPage1::frmButtonWizardPage1(QWidget* owner)
    : ButtonWizardPage(owner, QStringLiteral("@2901"), QStringLiteral("@2902")) {
    buildControls();
    EditingState().frmButtonWizardPage1 = this;
    load();
}

// A capture still running is ended while the controls exist, because switching it off also resets
// the capture field's colour.
frmButtonWizardPage1::~frmButtonWizardPage1() {
    if (EditingState().gblnDirectInputActive) {
        SwitchDirectInputOff();
    }
    // Cleared only when it still points here, so that another page registered in the meantime
    // keeps its entry.
    if (EditingState().frmButtonWizardPage1 == this) {
        EditingState().frmButtonWizardPage1 = nullptr;
    }
}

void frmButtonWizardPage1::buildControls() {
    auto* grid = new QGridLayout;
    grid->setColumnMinimumWidth(0, 20);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const QString captions[4] = {QStringLiteral("@2903"), QStringLiteral("@2904"),
                                 QStringLiteral("@2905"), QStringLiteral("@2907")};
    for (int i = 0; i < 4; ++i) {
        optKeyType[i] = new QRadioButton(captions[i], this);
    }

    txtScanCodes = new QLineEdit(this);
    // Typing cannot edit the field; its text comes from the preset and from SetScanCodesText().
    // Key presses still reach the event filter.
    txtScanCodes->setReadOnly(true);
    txtScanCodes->setMinimumWidth(300);
    txtScanCodes->installEventFilter(this);
    cmdDeleteKEY = new QPushButton(this);
    cmdDeleteKEY->setIcon(QIcon(pictures::DeletePicture()));
    cmdDeleteKEY->setAutoDefault(false);
    auto* capture = new QHBoxLayout;
    capture->addWidget(txtScanCodes, 1);
    capture->addWidget(cmdDeleteKEY);

    cmdSpecialIPCFunction = new RestrictedComboBox(this);
    cmbWindowsShortCuts = new RestrictedComboBox(this);
    for (RestrictedComboBox* list : {cmdSpecialIPCFunction, cmbWindowsShortCuts}) {
        list->setMinimumWidth(240);
        list->installEventFilter(this);
    }

    grid->addWidget(optKeyType[0], 0, 0, 1, 2);
    grid->addWidget(optKeyType[1], 1, 0, 1, 2);
    grid->addLayout(capture, 2, 1);
    grid->addWidget(optKeyType[2], 3, 0, 1, 2);
    grid->addWidget(cmdSpecialIPCFunction, 4, 1, Qt::AlignLeft);
    grid->addWidget(optKeyType[3], 5, 0, 1, 2);
    grid->addWidget(cmbWindowsShortCuts, 6, 1, Qt::AlignLeft);
    body()->addLayout(grid);

    cmdForward = new QPushButton(QStringLiteral("@111"), this);
    cmdCancel = new QPushButton(QStringLiteral("@101"), this);
    buttonRow()->addWidget(cmdForward);
    buttonRow()->addWidget(cmdCancel);
    // Enter belongs to the capture field (it switches the capture on), never to a button.
    for (QPushButton* button : {cmdForward, cmdCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    // Outside the layout: it only holds the focus while the capture runs.
    cmdFocusCatcher = new QPushButton(QStringLiteral("FocusCatcher"), this);
    cmdFocusCatcher->setAutoDefault(false);
    cmdFocusCatcher->installEventFilter(this);

    // All three inputs start disabled; PresetKind() or KindClicked() enables the one that belongs
    // to the kind.
    txtScanCodes->setEnabled(false);
    cmdSpecialIPCFunction->setEnabled(false);
    cmbWindowsShortCuts->setEnabled(false);

    for (int i = 0; i < 4; ++i) {
        // toggled also reports the button that loses its mark, hence the test. It fires for
        // setChecked() in PresetKind() too, which KindClicked() tells apart by blnFormLoading.
        connect(optKeyType[i], &QRadioButton::toggled, this, [this, i](bool checked) {
            if (checked) {
                KindClicked(i);
            }
        });
    }
    connect(cmdDeleteKEY, &QPushButton::clicked, this, &frmButtonWizardPage1::DeleteKey);
    connect(cmdForward, &QPushButton::clicked, this, &frmButtonWizardPage1::Forward);
    connect(cmdCancel, &QPushButton::clicked, this, &frmButtonWizardPage1::reject);
    for (RestrictedComboBox* list : {cmdSpecialIPCFunction, cmbWindowsShortCuts}) {
        // activated reports choices made by the user and not changes made by code, so presetting a
        // list does not count as a change.
        connect(list, &QComboBox::activated, this, [this] { blnKeyDefinitionChanged = true; });
    }
    SetHelpContext(this, HelpContext);
}

void frmButtonWizardPage1::load() {
    // A step that fails is skipped and loading goes on.
    ScaleTitlePicture();
    // Translated first, so that the stored place is checked against the page's final size.
    Translate();
    RestorePosition();
    CheckOSPlatform();
    PlaceFocusCatcher();
    txtScanCodes->setToolTip(model::clsLanguage().LoadLanguageStringX(TextTooltipScanCodes));
    FillSpecialFunctionList();
    // Without a function to offer, the kind cannot be chosen. PresetKind() runs later and can
    // still enable the list for an element that already holds such a function.
    if (cmdSpecialIPCFunction->count() == 0) {
        cmdSpecialIPCFunction->setEnabled(false);
        optKeyType[2]->setEnabled(false);
    }
    FillWindowsShortcutList();
    PresetKind();
    // The help file F1 opens on every page of the wizard.
    SetApplicationHelpFile(HelpFilePath().value_or(QString()));
    // A mark left over from an earlier editing would keep this page open after the later page has
    // ended the wizard.
    EditingState().gblnButtonWizardBack = false;
    txtScanCodes->end(false);
    // Cleared at the end of loading, so that Next on an untouched page leaves the element's
    // definition alone.
    blnKeyDefinitionChanged = false;
    RememberSequences();
}

void frmButtonWizardPage1::RestorePosition() {
    // Without a stored Top the page keeps its designed place; without a stored Left, its Left.
    const std::optional<double> top = storedTwips(model::ConfigDialogTop);
    if (!top) {
        return;
    }
    const std::optional<double> left = storedTwips(model::ConfigDialogLeft);
    QPoint place(left ? TwipsToPixels(*left) : pos().x(), TwipsToPixels(*top));
    // A place stored for another screen layout would hide the modal page: keep it on a screen.
    QScreen* screen = QGuiApplication::screenAt(place);
    // screenAt() gives nullptr for a point on no screen, for instance after a second monitor was
    // removed; the page then goes to the primary screen.
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        const QRect area = screen->availableGeometry();
        // right() is the last pixel inside the area, hence the + 1. On an area from 0 to 1919 a
        // page 600 wide may start at 1320 at most, so a stored 1800 becomes 1320. The inner max
        // keeps the upper bound from falling below the lower one when the page is wider than the
        // screen, which std::clamp does not allow.
        place.setX(
            std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
        place.setY(
            std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    }
    move(place);
}

void frmButtonWizardPage1::PlaceFocusCatcher() {
    // At Cancel's place, as small as it can be, out of the tab order.
    layout()->activate();
    // The layout is activated first, because before the page is shown Cancel would not yet have
    // its final place.
    cmdFocusCatcher->move(cmdCancel->mapTo(this, QPoint(0, 0)));
    cmdFocusCatcher->setFixedSize(1, 1);
    // Keeps Tab and the mouse from focusing it; setFocus() called from code still works.
    cmdFocusCatcher->setFocusPolicy(Qt::NoFocus);
    cmdFocusCatcher->lower();
}

// Asks the target system row by row and adds what it supports. An element with device type 2 skips
// both brightness rows and so gets three entries at most.
void frmButtonWizardPage1::FillSpecialFunctionList() {
    const ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr) {
        return;
    }
    const model::clsTargetSystem targetSystem;
    try {
        for (const OfferedFunction& row : OfferedFunctions) {
            if (row.notOnExtensionUnit && ctl->DeviceType() == ExtensionUnitDeviceType) {
                continue;
            }
            if (row.support(targetSystem, ctl->TargetSystem()) == 1) {
                cmdSpecialIPCFunction->addEntry(languageText(row.textId));
            }
        }
    } catch (const model::TypeMismatchError&) {
        // A flag that is not a number ends the list; the entries so far stay.
    }
    // Shows the first entry, so that choosing this kind has a valid function at once; PresetKind()
    // may replace it.
    if (cmdSpecialIPCFunction->count() > 0) {
        cmdSpecialIPCFunction->setShownText(cmdSpecialIPCFunction->itemText(0));
    }
}

// Depends on neither the element nor the target system, so the list is filled even without an
// element.
void frmButtonWizardPage1::FillWindowsShortcutList() {
    for (int i = 0; i < WindowsShortcutCount; ++i) {
        cmbWindowsShortCuts->addEntry(languageText(WindowsShortcutTextId(i)));
    }
    cmbWindowsShortCuts->setShownText(cmbWindowsShortCuts->itemText(0));
}

// Takes the kind and the text from the element, the text from layer 1 alone. blnFormLoading must
// be set around setChecked(), or KindClicked() would empty the very definition being shown.
void frmButtonWizardPage1::PresetKind() {
    const ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr) {
        return;
    }
    const QString shown = StripKeyString(ctl->PressKeyDefLayer1());
    blnFormLoading = true;
    switch (ctl->WizardOptions()) {
    case IPCFunction:
        cmdSpecialIPCFunction->setShownText(shown);
        optKeyType[IPCFunction]->setChecked(true);
        cmdSpecialIPCFunction->setEnabled(true);
        break;
    case NormalKey:
    case TipKey:
        optKeyType[ctl->WizardOptions()]->setChecked(true);
        txtScanCodes->setText(shown);
        txtScanCodes->setEnabled(true);
        break;
    case WindowsShortCut:
        cmbWindowsShortCuts->setShownText(shown);
        optKeyType[WindowsShortCut]->setChecked(true);
        cmbWindowsShortCuts->setEnabled(true);
        break;
    default:
        // An element that has none of the four kinds comes up as a tip key with an empty field;
        // presetting does not touch its codes.
        optKeyType[TipKey]->setChecked(true);
        txtScanCodes->setEnabled(true);
        break;
    }
    blnFormLoading = false;
}

// --- Choosing a kind, deleting, key capture ------------------------------------------------------

void frmButtonWizardPage1::KindClicked(int option) {
    if (blnFormLoading) {
        return;
    }
    // The capture ends before anything is emptied, so that no further combination lands in the
    // cleared definition.
    SwitchDirectInputOff();
    txtScanCodes->clear();
    SetScanCodesBackground(Qt::white);
    txtScanCodes->setEnabled(false);
    cmbWindowsShortCuts->setEnabled(false);
    cmdSpecialIPCFunction->setEnabled(false);
    // The former definition is gone from the element at once. Going back to the earlier kind does
    // not bring it back; Cancel does.
    EmptyElementDefinition(true);
    blnKeyDefinitionChanged = true;
    if (option == NormalKey || option == TipKey) {
        txtScanCodes->setEnabled(true);
    } else if (option == IPCFunction) {
        cmdSpecialIPCFunction->setEnabled(true);
    } else if (option == WindowsShortCut) {
        cmbWindowsShortCuts->setEnabled(true);
    }
}

void frmButtonWizardPage1::EmptyElementDefinition(bool strings) {
    ctlTAVBaseElement* ctl = element();
    if (ctl == nullptr) {
        return;
    }
    if (strings) {
        for (int layer = 1; layer <= 4; ++layer) {
            ctl->setPressKeyDefLayer(layer, QString());
            ctl->setReleaseKeyDefLayer(layer, QString());
        }
    }
    // A local copy: the changes to the sequences reach the element when the record is handed back
    // below.
    udtZukBaseElement_ScanCodeInfo record = ctl->ZukBaseElementScanCodeBuffer();
    for (int layer = 1; layer <= 4; ++layer) {
        *record.PressScanCode(layer) = udtZukBaseElement_ZUK_SCANCODE::WizardSequence();
        *record.ReleaseScanCode(layer) = udtZukBaseElement_ZUK_SCANCODE::WizardSequence();
        if (strings) {
            *record.PressString(layer) = QString();
            *record.ReleaseString(layer) = QString();
        }
    }
    // Until Next calls setWizardOptions() the element carries no wizard kind, although one is
    // selected on the page.
    record.enumWizardButtonType = ManuallyDefined;
    ctl->setZukBaseElementScanCodeBuffer(record);
    // The empty sequences become the new fallback, so a refused combination cannot bring back
    // codes from before the emptying.
    RememberSequences();
}

// Leaves the chosen kind selected and its input enabled, ready for a new definition.
void frmButtonWizardPage1::DeleteKey() {
    txtScanCodes->clear();
    SetScanCodesBackground(Qt::white);
    EmptyElementDefinition(true);
}

// Serves both directions: a double click on the capture field starts or ends the capture, Enter
// there starts it, and Ctrl pressed while Shift is held ends it.
void frmButtonWizardPage1::ToggleDirectInput() {
    if (EditingState().gblnDirectInputActive) {
        SwitchDirectInputOff();
    } else {
        SwitchDirectInputOn();
    }
}

void frmButtonWizardPage1::SwitchDirectInputOn() {
    // Set before the switch, so that it is already in force while SwitchDirectInput() works, and
    // taken back if that fails.
    EditingState().gblnDirectInputActive = true;
    const std::optional<std::int32_t> switched = SwitchDirectInput(true, OwnerWizardPage1);
    // No value and 0 both count as failure; the capture field and the element then stay as they
    // were.
    if (!switched || *switched == 0) {
        EditingState().gblnDirectInputActive = false;
        return;
    }
    // From here on Esc no longer cancels the page.
    m_keyPreview = false;
    const QString colour =
        model::clsRegistry().LoadTavoraUserSpecificParameters(model::enumDirectInputFocusColor);
    // A colour setting that is not a number leaves the background as it is, and the capture runs
    // all the same.
    if (const std::optional<std::int32_t> number = wholeNumber(colour)) {
        SetScanCodesBackground(fromColourNumber(*number));
    }
    txtScanCodes->clear();
    // The old definition goes as soon as the capture starts, even if no key follows; Cancel can
    // still restore the saved one.
    EmptyElementDefinition(true);
}

// May be called when the capture is already off, as KindClicked(), Forward() and CancelWizard() do
// without asking.
void frmButtonWizardPage1::SwitchDirectInputOff() {
    EditingState().gblnDirectInputActive = false;
    SwitchDirectInput(false, OwnerWizardPage1);
    m_keyPreview = true;
    SetScanCodesBackground(Qt::white);
}

void frmButtonWizardPage1::SetScanCodesBackground(const QColor& colour) {
    QPalette palette = txtScanCodes->palette();
    palette.setColor(QPalette::Base, colour);
    txtScanCodes->setPalette(palette);
}

// Keeps the whole record, of which SetScanCodesText() later uses the sequences. Without an element
// the earlier copy stays.
void frmButtonWizardPage1::RememberSequences() {
    if (const ctlTAVBaseElement* ctl = element()) {
        m_acceptedSequences = ctl->ZukBaseElementScanCodeBuffer();
    }
}

// The order of the two keys matters: Shift and then Ctrl ends the capture, while Ctrl and then
// Shift does not, because the key going down is then Shift.
bool frmButtonWizardPage1::StopsCapture(const QKeyEvent& key) const {
    // The Ctrl key going down while Shift is held (Ctrl is the key itself).
    return key.key() == Qt::Key_Control && key.modifiers().testFlag(Qt::ShiftModifier);
}

// --- Next and Cancel -----------------------------------------------------------------------------

void frmButtonWizardPage1::Forward() {
    // Disabled until the later page has closed, so that Next cannot be pressed again in between.
    cmdForward->setEnabled(false);
    SwitchDirectInputOff();
    ctlTAVBaseElement* ctl = element();
    // An untouched definition is skipped as a whole: the element keeps its codes, kind and display
    // strings.
    if (blnKeyDefinitionChanged && ctl != nullptr) {
        for (int layer = 1; layer <= 4; ++layer) {
            ctl->setPressKeyDefLayer(layer, QString());
            ctl->setReleaseKeyDefLayer(layer, QString());
        }
        const int kind = SelectedKeyType();
        std::array<std::int32_t, 101> makeCodes{};
        std::array<std::int32_t, 101> breakCodes{};
        // Both counts stay 0 when the shown name matches no table row.
        std::int32_t makeCount = 0;
        std::int32_t breakCount = 0;
        if (kind == NormalKey || kind == TipKey) {
            // Only the kind is missing here, since the capture has already stored the sequences of
            // these keys in the element.
            ctl->setWizardOptions(kind);
        } else if (kind == IPCFunction) {
            ctl->setWizardOptions(IPCFunction);
            const QString name = cmdSpecialIPCFunction->shownText();
            for (const NamedFunction& row : NamedFunctions) {
                // The list gives back a text and no number, so the function is found by comparing
                // language texts; the first equal one wins.
                if (languageText(row.textId) == name) {
                    GetSpecialFunctionCode(makeCodes, makeCount, breakCodes, breakCount,
                                           row.function);
                    break;
                }
            }
        } else if (kind == WindowsShortCut) {
            ctl->setWizardOptions(WindowsShortCut);
            const QString name = cmbWindowsShortCuts->shownText();
            for (const int index : ShortcutMatchOrder) {
                // Compared by text as above, but what is passed on is the shortcut's index and not
                // its place in the match order.
                if (languageText(WindowsShortcutTextId(index)) == name) {
                    GetWindowsShortcutCodes(makeCodes, makeCount, breakCodes, breakCount, index);
                    break;
                }
            }
        }
        // A special function is one byte and a shortcut at most eleven: both always fit the
        // layer budget.
        if (kind == IPCFunction || kind == WindowsShortCut) {
            AddScanCodes(makeCodes, makeCount, breakCodes, breakCount, CodeTypeMakeAndBreak, 0,
                         OwnerWizardPage1);
        }
        // The display strings of the kind, then the defined mark.
        ApplyKeyStrings(OwnerWizardPage1);
    }
    // The later pages open where this one stands.
    modConstants& state = EditingState();
    state.glngWizardLeft = LeftTwips();
    state.glngWizardTop = TopTwips();
    const std::int32_t type = ctl != nullptr ? ctl->ElementType() : 0;
    // These two types are the keys without an LED, so the LED page is left out.
    if (type == Rect || type == Oval) {
        frmButtonWizardPage3 page3(this);
        dialogs::execDialog(page3);
        // Fetched again, because the element may have gone while the page was open. With an empty
        // press string in layer 1 it is not to appear as defined.
        if (ctlTAVBaseElement* shown = element();
            shown != nullptr && shown->PressKeyDefLayer1().isEmpty()) {
            shown->ShowDefinedObject(false);
        }
    } else {
        frmButtonWizardPage2 page2(this);
        dialogs::execDialog(page2);
    }
    cmdForward->setEnabled(true);
    // Back on the page above: stay, and let a second Next go on without rewriting the element.
    // Otherwise the wizard has ended there (OK, or a cancel that has restored the element).
    if (state.gblnButtonWizardBack) {
        state.gblnButtonWizardBack = false;
        blnKeyDefinitionChanged = false;
        return;
    }
    // Not reject(), which would restore the saved definition and discard what the last page has
    // confirmed.
    CloseByProgram();
}

// The capture stops before the definition is restored, so that no late key changes it again. The
// position is saved and the back mark cleared even when the element is gone.
int frmButtonWizardPage1::CancelWizard() {
    SwitchDirectInputOff();
    int result = 0;
    if (ctlTAVBaseElement* ctl = element()) {
        ctl->SetZukBaseElementDefinition(EditingState().gudtSavedBaseElementInfo);
    } else {
        result = 1;
    }
    SavePosition();
    EditingState().gblnButtonWizardBack = false;
    return result;
}

// Cancel, Esc and the close box all arrive here, the close box because QDialog's close handling
// calls reject(). The element is restored before the base class ends the dialog.
void frmButtonWizardPage1::reject() {
    CancelWizard();
    QDialog::reject();
}

// --- Keys ----------------------------------------------------------------------------------------

void frmButtonWizardPage1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // While capturing, Esc is a key like any other; the capture has recorded it already.
        if (m_keyPreview) {
            reject();
        }
        // Accepted in both states: passed on to QDialog, Esc would call reject() and end the page
        // in the middle of a capture.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returning true swallows the event, false lets the control handle it as usual. The change mark is
// set here and not by the controls' own signals, because the capture field is read-only and
// reports no edits.
bool frmButtonWizardPage1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == txtScanCodes) {
        if (type == QEvent::MouseButtonDblClick) {
            blnKeyDefinitionChanged = true;
            ToggleDirectInput();
            // Swallowed so that the field does not also select a word.
            return true;
        }
        if (type == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            blnKeyDefinitionChanged = true;
            if (!EditingState().gblnDirectInputActive) {
                // Repeats from an Enter key held down do not start the capture; it takes a fresh
                // press.
                if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                    !key->isAutoRepeat()) {
                    ToggleDirectInput();
                    return true;
                }
                return false;
            }
            if (StopsCapture(*key)) {
                ToggleDirectInput();
                return true;
            }
            // Arrow keys would move the text cursor, so they stop here during the capture; other
            // keys pass on.
            return isArrowKey(key->key());
        }
        return false;
    }
    // The focus catcher holds the focus while the capture runs and needs the same treatment: the
    // same keys end the capture, and arrow keys, which on a button move the focus to a neighbour,
    // are swallowed.
    if (watched == cmdFocusCatcher && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (StopsCapture(*key)) {
            blnKeyDefinitionChanged = true;
            ToggleDirectInput();
            return true;
        }
        return isArrowKey(key->key());
    }
    // A key or mouse press on a list counts as a change even before an entry is chosen; the event
    // itself passes on to the list.
    if ((watched == cmdSpecialIPCFunction || watched == cmbWindowsShortCuts) &&
        (type == QEvent::KeyPress || type == QEvent::MouseButtonPress)) {
        blnKeyDefinitionChanged = true;
    }
    return false;
}

// --- WizardPage1Access ---------------------------------------------------------------------------

QWidget* frmButtonWizardPage1::CaptureWindow() const {
    // The cast is needed because the interface wants a changeable widget from a const method.
    return const_cast<frmButtonWizardPage1*>(this);
}

QWidget* frmButtonWizardPage1::FocusCatcher() const {
    return cmdFocusCatcher;
}

void frmButtonWizardPage1::FocusAfterCapture() {
    // A disabled field cannot take the focus, so the page takes it instead.
    if (txtScanCodes->isEnabled()) {
        txtScanCodes->setFocus(Qt::OtherFocusReason);
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

// The button's index is also the value of the kind, so the order of optKeyType must match the kind
// constants. With -1, when no button is checked, Forward() writes no kind.
int frmButtonWizardPage1::SelectedKeyType() const {
    for (int i = 0; i < 4; ++i) {
        if (optKeyType[i]->isChecked()) {
            return i;
        }
    }
    return -1;
}

QString frmButtonWizardPage1::KeyInputText(int kind) const {
    switch (kind) {
    case NormalKey:
    case TipKey:
        return txtScanCodes->text();
    case IPCFunction:
        return cmdSpecialIPCFunction->shownText();
    // Any other kind, -1 included, gets the text of the shortcut list.
    default:
        return cmbWindowsShortCuts->shownText();
    }
}

void frmButtonWizardPage1::SetScanCodesText(const QString& text) {
    // The capture has just stored the combination in every layer; one that the layer budget
    // cannot hold would send nothing in the compiled file, so the previous one comes back.
    if (ctlTAVBaseElement* ctl = element()) {
        udtZukBaseElement_ScanCodeInfo record = ctl->ZukBaseElementScanCodeBuffer();
        const std::int32_t limit = EditingState().glngMaxScanCodeBytesPerLayer;
        bool fits = true;
        for (int layer = 1; layer <= 4; ++layer) {
            // The limit itself is still allowed, and one layer over it refuses the whole
            // combination: with a limit of 8, layers of 8 bytes pass, while a single layer of 9
            // puts back all four.
            fits = fits && CodeBytesInLayer(layer, record) <= limit;
        }
        if (!fits) {
            for (int layer = 1; layer <= 4; ++layer) {
                *record.PressScanCode(layer) = *m_acceptedSequences.PressScanCode(layer);
                *record.ReleaseScanCode(layer) = *m_acceptedSequences.ReleaseScanCode(layer);
            }
            // Only the press and release sequences are put back; everything else in the record
            // stays as the capture left it.
            ctl->setZukBaseElementScanCodeBuffer(record);
            // Leaves before the text is set, so that the field goes on showing the combination the
            // element now holds again.
            return;
        }
        // The accepted combination is what the next refusal falls back to.
        m_acceptedSequences = record;
    }
    txtScanCodes->setText(text);
}

} // namespace tav::element

/*
 * Builds the options dialog in code, fills it from two registry keys of the current user and
 * writes the values back on OK. The constructor creates the controls. Load must follow before the
 * dialog is shown, as it translates the captions, fills the lists and reads the stored values.
 * Small handlers keep dependent controls and previews in step. Most changes wait for OK_Click, but
 * a chosen toolbar or docking style goes to the host at once. The theme colour flag has no control
 * of its own and travels in m_themeColors from loading to saving.
 */
#include "editordialogs/frmoptions.h"

#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <platform/dialogs.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>
#include <stdexcept>

namespace tav::editordialogs {

using model::clsRegistry;

namespace {

// The designed size in twips. At 15 twips per pixel it gives 6135 / 15 = 409 by 7515 / 15 = 501
// pixels.
constexpr int kWidthTwips = 6135;
constexpr int kHeightTwips = 7515;
constexpr int kTwipsPerPixel = 15;
// Limits of the focus line in pixels. FocusLinePreview::setLineWidth enforces them for stored
// values and for the buttons alike.
constexpr int kMinFocusWidth = 1;
constexpr int kMaxFocusWidth = 10;
constexpr int kMaxValueLength = 256;

// Makes a placeholder such as "@5218" from a text number. Load hands the same "@" to
// TranslateAllTexts, so captions built here depend on that call.
QString Caption(int id) {
    return QStringLiteral("@%1").arg(id);
}

// The check boxes by value name, in the order the options are read.
struct OptionDef {
    const char* name;
    // A pointer to the dialog's member, so one table serves loading and saving. It is null for a
    // value without a check box, which is then kept in m_themeColors.
    QCheckBox* frmOptions::*box;
};
// The order matters when a value is unreadable: LoadOptions stops there, so entries above it are
// already applied and those below are not.
const OptionDef kOptionsLoadOrder[] = {
    {"Backup", &frmOptions::chkBackup},
    {"OnLineModeQuestion", &frmOptions::chkOnLineModeQuestion},
    {"SyntaxCheck", &frmOptions::chkSyntaxCheck},
    {"ButtonWizard", &frmOptions::chkButtonWizard},
    {"ShowXLabel", &frmOptions::chkShowXLabel},
    {"ShowButtonDefined", &frmOptions::chkShowKeyDefined},
    {"UseProjectWizard", &frmOptions::chkUseProjectWizard},
    {"EditShowSplashScreen", &frmOptions::chkShowSplashScreen},
    {"DisableLowLevelKeys", &frmOptions::chkDisableLowLevelKeys},
    {"UseThemeColors", nullptr},
    {"WindowsCESupport", &frmOptions::chkWindowsCESupport},
    {"CheckResolution", &frmOptions::chkCheckResolution},
    {"TreatExtUnitAsStandaloneDevice", &frmOptions::chkTreatExtensionUnitAsStandaloneDevice},
    {"ShowPanelsWithNoKeys", &frmOptions::chkHidePanelsWithoutKeys},
    {"FixProjectFolder", &frmOptions::chkFixProjectFolder},
    {"ShowCV5ifCV4Exists", &frmOptions::chkShowCV5ifCV4Exists},
};
// ... and the order they are written in.
const char* const kOptionsSaveOrder[] = {
    "Backup",
    "OnLineModeQuestion",
    "SyntaxCheck",
    "ButtonWizard",
    "ShowXLabel",
    "ShowButtonDefined",
    "UseProjectWizard",
    "EditShowSplashScreen",
    "UseThemeColors",
    "WindowsCESupport",
    "DisableLowLevelKeys",
    "CheckResolution",
    "TreatExtUnitAsStandaloneDevice",
    "ShowPanelsWithNoKeys",
    "FixProjectFolder",
    "ShowCV5ifCV4Exists",
};

// Finds the table entry for a name of the save order. A name listed there must also stand in the
// load table, while one that stands in the load table alone would be read but not written back.
const OptionDef& OptionNamed(const char* name) {
    for (const OptionDef& option : kOptionsLoadOrder) {
        if (std::strcmp(option.name, name) == 0) {
            return option;
        }
    }
    // Reached when the two tables disagree, which is a mistake in the program and not in the
    // stored data.
    throw std::logic_error(name);
}

// The position in this list is the number stored as SizeOfXElement: 0 stands for text 5224, 1 for
// 5225 and 2 for 5226.
constexpr int kXSizeTexts[] = {5224, 5225, 5226};

// A stored number; nullopt for a text that is not one (missing or empty counts as 0).
std::optional<qlonglong> Number(const QString& text) {
    if (text.isEmpty()) {
        return 0;
    }
    bool ok = false;
    // The whole text has to be a number: "12" gives 12, while "12%" fails and ends as nullopt.
    const qlonglong value = text.toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

// Thrown where the original run time would raise: a stored value the control cannot take.
struct LoadError {};

// Turns an unreadable number into a LoadError, so that a loading method can read many values in a
// row and handle the first failure in one place.
qlonglong NumberOrThrow(const QString& text) {
    const auto value = Number(text);
    if (!value) {
        throw LoadError{};
    }
    return *value;
}

// Selects the entry shown as `text` or, when none is, shows the text in the read-only field.
void ShowText(QComboBox* box, const QString& text) {
    // The search is exact and respects case, so a stored text that differs in one letter is shown
    // as free text and not as an entry.
    const int index = box->findText(text);
    if (index >= 0) {
        box->setCurrentIndex(index);
    } else {
        // Deselecting clears the line edit, so it has to come before the text is set.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }
}

QComboBox* ReadOnlyBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // An editable box can show a text that is not in its list, which ShowText relies on. The line
    // edit exists only after this call, so making it read-only has to come second.
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QCheckBox* Check(QWidget* parent, const char* name, int textId) {
    auto* box = new QCheckBox(Caption(textId), parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLabel* Explanation(QWidget* parent, int textId) {
    auto* label = new QLabel(Caption(textId), parent);
    label->setWordWrap(true);
    return label;
}

// A tab's header: picture and text on a white band.
QWidget* Header(QWidget* parent, QStyle::StandardPixmap picture, int textId) {
    auto* band = new QFrame(parent);
    // Without this a child widget does not paint its own background and the white would not show.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // The text colour is fixed together with the background, since a light text colour from the
    // system palette would vanish on white.
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);
    band->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(band);
    auto* icon = new QLabel(band);
    icon->setPixmap(parent->style()->standardIcon(picture).pixmap(32, 32));
    layout->addWidget(icon);
    layout->addWidget(Explanation(band, textId), 1);
    return band;
}

// One option group of the first tabs: a frame with the check box, its explanation and a picture.
QGroupBox* OptionGroup(QWidget* parent, int frameText, QCheckBox* box, int explanation,
                       QStyle::StandardPixmap picture) {
    auto* frame = new QGroupBox(Caption(frameText), parent);
    auto* layout = new QGridLayout(frame);
    auto* icon = new QLabel(frame);
    icon->setPixmap(parent->style()->standardIcon(picture).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    layout->addWidget(icon, 0, 0, 2, 1);
    // The check box was created as a child of the tab. Adding it to this layout moves it into the
    // frame, which then owns it.
    layout->addWidget(box, 0, 1);
    layout->addWidget(Explanation(frame, explanation), 1, 1);
    layout->setColumnStretch(1, 1);
    return frame;
}

// Shows the hourglass for as long as the object lives. Override cursors form a stack, so each one
// set needs one restore, and the destructor sees to that on an early return or an exception too.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time, so copying is ruled out.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// ---- previews ----

FocusLinePreview::FocusLinePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("linFocusPreview"));
}

void FocusLinePreview::setLineWidth(int width) {
    // Callers may pass any number: 0 becomes 1 and 11 becomes 10. The smaller and bigger buttons
    // depend on this and do no checks themselves.
    m_width = std::clamp(width, kMinFocusWidth, kMaxFocusWidth);
    update();
}

void FocusLinePreview::setOleColor(std::int32_t color) {
    m_color = color;
    update();
}

QSize FocusLinePreview::sizeHint() const {
    return {80, 24};
}

void FocusLinePreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(frmOptions::FromOleColor(m_color), m_width));
    const int y = height() / 2;
    // The end points lie 4 pixels inside either edge: in a widget 80 pixels wide the line runs
    // from 4 to 75.
    painter.drawLine(4, y, width() - 5, y);
}

ColorBox::ColorBox(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    applyColor();
}

void ColorBox::setOleColor(std::int32_t color) {
    m_color = color;
    applyColor();
}

QSize ColorBox::sizeHint() const {
    return {48, 22};
}

// Enabling or disabling the box, or a parent of it, changes which colour applyColor has to show.
// Setting the palette there raises a change event of another type, so this does not call itself
// endlessly.
void ColorBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        applyColor();
    }
    QFrame::changeEvent(event);
}

// A disabled box shows the application's grey text colour in place of its own. m_color is left
// untouched, so the own colour returns when the box is enabled again.
void ColorBox::applyColor() {
    QPalette palette = this->palette();
    const QColor shown = isEnabled()
                             ? frmOptions::FromOleColor(m_color)
                             : QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    // All three colour groups get the same colour, so it does not change when the window loses the
    // focus.
    palette.setColor(QPalette::Active, QPalette::Window, shown);
    palette.setColor(QPalette::Inactive, QPalette::Window, shown);
    palette.setColor(QPalette::Disabled, QPalette::Window, shown);
    setPalette(palette);
}

// ---- tables ----

const std::array<frmOptions::ToolbarStyleDef, 5>& frmOptions::ToolbarStyles() {
    // Each entry holds the name, the number for the host and the theme colour flag. The name is
    // shown in the list and also stored in the registry, so after renaming one an older stored
    // value would no longer match an entry.
    static const std::array<ToolbarStyleDef, 5> styles{{
        {"Microsoft Office95", 0, 0},
        {"Microsoft Office97", 1, 0},
        {"Microsoft Office2000", 2, 0},
        {"Microsoft OfficeXP", 3, 0},
        {"Microsoft Office2003", 4, 1},
    }};
    return styles;
}

const std::array<frmOptions::DockStyleDef, 5>& frmOptions::DockWindowStyles() {
    // The number is not the position in the list: the last entry has number 0. The choice is
    // therefore looked up by name and not by index.
    static const std::array<DockStyleDef, 5> styles{{
        {"Microsoft Visual Basic 6", 1},
        {"Microsoft Visual C 6", 2},
        {"Microsoft Office XP", 3},
        {"Microsoft Visual Studio.Net", 4},
        {"Microsoft Windows XP", 0},
    }};
    return styles;
}

// Red sits in the lowest byte, then green, then blue, and the top byte is ignored. For example
// 0xFF8040 gives red 64, green 128 and blue 255. The unsigned type keeps a negative number from
// dragging its sign into the shifts.
QColor frmOptions::FromOleColor(std::int32_t ole) {
    const auto value = static_cast<std::uint32_t>(ole);
    return {static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
            static_cast<int>((value >> 16) & 0xFF)};
}

// The reverse of FromOleColor: red 64, green 128 and blue 255 give 64 + 32768 + 16711680 =
// 16744512. The alpha part is dropped, and the largest result, 16777215, fits the type.
std::int32_t frmOptions::ToOleColor(const QColor& color) {
    return color.red() + 256 * color.green() + 65536 * color.blue();
}

// ---- the form ----

frmOptions::frmOptions(OptionsHost host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(Caption(5218));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    // The order in which the pages are added gives them the indices 0 to 4, which Tab_Click uses
    // to find the control to focus.
    sstOptionTab = new QTabWidget(this);
    sstOptionTab->setObjectName(QStringLiteral("sstOptionTab"));

    // Tab 0: the assistants.
    auto* tab0 = new QWidget;
    auto* tab0Layout = new QVBoxLayout(tab0);
    tab0Layout->addWidget(Header(tab0, QStyle::SP_FileDialogInfoView, 5241));
    chkUseProjectWizard = Check(tab0, "chkUseProjectWizard", 5219);
    chkButtonWizard = Check(tab0, "chkButtonWizard", 5209);
    chkSyntaxCheck = Check(tab0, "chkSyntaxCheck", 5207);
    tab0Layout->addWidget(
        OptionGroup(tab0, 5233, chkUseProjectWizard, 5236, QStyle::SP_FileDialogNewFolder));
    tab0Layout->addWidget(
        OptionGroup(tab0, 5234, chkButtonWizard, 5237, QStyle::SP_DialogApplyButton));
    tab0Layout->addWidget(
        OptionGroup(tab0, 5235, chkSyntaxCheck, 5238, QStyle::SP_MessageBoxInformation));
    tab0Layout->addStretch(1);
    // The page was created without a parent. Adding it hands it to the tab widget, which then owns
    // it and its controls.
    sstOptionTab->addTab(tab0, Caption(5200));

    // Tab 1: the look of the views.
    auto* tab1 = new QWidget;
    auto* tab1Layout = new QGridLayout(tab1);
    tab1Layout->addWidget(Header(tab1, QStyle::SP_DesktopIcon, 5239), 0, 0, 1, 2);

    auto* fraFocus = new QGroupBox(Caption(5205), tab1);
    auto* focusLayout = new QGridLayout(fraFocus);
    linFocusPreview = new FocusLinePreview(fraFocus);
    cmdKeyFocusSmaller = new QPushButton(QStringLiteral("-"), fraFocus);
    cmdKeyFocusSmaller->setObjectName(QStringLiteral("cmdKeyFocusSmaller"));
    cmdKeyFocusBigger = new QPushButton(QStringLiteral("+"), fraFocus);
    cmdKeyFocusBigger->setObjectName(QStringLiteral("cmdKeyFocusBigger"));
    cmdFocusColor = new QPushButton(QStringLiteral("..."), fraFocus);
    cmdFocusColor->setObjectName(QStringLiteral("cmdFocusColor"));
    for (QPushButton* button : {cmdKeyFocusSmaller, cmdKeyFocusBigger, cmdFocusColor}) {
        button->setFixedWidth(28);
    }
    focusLayout->addWidget(linFocusPreview, 0, 0, 1, 3);
    focusLayout->addWidget(cmdKeyFocusSmaller, 1, 0);
    focusLayout->addWidget(cmdKeyFocusBigger, 1, 1);
    focusLayout->addWidget(cmdFocusColor, 1, 2, Qt::AlignRight);
    tab1Layout->addWidget(fraFocus, 1, 0);

    // Fills a frame with a colour box and its "..." button. Both are returned through reference
    // parameters, so the dialog's members are set by the call and are not valid before it.
    const auto colorFrame = [](QWidget* parent, QGroupBox* frame, ColorBox*& box,
                               QPushButton*& button, const char* boxName, const char* buttonName) {
        auto* layout = new QHBoxLayout(frame);
        box = new ColorBox(frame);
        box->setObjectName(QLatin1String(boxName));
        button = new QPushButton(QStringLiteral("..."), frame);
        button->setObjectName(QLatin1String(buttonName));
        button->setFixedWidth(28);
        layout->addWidget(box, 1);
        layout->addWidget(button);
        (void)parent;
    };
    auto* fraDirectInput = new QGroupBox(Caption(5210), tab1);
    colorFrame(tab1, fraDirectInput, picDirectInputColor, cmdDirectInputColor,
               "picDirectInputColor", "cmdDirectInputColor");
    tab1Layout->addWidget(fraDirectInput, 1, 1);
    auto* fraWorkspace = new QGroupBox(Caption(5215), tab1);
    colorFrame(tab1, fraWorkspace, picWorkspaceColor, cmdWorkspaceColor, "picWorkspaceColor",
               "cmdWorkspaceColor");
    tab1Layout->addWidget(fraWorkspace, 2, 0);

    // The defined-key frame carries its check box as its title.
    auto* fraKeyDefined = new QGroupBox(tab1);
    auto* keyDefinedLayout = new QGridLayout(fraKeyDefined);
    chkShowKeyDefined = Check(fraKeyDefined, "chkShowKeyDefined", 5216);
    picKeyDefined = new ColorBox(fraKeyDefined);
    picKeyDefined->setObjectName(QStringLiteral("picKeyDefined"));
    cmdKeyDefinedColor = new QPushButton(QStringLiteral("..."), fraKeyDefined);
    cmdKeyDefinedColor->setObjectName(QStringLiteral("cmdKeyDefinedColor"));
    cmdKeyDefinedColor->setFixedWidth(28);
    keyDefinedLayout->addWidget(chkShowKeyDefined, 0, 0, 1, 2);
    keyDefinedLayout->addWidget(picKeyDefined, 1, 0);
    keyDefinedLayout->addWidget(cmdKeyDefinedColor, 1, 1);
    keyDefinedLayout->setColumnStretch(0, 1);
    tab1Layout->addWidget(fraKeyDefined, 2, 1);

    auto* fraZoom = new QGroupBox(Caption(5220), tab1);
    auto* zoomLayout = new QHBoxLayout(fraZoom);
    cmbDefaultZoom = ReadOnlyBox(fraZoom, "cmbDefaultZoom");
    zoomLayout->addWidget(cmbDefaultZoom);
    tab1Layout->addWidget(fraZoom, 3, 0);

    // The X size frame: its check box stands above the box it switches.
    auto* fraX = new QGroupBox(tab1);
    auto* xLayout = new QVBoxLayout(fraX);
    chkShowXLabel = Check(fraX, "chkShowXLabel", 5213);
    // The inner frame exists so that the size box can be disabled as a whole. The check box stays
    // outside it, otherwise switching it off would lock it as well.
    fraXSize = new QGroupBox(fraX);
    fraXSize->setObjectName(QStringLiteral("fraXSize"));
    fraXSize->setFlat(true);
    auto* xSizeLayout = new QHBoxLayout(fraXSize);
    xSizeLayout->setContentsMargins(0, 0, 0, 0);
    cmbXElementSize = ReadOnlyBox(fraXSize, "cmbXElementSize");
    xSizeLayout->addWidget(cmbXElementSize);
    xLayout->addWidget(chkShowXLabel);
    xLayout->addWidget(fraXSize);
    tab1Layout->addWidget(fraX, 3, 1);

    auto* fraStyle = new QGroupBox(Caption(5242), tab1);
    auto* styleLayout = new QGridLayout(fraStyle);
    styleLayout->addWidget(Explanation(fraStyle, 5243), 0, 0, 1, 2);
    styleLayout->addWidget(new QLabel(Caption(5244), fraStyle), 1, 0);
    cmbVisualStyleToolbar = ReadOnlyBox(fraStyle, "cmbVisualStyleToolbar");
    styleLayout->addWidget(cmbVisualStyleToolbar, 1, 1);
    styleLayout->addWidget(new QLabel(Caption(5245), fraStyle), 2, 0);
    cmbVisualStyleDockingWindow = ReadOnlyBox(fraStyle, "cmbVisualStyleDockingWindow");
    styleLayout->addWidget(cmbVisualStyleDockingWindow, 2, 1);
    styleLayout->setColumnStretch(1, 1);
    tab1Layout->addWidget(fraStyle, 4, 0, 1, 2);
    chkShowSplashScreen = Check(tab1, "chkShowSplashScreen", 5221);
    tab1Layout->addWidget(chkShowSplashScreen, 5, 0, 1, 2);
    tab1Layout->setRowStretch(6, 1);
    tab1Layout->setColumnStretch(0, 1);
    tab1Layout->setColumnStretch(1, 1);
    sstOptionTab->addTab(tab1, Caption(5201));

    // Tab 2: the project folder.
    auto* tab2 = new QWidget;
    auto* tab2Layout = new QVBoxLayout(tab2);
    tab2Layout->addWidget(Header(tab2, QStyle::SP_DirIcon, 5240));
    fraProjectFolder = new QGroupBox(tab2);
    fraProjectFolder->setObjectName(QStringLiteral("fraProjectFolder"));
    auto* folderLayout = new QGridLayout(fraProjectFolder);
    chkFixProjectFolder = Check(fraProjectFolder, "chkFixProjectFolder", 5222);
    txtProjectFolder = new QLineEdit(fraProjectFolder);
    txtProjectFolder->setObjectName(QStringLiteral("txtProjectFolder"));
    // The folder cannot be typed and changes through the button's folder picker.
    txtProjectFolder->setReadOnly(true);
    cmdProjectFolder = new QPushButton(QStringLiteral("..."), fraProjectFolder);
    cmdProjectFolder->setObjectName(QStringLiteral("cmdProjectFolder"));
    cmdProjectFolder->setFixedWidth(28);
    folderLayout->addWidget(chkFixProjectFolder, 0, 0, 1, 2);
    folderLayout->addWidget(txtProjectFolder, 1, 0);
    folderLayout->addWidget(cmdProjectFolder, 1, 1);
    tab2Layout->addWidget(fraProjectFolder);
    tab2Layout->addStretch(1);
    sstOptionTab->addTab(tab2, Caption(5202));

    // Tab 3: the display.
    auto* tab3 = new QWidget;
    auto* tab3Layout = new QVBoxLayout(tab3);
    chkCheckResolution = Check(tab3, "chkCheckResolution", 10837);
    tab3Layout->addWidget(
        OptionGroup(tab3, 10840, chkCheckResolution, 10841, QStyle::SP_ComputerIcon));
    tab3Layout->addStretch(1);
    sstOptionTab->addTab(tab3, Caption(10839));

    // Tab 4: Windows CE, the hardware library and the remaining options.
    auto* tab4 = new QWidget;
    auto* tab4Layout = new QVBoxLayout(tab4);
    auto* fraCE = new QGroupBox(Caption(10926), tab4);
    auto* ceLayout = new QVBoxLayout(fraCE);
    chkWindowsCESupport = Check(fraCE, "chkWindowsCESupport", 10651);
    ceLayout->addWidget(Explanation(fraCE, 10927));
    ceLayout->addWidget(chkWindowsCESupport);
    ceLayout->addWidget(Explanation(fraCE, 10945));
    tab4Layout->addWidget(fraCE);
    auto* fraLibrary = new QGroupBox(Caption(10932), tab4);
    auto* libraryLayout = new QVBoxLayout(fraLibrary);
    chkShowCV5ifCV4Exists = Check(fraLibrary, "chkShowCV5ifCV4Exists", 10931);
    // The box is bound to the value ShowPanelsWithNoKeys without any inversion: checked is stored
    // as 1, whatever the member's name suggests.
    chkHidePanelsWithoutKeys = Check(fraLibrary, "chkHidePanelsWithoutKeys", 166);
    libraryLayout->addWidget(Explanation(fraLibrary, 10933));
    libraryLayout->addWidget(chkShowCV5ifCV4Exists);
    libraryLayout->addWidget(chkHidePanelsWithoutKeys);
    tab4Layout->addWidget(fraLibrary);
    auto* fraExtension = new QGroupBox(Caption(10943), tab4);
    auto* extensionLayout = new QVBoxLayout(fraExtension);
    chkTreatExtensionUnitAsStandaloneDevice =
        Check(fraExtension, "chkTreatExtensionUnitAsStandaloneDevice", 10882);
    extensionLayout->addWidget(Explanation(fraExtension, 10944));
    extensionLayout->addWidget(chkTreatExtensionUnitAsStandaloneDevice);
    extensionLayout->addWidget(Explanation(fraExtension, 10942));
    tab4Layout->addWidget(fraExtension);
    chkBackup = Check(tab4, "chkBackup", 5231);
    chkDisableLowLevelKeys = Check(tab4, "chkDisableLowLevelKeys", 5223);
    chkOnLineModeQuestion = Check(tab4, "chkOnLineModeQuestion", 5230);
    // The hidden box is still loaded and saved with the others, so its stored value is carried
    // through OK.
    chkOnLineModeQuestion->setVisible(false);
    tab4Layout->addWidget(chkBackup);
    tab4Layout->addWidget(chkDisableLowLevelKeys);
    tab4Layout->addWidget(chkOnLineModeQuestion);
    tab4Layout->addStretch(1);
    sstOptionTab->addTab(tab4, Caption(5203));

    cmdOK = new QPushButton(Caption(100), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(Caption(101), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp = new QPushButton(Caption(103), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sstOptionTab, 1);
    layout->addLayout(buttons);

    // Key presses can arrive at the box or at the line edit inside it, so the filter is installed
    // on both.
    for (QComboBox* box :
         {cmbXElementSize, cmbDefaultZoom, cmbVisualStyleToolbar, cmbVisualStyleDockingWindow}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }

    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::OK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::Cancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmOptions::Help_Click);
    // This signal also comes for a click beside the tabs, with index -1, which Tab_Click ignores.
    connect(sstOptionTab, &QTabWidget::tabBarClicked, this, &frmOptions::Tab_Click);
    // The clicked signal comes from the user and not from setChecked. While loading, the handlers
    // of these boxes therefore have to be called by hand.
    connect(chkShowXLabel, &QCheckBox::clicked, this, &frmOptions::chkShowXLabel_Click);
    connect(chkFixProjectFolder, &QCheckBox::clicked, this, &frmOptions::chkFixProjectFolder_Click);
    connect(chkShowKeyDefined, &QCheckBox::clicked, this, &frmOptions::chkShowKeyDefined_Click);
    connect(cmdKeyFocusSmaller, &QPushButton::clicked, this, &frmOptions::cmdKeyFocusSmaller_Click);
    connect(cmdKeyFocusBigger, &QPushButton::clicked, this, &frmOptions::cmdKeyFocusBigger_Click);
    connect(cmdProjectFolder, &QPushButton::clicked, this, &frmOptions::cmdProjectFolder_Click);
    connect(cmdFocusColor, &QPushButton::clicked, this, &frmOptions::cmdFocusColor_Click);
    connect(cmdDirectInputColor, &QPushButton::clicked, this,
            &frmOptions::cmdDirectInputColor_Click);
    connect(cmdWorkspaceColor, &QPushButton::clicked, this, &frmOptions::cmdWorkspaceColor_Click);
    connect(cmdKeyDefinedColor, &QPushButton::clicked, this, &frmOptions::cmdKeyDefinedColor_Click);
    // The activated signal is sent for a choice by the user and not for setCurrentIndex, so
    // loading a stored style does not trigger the host.
    connect(cmbVisualStyleToolbar, qOverload<int>(&QComboBox::activated), this,
            &frmOptions::cmbVisualStyleToolbar_Click);
    connect(cmbVisualStyleDockingWindow, qOverload<int>(&QComboBox::activated), this,
            &frmOptions::cmbVisualStyleDockingWindow_Click);
}

QString frmOptions::text(std::int32_t id) const {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// Reads a stored text in a form fit for display and conversion. A missing value gives an empty
// text, a long one is cut to 256 characters, and blanks at both ends are removed.
QString frmOptions::ReadText(const char* key, const QString& name) {
    QString value = clsRegistry()
                        .ReadValue(model::HKEY_CURRENT_USER, QLatin1String(key), name)
                        .value_or(QString());
    value = value.left(kMaxValueLength);
    // The text ends at the first zero character: "12", a zero and "xx" become "12". Otherwise the
    // rest would make the number unreadable.
    if (const qsizetype zero = value.indexOf(QChar(0)); zero >= 0) {
        value.truncate(zero);
    }
    return value.trimmed();
}

// Prepares the dialog for showing. The lists have to be filled before LoadParameters runs, because
// it selects entries in them by index or by text.
void frmOptions::Load() {
    sstOptionTab->setCurrentIndex(0); // 1
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));

    cmbDefaultZoom->clear(); // 2
    // Gives 20 entries from " 200%" down to " 10%". LoadParameters builds its search text with the
    // same blank and percent sign, so both places must change together.
    for (int level = 200; level >= 10; level -= 10) {
        cmbDefaultZoom->addItem(QStringLiteral(" %1%").arg(level));
    }
    cmbVisualStyleToolbar->clear();
    for (const ToolbarStyleDef& style : ToolbarStyles()) {
        cmbVisualStyleToolbar->addItem(QLatin1String(style.name));
    }
    cmbVisualStyleDockingWindow->clear();
    for (const DockStyleDef& style : DockWindowStyles()) {
        cmbVisualStyleDockingWindow->addItem(QLatin1String(style.name));
    }
    cmbXElementSize->clear();
    for (const int id : kXSizeTexts) {
        cmbXElementSize->addItem(text(id));
    }

    // The options come first because LoadParameters calls chkShowKeyDefined_Click, which reads a
    // check box that is set here.
    LoadOptions();    // 3
    LoadParameters(); // 4
    // 5: the boxes that only the old single-user systems could not serve stay enabled here.
    chkDisableLowLevelKeys->setEnabled(true);
    chkShowXLabel->setEnabled(true);

    const QSize designed(kWidthTwips / kTwipsPerPixel, kHeightTwips / kTwipsPerPixel);
    // The larger of the designed and the needed size is taken for width and height separately.
    // This comes after the texts are filled in, so a long translation makes the dialog grow.
    setFixedSize(designed.expandedTo(sizeHint()));
}

// Sets the check boxes from the stored values and tells the user when the key is missing or a
// value is unfit. Load carries on with the parameters in either case.
void frmOptions::LoadOptions() {
    if (!clsRegistry().KeyExists(model::HKEY_CURRENT_USER,
                                 QLatin1String(clsRegistry::KeyOptions))) {
        dialogs::critical(this, text(6002), text(167));
        return;
    }
    try {
        for (const OptionDef& option : kOptionsLoadOrder) {
            const qlonglong value =
                NumberOrThrow(ReadText(clsRegistry::KeyOptions, QLatin1String(option.name)));
            if (!option.box) {
                // This value has no box to show it and is kept as a number until SaveOptions
                // writes it back.
                m_themeColors = static_cast<int>(value);
                continue;
            }
            // A check box takes 0 (off) or 1 (on); any other number is a value it cannot show.
            if (value != 0 && value != 1) {
                throw LoadError{};
            }
            (this->*option.box)->setChecked(value == 1);
            // Setting a box in code does not run its click handler, so the controls that depend on
            // it are adjusted here. The defined-key box follows in LoadParameters, once its colour
            // is known.
            if (option.box == &frmOptions::chkShowXLabel) {
                chkShowXLabel_Click();
            } else if (option.box == &frmOptions::chkFixProjectFolder) {
                chkFixProjectFolder_Click();
            }
        }
    } catch (const LoadError&) {
        // The boxes set before the bad value keep their new state, and those after it stay as they
        // were.
        dialogs::critical(this, text(6002), text(10838));
    }
}

// Fills the controls in a fixed order and gives up at the first number that cannot be read, so the
// controls after it keep the state they had.
void frmOptions::LoadParameters() {
    const auto read = [](const char* name) {
        return ReadText(clsRegistry::KeyParameters, QLatin1String(name));
    };
    try {
        const qlonglong xSize = NumberOrThrow(read("SizeOfXElement"));
        // A number outside 0 to 2 leaves the box without a selection. OK_Click then asks for a
        // choice before it saves.
        cmbXElementSize->setCurrentIndex(xSize >= 0 && xSize < 3 ? static_cast<int>(xSize) : -1);
        // A missing width reads as 0 and is raised to 1 by the preview.
        linFocusPreview->setLineWidth(static_cast<int>(NumberOrThrow(read("FocusWidth"))));
        linFocusPreview->setOleColor(static_cast<std::int32_t>(NumberOrThrow(read("FocusColor"))));
        picDirectInputColor->setOleColor(
            static_cast<std::int32_t>(NumberOrThrow(read("DirectInputFocusColor"))));
        picWorkspaceColor->setOleColor(
            static_cast<std::int32_t>(NumberOrThrow(read("WorkSpaceColor"))));
        // The colour is kept beside the box as well, because chkShowKeyDefined_Click sets it again
        // whenever the check box is on.
        m_keyDefinedColor = static_cast<std::int32_t>(NumberOrThrow(read("KeyDefinedColor")));
        picKeyDefined->setOleColor(m_keyDefinedColor);
        chkShowKeyDefined_Click();
        const QString zoom = read("Zoomfactor");
        // The entries carry a leading blank; a stored number that is not one shows as it is.
        const int entry = cmbDefaultZoom->findText(QStringLiteral(" %1%").arg(zoom));
        if (entry >= 0) {
            cmbDefaultZoom->setCurrentIndex(entry);
        } else {
            // A stored 105 matches no entry and appears as "105%". Saving cuts the percent sign
            // again, so the number survives.
            ShowText(cmbDefaultZoom, zoom + QLatin1Char('%'));
        }
        txtProjectFolder->setText(read("DefaultProjectPath"));
        ShowText(cmbVisualStyleToolbar, read("ToolbarStyle"));
        ShowText(cmbVisualStyleDockingWindow, read("DockWindowStyle"));
    } catch (const LoadError&) {
        // Unreadable parameters stop the loading without a message.
    }
}

// Keeps the combo boxes from reacting to typing: returning true swallows a key press, so a letter
// does not jump to another entry. The keys listed below pass, as do all events other than key
// presses.
bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
            // Tab and Escape are not typing: they move on or close the dialog.
            return QDialog::eventFilter(watched, event);
        default:
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Puts the focus on a chosen control of the clicked page. The cases have to follow the order in
// which the constructor adds the pages.
void frmOptions::Tab_Click(int index) {
    QWidget* first = nullptr;
    switch (index) {
    case 0:
        first = chkUseProjectWizard;
        break;
    case 1:
        first = cmdKeyFocusBigger;
        break;
    case 2:
        first = cmdProjectFolder;
        break;
    case 3:
        first = chkCheckResolution;
        break;
    case 4:
        first = chkWindowsCESupport;
        break;
    default:
        return;
    }
    // The page is switched first, so that the control is on the visible page when it takes the
    // focus.
    sstOptionTab->setCurrentIndex(index);
    // The folder button, for one, is disabled while its check box is off. The focus then stays
    // where it is.
    if (first->isEnabled()) {
        first->setFocus();
    }
}

void frmOptions::chkShowXLabel_Click() {
    fraXSize->setEnabled(chkShowXLabel->isChecked());
}

// Also called by LoadOptions, so the field and its button match the stored state from the start.
void frmOptions::chkFixProjectFolder_Click() {
    const bool on = chkFixProjectFolder->isChecked();
    txtProjectFolder->setEnabled(on);
    cmdProjectFolder->setEnabled(on);
}

// Called on a click and once from LoadParameters. While the box is off, the colour box turns grey
// by itself through its change event.
void frmOptions::chkShowKeyDefined_Click() {
    const bool on = chkShowKeyDefined->isChecked();
    picKeyDefined->setEnabled(on);
    cmdKeyDefinedColor->setEnabled(on);
    if (on) {
        picKeyDefined->setOleColor(m_keyDefinedColor);
    }
}

void frmOptions::cmdKeyFocusSmaller_Click() {
    // The preview holds the current width and limits it, so at 1 this has no effect.
    linFocusPreview->setLineWidth(linFocusPreview->lineWidth() - 1);
}

void frmOptions::cmdKeyFocusBigger_Click() {
    linFocusPreview->setLineWidth(linFocusPreview->lineWidth() + 1);
}

void frmOptions::cmdProjectFolder_Click() {
    const QString folder = dialogs::pickFolder(this, text(5222), txtProjectFolder->text());
    // An empty result means that no folder was chosen, and the present one stays.
    if (!folder.isEmpty()) {
        txtProjectFolder->setText(folder);
    }
}

// Runs the colour dialog for any of the colour controls. get supplies the start colour, and set is
// called on acceptance alone, both in the stored number format, so the callers need no conversion.
void frmOptions::PickColor(const std::function<std::int32_t()>& get,
                           const std::function<void(std::int32_t)>& set) {
    QColorDialog picker(FromOleColor(get()), this);
    if (dialogs::execDialog(picker) == QDialog::Accepted) {
        set(ToOleColor(picker.currentColor()));
    }
}

// Changes the preview alone. SaveParameters later reads the colour from there, as it does for the
// colour boxes below.
void frmOptions::cmdFocusColor_Click() {
    PickColor([this] { return linFocusPreview->oleColor(); },
              [this](std::int32_t c) { linFocusPreview->setOleColor(c); });
}

void frmOptions::cmdDirectInputColor_Click() {
    PickColor([this] { return picDirectInputColor->oleColor(); },
              [this](std::int32_t c) { picDirectInputColor->setOleColor(c); });
}

void frmOptions::cmdWorkspaceColor_Click() {
    PickColor([this] { return picWorkspaceColor->oleColor(); },
              [this](std::int32_t c) { picWorkspaceColor->setOleColor(c); });
}

void frmOptions::cmdKeyDefinedColor_Click() {
    PickColor([this] { return picKeyDefined->oleColor(); },
              [this](std::int32_t c) { picKeyDefined->setOleColor(c); });
}

// Applies the chosen style at once through the host. Redrawing is switched off around the change
// and has to be switched on again on the way out, so an early return must not be added between the
// two.
void frmOptions::cmbVisualStyleToolbar_Click(int index) {
    const QString name = cmbVisualStyleToolbar->itemText(index);
    if (m_host.SetRedraw) {
        m_host.SetRedraw(false);
    }
    for (const ToolbarStyleDef& style : ToolbarStyles()) {
        if (name == QLatin1String(style.name)) {
            // Remembered even when the host has no callback for the style, because SaveOptions
            // writes it as UseThemeColors.
            m_themeColors = style.themeColors;
            if (m_host.SetToolbarStyle) {
                m_host.SetToolbarStyle(style.number, style.themeColors != 0);
            }
        }
    }
    if (m_host.SetRedraw) {
        m_host.SetRedraw(true);
    }
}

// Works like the toolbar choice but has no theme flag to remember. The name is stored later by
// SaveParameters.
void frmOptions::cmbVisualStyleDockingWindow_Click(int index) {
    const QString name = cmbVisualStyleDockingWindow->itemText(index);
    if (m_host.SetRedraw) {
        m_host.SetRedraw(false);
    }
    for (const DockStyleDef& style : DockWindowStyles()) {
        if (name == QLatin1String(style.name) && m_host.SetDockWindowStyle) {
            m_host.SetDockWindowStyle(style.number);
        }
    }
    if (m_host.SetRedraw) {
        m_host.SetRedraw(true);
    }
}

// Writes the options one by one and stops at the first refused write. Values written before that
// stay written. A missing key counts as a failure and is not created here.
bool frmOptions::SaveOptions() {
    const clsRegistry registry;
    const QString key = QLatin1String(clsRegistry::KeyOptions);
    if (!registry.KeyExists(model::HKEY_CURRENT_USER, key)) {
        return false;
    }
    for (const char* name : kOptionsSaveOrder) {
        const OptionDef& option = OptionNamed(name);
        // A box gives 1 or 0, the same two numbers that LoadOptions accepts. The entry without a
        // box writes the remembered theme flag.
        const int value = option.box ? ((this->*option.box)->isChecked() ? 1 : 0) : m_themeColors;
        if (!registry.WriteValue(model::HKEY_CURRENT_USER, key, QLatin1String(option.name),
                                 QString::number(value))) {
            return false;
        }
    }
    return true;
}

// Writes the parameters in sequence and returns false at the first refusal, leaving the later ones
// at their old values.
bool frmOptions::SaveParameters() {
    const clsRegistry registry;
    const QString key = QLatin1String(clsRegistry::KeyParameters);
    const auto write = [&](const char* name, const QString& value) {
        return registry.WriteValue(model::HKEY_CURRENT_USER, key, QLatin1String(name), value);
    };
    const QString xSize = cmbXElementSize->currentText();
    for (int n = 0; n < 3; ++n) {
        // The shown text is turned back into its position: when text 5225 is shown, 1 is stored.
        // Without a match nothing is written and the old number stays.
        if (xSize == text(kXSizeTexts[n]) && !write("SizeOfXElement", QString::number(n))) {
            return false;
        }
    }
    if (!write("FocusWidth", QString::number(linFocusPreview->lineWidth())) ||
        !write("FocusColor", QString::number(linFocusPreview->oleColor())) ||
        !write("DirectInputFocusColor", QString::number(picDirectInputColor->oleColor())) ||
        !write("WorkSpaceColor", QString::number(picWorkspaceColor->oleColor()))) {
        return false;
    }
    // While the check box is off the colour is not written, so the stored one is kept for the next
    // time it is switched on.
    if (chkShowKeyDefined->isChecked() &&
        !write("KeyDefinedColor", QString::number(picKeyDefined->oleColor()))) {
        return false;
    }
    // Cutting the last character removes the percent sign: " 100%" is stored as " 100". The chain
    // stops at the first write that fails.
    return write("Zoomfactor", cmbDefaultZoom->currentText().chopped(1)) &&
           write("DefaultProjectPath", txtProjectFolder->text()) &&
           write("ToolbarStyle", cmbVisualStyleToolbar->currentText()) &&
           write("DockWindowStyle", cmbVisualStyleDockingWindow->currentText());
}

// Checks the two boxes that must not be empty, saves both groups and closes the dialog only if
// every write succeeded.
void frmOptions::OK_Click() {
    if (cmbDefaultZoom->currentText().isEmpty() || cmbXElementSize->currentText().isEmpty()) {
        dialogs::information(this, text(6002), text(10011)); // 1
        return;
    }
    // Declared outside the block so that the hourglass is gone before a failure message appears.
    bool saved = false;
    {
        const WaitCursor hourglass; // 2
        // Keeps a second click from starting another save while this one is running.
        cmdOK->setEnabled(false);
        // The stored setting has to be read before SaveOptions overwrites it. The notice below
        // appears when the support goes from off to on, and not on each later OK.
        const bool ceWasOn =
            clsRegistry().LoadTavoraUserSpecificOption(model::enumWindowsCESupport);
        if (!ceWasOn && chkWindowsCESupport->isChecked()) { // 3
            dialogs::information(this, text(6002), text(10890));
        }
        // 4, 5: a refused write is told, and the dialog stays open so that nothing is lost.
        saved = SaveOptions() && SaveParameters();
        // The channels are refreshed after both groups are written, so a refresh that reads the
        // registry finds the new values.
        if (saved && m_host.RefreshChannels) { // 6
            m_host.RefreshChannels();
        }
        // Needed for the case where saving failed and the dialog stays open for another try.
        cmdOK->setEnabled(true); // 7
    }
    if (!saved) {
        dialogs::critical(this, text(6002), text(167));
        return;
    }
    accept();
}

// Closes without writing anything to the registry.
void frmOptions::Cancel_Click() {
    reject();
}

void frmOptions::Help_Click() {
    if (m_host.OpenOnlineHelp) {
        m_host.OpenOnlineHelp(kHelpTopic);
    }
}

} // namespace tav::editordialogs

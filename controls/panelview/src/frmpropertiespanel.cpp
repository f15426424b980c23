/*
 * Shows the properties of a unit in a modal dialog of three pages and lets the user change its
 * port number. ShowDevicePropertiesDialog makes its view the current one, then builds the dialog,
 * sets the highest accepted number, calls Load and runs it, in that order. The constructor creates
 * labels that hold "@number" text keys or nothing; Load translates the keys and fills in the
 * values of the current view, finding each label by its object name. OK checks the typed number
 * and writes it to the current view, while Cancel leaves the view as it was.
 */
#include "panelview/frmpropertiespanel.h"

#include "panelview/controllerpanelnumber.h"
#include "panelview/ctltavpanelviewer.h"

#include "common/file.h"
#include "element/helpscale.h"
#include "model/clshwcfileparser.h"
#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace tav::panelview {

namespace {

// Text numbers for LoadLanguageStringX. The captions written as "@number" in the constructor are
// not listed here, because TranslateAllTexts replaces them in place.
constexpr std::int32_t TextUnit = 2509;
constexpr std::int32_t TextResolutionUnknown = 10830;
constexpr std::int32_t TextResolutionNone = 10844;
constexpr std::int32_t TextNotANumber = 5814;
constexpr std::int32_t TextOutOfRange = 5815;
constexpr std::int32_t TextErrorTitle = 6001;

// The size of the unit's picture beside the title, in pixels.
constexpr int PictureSize = 64;

// Returns its argument so that a label can be created, named and handed to a layout in one
// expression. The name matters: Load looks labels up by it.
QLabel* named(QLabel* label, const char* name) {
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Both operands rounded to whole numbers, the quotient truncated toward zero; nullopt for a
// divisor that rounds to 0.
std::optional<std::int64_t> WholeQuotient(double dividend, double divisor) {
    // Rounding comes before the division: 14.6 by 15 gives 15 / 15 = 1, not 0. The quotient then
    // drops its fraction, so 1000 by 15 gives 66 and -1000 by 15 gives -66.
    const auto a = static_cast<std::int64_t>(std::nearbyint(dividend));
    const auto b = static_cast<std::int64_t>(std::nearbyint(divisor));
    // Integer division by 0 is undefined in C++, and a positive divisor below 0.5 has become 0 by
    // now.
    if (b == 0) {
        return std::nullopt;
    }
    return a / b;
}

// Shows an error with an OK button. It does not close the properties dialog, so after it the user
// can correct the number and try again.
void stopBox(QWidget* owner, const QString& text) {
    dialogs::MessageRequest request;
    request.icon = dialogs::Icon::Critical;
    request.title = model::clsLanguage().LoadLanguageStringX(TextErrorTitle);
    request.text = text;
    request.buttons = dialogs::Buttons::Ok;
    dialogs::messageBox(owner, request);
}

} // namespace

// Creates the widgets without reading the view, so the dialog has no values until Load has run.
// Qt::CustomizeWindowHint switches off the default title bar hints, which is why the title and the
// close button are requested one by one.
frmPropertiesPanel::frmPropertiesPanel(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPropertiesPanel"));
    setModal(true);
    // A text key like the captions below; Load translates it and then appends a further text to
    // it.
    setWindowTitle(QStringLiteral("@2500"));

    auto* outer = new QVBoxLayout(this);
    // Ties the dialog to its size hint: the user cannot resize it, and it adapts when Load hides
    // rows or the frame with the port number.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    m_sstPropertyTab = new QTabWidget(this);
    m_sstPropertyTab->setObjectName(QStringLiteral("sstPropertyTab"));
    outer->addWidget(m_sstPropertyTab);

    // Page 1: the unit and its port number.
    auto* general = new QWidget;
    auto* generalLayout = new QVBoxLayout(general);
    auto* title = new QHBoxLayout;
    auto* picture = named(new QLabel(general), "imgPanel");
    // The fixed size reserves the space even when the view has no picture to show.
    picture->setFixedSize(PictureSize, PictureSize);
    picture->setAlignment(Qt::AlignCenter);
    title->addWidget(picture);
    auto* labTitel = named(new QLabel(QStringLiteral("@2509"), general), "labTitel");
    QFont bold = labTitel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    labTitel->setFont(bold);
    title->addWidget(labTitel, 1);
    generalLayout->addLayout(title);
    auto* line = new QFrame(general);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    generalLayout->addWidget(line);
    auto* facts = new QWidget(general);
    // The grid has to be installed on the page before the first addRow, which fetches it from
    // page->layout().
    auto* factsLayout = new QGridLayout(facts);
    factsLayout->setContentsMargins(0, 0, 0, 0);
    addRow(facts, 0, "labTypeCaption", "@2510", "labType");
    addRow(facts, 1, "labnButtonsCaption", "@2514", "labnButtons");
    addRow(facts, 2, "labHWCFileNameCaption", "@2512", "labHWCFileName");
    addRow(facts, 3, "labHWCFileVersionCaption", "@2513", "labHWCFileVersion");
    addRow(facts, 4, "labExtOpt", "@10968", "labExtOptType");
    factsLayout->setColumnStretch(1, 1);
    generalLayout->addWidget(facts);

    // Groups everything about entering the port number, so that Load can show or hide it with one
    // call. cmdOK_Click also reads the hidden state of this frame to decide whether there is a
    // number to check.
    auto* frame = new QFrame(general);
    frame->setObjectName(QStringLiteral("shpManualDeviceAddressInput"));
    frame->setFrameShape(QFrame::StyledPanel);
    m_shpManualDeviceAddressInput = frame;
    auto* frameLayout = new QGridLayout(frame);
    frameLayout->addWidget(
        named(new QLabel(QStringLiteral("@2511"), frame), "labPanelNumberCaption"), 0, 0);
    m_txtPanelNumber = new QLineEdit(frame);
    m_txtPanelNumber->setObjectName(QStringLiteral("txtPanelNumber"));
    m_txtPanelNumber->setMaximumWidth(80);
    frameLayout->addWidget(m_txtPanelNumber, 0, 1, Qt::AlignLeft);
    auto* warning = named(new QLabel(frame), "imgWarning");
    warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    warning->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    frameLayout->addWidget(warning, 1, 0);
    auto* hint = named(new QLabel(QStringLiteral("@2520"), frame), "labHint");
    hint->setWordWrap(true);
    frameLayout->addWidget(hint, 1, 1);
    // Load shows this row when a number can be computed from the link connector and the port
    // number, and hides it otherwise.
    frameLayout->addWidget(named(new QLabel(QStringLiteral("@10706"), frame), "labQNTR"), 2, 0);
    frameLayout->addWidget(named(new QLabel(frame), "labQNTR2"), 2, 1);
    frameLayout->setColumnStretch(1, 1);
    generalLayout->addWidget(frame);
    generalLayout->addStretch(1);
    m_sstPropertyTab->addTab(general, QStringLiteral("@2505"));

    // Page 2: the extension connectors.
    auto* connectors = new QWidget;
    auto* connectorsLayout = new QVBoxLayout(connectors);
    auto* connectorRows = new QWidget(connectors);
    auto* connectorGrid = new QGridLayout(connectorRows);
    connectorGrid->setContentsMargins(0, 0, 0, 0);
    addRow(connectorRows, 0, "labExtensionConnectorsCaption", "@10766", "labExtensionConnectors");
    // Load composes these names from "labExtCon", the digits 1 to 4 and the ending "Device".
    // Renaming one here without changing Load makes its lookup return null.
    static const char* const connectorCaptions[] = {"labExtCon1", "labExtCon2", "labExtCon3",
                                                    "labExtCon4"};
    static const char* const connectorTexts[] = {"@10884", "@10885", "@10886", "@10887"};
    static const char* const connectorValues[] = {"labExtCon1Device", "labExtCon2Device",
                                                  "labExtCon3Device", "labExtCon4Device"};
    for (int k = 0; k < 4; ++k) {
        addRow(connectorRows, k + 1, connectorCaptions[k], connectorTexts[k], connectorValues[k]);
    }
    connectorGrid->setColumnStretch(1, 1);
    connectorsLayout->addWidget(connectorRows);
    connectorsLayout->addStretch(1);
    m_sstPropertyTab->addTab(connectors, QStringLiteral("@10888"));

    // Page 3: the display, position and size.
    auto* display = new QWidget;
    auto* displayLayout = new QVBoxLayout(display);
    auto* displayRows = new QWidget(display);
    auto* displayGrid = new QGridLayout(displayRows);
    displayGrid->setContentsMargins(0, 0, 0, 0);
    addRow(displayRows, 0, "labResolutionCaption", "@10829", "labResolutionDesc");
    addRow(displayRows, 1, "labPositionCaption", "@10878", "labPosition");
    addRow(displayRows, 2, "labDimensionCaption", "@10879", "labDimension");
    displayGrid->setColumnStretch(1, 1);
    displayLayout->addWidget(displayRows);
    displayLayout->addStretch(1);
    m_sstPropertyTab->addTab(display, QStringLiteral("@10889"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cmdOK = new QPushButton(QStringLiteral("@100"), this);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Pressing Enter in the number field therefore acts like a click on OK.
    m_cmdOK->setDefault(true);
    m_cmdCancel = new QPushButton(QStringLiteral("@101"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdHelp = new QPushButton(QStringLiteral("@103"), this);
    m_cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    for (QPushButton* button : {m_cmdOK, m_cmdCancel, m_cmdHelp}) {
        buttons->addWidget(button);
    }
    outer->addLayout(buttons);
    // As the dialog takes its size from the layout's hint, a minimum width on the first page keeps
    // the whole dialog from getting narrower than that page needs.
    general->setMinimumWidth(380);

    // OK goes through a check that may refuse to close the dialog, so it is not connected to
    // accept directly. Cancel needs no check.
    connect(m_cmdOK, &QPushButton::clicked, this, &frmPropertiesPanel::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmPropertiesPanel::cmdHelp_Click);
}

frmPropertiesPanel::~frmPropertiesPanel() = default;

// Adds a caption in column 0 and an empty value label in column 1. The cast is unchecked, so the
// page must already have a QGridLayout as its layout. The value label belongs to the page; the
// callers here ignore the returned pointer, since Load finds the label by name.
QLabel* frmPropertiesPanel::addRow(QWidget* page, int row, const char* captionName,
                                   const char* captionText, const char* valueName) {
    auto* grid = static_cast<QGridLayout*>(page->layout());
    grid->addWidget(named(new QLabel(QString::fromLatin1(captionText), page), captionName), row, 0);
    auto* value = named(new QLabel(page), valueName);
    // Lets the user mark a value, such as a file name, and copy it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, 1);
    return value;
}

// Must run after the constructor and before the dialog is shown. Translation comes first so that
// it meets the text keys alone; values filled in later, such as names from a hardware description
// file, do not pass through it. Without a current view the captions are translated and the values
// stay empty.
void frmPropertiesPanel::Load() {
    const model::clsLanguage language;
    // 1.
    language.TranslateAllTexts(this, QStringLiteral("@"));
    // Reads back the title that the translation has just replaced, so it has to follow that step.
    setWindowTitle(windowTitle() + QLatin1Char(' ') + language.LoadLanguageStringX(TextUnit));

    const ctlTAVPanelViewer* v = gobjCurrentPanelViewer();
    if (v == nullptr) {
        return;
    }
    // The name must be one the constructor gave to a QLabel: findChild returns null for any other,
    // and the result is dereferenced at once.
    const auto label = [this](const char* name) {
        return findChild<QLabel*>(QString::fromLatin1(name));
    };
    const auto show = [&](const char* name, bool visible) { label(name)->setVisible(visible); };
    try {
        const model::clsHWCFileParser parser;
        // 2. The help file is found when help is asked for (element::ShowHelpTopic).
        if (!v->PanelPicture().isNull()) {
            label("imgPanel")
                ->setPixmap(QPixmap::fromImage(v->PanelPicture().scaled(
                    PictureSize, PictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        }
        // 3.
        label("labType")->setText(
            !v->PanelType().isEmpty() ? v->PanelType() : parser.Get_Longname(v->HWCFileName()));
        // 4.
        const double tppX = element::TwipsPerPixelX();
        const double tppY = element::TwipsPerPixelY();
        // Dividing by the twips per pixel turns the view's values into whole pixels: at 15 twips
        // per pixel, 1510 gives 100. Horizontal values use the X factor and vertical ones the Y
        // factor, since the two may differ.
        const auto left = WholeQuotient(v->LeftNotScaled(), tppX);
        const auto top = WholeQuotient(v->TopNotScaled(), tppY);
        const auto width = WholeQuotient(v->WidthNotScaled(), tppX);
        const auto height = WholeQuotient(v->HeigthNotScaled(), tppY);
        // A quotient is missing when a twips factor rounds to 0. Load then ends here, and the
        // steps below do not run.
        if (!left || !top || !width || !height) {
            return;
        }
        label("labPosition")->setText(QStringLiteral("%1,%2").arg(*left).arg(*top));
        label("labDimension")->setText(QStringLiteral("%1x%2").arg(*width).arg(*height));
        // 5.
        const std::int32_t x = v->DisplayResolutionX();
        const std::int32_t y = v->DisplayResolutionY();
        // The test for -1 comes first, so -1 beside 0 counts as unknown. Values of 640 and 480
        // give "640x480", while 640 and 0 give the text for no resolution, because both have to be
        // non-zero to form a size.
        QString resolution;
        if (x == -1 || y == -1) {
            resolution = language.LoadLanguageStringX(TextResolutionUnknown);
        } else if (x != 0 && y != 0) {
            resolution = QStringLiteral("%1x%2").arg(x).arg(y);
        } else {
            resolution = language.LoadLanguageStringX(TextResolutionNone);
        }
        label("labResolutionDesc")->setText(resolution);
        // 6.
        for (int k = 1; k <= 4; ++k) {
            // 0 hides the caption and the value together; any other number is shown as it is. For
            // k = 2 the labels are labExtCon2 and labExtCon2Device.
            const std::int32_t attached = v->ExtensionConnectorConnectedPanel(k);
            const QByteArray captionName = QByteArrayLiteral("labExtCon") + QByteArray::number(k);
            const QByteArray valueName = captionName + QByteArrayLiteral("Device");
            show(captionName.constData(), attached != 0);
            show(valueName.constData(), attached != 0);
            if (attached != 0) {
                label(valueName.constData())->setText(QString::number(attached));
            }
        }
        // 7.
        const bool option = v->DeviceType() == 3;
        show("labExtOpt", option);
        show("labExtOptType", option);
        // The extension option's file name is looked up for device type 3 alone; for other types
        // the row is hidden and its value stays empty.
        if (option) {
            label("labExtOptType")->setText(parser.Get_Longname(v->ExtOptHWCFileName()));
        }
        // 8.
        m_txtPanelNumber->setText(QString::number(v->PanelNumber()));
        // 9.
        label("labHWCFileName")->setText(common::File().Path2Name(v->HWCFileName()));
        label("labHWCFileVersion")->setText(v->HWCFileVersion());
        label("labnButtons")->setText(QString::number(v->nButtonsOnPanel()));
        label("labExtensionConnectors")->setText(QString::number(v->nExtensionConnectors()));
        // 10. Computed once: it does not follow edits of the number.
        const std::optional<std::int32_t> number =
            IsKnownLinkConnector(v->LinkConnector())
                ? ControllerPanelNumber(v->LinkConnector(), v->PanelNumber())
                : std::nullopt;
        // An unknown link connector and a port number for which ControllerPanelNumber gives no
        // result both hide the row.
        show("labQNTR", number.has_value());
        show("labQNTR2", number.has_value());
        if (number) {
            label("labQNTR2")->setText(QString::number(*number));
        }
        // 11.
        m_shpManualDeviceAddressInput->setVisible(model::clsRegistry().LoadTavoraUserSpecificOption(
            model::enumManualDeviceAddressConfig));
        // 12.
        m_sstPropertyTab->setCurrentIndex(0);
    } catch (const std::exception&) {
        // The dialog shows what was filled.
    }
}

// Reads a decimal number with optional sign, fraction and exponent, surrounded by blanks or tabs
// at most, and rounds it to a whole number with halves going to the even neighbour. "12" gives 12,
// "2.5" gives 2, "3.5" gives 4 and "1e2" gives 100; an empty text, "12a" and "1,5" give nullopt.
std::optional<double> frmPropertiesPanel::NumericValue(const QString& text) {
    // Static, so the pattern is built on the first call and reused afterwards.
    static const QRegularExpression numeric(
        QStringLiteral(R"(^[ \t]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][+-]?[0-9]+)?)[ \t]*$)"));
    const QRegularExpressionMatch match = numeric.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // QString::toDouble reads the C locale's form whatever the user's locale is; a value too
    // large for a double reads as infinite, which no range accepts.
    double value = match.captured(1).toDouble(&ok);
    // The pattern has already accepted the form, so a failure here concerns the size of the value.
    // Keeping it as an infinity with its sign makes cmdOK_Click report "1e999" as out of range and
    // not as something that is no number.
    if (!ok) {
        value = match.captured(1).startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL;
    }
    return std::nearbyint(value);
}

void frmPropertiesPanel::cmdOK_Click() {
    // A hidden number is nothing the user can change or be told about.
    if (m_shpManualDeviceAddressInput->isHidden()) {
        // isHidden reflects that Load hid the frame itself. isVisible would also be false while
        // another page is in front, and the number would then go unchecked.
        accept();
        return;
    }
    const model::clsLanguage language;
    const std::optional<double> n = NumericValue(m_txtPanelNumber->text());
    // Returning without accept keeps the dialog open with the user's text unchanged.
    if (!n) {
        stopBox(this, language.LoadLanguageStringX(TextNotANumber));
        return;
    }
    // The comparison is done in double, before any conversion to an integer, because an infinite
    // or very large value has no integer form. The value is already rounded: with a maximum of 8,
    // "8.4" arrives as 8 and passes, while "0.5" arrives as 0 and is refused.
    if (!(*n >= 1 && *n <= lngMaximumVextraPortNumber)) {
        stopBox(this, language.LoadLanguageStringX(TextOutOfRange) +
                          QString::number(lngMaximumVextraPortNumber));
        return;
    }
    // Without a current view there is nothing to write to, and the dialog still closes as
    // accepted.
    if (ctlTAVPanelViewer* v = gobjCurrentPanelViewer()) {
        // The value is whole and within the range checked above, so the cast loses nothing.
        v->setPanelNumber(static_cast<std::int32_t>(*n));
    }
    accept();
}

void frmPropertiesPanel::cmdHelp_Click() {
    element::ShowHelpTopic(HelpContext);
}

// F1 without modifiers does the same as the help button. Everything else must reach QDialog, which
// handles Escape and Enter.
void frmPropertiesPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        cmdHelp_Click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- The panel view's member ------------------------------------------------------------------

std::int32_t ctlTAVPanelViewer::ShowDevicePropertiesDialog() {
    // Set before the dialog is built, because Load and cmdOK_Click reach the view through this
    // shared reference and not through a parameter.
    gobjCurrentPanelViewer() = this;
    // The host's number of units, read by name: the highest port number the dialog accepts.
    const QVariant panels = parent() != nullptr ? parent()->property("Panels") : QVariant();
    bool ok = false;
    const int maximum = panels.toInt(&ok);
    // Without a parent, without the property or with a value that is not a number there is no
    // upper limit to check against, so the dialog is not opened and the result is 1.
    if (!panels.isValid() || !ok) {
        return 1;
    }
    frmPropertiesPanel dialog(m_ParentWindow);
    // Needed before the dialog runs, as cmdOK_Click compares against it and names it in the error
    // text.
    dialog.lngMaximumVextraPortNumber = maximum;
    dialog.Load();
    dialogs::execDialog(dialog);
    unsetCursor();
    // OK and Cancel give the same result: 0 says that the dialog was shown, not that the number
    // changed.
    return 0;
}

} // namespace tav::panelview

/*
 * Builds a read-only dialog with the hardware numbers of the element currently being edited. The
 * constructor creates a fixed set of line pairs and then calls load, which hides them all and
 * shows as many as the element's type needs, through ShowImage and ShowNumberLine. The element
 * comes from the shared editing state, so it must be set there before the dialog is constructed.
 */
#include "wizard/propertiesbutton.h"

#include "wizardpictures.h"

#include "element/ctltavbaseelement.h"
#include "element/modconstants.h"

#include "model/clslanguage.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tav::element {

namespace {

constexpr int TextCaptionSuffix = 2501;
constexpr int TextButtonNumber = 2503;
constexpr int TextLedNumber = 2504;
constexpr int TextKeyTitle = 10859;
constexpr int TextKeyWithLedTitle = 10860;
constexpr int TextLedTitle = 10861;
constexpr int TextKeySwitchTitle = 10862;
constexpr int TextNumber = 10863;
// Switch position n (0-7) of a key switch is described by text 10864 + n.
constexpr int TextFirstSwitchPosition = 10864;

QString languageText(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

} // namespace

frmPropertiesButton::frmPropertiesButton(QWidget* owner) : QDialog(owner) {
    // A close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("@2500"));

    // These keys must match the ones load passes to ShowImage, because the pictures are looked up
    // by them.
    for (const char* key : {"BUTTON", "KEYSWITCH", "LED"}) {
        ilsImageList.insert(QLatin1String(key), pictures::ElementKindPicture(QLatin1String(key)));
    }

    auto* page = new QVBoxLayout(this);
    // The fixed-size constraint makes the dialog follow its size hint, so the user cannot resize
    // it.
    page->setSizeConstraint(QLayout::SetFixedSize);
    auto* header = new QHBoxLayout;
    imgProperty = new QLabel(this);
    imgProperty->setFixedSize(32, 32);
    labTitel = new QLabel(this);
    QFont bold = labTitel->font();
    bold.setBold(true);
    labTitel->setFont(bold);
    header->addWidget(imgProperty);
    header->addWidget(labTitel, 1);
    page->addLayout(header);

    SSTab1 = new QTabWidget(this);
    auto* tab = new QWidget(SSTab1);
    auto* lines = new QGridLayout(tab);
    lines->setColumnMinimumWidth(1, 60);
    for (int i = 0; i < LineCount; ++i) {
        labNumberDescription[i] = new QLabel(tab);
        labHardwareNumber[i] = new QLabel(tab);
        labHardwareNumber[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lines->addWidget(labNumberDescription[i], i, 0);
        lines->addWidget(labHardwareNumber[i], i, 1);
    }
    // The empty row below the last line takes the spare height, which keeps the shown lines
    // together at the top.
    lines->setRowStretch(LineCount, 1);
    SSTab1->addTab(tab, QStringLiteral("@2505"));
    SSTab1->setMinimumWidth(260);
    page->addWidget(SSTab1);

    fraDummy = new QFrame(this);
    page->addWidget(fraDummy);

    load();
}

// Halves the stored number, rounding a half to the even neighbour: 6 gives 3, 5 gives 2 (from
// 2.5), 7 gives 4 (from 3.5), and -1 gives 0.
std::int32_t frmPropertiesButton::ShownLedNumber(std::int32_t hardwareNumberLed) {
    // Integer arithmetic: the floor of n / 2, and for an odd n the even one of it and the next.
    const std::int64_t n = hardwareNumberLed;
    // Division in C++ truncates toward zero, so negative values are negated, rounded up and
    // negated back to get the floor: -3 gives -(4 / 2) = -2. The 64-bit type keeps -n from
    // overflowing for the smallest 32-bit value.
    const std::int64_t floorHalf = n >= 0 ? n / 2 : -((-n + 1) / 2);
    if (n % 2 == 0 || floorHalf % 2 == 0) {
        return static_cast<std::int32_t>(floorHalf);
    }
    return static_cast<std::int32_t>(floorHalf + 1);
}

void frmPropertiesButton::load() {
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    // Appended only after translation, since until then the title is the bare key "@2500".
    setWindowTitle(windowTitle() + u' ' + languageText(TextCaptionSuffix));
    // Only the lines the element needs are shown, from the top.
    for (int i = 0; i < LineCount; ++i) {
        labNumberDescription[i]->hide();
        labHardwareNumber[i]->hide();
    }
    const ctlTAVBaseElement* ctl = EditingState().gctlActualBaseElement.data();
    // Without a current element the dialog still opens, with its lines hidden and no picture or
    // heading.
    if (ctl == nullptr) {
        return;
    }
    switch (ctl->ElementType()) {
    case Led:
        ShowImage(QStringLiteral("LED"));
        labTitel->setText(languageText(TextLedTitle));
        ShowNumberLine(0, languageText(TextNumber), ShownLedNumber(ctl->HardwareNumberLed()));
        break;
    case Oval:
    case Rect:
        ShowImage(QStringLiteral("BUTTON"));
        labTitel->setText(languageText(TextKeyTitle));
        ShowNumberLine(0, languageText(TextNumber), ctl->HardwareNumberButton());
        break;
    case OvalLed:
    case RectLed:
        ShowImage(QStringLiteral("BUTTON"));
        labTitel->setText(languageText(TextKeyWithLedTitle));
        ShowNumberLine(0, languageText(TextButtonNumber), ctl->HardwareNumberButton());
        ShowNumberLine(1, languageText(TextLedNumber), ShownLedNumber(ctl->HardwareNumberLed()));
        break;
    case Key:
    case OvalKeySwitch: {
        ShowImage(QStringLiteral("KEYSWITCH"));
        labTitel->setText(languageText(TextKeySwitchTitle));
        int line = 0;
        for (int position = 0; position < LineCount; ++position) {
            const std::int32_t number =
                position == 0 ? ctl->HardwareNumberKey() : ctl->HardwareNumberKeyN(position);
            if (number != -1) {
                ShowNumberLine(line++, languageText(TextFirstSwitchPosition + position), number);
            }
        }
        break;
    }
    default:
        break;
    }
}

void frmPropertiesButton::ShowImage(const QString& key) {
    m_imageKey = key;
    imgProperty->setPixmap(ilsImageList.value(key));
}

// The line index is not checked, so callers must keep it from 0 to LineCount - 1. Both labels need
// show() because load has hidden them explicitly.
void frmPropertiesButton::ShowNumberLine(int line, const QString& description, std::int32_t value) {
    labNumberDescription[line]->setText(description);
    labHardwareNumber[line]->setText(QString::number(value));
    labNumberDescription[line]->show();
    labHardwareNumber[line]->show();
}

} // namespace tav::element

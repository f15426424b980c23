/*
 * Builds the frame the wizard pages share and supplies what they call for translation, placement
 * in twips, cancelling and context help. The constructor lays out band, body and footer with "@"
 * captions; a derived page fills body() and buttonRow() and then calls Translate(), which settles
 * the size. The element and the wizard position are read from EditingState() at each call, so no
 * pointer to the element is kept here. CancelLaterPage() restores the saved definition, while
 * CloseByProgram() closes the page and leaves the element as it is.
 */
#include "wizard/buttonwizardpage.h"

#include "wizardpictures.h"

#include "element/ctltavbaseelement.h"
#include "element/helpscale.h"
#include "element/modconstants.h"

#include "model/clslanguage.h"
#include "model/clsregistry.h"

#include "platform/launcher.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariant>

#include <cmath>

namespace tav::element {

namespace {

// Uses the horizontal resolution for heights as well. At 15 twips per pixel 1440 twips give 96
// pixels, and 40 twips give 2.67, rounded to 3.
int twipsToPixels(double twips) {
    return static_cast<int>(std::nearbyint(twips / TwipsPerPixelX()));
}

// The way back, rounded to whole twips: at 15 twips per pixel, 100 pixels are 1500 twips.
std::int32_t pixelsToTwips(int pixels) {
    return static_cast<std::int32_t>(std::nearbyint(pixels * TwipsPerPixelX()));
}

} // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    setPalette(palette);
}

// A click counts when the left button is released inside the label, so dragging off it before
// letting go cancels the click, as on a button.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

ButtonWizardPage::ButtonWizardPage(QWidget* owner, const QString& titleCaption,
                                   const QString& descriptionCaption)
    : QDialog(owner) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(QStringLiteral("@2900"));

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Ties the page to its layout's size hint: the user cannot resize it, and it grows by itself
    // when a translated text is longer than its "@" caption.
    page->setSizeConstraint(QLayout::SetFixedSize);

    // The white title band.
    shpBackGround = new QFrame(this);
    shpBackGround->setAutoFillBackground(true);
    QPalette white = shpBackGround->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    shpBackGround->setPalette(white);
    auto* band = new QHBoxLayout(shpBackGround);
    band->setContentsMargins(12, 8, 12, 8);
    auto* texts = new QVBoxLayout;
    labTitel = new QLabel(titleCaption, shpBackGround);
    QFont bold = labTitel->font();
    bold.setBold(true);
    labTitel->setFont(bold);
    labDescription = new QLabel(descriptionCaption, shpBackGround);
    labDescription->setWordWrap(true);
    texts->addWidget(labTitel);
    texts->addWidget(labDescription);
    texts->addStretch();
    band->addLayout(texts, 1);
    imgTitlePic = new QLabel(shpBackGround);
    const QSize designed(twipsToPixels(TitlePictureWidthTwips),
                         twipsToPixels(TitlePictureHeightTwips));
    imgTitlePic->setFixedSize(designed);
    imgTitlePic->setPixmap(pictures::TitlePicture(designed));
    band->addWidget(imgTitlePic, 0, Qt::AlignTop);
    page->addWidget(shpBackGround);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    page->addWidget(separator);

    auto* content = new QWidget(this);
    // All pages of the wizard come up at least this size, so that Next and Back do not jump.
    content->setMinimumSize(twipsToPixels(BodyMinimumWidthTwips),
                            twipsToPixels(BodyMinimumHeightTwips));
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(16, 12, 16, 12);
    m_body = new QVBoxLayout;
    contentLayout->addLayout(m_body);
    contentLayout->addStretch();
    page->addWidget(content, 1);

    fraDummy = new QFrame(this);
    fraDummy->setFrameShape(QFrame::HLine);
    fraDummy->setFrameShadow(QFrame::Sunken);
    page->addWidget(fraDummy);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 8, 12, 10);
    labLimitations = new LinkLabel(QStringLiteral("@168"), this);
    footer->addWidget(labLimitations);
    footer->addStretch();
    m_buttons = new QHBoxLayout;
    footer->addLayout(m_buttons);
    page->addLayout(footer);

    connect(labLimitations, &LinkLabel::clicked, this, [] { ShowHelpTopic(LimitationsHelpTopic); });
    // Not a window shortcut: the page below a page would take F1 for itself.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this, nullptr, nullptr,
                             Qt::WidgetWithChildrenShortcut);
    connect(f1, &QShortcut::activated, this, &ButtonWizardPage::ShowContextHelp);
}

// May be nullptr at any call, so callers fetch the element anew and test it instead of keeping the
// pointer.
ctlTAVBaseElement* ButtonWizardPage::element() {
    return EditingState().gctlActualBaseElement.data();
}

// The size is adjusted after the texts are replaced, because the short "@" captions would give too
// small a page.
void ButtonWizardPage::Translate() {
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    adjustSize();
}

// The scaled-contents flag doubles as the mark that the stretch is done, so a second call changes
// nothing. With factor 1.25 at 15 twips per pixel the width is 1800 twips or 120 pixels, the
// height 1200 - 30 = 1170 twips or 78 pixels.
void ButtonWizardPage::ScaleTitlePicture() {
    if (imgTitlePic->hasScaledContents()) {
        return;
    }
    imgTitlePic->setScaledContents(true);
    const double factor = GetDpiScaleFactor();
    const QSize stretched(twipsToPixels(TitlePictureWidthTwips * factor),
                          twipsToPixels(TitlePictureHeightTwips * factor - 30));
    imgTitlePic->setFixedSize(stretched);
    imgTitlePic->setPixmap(pictures::TitlePicture(stretched));
}

int ButtonWizardPage::TwipsToPixels(double twips) {
    return twipsToPixels(twips);
}

void ButtonWizardPage::MoveToTwips(double left, double top) {
    move(twipsToPixels(left), twipsToPixels(top));
}

void ButtonWizardPage::MoveToWizardPosition() {
    const modConstants& state = EditingState();
    MoveToTwips(state.glngWizardLeft, state.glngWizardTop);
}

// pos() and move() both count the window frame, so a position read here and given to MoveToTwips()
// puts the page back in the same place.
std::int32_t ButtonWizardPage::LeftTwips() const {
    return pixelsToTwips(pos().x());
}

std::int32_t ButtonWizardPage::TopTwips() const {
    return pixelsToTwips(pos().y());
}

// QString::number writes plain digits without grouping, a form that page 1 can parse when it
// restores its place.
void ButtonWizardPage::SavePosition() const {
    const model::clsRegistry registry;
    const QString key = QLatin1String(model::clsRegistry::KeyParameters);
    registry.WriteValue(model::HKEY_CURRENT_USER, key,
                        model::clsRegistry::PositionValueName(model::ConfigDialogTop),
                        QString::number(TopTwips()));
    registry.WriteValue(model::HKEY_CURRENT_USER, key,
                        model::clsRegistry::PositionValueName(model::ConfigDialogLeft),
                        QString::number(LeftTwips()));
}

// The position is saved and the back mark cleared even when the element is gone. The cleared mark
// makes page 1's Forward(), which goes on once the later page has closed, end the wizard instead
// of staying open.
int ButtonWizardPage::CancelLaterPage() {
    SavePosition();
    int result = 0;
    if (ctlTAVBaseElement* ctl = element()) {
        ctl->SetZukBaseElementDefinition(EditingState().gudtSavedBaseElementInfo);
    } else {
        result = 1;
    }
    EditingState().gblnButtonWizardBack = false;
    return result;
}

// Goes straight to the base class's done(), so a page's own reject() with its cancel routine does
// not run.
void ButtonWizardPage::CloseByProgram() {
    QDialog::done(QDialog::Accepted);
}

void ButtonWizardPage::SetHelpContext(QWidget* widget, int topic) {
    widget->setProperty(HelpContextProperty, topic);
}

void ButtonWizardPage::ShowContextHelp() const {
    // Empty while key capture runs: F1 is then a key like any other.
    const QString helpFile = ApplicationHelpFile();
    if (helpFile.isEmpty()) {
        return;
    }
    // Without a focused widget the search starts at the page itself.
    const QWidget* focus = focusWidget() != nullptr ? focusWidget() : this;
    for (const QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
        const QVariant topic = w->property(HelpContextProperty);
        if (topic.isValid()) {
            launcher::openHelp(helpFile, topic.toInt());
            return;
        }
        // Tested after the lookup, so that the page's own topic still counts but the search does
        // not run on into the owner, which may be another page with a topic of its own. A control
        // without a topic on page 1 thus ends up at 2001.
        if (w == this) {
            return;
        }
    }
}

} // namespace tav::element

/*
 * Builds a fixed-size dialog that shows two counts of the project, its visible buttons and its
 * panels. The constructor places every widget by hand from twip values, which the helpers at the
 * top turn into pixels. Captions go in as @ numbers and are handed to the translation, and after
 * that the two counts are read from the view. They are read once, so an open dialog does not
 * follow later changes. ShowProjectStatistics is the way in and keeps the dialog on its stack
 * until execDialog returns.
 */
#include "systemview/frmproperties.h"

#include "systemview/ctltavsystemcreator.h"

#include "element/helpscale.h"
#include "model/clslanguage.h"
#include "platform/dialogs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>

#include <cmath>

namespace tav::systemview {

namespace {

// Twips to pixels along x and y.
int px(double twips) {
    // Rounds to the nearest pixel, halves to the even one in the default rounding mode. At 15
    // twips per pixel 5265 gives 351.
    return static_cast<int>(std::nearbyint(twips / element::TwipsPerPixelX()));
}
int py(double twips) {
    return static_cast<int>(std::nearbyint(twips / element::TwipsPerPixelY()));
}
QRect twipsRect(double left, double top, double width, double height) {
    return QRect(px(left), py(top), px(width), py(height));
}

} // namespace

frmProperties::frmProperties(const ctlTAVSystemCreator& view, QWidget* parent)
    : QDialog(parent), m_tab(new QTabWidget(this)), m_labNPanels(nullptr), m_labnButtons(nullptr),
      m_cmdOK(new QPushButton(QStringLiteral("@100"), this)) {
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(QStringLiteral("@2515"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    setFont(font);
    setFixedSize(px(5265), py(5805));

    m_tab->setObjectName(QStringLiteral("SSTab1"));
    m_tab->setGeometry(twipsRect(120, 120, 5055, 5175));
    auto* page = new QWidget;
    // The page is created without a parent; addTab hands it to the tab widget, which then owns it
    // and the labels on it.
    m_tab->addTab(page, QStringLiteral("@2518"));
    // Positions inside the tab control count from its top left; the page starts below the
    // tab strip.
    const int strip = m_tab->tabBar()->sizeHint().height();
    // Converts first and takes off the strip in whole pixels: at 15 twips per pixel and a strip of
    // 21 pixels, a top of 480 becomes 32 - 21 = 11.
    auto place = [&](QWidget* widget, double left, double top, double width, double height) {
        QRect r = twipsRect(left, top, width, height);
        r.translate(0, -strip);
        widget->setGeometry(r);
    };

    auto* icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("imgIcon"));
    // The style's picture may come smaller than the place; it is stretched to fill it.
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(px(480), py(480)));
    icon->setScaledContents(true);
    place(icon, 120, 480, 480, 480);

    auto* title = new QLabel(QStringLiteral("@2515"), page);
    title->setObjectName(QStringLiteral("labTitel"));
    QFont bold = font;
    bold.setBold(true);
    title->setFont(bold);
    place(title, 960, 600, 3735, 375);

    for (int top : {1080, 2160}) {
        auto* line = new QFrame(page);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        place(line, 120, top, 4695, 30);
    }

    auto label = [&](const QString& text, double top) {
        auto* caption = new QLabel(text, page);
        place(caption, 240, top, 3000, 240);
    };
    auto value = [&](const char* name, double top) {
        auto* result = new QLabel(page);
        result->setObjectName(QLatin1String(name));
        result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(result, 3840, top, 975, 240);
        return result;
    };
    label(QStringLiteral("@2516"), 1440);
    m_labNPanels = value("labNPanels", 1440);
    label(QStringLiteral("@2517"), 1680);
    m_labnButtons = value("labnButtons", 1680);

    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // The button is a child of the dialog and not of the page, so its place needs no correction
    // for the tab strip.
    m_cmdOK->setGeometry(twipsRect(3840, 5400, 1335, 375));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    // Must run after all captions exist and before the counts are filled in, so that it meets the
    // @ texts and not the figures.
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    m_labnButtons->setText(QString::number(view.RealVisibleButtonsInTheProject()));
    m_labNPanels->setText(QString::number(view.Panels()));
}

void ShowProjectStatistics(const ctlTAVSystemCreator& view) {
    frmProperties dialog(view, view.ParentWindow());
    dialogs::execDialog(dialog);
}

} // namespace tav::systemview

/*
 * Builds the small modeless dialog that shows the project name, the current unit and a progress
 * bar while a project is opened or saved. The shared base does all the work; the two derived forms
 * differ only in the text numbers they hand to its constructor. The code running the job creates a
 * form, fills the two value labels, calls ShowModeless and then moves the bar with Advance.
 */
#include "project/frmprogress.h"

#include <model/clslanguage.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace tav::project {

namespace {
constexpr std::int32_t kTextOpenCaption = 5700;
constexpr std::int32_t kTextProjectLabel = 5703;
constexpr std::int32_t kTextOpenCounterLabel = 5704;
constexpr std::int32_t kTextSaveCaption = 5707;
constexpr std::int32_t kTextSaveCounterLabel = 5708;

QString caption(std::int32_t id) {
    // Number 5700 gives "@5700", a placeholder for the translation at the end of the constructor.
    return QStringLiteral("@%1").arg(id);
}
} // namespace

ProjectProgressForm::ProjectProgressForm(QWidget* owner, std::int32_t captionText,
                                         std::int32_t counterText)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(caption(captionText));
    setModal(false);
    // Outside the task bar: a dialog with an owner has no entry of its own.
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(caption(kTextProjectLabel), this), 0, 0);
    labNameOftheProject = new QLabel(this);
    labNameOftheProject->setTextFormat(Qt::PlainText);
    grid->addWidget(labNameOftheProject, 0, 1);
    grid->addWidget(new QLabel(caption(counterText), this), 1, 0);
    labActualPanel = new QLabel(this);
    labActualPanel->setTextFormat(Qt::PlainText);
    grid->addWidget(labActualPanel, 1, 1);
    prbProgressBar = new QProgressBar(this);
    prbProgressBar->setTextVisible(false);
    prbProgressBar->setRange(0, 100);
    prbProgressBar->setValue(0);
    grid->addWidget(prbProgressBar, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(360);
    // Must follow the creation of the labels and the title, as it works on the texts they hold
    // now; the size is fixed afterwards so that it fits the translated texts.
    model::clsLanguage().TranslateAllTexts(this, QStringLiteral("@"));
    setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
    setCursor(Qt::WaitCursor);
}

void ProjectProgressForm::ShowModeless() {
    if (QWidget* owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        move(area.center() - rect().center());
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

QString ProjectProgressForm::LabelText(const QString& fileName) {
    // The labels show plain text, so an "&" needs no doubling to be shown once.
    QString shown = fileName;
    // A name of 20 characters stays whole; one of 21 becomes its first 20 plus three dots.
    if (shown.size() > 20) {
        shown = shown.left(20) + QStringLiteral("...");
    }
    return shown;
}

void ProjectProgressForm::Advance(int step) {
    // QProgressBar ignores a value beyond its range, so the sum is capped: at 98 of 100, a step of
    // 5 gives 100 instead of leaving the bar at 98.
    prbProgressBar->setValue(std::min(prbProgressBar->maximum(), prbProgressBar->value() + step));
}

frmOpen::frmOpen(QWidget* owner)
    : ProjectProgressForm(owner, kTextOpenCaption, kTextOpenCounterLabel) {}

frmSaveProject::frmSaveProject(QWidget* owner)
    : ProjectProgressForm(owner, kTextSaveCaption, kTextSaveCounterLabel) {}

} // namespace tav::project

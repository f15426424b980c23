/*
 * Shows the property pages of the selected files in one dialog, a tab for each file. Pages are
 * created up front but read their file only when their tab first comes to the front. A page
 * reports its first unsaved edit through its changed signal, which enables Apply; OK and Apply
 * both run applyChanged(), and OK closes the dialog only if that succeeds.
 */
#include "shellext/propertiesdialog.h"

#include "shellext/propertypage.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tav::shellext {
namespace {

constexpr qsizetype kMaxFiles = 100;
constexpr qsizetype kTitleLength = 24;

constexpr Bilingual kSingleTitle{"Key Configuration", "Tastenkonfiguration"};
constexpr Bilingual kOk{"OK", "OK"};
constexpr Bilingual kCancel{"Cancel", "Abbrechen"};
constexpr Bilingual kApply{"&Apply", "Ü&bernehmen"};

} // namespace

// Keeps the order given and stops after 100 accepted paths; skipped ones do not count. A path that
// does not exist passes, since only folders and other suffixes are refused.
QStringList propertyFiles(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        if (files.size() == kMaxFiles) {
            break;
        }
        const QFileInfo info(path);
        if (!info.isDir() && info.fileName().endsWith(QLatin1String(".lyt"), Qt::CaseInsensitive)) {
            files << path;
        }
    }
    return files;
}

QString pageTitle(const QString& path, bool severalFiles, Language language) {
    if (!severalFiles) {
        return kSingleTitle.in(language);
    }
    // Only the last suffix is dropped, so "a.b.lyt" gives "a.b", and the rest is cut to 24
    // characters.
    return QFileInfo(path).completeBaseName().left(kTitleLength);
}

LytPropertiesDialog::LytPropertiesDialog(const QStringList& files, Language language,
                                         QWidget* parent)
    : QDialog(parent) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    setWindowTitle(files.size() == 1 ? QFileInfo(files.front()).fileName()
                                     : kSingleTitle.in(language));
    tabs = new QTabWidget(this);
    tabs->setUsesScrollButtons(true);
    for (const QString& file : files) {
        auto* page =
            new LytPropertyPage(file, pageTitle(file, files.size() > 1, language), language, tabs);
        pages_.push_back(page);
        tabs->addTab(page, page->title());
        connect(page, &LytPropertyPage::changed, this, &LytPropertiesDialog::updateApply);
    }
    buttons = new QDialogButtonBox(this);
    cmdOk = buttons->addButton(kOk.in(language), QDialogButtonBox::AcceptRole);
    cmdCancel = buttons->addButton(kCancel.in(language), QDialogButtonBox::RejectRole);
    cmdApply = buttons->addButton(kApply.in(language), QDialogButtonBox::ApplyRole);
    cmdOk->setDefault(true);
    cmdApply->setEnabled(false);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        if (applyChanged()) {
            accept();
        }
    });
    // Cancel drops pending edits only; what Apply has already saved stays in the files.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdApply, &QPushButton::clicked, this, [this] { applyChanged(); });
    // A page is filled when it is first shown.
    connect(tabs, &QTabWidget::currentChanged, this, &LytPropertiesDialog::fillCurrent);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // The first tab became current before currentChanged was connected, so its page has to be
    // filled by hand.
    fillCurrent();
}

// A page is filled only once, so returning to a tab does not overwrite edits made there.
void LytPropertiesDialog::fillCurrent() {
    if (auto* page = qobject_cast<LytPropertyPage*>(tabs->currentWidget());
        page != nullptr && !page->isFilled()) {
        page->fill();
    }
}

// Pages are saved in tab order up to the first failure, which is brought to the front. Those
// before it stay saved, those after it keep their edits. A page that was never shown has no
// changes and is skipped.
bool LytPropertiesDialog::applyChanged() {
    for (LytPropertyPage* page : pages_) {
        if (page->isChanged() && !page->apply()) {
            tabs->setCurrentWidget(page);
            updateApply();
            return false;
        }
    }
    updateApply();
    return true;
}

// Looks at all pages, because saving one must not disable Apply while another still has edits.
void LytPropertiesDialog::updateApply() {
    bool any = false;
    for (const LytPropertyPage* page : pages_) {
        any |= page->isChanged();
    }
    cmdApply->setEnabled(any);
}

} // namespace tav::shellext

// The properties dialog: one tab per key configuration file with OK, Cancel and Apply.
#pragma once

#include "shellext/texts.h"

#include <QDialog>
#include <QStringList>

#include <vector>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace tav::shellext {

class LytPropertyPage;

// The files the dialog shows: every path that is not a folder and whose name ends in ".lyt" in
// any case, in the given order, at most the first 100.
QStringList propertyFiles(const QStringList& paths);

// The title of a file's tab: "Key Configuration" for a single file, else the file name without
// folder and extension, cut to 24 characters.
QString pageTitle(const QString& path, bool severalFiles, Language language);

class LytPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    // `files` as propertyFiles() gives them. Each page is filled when it is first shown.
    LytPropertiesDialog(const QStringList& files, Language language, QWidget* parent = nullptr);

    const std::vector<LytPropertyPage*>& pages() const { return pages_; }

    // Applies every changed page in order; at the first failure that page is shown and false
    // returned.
    bool applyChanged();

    QTabWidget* tabs = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdApply = nullptr;

private:
    void fillCurrent();
    void updateApply();

    std::vector<LytPropertyPage*> pages_;
};

} // namespace tav::shellext

// The progress windows of opening (frmOpen) and saving (frmSaveProject): the project's name, a
// counter of the units and a progress bar, without a close box and outside the task bar,
// centred on their owner and kept on top while the owner is disabled.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QProgressBar;

namespace tav::project {

class ProjectProgressForm : public QDialog {
    Q_OBJECT
public:
    // The caption and the counter's label are text numbers.
    ProjectProgressForm(QWidget* owner, std::int32_t captionText, std::int32_t counterText);

    // Shows the window without waiting, centred on its owner, on top.
    void ShowModeless();

    // The file name as the label shows it: longer than 20 characters cut to its first 20
    // followed by "..."; an "&" shows as it is.
    static QString LabelText(const QString& fileName);

    QLabel* labNameOftheProject = nullptr;
    QLabel* labActualPanel = nullptr;
    QProgressBar* prbProgressBar = nullptr;

    // Advances the bar by `step`, not beyond its maximum.
    void Advance(int step);
};

class frmOpen : public ProjectProgressForm {
    Q_OBJECT
public:
    explicit frmOpen(QWidget* owner);
};

class frmSaveProject : public ProjectProgressForm {
    Q_OBJECT
public:
    explicit frmSaveProject(QWidget* owner);
};

} // namespace tav::project

// The frame the two progress dialogs share: a picture, a bold sentence saying what runs, the
// "please wait" line, the progress bar and a Cancel button that can be pressed once.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tav::editordialogs {

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    QLabel* picture = nullptr;
    QLabel* labRunning = nullptr; // the bold sentence
    QLabel* labWait = nullptr;
    QProgressBar* prbProgressBar = nullptr;
    QPushButton* cmdCancel = nullptr;

    // Shows the dialog modeless over its owner, translated and on top.
    void ShowOverOwner();

protected:
    // `owner` is the main window (may be null); captions are "@<number>" texts.
    ProgressDialog(QWidget* owner, int captionText, int runningText);
    // What Cancel does besides disabling itself.
    virtual void Cancelled() = 0;

    QPointer<QWidget> m_owner;
};

} // namespace tav::editordialogs

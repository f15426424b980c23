/*
 * Shows a running operation with a picture, two text lines, a bar from 0 to 100 and a Cancel
 * button. The constructor places the children at fixed positions, and ShowOverOwner later shows
 * the dialog over the owner remembered there.
 */
#include "editordialogs/progressdialog.h"

#include "buildtransfersupport.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace tav::editordialogs {

namespace {
constexpr int kTextPleaseWait = 5503;
constexpr int kTextCancel = 101;
} // namespace

// The owner is not passed to QDialog as its parent; it is only kept in m_owner for ShowOverOwner.
ProgressDialog::ProgressDialog(QWidget* owner, int captionText, int runningText)
    : QDialog(nullptr), m_owner(owner) {
    SetUpDialog(*this, DialogKind::Owned, 380, 140);
    setWindowTitle(QStringLiteral("@%1").arg(captionText));
    picture = new QLabel(this);
    picture->setGeometry(16, 16, 32, 32);
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    labRunning = AddLabel(this, QStringLiteral("@%1").arg(runningText), 60, 14, 304, 36, true);
    labWait = AddLabel(this, QStringLiteral("@%1").arg(kTextPleaseWait), 60, 52, 304, 18);
    prbProgressBar = new QProgressBar(this);
    prbProgressBar->setGeometry(16, 80, 348, 18);
    prbProgressBar->setRange(0, 100);
    prbProgressBar->setValue(0);
    prbProgressBar->setTextVisible(false);
    cmdCancel = new QPushButton(QStringLiteral("@%1").arg(kTextCancel), this);
    cmdCancel->setGeometry(284, 106, 80, 26);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        // Disabled before Cancelled() is called, so a second click cannot report the cancel again.
        // The handler does not close the dialog itself.
        cmdCancel->setEnabled(false);
        Cancelled();
    });
}

void ProgressDialog::ShowOverOwner() {
    ShowOwned(*this, m_owner);
}

} // namespace tav::editordialogs

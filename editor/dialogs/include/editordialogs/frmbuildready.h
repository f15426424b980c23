// The dialog at the end of a build: says whether the build gave warnings and offers the transfer
// when a target was detected. Shown modeless over the still disabled main window; OK enables the
// main window, Transfer leaves that to the transfer it starts. Deletes itself when it closes.
#pragma once

#include "editorstate/projectstate.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace tav::editordialogs {

class frmBuildReady : public QDialog {
    Q_OBJECT
public:
    // `transfer` runs the transfer (a fresh compiler's Transfer); called once, from the Transfer
    // button.
    frmBuildReady(QWidget* owner, std::function<void()> transfer,
                  editor::EditorState& state = editor::editorState());

    // The number of warnings of the build; set before the dialog is shown.
    std::int32_t m_Warnings = 0;

    QLabel* labSentence1 = nullptr;
    QLabel* labSentence2 = nullptr;
    QLabel* imgBuildReady = nullptr;
    QLabel* imgBuildError = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdTransfer = nullptr;

    // Loads the dialog (texts by m_Warnings, Transfer by the detected targets) and shows it
    // modeless over its owner.
    void ShowOverOwner();

private:
    void Load();
    void OK_Click();
    void Transfer_Click();

    QPointer<QWidget> m_owner;
    std::function<void()> m_transfer;
    editor::EditorState& m_state;
};

} // namespace tav::editordialogs

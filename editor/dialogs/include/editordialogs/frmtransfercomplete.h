// The dialog at the end of a transfer: success or failure by glngTransferResult, and after a
// success the restart when the project's target system asks for it. OK enables the main window.
// Reboot saves the project first and asks for the restart only when the save answered 0; a
// refused restart leaves the dialog open. Deletes itself when it closes.
#pragma once

#include "editorstate/projectstate.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace tav::editordialogs {

class frmTransferComplete : public QDialog {
    Q_OBJECT
public:
    // `saveProject` is the main window's SaveProject (0 saved); `restart` asks for the restart
    // (true when it was accepted); by default the platform's restart service.
    frmTransferComplete(QWidget* owner, std::function<std::int32_t()> saveProject,
                        editor::EditorState& state = editor::editorState(),
                        std::function<bool()> restart = {});

    QLabel* picture = nullptr;
    QLabel* labStatusMessage = nullptr;
    QLabel* labRebootMessage = nullptr;
    QPushButton* cmdReboot = nullptr;
    QPushButton* cmdOK = nullptr;

    // Loads the dialog from the transfer's result and shows it modeless over its owner.
    void ShowOverOwner();
    // Loads the dialog and runs it modally over its owner (through the dialog seam); the caller
    // enables the main window afterwards.
    int ExecOverOwner();

private:
    void Load();
    void OK_Click();
    void Reboot_Click();

    QPointer<QWidget> m_owner;
    std::function<std::int32_t()> m_saveProject;
    editor::EditorState& m_state;
    std::function<bool()> m_restart;
};

} // namespace tav::editordialogs

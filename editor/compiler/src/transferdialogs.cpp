/*
 * Puts the transfer's real dialogs on screen for the compiler. One progress dialog is owned
 * between ShowTransfer and UnloadTransfer, and the completion dialog is opened either blocking or
 * free-standing.
 */
#include "compiler/transferdialogs.h"

#include "editordialogs/frmtargetsystemconnectedsystem.h"
#include "editordialogs/frmtransfer.h"
#include "editordialogs/frmtransfercomplete.h"

#include <QProgressBar>
#include <QWidget>

#include <algorithm>

namespace tav::compiler {

TransferDialogs::TransferDialogs(QWidget* mainWindow, std::function<std::int32_t()> saveProject,
                                 editor::EditorState& state, std::function<bool()> restart)
    : m_mainWindow(mainWindow), m_saveProject(std::move(saveProject)), m_state(state),
      m_restart(std::move(restart)) {}

// Defined here because destroying the owned progress dialog needs its full type, which this file
// includes.
TransferDialogs::~TransferDialogs() = default;

// A second call replaces the dialog of the first.
void TransferDialogs::ShowTransfer() {
    m_transfer = std::make_unique<editordialogs::frmTransfer>(m_mainWindow, m_state);
    m_transfer->prbProgressBar->setRange(0, 100);
    m_transfer->prbProgressBar->setValue(0);
    m_transfer->ShowOverOwner();
}

void TransferDialogs::SetTransferProgress(int percent) {
    // Progress after UnloadTransfer is ignored, and values are clamped: 130 shows as 100, -5 as 0.
    if (m_transfer) {
        m_transfer->prbProgressBar->setValue(std::clamp(percent, 0, 100));
    }
}

void TransferDialogs::UnloadTransfer() {
    m_transfer.reset();
}

void TransferDialogs::ShowTransferComplete(bool modal) {
    if (modal) {
        editordialogs::frmTransferComplete complete(m_mainWindow, m_saveProject, m_state,
                                                    m_restart);
        complete.ExecOverOwner();
        if (m_mainWindow) {
            // Enabled before it is activated, as a disabled window cannot take the input focus.
            m_mainWindow->setEnabled(true);
            m_mainWindow->activateWindow();
        }
        return;
    }
    // Deletes itself when it closes.
    auto* complete =
        new editordialogs::frmTransferComplete(m_mainWindow, m_saveProject, m_state, m_restart);
    // Kept for Complete(); the modal form does not set it.
    m_complete = complete;
    complete->ShowOverOwner();
}

bool TransferDialogs::AskConnectedSystem() {
    return editordialogs::frmTargetSystemConnectedSystem::Ask(m_state);
}

editordialogs::frmTransferComplete* TransferDialogs::Complete() const {
    return m_complete.data();
}

} // namespace tav::compiler

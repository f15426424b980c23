// The transfer's dialogs as the transfer drives them: frmTransfer while it works,
// frmTargetSystemConnectedSystem before it, frmTransferComplete at its end. One object per main
// window; the progress dialog lives from ShowTransfer to UnloadTransfer.
#pragma once

#include "compiler/transfer.h"
#include "editorstate/projectstate.h"

#include <QPointer>

#include <functional>
#include <memory>

class QWidget;

namespace tav::editordialogs {
class frmTransfer;
class frmTransferComplete;
} // namespace tav::editordialogs

namespace tav::compiler {

class TransferDialogs : public CompilerTransferDialogs {
public:
    // `mainWindow` owns the dialogs; `saveProject` is the main window's SaveProject (0 saved),
    // which the completion dialog's Reboot runs first; `restart` asks for the restart (by
    // default the platform's restart service).
    TransferDialogs(QWidget* mainWindow, std::function<std::int32_t()> saveProject,
                    editor::EditorState& state = editor::editorState(),
                    std::function<bool()> restart = {});
    ~TransferDialogs() override;

    void ShowTransfer() override;
    void SetTransferProgress(int percent) override;
    void UnloadTransfer() override;
    void ShowTransferComplete(bool modal) override;
    bool AskConnectedSystem() override;

    // The progress dialog while it is loaded, else null.
    editordialogs::frmTransfer* Transfer() const { return m_transfer.get(); }
    // The modeless completion dialog while it is open, else null.
    editordialogs::frmTransferComplete* Complete() const;

private:
    QPointer<QWidget> m_mainWindow;
    std::function<std::int32_t()> m_saveProject;
    editor::EditorState& m_state;
    std::function<bool()> m_restart;
    std::unique_ptr<editordialogs::frmTransfer> m_transfer;
    QPointer<editordialogs::frmTransferComplete> m_complete;
};

} // namespace tav::compiler

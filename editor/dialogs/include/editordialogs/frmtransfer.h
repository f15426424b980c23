// The transfer's progress dialog: shown modeless over the disabled main window while the key
// configuration file goes to the device; its bar runs from 0 to 100. Cancel can be pressed once:
// it disables itself and sets gblnCancelTransfer, which the download's progress callback answers
// with "stop". The main window stays disabled until the transfer has returned from the device
// interface and enables it: enabled earlier, a build could delete the file being sent.
#pragma once

#include "editordialogs/progressdialog.h"
#include "editorstate/projectstate.h"

namespace tav::editordialogs {

class frmTransfer : public ProgressDialog {
    Q_OBJECT
public:
    explicit frmTransfer(QWidget* owner, editor::EditorState& state = editor::editorState());

private:
    void Cancelled() override;
    editor::EditorState& m_state;
};

} // namespace tav::editordialogs

// The build's progress dialog: shown modeless over the disabled main window while the compiler
// works, unloaded by the compiler on every path. Cancel can be pressed once: it disables itself
// and sets gblnCancelBuild, which the compiler reads before the next layer or display unit.
#pragma once

#include "editordialogs/progressdialog.h"
#include "editorstate/projectstate.h"

namespace tav::editordialogs {

class frmBuild : public ProgressDialog {
    Q_OBJECT
public:
    explicit frmBuild(QWidget* owner, editor::EditorState& state = editor::editorState());

private:
    void Cancelled() override;
    editor::EditorState& m_state;
};

} // namespace tav::editordialogs

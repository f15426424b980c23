/*
 * Shows the progress of a transfer and reports a cancel by setting gblnCancelTransfer in the
 * shared editor state; it stops nothing by itself.
 */
#include "editordialogs/frmtransfer.h"

namespace tav::editordialogs {

namespace {
constexpr int kTextTransfer = 5501;
constexpr int kTextTransferring = 5512;
} // namespace

frmTransfer::frmTransfer(QWidget* owner, editor::EditorState& state)
    : ProgressDialog(owner, kTextTransfer, kTextTransferring), m_state(state) {
    setObjectName(QStringLiteral("frmTransfer"));
}

void frmTransfer::Cancelled() {
    m_state.gblnCancelTransfer = editor::kTrue;
}

} // namespace tav::editordialogs

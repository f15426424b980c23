/*
 * Shows build progress through its base dialog and turns a cancel into the gblnCancelBuild flag in
 * the shared editor state.
 */
#include "editordialogs/frmbuild.h"

namespace tav::editordialogs {

namespace {
constexpr int kTextBuild = 5500;
constexpr int kTextBuilding = 5505;
} // namespace

frmBuild::frmBuild(QWidget* owner, editor::EditorState& state)
    : ProgressDialog(owner, kTextBuild, kTextBuilding), m_state(state) {
    setObjectName(QStringLiteral("frmBuild"));
}

void frmBuild::Cancelled() {
    m_state.gblnCancelBuild = editor::kTrue;
}

} // namespace tav::editordialogs

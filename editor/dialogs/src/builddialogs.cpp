/*
 * Puts the build's progress dialog and its result dialog over the main window. ShowBuild creates
 * the progress dialog, the two setters drive its bar and UnloadBuild destroys it; while there is
 * none, the setters do nothing.
 */
#include "editordialogs/builddialogs.h"

#include "editordialogs/frmbuild.h"
#include "editordialogs/frmbuildready.h"

#include <QProgressBar>

namespace tav::editordialogs {

BuildDialogs::BuildDialogs(QWidget* mainWindow, std::function<void()> transfer,
                           editor::EditorState& state)
    : m_mainWindow(mainWindow), m_transfer(std::move(transfer)), m_state(state) {}

BuildDialogs::~BuildDialogs() = default;

void BuildDialogs::ShowBuild() {
    m_build = std::make_unique<frmBuild>(m_mainWindow, m_state);
    m_build->ShowOverOwner();
}

void BuildDialogs::SetBuildProgressMaximum(int maximum) {
    if (m_build) {
        m_build->prbProgressBar->setRange(0, maximum);
    }
}

// The maximum must be set first, as it is the limit here: QProgressBar ignores a value outside its
// range, so 120 on a bar of 100 is passed on as 100.
void BuildDialogs::SetBuildProgressValue(int value) {
    if (m_build) {
        // A unit with more elements than its share of the bar stops at the end of the bar.
        m_build->prbProgressBar->setValue(std::min(value, m_build->prbProgressBar->maximum()));
    }
}

void BuildDialogs::UnloadBuild() {
    m_build.reset();
}

void BuildDialogs::ShowBuildReady(std::int32_t warnings) {
    auto* ready = new frmBuildReady(m_mainWindow, m_transfer, m_state);
    ready->m_Warnings = warnings;
    m_ready = ready;
    ready->ShowOverOwner();
}

frmBuildReady* BuildDialogs::Ready() const {
    return m_ready.data();
}

} // namespace tav::editordialogs

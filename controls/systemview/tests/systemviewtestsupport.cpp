/*
 * Builds the surroundings a system view test runs in and wraps the control calls that tests
 * repeat. Constructing the fixture prepares the test home and then replaces state held outside the
 * fixture: the dialog hooks, the screen dpi and the held keys. TearDown puts these back, so an
 * override added to one needs its counterpart in the other. Load places a unit in the control
 * without AddPanel, while add goes through AddPanel and its checks.
 */
#include "systemviewtestsupport.h"

#include "controlstesthome.h"
#include "element/helpscale.h"
#include "model/clsregistry.h"
#include "panelview/ctltavpanelviewer.h"
#include "platform/registry.h"

#include <QFile>

#include <cstdlib>
#include <fstream>

namespace tav::systemview {

namespace fs = std::filesystem;

panelview::ctlTAVPanelViewer* SystemCreatorTestProbe::Load(ctlTAVSystemCreator& control,
                                                           const QString& tvd, float left,
                                                           float top, std::int32_t deviceType,
                                                           const QString& extOption) {
    panelview::ctlTAVPanelViewer* unit =
        control.LoadUnit(tvd, control.ZoomFactor(), 0, extOption, deviceType);
    unit->setHWCFileName(tvd);
    unit->setExtOptHWCFileName(extOption);
    const double zoom = control.ZoomFactor();
    unit->Move(left, top);
    // The unscaled values have the zoom divided out: at zoom 50, a left of 4500 is stored as 9000.
    // Width and height come from the unit itself, so this has to follow LoadUnit.
    unit->setLeftNotScaled(static_cast<std::int32_t>(std::nearbyint(left * 100.0 / zoom)));
    unit->setTopNotScaled(static_cast<std::int32_t>(std::nearbyint(top * 100.0 / zoom)));
    unit->setWidthNotScaled(
        static_cast<std::int32_t>(std::nearbyint(unit->Width() * 100.0 / zoom)));
    unit->setHeigthNotScaled(
        static_cast<std::int32_t>(std::nearbyint(unit->Height() * 100.0 / zoom)));
    control.setPanels(control.Panels() + 1);
    unit->show();
    return unit;
}

namespace test {

SystemViewTest::SystemViewTest() {
    Prepare();
}

// Kept apart from the constructor because the gtest ASSERT macros return from the function they
// stand in, which compiles only in a void function and not in a constructor.
void SystemViewTest::Prepare() {
    ASSERT_NO_FATAL_FAILURE(element::test::PrepareTestHome("systemview-home", home));
    element::ResetEditingState();
    savedHooks = element::SetElementDialogHooks({});
    element::OverrideScreenDpi(96);
    OverrideKeyboardModifiers(Qt::NoModifier);
}

void SystemViewTest::TearDown() {
    OverrideKeyboardModifiers(std::nullopt);
    element::ResetEditingState();
    element::SetElementDialogHooks(savedHooks);
    element::OverrideScreenDpi(std::nullopt);
}

void SystemViewTest::setUserParameter(const std::string& name, const std::string& value) {
    element::test::SetUserParameter(name, value);
}

void SystemViewTest::setUserOption(const std::string& name, const std::string& value) {
    element::test::SetUserOption(name, value);
}

QString SystemViewTest::writeTvd(const std::string& name, const std::string& body) const {
    return element::test::WriteCrLfFile(home / name, body);
}

std::int32_t SystemViewTest::add(ctlTAVSystemCreator& control, const Add& a,
                                 std::int32_t* address) {
    // A marker value: a test that gets -99 back knows that AddPanel assigned no address.
    std::int32_t given = -99;
    const std::int32_t result =
        control.AddPanel(a.tvd, a.zoom, a.x, a.y, given, true, a.deviceType, a.lockGroup,
                         a.attached[0], a.attached[1], a.attached[2], a.attached[3], a.hOffset,
                         a.vOffset, 0, a.doNotCheckResolution, a.extOption);
    if (address != nullptr) {
        *address = given;
    }
    return result;
}

QString SystemViewTest::sampleTvd(const char* name) {
    // The folder macro must expand to a string literal, since it is joined to the neighbouring
    // literal at compile time.
    return QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/") + QString::fromLatin1(name);
}

} // namespace test
} // namespace tav::systemview

/*
 * Checks that the shared editor state returns to its start values, that flags use -1 for true, and
 * that UpdateFixedPanel sets its three project fields as one group. The reset test works on the
 * program-wide state and so changes it for the whole process until reset runs. The panel cases
 * each build a state of their own and run from a table of target system, device and expected
 * fields.
 */
#include <editorstate/projectstate.h>

#include <model/clstargetsystem.h>

#include <gtest/gtest.h>

namespace tav::editor {
namespace {

TEST(EditorState, ResetReturnsEveryFieldToProgramStart) {
    EditorState& state = editorState();
    state.gudtProject.Data.strProjectName = "Plant";
    state.gudtProject.Data.blnModified = kTrue;
    // An element in the middle of the array shows that reset reaches the array's entries too.
    state.gudtProject.Data.strLinkConnector[3] = "CVLINK";
    state.gudtProject.Settings.lngHPXEnabled = 1;
    state.gudtProject.Connection.blnHPXConnection = kTrue;
    state.gudtNewProject.lngImportStandardKeyConfiguration = 1;
    state.gintZoomFactor = 150;
    state.glngTransferResult = 2;
    state.gblnWizardBack = kTrue;

    state.reset();

    // The zoom factor is compared with a new state instead of a number, so its start value can
    // change without breaking this test.
    const EditorState fresh;
    EXPECT_TRUE(state.gudtProject.Data.strProjectName.isEmpty());
    EXPECT_EQ(state.gudtProject.Data.blnModified, kFalse);
    EXPECT_TRUE(state.gudtProject.Data.strLinkConnector[3].isEmpty());
    EXPECT_EQ(state.gudtProject.Settings.lngHPXEnabled, 0);
    EXPECT_EQ(state.gudtProject.Connection.blnHPXConnection, kFalse);
    EXPECT_EQ(state.gudtNewProject.lngImportStandardKeyConfiguration, 0);
    EXPECT_EQ(state.gintZoomFactor, fresh.gintZoomFactor);
    EXPECT_EQ(state.glngTransferResult, 0);
    EXPECT_EQ(state.gblnWizardBack, kFalse);
    // Both accessors must lead to the same object, or callers would work on two different
    // projects.
    EXPECT_EQ(&gudtProject(), &editorState().gudtProject);
}

TEST(EditorState, FlagsHoldMinusOneForTrue) {
    EXPECT_EQ(toFlag(true), -1);
    EXPECT_EQ(toFlag(false), 0);
}

struct FixedPanelCase {
    const char* name;
    const char* targetSystem;
    const char* device;
    Flag fixedPanel;
    const char* hwcFile;
    const char* linkConnector;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const FixedPanelCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateFixedPanelTest : public testing::TestWithParam<FixedPanelCase> {};

TEST_P(UpdateFixedPanelTest, SetsTheThreeFieldsTogether) {
    const FixedPanelCase& c = GetParam();
    EditorState state;
    // Left-overs of an earlier project must not survive a device without a built-in unit.
    state.gudtProject.Data.blnFixedPanel = kTrue;
    state.gudtProject.Data.strFixedPanelHWCFile = "old.tvd";
    state.gudtProject.Data.strFixedPanelLinkConnector = "CVLINK";
    state.gudtProject.Settings.strTargetSystem = c.targetSystem;
    state.gudtProject.Settings.strDeviceID = c.device;

    // The result is 0 in every case, also for an unknown device: finding no built-in unit is not a
    // failure.
    EXPECT_EQ(UpdateFixedPanel(state, tav::model::clsTargetSystem{}), 0);

    EXPECT_EQ(state.gudtProject.Data.blnFixedPanel, c.fixedPanel);
    EXPECT_EQ(state.gudtProject.Data.strFixedPanelHWCFile, QString(c.hwcFile));
    EXPECT_EQ(state.gudtProject.Data.strFixedPanelLinkConnector, QString(c.linkConnector));
}

// Two devices share one target system, so the expected file must follow the device: TX14-150 gives
// TX14-150-INT.tvd. The other three cases expect the left-over values to be cleared.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateFixedPanelTest,
    testing::Values(
        FixedPanelCase{"BuiltInUnit", "Tolex 14", "TX14-121", kTrue, "TX14-121-INT.tvd", "INTERN"},
        FixedPanelCase{"OtherDevice", "Tolex 14", "TX14-150", kTrue, "TX14-150-INT.tvd", "INTERN"},
        FixedPanelCase{"UnknownDevice", "Tolex 14", "TX99", kFalse, "", ""},
        FixedPanelCase{"NoBuiltInUnit", "BS1214 Operator Panel", "", kFalse, "", ""},
        FixedPanelCase{"NoTargetSystem", "", "", kFalse, "", ""}),
    [](const testing::TestParamInfo<FixedPanelCase>& info) {
        // GoogleTest builds the test's name from this, so the case names must be unique and free
        // of spaces.
        return std::string(info.param.name);
    });

} // namespace
} // namespace tav::editor

// The operations the system view passes on to one unit: the legend strip export of the first
// unit with an address, and the device properties dialog of every unit with it.
#include "systemviewtestsupport.h"

#include "panelview/ctltavpanelviewer.h"
#include "panelview/frmpropertiespanel.h"
#include "platform/dialogs.h"

#include <QFile>

#include <filesystem>
#include <fstream>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;
using Probe = SystemCreatorTestProbe;

// Members are constructed in order and destroyed in reverse, so the script is in place before the
// control exists and outlives it.
class UnitRelayTest : public SystemViewTest {
protected:
    dialogs::ScriptedDialogs script;
    ctlTAVSystemCreator control;
};

// Both units get address 2 but different legend files, so the exported file's name shows which one
// was chosen: the one loaded first.
TEST_F(UnitRelayTest, LegendStripsOfTheFirstUnitWithTheAddress) {
    auto* first = Probe::Load(control, sampleTvd("CV4-121-32K.tvd"));
    auto* second = Probe::Load(control, sampleTvd("EU-16K-L.tvd"), 9000, 0);
    first->setPanelNumber(2);
    second->setPanelNumber(2);
    first->setLegendStrips(QStringLiteral("cv4-121-32k-legend.png"));
    second->setLegendStrips(QStringLiteral("eu-16k-l-legend.png"));
    const std::filesystem::path out = home / "out";
    std::filesystem::create_directories(out);
    const QString folder = QFile::decodeName(out.c_str());
    QString file;
    ASSERT_EQ(control.ExportLegendStrips(2, folder, file), 0);
    EXPECT_EQ(file, folder + QStringLiteral("/cv4-121-32k-legend.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "cv4-121-32k-legend.png"));
    EXPECT_FALSE(std::filesystem::exists(out / "eu-16k-l-legend.png"));
    // Emptied so that the check below cannot be met or spoiled by the name left from the
    // successful export.
    file.clear();
    // No unit has address 7, which gives result 1 and no file name, and no dialog is asked in
    // either case.
    EXPECT_EQ(control.ExportLegendStrips(7, folder, file), 1);
    EXPECT_TRUE(file.isEmpty());
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(UnitRelayTest, PropertiesOfEveryUnitWithTheAddress) {
    for (const float left : {0.0f, 9000.0f, 18000.0f}) {
        Probe::Load(control, sampleTvd("LM45-HH16.tvd"), left, 0);
    }
    // The loaded units start at index 1. Unit 1 gets another address, so a dialog for it would
    // show up as a wrong entry in the recorded list.
    control.Unit(1)->setPanelNumber(1);
    control.Unit(2)->setPanelNumber(3);
    control.Unit(3)->setPanelNumber(3);
    std::vector<std::pair<std::int32_t, ctlTAVPanelViewer*>> shown;
    for (int i = 0; i < 2; ++i) {
        // One answer is queued for each expected dialog. It runs while the dialog is open, which
        // is when the current panel viewer can be matched to its unit; the reference cast throws
        // if a different dialog appears.
        script.answerDialog([&shown](QDialog& dialog) {
            auto& form = dynamic_cast<panelview::frmPropertiesPanel&>(dialog);
            shown.emplace_back(form.lngMaximumVextraPortNumber,
                               panelview::gobjCurrentPanelViewer().data());
        });
    }
    EXPECT_EQ(control.ShowDevicePropertiesDialog(3), 0);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::make_pair(3, control.Unit(2)));
    EXPECT_EQ(shown[1], std::make_pair(3, control.Unit(3)));
    // Unlike the legend export, an address without a unit still gives 0 here; that nothing opened
    // shows in the count staying at 2.
    EXPECT_EQ(control.ShowDevicePropertiesDialog(9), 0);
    EXPECT_EQ(script.asked().size(), 2u);
}

} // namespace
} // namespace tav::systemview::test

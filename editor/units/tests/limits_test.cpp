// Whether one more unit may be added, and plugging extension units onto a unit's connectors.
#include "unitstestsupport.h"

#include <model/clshwcfileparser.h>

namespace tav::editor::testing {
namespace {

using tav::dialogs::Button;

const QString kCV4 = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/CV4-121-32K.tvd");
const QString kEU = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/EU-16K-L.tvd");
const QString kTX = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/TX14-121-INT.tvd");
const QString kLM = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/LM45-HH16.tvd");

using LimitsTest = UnitsTest;

TEST_F(LimitsTest, WithoutMultiPanelSupportOnlyTheFirstUnitIsAllowed) {
    editorState().gudtProject.Settings.strTargetSystem = QStringLiteral("BS1214 Operator Panel");
    std::int32_t limit = -7;
    EXPECT_EQ(units.OneMorePanelAllowed(kTX, limit, 1), PanelAllowed);
    EXPECT_EQ(limit, 1);
    place(2, kTX, 0, 0);
    limit = -7;
    // Whatever channel and CV4 rules say: the unit on channel 2 counts for the project.
    EXPECT_EQ(units.OneMorePanelAllowed(kCV4, limit, 1), PanelNoMultiPanel);
    EXPECT_EQ(limit, 1);
}

TEST_F(LimitsTest, EachKeywordAtItsChannelMaximum) {
    struct Case {
        const char* keyword;
        std::int32_t expected;
    };
    const Case cases[] = {{"INTERN", 3},  {"BSLINK", 3},   {"PANELMONITOR", 4}, {"CVLINK", 6},
                          {"HLXLINK", 6}, {"SOMELINK", 0}, {"panelmonitor", 4}};
    place(1, kTX, 0, 0);
    for (const Case& c : cases) {
        setChannel(1, QString::fromLatin1(c.keyword), 1);
        std::int32_t limit = -7;
        EXPECT_EQ(units.OneMorePanelAllowed(kTX, limit, 1), c.expected) << c.keyword;
        EXPECT_EQ(limit, 1) << c.keyword;
        // An extension unit never hits the channel limit.
        limit = -7;
        EXPECT_EQ(units.OneMorePanelAllowed(kEU, limit, 2), PanelAllowed) << c.keyword;
        EXPECT_EQ(limit, -7);
    }
}

TEST_F(LimitsTest, ProjectLimitCountsEveryChannelAndExtensionUnitsDoNotCountOnTheChannel) {
    place(1, kTX, 0, 0);
    place(2, kTX, 0, 0);
    place(2, kTX, 900, 0);
    setChannel(1, QStringLiteral("PANELMONITOR"), 1);
    editorState().gudtProject.Data.lngLinkConnectors = 1;
    std::int32_t limit = 0;
    // With one link connector only channel 1 counts; its limit is reached.
    EXPECT_EQ(units.OneMorePanelAllowed(kTX, limit, 1), PanelPanelMonitorLimit);
    // An extension unit on the channel does not count against its maximum.
    setChannel(1, QStringLiteral("PANELMONITOR"), 2);
    place(1, kEU, 900, 0, 2);
    EXPECT_EQ(units.OneMorePanelAllowed(kTX, limit, 1), PanelAllowed);

    // Four link connectors: the fourth channel counts too.
    editorState().gudtProject.Data.lngLinkConnectors = 4;
    DisplayUnitHooks hooks;
    hooks.FourthChannelPanels = [] { return 12; };
    DisplayUnitCommands withFourth(hooks);
    withFourth.setMainWindow(main.get());
    limit = 0;
    EXPECT_EQ(withFourth.OneMorePanelAllowed(kTX, limit, 1), PanelProjectLimit);
    EXPECT_EQ(limit, 16);
}

TEST_F(LimitsTest, SecondChainEndIsRefusedAndDeviceInterfaceOffAndNoChannel) {
    std::int32_t limit = 0;
    EXPECT_FALSE(units.CV4InTheProject());
    place(1, kCV4, 0, 0);
    EXPECT_TRUE(units.CV4InTheProject());
    EXPECT_EQ(units.OneMorePanelAllowed(kCV4, limit, 1), PanelSecondCV4);
    EXPECT_EQ(units.OneMorePanelAllowed(kTX, limit, 1), PanelAllowed);
    // A unit that allows no further unit ends a chain as well.
    activate(2);
    place(2, kLM, 0, 0);
    EXPECT_TRUE(units.CV4InTheProject());

    editorState().gudtProject.Settings.lngHPXEnabled = 0;
    EXPECT_EQ(units.OneMorePanelAllowed(kTX, limit, 1), PanelNoDeviceInterface);

    DisplayUnitCommands unbound;
    EXPECT_EQ(unbound.OneMorePanelAllowed(kTX, limit, 1), PanelFailure);
    EXPECT_FALSE(unbound.CV4InTheProject());
}

TEST_F(LimitsTest, AddingStandardAndOptionUnits) {
    std::int32_t address = 0;
    EXPECT_EQ(units.AddStandardPanel(kTX, 0, address), 0);
    EXPECT_EQ(address, 1);
    EXPECT_EQ(control(1).GetZukPanelViewerInfoByDeviceAddress(1).DeviceType, 1);
    const QString option = QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/EO-4K-KS.tvd");
    EXPECT_EQ(units.AddPanelWithExtensionOption(kTX, option, 0, address), 0);
    EXPECT_EQ(address, 2);
    const auto record = control(1).GetZukPanelViewerInfoByDeviceAddress(2);
    EXPECT_EQ(record.DeviceType, 3);
    EXPECT_EQ(record.strExtOptHwcFileName, option);
    // The system view's own code comes back unchanged.
    EXPECT_EQ(units.AddStandardPanel(QStringLiteral("/nonexistent/none.tvd"), 0, address), 6);
}

TEST_F(LimitsTest, ExtensionUnitOnTheRightAndAtTheBottom) {
    const std::int32_t m = place(1, kCV4, 100, 50);
    const auto main = control(1).GetZukPanelViewerInfoByDeviceAddress(m);
    std::int32_t import = 0;
    std::int32_t added = 0;
    ASSERT_EQ(units.AddExtensionUnit(QString::number(m), kEU, 1, import, added), 0);
    auto right = control(1).GetZukPanelViewerInfoByDeviceAddress(added);
    EXPECT_EQ(right.DeviceType, 2);
    EXPECT_EQ(right.lngPosX, main.lngPosX + main.lngWidth);
    EXPECT_EQ(right.lngPosY, main.lngPosY); // connector offsets 150 and 150
    // Linked both ways: the new unit's left connector and the main unit's connector 1.
    EXPECT_EQ(right.ExtConnector1.lngConnectedPanel, m);
    EXPECT_EQ(control(1).GetZukPanelViewerInfoByDeviceAddress(m).ExtConnector1.lngConnectedPanel,
              added);

    control(1).SetSelectedDevice(m);
    ASSERT_EQ(units.AddExtensionUnit(QStringLiteral("-1"), kEU, 2, import, added), 0);
    const auto bottom = control(1).GetZukPanelViewerInfoByDeviceAddress(added);
    const auto mainNow = control(1).GetZukPanelViewerInfoByDeviceAddress(m);
    // No top connector on the unit: offset 0 against the main unit's offset 300.
    EXPECT_EQ(bottom.lngPosX, mainNow.lngPosX + 300);
    EXPECT_EQ(bottom.lngPosY, mainNow.lngPosY + mainNow.lngHeight);
    EXPECT_EQ(mainNow.ExtConnector2.lngConnectedPanel, added);
}

TEST_F(LimitsTest, TopAndLeftAtTheEdgeAskAndMoveTheUnits) {
    // The same unit with its connectors on the top and the left side.
    const QString topLeft =
        variant("CV4-121-32K.tvd", "EXTCONNECTOR1:RIGHT,150\r\nEXTCONNECTOR2:BOTTOM,300",
                "EXTCONNECTOR1:LEFT,150\r\nEXTCONNECTOR2:TOP,300");
    const std::int32_t m = place(1, topLeft, 0, 0);
    const auto before = control(1).GetZukPanelViewerInfoByDeviceAddress(m);
    std::int32_t import = 0;
    std::int32_t added = 0;

    dialogs().answerMessage(Button::No);
    EXPECT_EQ(units.AddExtensionUnit(QString::number(m), kEU, 1, import, added), 5);
    EXPECT_EQ(control(1).Panels(), 1);
    ASSERT_EQ(dialogs().asked().size(), 1u);
    EXPECT_EQ(dialogs().asked().back().text, text(10948));

    const std::int32_t width = tav::model::clsHWCFileParser().Get_BitmapWidth(kEU);
    const std::int32_t height = tav::model::clsHWCFileParser().Get_BitmapHeight(kEU);
    dialogs().answerMessage(Button::Yes);
    ASSERT_EQ(units.AddExtensionUnit(QString::number(m), kEU, 1, import, added), 0);
    const auto moved = control(1).GetZukPanelViewerInfoByDeviceAddress(m);
    EXPECT_EQ(moved.lngPosX, before.lngPosX + width);
    const auto left = control(1).GetZukPanelViewerInfoByDeviceAddress(added);
    EXPECT_EQ(left.lngPosX, moved.lngPosX - width);
    EXPECT_GE(left.lngPosY, 0);

    // On the top the units move down by the new unit's height and the unit lands on the work
    // space.
    dialogs().answerMessage(Button::Yes);
    ASSERT_EQ(units.AddExtensionUnit(QString::number(m), kEU, 2, import, added), 0);
    const auto down = control(1).GetZukPanelViewerInfoByDeviceAddress(m);
    EXPECT_EQ(down.lngPosY, moved.lngPosY + height);
    const auto top = control(1).GetZukPanelViewerInfoByDeviceAddress(added);
    EXPECT_EQ(top.lngPosY, 0);
    EXPECT_GE(top.lngPosX, 0);
}

TEST_F(LimitsTest, AnOverlappingPlaceIsRefusedAndNothingChanges) {
    const std::int32_t m = place(1, kCV4, 0, 0);
    const auto main = control(1).GetZukPanelViewerInfoByDeviceAddress(m);
    // A unit standing where the extension unit would go.
    place(1, kTX, main.lngWidth + 20, 0);
    std::int32_t import = 0;
    std::int32_t added = 0;
    EXPECT_EQ(units.AddExtensionUnit(QString::number(m), kEU, 1, import, added), 9);
    EXPECT_EQ(control(1).Panels(), 2);
    EXPECT_EQ(control(1).GetZukPanelViewerInfoByDeviceAddress(m).ExtConnector1.lngConnectedPanel,
              0);
}

} // namespace
} // namespace tav::editor::testing

// Keypad-port numbers: numbering by clicks in port-number mode, the check of a channel's
// addresses, the numbering of a main panel's extension units and the hardware library's check.
#include "systemviewtestsupport.h"

#include "model/clslanguage.h"
#include "panelview/ctltavpanelviewer.h"
#include "platform/dialogs.h"

#include <QSignalSpy>

#include <vector>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;
using Probe = SystemCreatorTestProbe;

// Fixture for a view whose units get their addresses from the test. Clicks are sent as the unit's
// own signal, and message boxes are answered and recorded by the script.
class PortNumberTest : public SystemViewTest {
protected:
    // A main panel at `address` (1 upwards), 1000 twips apart so that none overlaps.
    ctlTAVPanelViewer* unitAt(std::int32_t address, std::int32_t deviceType = 1) {
        // The position follows from the number of units already loaded and not from the address,
        // so addresses may be given in any order.
        auto* unit = Probe::Load(control, sampleTvd("LM45-HH16.tvd"),
                                 static_cast<float>(4000 * control.Panels()), 0, deviceType);
        unit->setPanelNumber(address);
        // A main panel that allows no further one fails the address check when another main panel
        // follows it, so this is switched on for the tests that are about something else.
        unit->setFurtherPanelAllowed(true);
        return unit;
    }
    static void click(ctlTAVPanelViewer* unit) { emit unit->PanelClicked(1, unit->PanelNumber()); }
    static void attach(ctlTAVPanelViewer* main, int k, ctlTAVPanelViewer* unit) {
        // The connector count is raised first so that k can be anything up to 4. The link holds
        // addresses, so both units must have theirs before they are attached.
        main->setnExtensionConnectors(4);
        main->setExtensionConnectorConnectedPanel(k, unit->PanelNumber());
        unit->setExtensionConnectorConnectedPanel(1, main->PanelNumber());
    }
    QString text(int number) const { return model::clsLanguage().LoadLanguageStringX(number); }

    // Declared before the view, so it is built earlier and destroyed later and is there for the
    // view's whole life.
    dialogs::ScriptedDialogs script;
    ctlTAVSystemCreator control;
};

TEST_F(PortNumberTest, SwitchingTheModeShowsTheBadgesAndDeselects) {
    auto* a = unitAt(1);
    auto* b = unitAt(2);
    a->setFocusVisible(true);
    control.setShowVextraPort(true);
    EXPECT_TRUE(control.ShowVextraPort());
    for (const ctlTAVPanelViewer* unit : {a, b}) {
        EXPECT_FALSE(unit->FocusVisible());
        EXPECT_TRUE(unit->ShowPortNumber());
        EXPECT_TRUE(unit->Badge().Visible);
    }
    EXPECT_EQ(b->Badge().Text, QStringLiteral("2"));
    control.setShowVextraPort(false);
    EXPECT_FALSE(a->ShowPortNumber());
    EXPECT_FALSE(a->Badge().Visible);
}

TEST_F(PortNumberTest, ClicksNumberInOrderAndWrap) {
    auto* a = unitAt(1);
    auto* b = unitAt(2);
    auto* c = unitAt(3);
    a->setMasterPanel(true);
    control.setShowVextraPort(true);
    QSignalSpy clicked(&control, &ctlTAVSystemCreator::PanelClicked);
    // The counter hands out 1, 2, 3 in the order of the clicks, whatever the old addresses were.
    // After the first click a and b both hold 1, so the numbering has to put up with duplicates
    // until the last unit is clicked. Whichever unit gets 1 becomes the master panel, the others
    // lose that mark.
    click(b);
    click(c);
    click(a);
    EXPECT_EQ(b->PanelNumber(), 1);
    EXPECT_TRUE(b->MasterPanel());
    EXPECT_EQ(c->PanelNumber(), 2);
    EXPECT_FALSE(c->MasterPanel());
    EXPECT_EQ(a->PanelNumber(), 3);
    EXPECT_FALSE(a->MasterPanel());
    EXPECT_EQ(a->Badge().Text, QStringLiteral("3"));
    ASSERT_EQ(clicked.size(), 3);
    // The event carries the number the unit had when it was clicked.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    click(c); // a fourth click starts again at 1
    EXPECT_EQ(c->PanelNumber(), 1);
    // The 3 is the place of c among the loaded units, not its port number, which has just become
    // 1.
    EXPECT_EQ(control.ActualSelectedLogicalPanel(), 3);
}

TEST_F(PortNumberTest, ClicksOutsideTheModeOrOnAnExtensionUnitNumberNothing) {
    auto* a = unitAt(1);
    auto* b = unitAt(2);
    auto* ext = unitAt(3, 2);
    QSignalSpy clicked(&control, &ctlTAVSystemCreator::PanelClicked);
    // Outside the mode the click is still passed on as an event, but the number stays.
    click(b);
    EXPECT_EQ(b->PanelNumber(), 2);
    control.setShowVextraPort(true);
    click(ext);
    EXPECT_EQ(ext->PanelNumber(), 3);
    ASSERT_EQ(clicked.size(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 3);
    EXPECT_EQ(clicked.at(1).at(1).toInt(), 2);
    click(a); // the extension unit's click did not count
    EXPECT_EQ(a->PanelNumber(), 1);
}

TEST_F(PortNumberTest, DeviceInterfaceModeNumbersTheAttachedUnitsAfterTheMainPanel) {
    control.setHPXEnabled(true);
    auto* other = unitAt(1);
    auto* main = unitAt(2);
    auto* left = unitAt(3, 2);
    auto* right = unitAt(4, 2);
    // Right has the higher address but sits at the lower connector, so it must be numbered before
    // left.
    attach(main, 2, right); // connector order decides, not the addresses
    attach(main, 4, left);
    main->setMasterPanel(true);
    control.setShowVextraPort(true);
    // One click numbers the whole group: main 1, right 2, left 3. The counter moves on past the
    // attached units, so the next main panel clicked gets 4.
    click(main);
    EXPECT_EQ(main->PanelNumber(), 1);
    // In device interface mode number 1 does not make the unit the master panel, and a mark set
    // before is removed.
    EXPECT_FALSE(main->MasterPanel());
    EXPECT_EQ(right->PanelNumber(), 2);
    EXPECT_EQ(left->PanelNumber(), 3);
    EXPECT_TRUE(right->ShowPortNumber());
    // The links hold addresses, so both ends have to be rewritten with the new numbers, or they
    // would point to units that no longer have them.
    EXPECT_EQ(main->ExtensionConnectorConnectedPanel(2), 2);
    EXPECT_EQ(main->ExtensionConnectorConnectedPanel(4), 3);
    EXPECT_EQ(right->ExtensionConnectorConnectedPanel(1), 1);
    EXPECT_EQ(left->ExtensionConnectorConnectedPanel(1), 1);
    click(other);
    EXPECT_EQ(other->PanelNumber(), 4);
}

TEST_F(PortNumberTest, AUnitThatMayOnlyBeFirstRestartsTheNumbering) {
    auto* a = unitAt(1);
    auto* b = unitAt(2);
    b->setHWCFileName(writeTvd("first-only.tvd", "[ZUKWIN]\nVextraPort:0,1\n"));
    control.setShowVextraPort(true);
    click(a);
    click(b);
    // The message is what shows the refusal: b would have got 2 and already has 2, so its number
    // alone proves nothing.
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked().front().text, text(5803));
    EXPECT_EQ(script.asked().front().title, text(6002));
    EXPECT_EQ(script.asked().front().icon, dialogs::Icon::Information);
    EXPECT_EQ(b->PanelNumber(), 2); // kept
    EXPECT_TRUE(b->ShowPortNumber());
    click(b); // the counter restarted: number 1 is allowed
    EXPECT_EQ(b->PanelNumber(), 1);
    EXPECT_TRUE(b->MasterPanel());
    EXPECT_EQ(script.asked().size(), 1u);
}

TEST_F(PortNumberTest, CheckOfTheAddresses) {
    // The defaults describe a plain main panel without connectors or links, so a row gives only
    // what matters to its case.
    struct Unit {
        std::int32_t address;
        std::int32_t type = 1;
        std::int32_t connectors = 0;
        bool further = true;
        std::int32_t attachedAt1 = 0;
    };
    struct Case {
        const char* name;
        std::vector<Unit> units;
        std::int32_t expected;
    };
    // The results are 0 for a valid order, 1 for a duplicate, 2 for a gap, 3 for a main panel that
    // must not stand below another, 4 for a wrong or missing attached unit and 5 for an address
    // out of range. The last two rows also break the order, yet give 5, so the range goes first.
    const std::vector<Case> cases = {
        {"in order", {{1}, {2}, {3}}, 0},
        {"twice 1", {{1}, {1}}, 1},
        {"1 2 4 of three", {{1}, {2}, {4}}, 2},
        {"main with connectors below another main", {{1, 1, 2}, {2}}, 3},
        {"no further unit below another main", {{2}, {1, 1, 0, false}}, 3},
        {"main 2 with its unit at 1", {{2, 1, 2, true, 1}, {1, 2}}, 4},
        {"main attached to a missing unit", {{1, 1, 2, true, 5}}, 4},
        {"main 1 with its unit at 2", {{1, 1, 2, true, 2}, {2, 2, 0, true, 1}}, 0},
        {"address 0", {{1}, {0}}, 5},
        {"address 101", {{1}, {101}}, 5},
    };
    for (const Case& c : cases) {
        ctlTAVSystemCreator channel;
        for (const Unit& u : c.units) {
            auto* unit = Probe::Load(channel, sampleTvd("LM45-HH16.tvd"),
                                     static_cast<float>(4000 * channel.Panels()), 0, u.type);
            unit->setPanelNumber(u.address);
            unit->setnExtensionConnectors(u.connectors);
            unit->setFurtherPanelAllowed(u.further);
            unit->setExtensionConnectorConnectedPanel(1, u.attachedAt1);
        }
        EXPECT_EQ(channel.VextraPortsOk(), c.expected) << c.name;
    }
}

TEST_F(PortNumberTest, ExtensionUnitsTakeTheAddressesAfterTheirMainPanel) {
    control.setLinkConnector(QStringLiteral("PANELMONITOR"));
    unitAt(1);
    unitAt(2);
    auto* main = unitAt(3);
    // The old addresses 7 and 6 run against the connectors; the unit at connector 2 has to get 4
    // and the one at connector 4 gets 5.
    auto* first = unitAt(7, 2);
    auto* second = unitAt(6, 2);
    attach(main, 2, first);
    attach(main, 4, second);
    // 0xFFFB lacks bit 2, the main panel's own bit at address 3. With bits 3 and 4 cleared as
    // well, 0xFFE3 is left.
    main->setLockGroup(0xFFFB);
    ASSERT_EQ(control.SetExtUnitsDeviceAddresses(3), 0);
    EXPECT_EQ(first->PanelNumber(), 4);
    EXPECT_EQ(second->PanelNumber(), 5);
    EXPECT_EQ(main->ExtensionConnectorConnectedPanel(2), 4);
    EXPECT_EQ(main->ExtensionConnectorConnectedPanel(4), 5);
    // The main panel no longer locks its own units (controller panel numbers 3 and 4).
    EXPECT_EQ(main->LockGroup(), 0xFFFB & ~0x18);

    // A single attached unit: nothing changes.
    auto* lone = unitAt(8);
    auto* its = unitAt(9, 2);
    attach(lone, 3, its);
    EXPECT_EQ(control.SetExtUnitsDeviceAddresses(8), 1);
    EXPECT_EQ(its->PanelNumber(), 9);
    EXPECT_EQ(lone->ExtensionConnectorConnectedPanel(3), 9);
    // An address that no unit has gives the same 1 as a main panel with a single attached unit.
    EXPECT_EQ(control.SetExtUnitsDeviceAddresses(42), 1);
}

TEST_F(PortNumberTest, TheHardwareLibraryOpensOnlyWithAddressesInOrder) {
    auto* a = unitAt(1);
    auto* b = unitAt(2);
    QSignalSpy library(&control, &ctlTAVSystemCreator::ShowHardwareLibrary);
    emit a->ShowHardwareLibrary(3);
    ASSERT_EQ(library.size(), 1);
    EXPECT_EQ(library.front().at(0).toInt(), 3);
    EXPECT_TRUE(script.asked().empty());
    // Now both units have address 1. The request is held back, so the count of events stays at one
    // and a message appears instead.
    b->setPanelNumber(1);
    emit a->ShowHardwareLibrary(2);
    EXPECT_EQ(library.size(), 1);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked().front().text, text(10894));
    EXPECT_EQ(script.asked().front().icon, dialogs::Icon::Information);
}

} // namespace
} // namespace tav::systemview::test

// Deleting display units: cascades, closing up the addresses, the questions and refusals, Clear,
// and the lock masks rewritten through the number map a delete reports.
#include "systemviewtestsupport.h"

#include "model/clslanguage.h"
#include "panelview/ctltavpanelviewer.h"
#include "platform/dialogs.h"

#include <QSignalSpy>

#include <vector>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;
using Map = ctlTAVSystemCreator::ControllerPanelNumberMap;

// Drives DeletePanel and Clear on channels of small identical units and checks which units go, how
// the remaining addresses and connector references close up, which message box appears and what
// number map is reported. The fixture adds units through addUnit, deletes through remove, which
// gathers all outputs in one Outcome, and reads the survivors with addressesLeft. Dialogs are
// answered and recorded by a script object, so no test waits for a user. The last test feeds such
// maps to RemapLockGroup, which carries lock masks over to the new numbers.
constexpr int Keys = 18; // keys of LM45-HH16.tvd

class DeletePanelTest : public SystemViewTest {
protected:
    void SetUp() override {
        SystemViewTest::SetUp();
        // At 3000 pixels the view is 45000 twips wide. A unit with its gap takes 3840, so the few
        // units of a test fit side by side and the automatic placement never runs out of room.
        control.resize(3000, 700);
        control.setLinkConnector(QStringLiteral("PANELMONITOR"));
    }
    // A unit of the hand-held kind added after the others; type 2 with `main` attached at its
    // connector 1 (and the main panel's connector `k` pointing back at it).
    ctlTAVPanelViewer* addUnit(std::int32_t type = 1, ctlTAVPanelViewer* main = nullptr,
                               int k = 1) {
        Add a(sampleTvd("LM45-HH16.tvd"));
        a.deviceType = type;
        if (main != nullptr) {
            a.attached = {main->PanelNumber(), 0, 0, 0};
        }
        std::int32_t address = 0;
        EXPECT_EQ(add(control, a, &address), 0);
        // A new unit goes into the highest slot, so the upper bound finds it even when lower slots
        // have been emptied by a delete.
        ctlTAVPanelViewer* unit = control.Unit(control.UnitUpperBound());
        if (main != nullptr) {
            // The link back can be set only now, because the address of the new unit is not known
            // before the add has handed it out.
            main->setExtensionConnectorConnectedPanel(k, address);
        }
        return unit;
    }
    // The counters start at -1, a value no successful delete reports, so an output that
    // DeletePanel left alone can be recognised.
    struct Outcome {
        std::int32_t result = -1;
        std::int32_t deleted = -1;
        std::vector<std::int32_t> addresses;
        Map map;
    };
    // An address of -1 deletes the selected units and may ask first; any other value names one
    // unit. The message type chooses the wording of the question.
    Outcome remove(std::int32_t address, std::int32_t messageType = 1) {
        Outcome o;
        o.result = control.DeletePanel(address, o.deleted, o.addresses, messageType, &o.map);
        return o;
    }
    std::vector<std::int32_t> addressesLeft() const {
        std::vector<std::int32_t> left;
        for (int i = 1; i <= control.UnitUpperBound(); ++i) {
            // A deleted unit leaves an empty slot, which yields a null pointer and is skipped. The
            // addresses come out in slot order, not sorted.
            if (const ctlTAVPanelViewer* unit = control.Unit(i)) {
                left.push_back(unit->PanelNumber());
            }
        }
        return left;
    }
    std::vector<QString> texts() const {
        std::vector<QString> t;
        for (const dialogs::Asked& a : script.asked()) {
            t.push_back(a.text);
        }
        return t;
    }
    static QString text(int number) { return model::clsLanguage().LoadLanguageStringX(number); }

    // Declared before the control and therefore destroyed after it, so the dialog script is there
    // for the control's whole life.
    dialogs::ScriptedDialogs script;
    ctlTAVSystemCreator control;
};

// The third unit points at address 1, which goes. That reference must become 0: kept as 1, it
// would name the third unit itself, which has just moved from address 3 to 1. The slot does not
// move, so the unit is still found at 3. PANELMONITOR numbers are the address minus 1, hence 2
// becoming 0 in the map.
TEST_F(DeletePanelTest, AMainPanelTakesItsExtensionUnitAlong) {
    auto* main = addUnit();
    addUnit(2, main, 2);
    auto* third = addUnit();
    third->setExtensionConnectorConnectedPanel(3, 1);
    QSignalSpy modified(&control, &ctlTAVSystemCreator::ProjectModified);
    const Outcome o = remove(1);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.deleted, 2);
    EXPECT_EQ(o.addresses, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(addressesLeft(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(control.Unit(3), third);
    EXPECT_EQ(third->ExtensionConnectorConnectedPanel(3), 0); // attached to nothing that went
    EXPECT_EQ(control.Panels(), 1);
    EXPECT_EQ(control.RealVisibleButtonsInTheProject(), Keys);
    // Two units went in one call, but the project is reported as modified once.
    EXPECT_EQ(modified.size(), 1);
    EXPECT_TRUE(script.asked().empty()); // by address nothing is asked
    EXPECT_EQ(o.map, (Map{{0, std::nullopt}, {1, std::nullopt}, {2, 0}}));
}

// References above the deleted address drop by one together with the units they name, so first
// follows third from 3 to 2. The reference to address 1 lies below the gap and stays. The upper
// bound remains 3 because the middle slot is only emptied.
TEST_F(DeletePanelTest, AddressesAndReferencesAboveCloseUp) {
    auto* first = addUnit();
    addUnit();
    auto* third = addUnit();
    first->setExtensionConnectorConnectedPanel(2, 3);
    third->setExtensionConnectorConnectedPanel(4, 1);
    const Outcome o = remove(2);
    EXPECT_EQ(o.deleted, 1);
    EXPECT_EQ(addressesLeft(), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(first->ExtensionConnectorConnectedPanel(2), 2);
    EXPECT_EQ(third->ExtensionConnectorConnectedPanel(4), 1);
    EXPECT_EQ(control.RealVisibleButtonsInTheProject(), 2 * Keys);
    EXPECT_EQ(control.UnitUpperBound(), 3);
}

// Deletion does not cascade upwards: the main panel stays, and only its connector to the deleted
// unit is set to 0.
TEST_F(DeletePanelTest, DeletingAnExtensionUnitUnlinksItsMainPanel) {
    auto* main = addUnit();
    addUnit(2, main, 3);
    EXPECT_EQ(main->ExtensionConnectorConnectedPanel(3), 2);
    const Outcome o = remove(2);
    EXPECT_EQ(o.deleted, 1);
    EXPECT_EQ(main->ExtensionConnectorConnectedPanel(3), 0);
    EXPECT_EQ(main->PanelNumber(), 1);
}

// The addresses that go, 1 and 3, are not neighbours. The survivor between them moves down by one
// only, since just one deleted address lies below it.
TEST_F(DeletePanelTest, AnExtensionUnitAfterAnotherMainPanelLeavesNoGap) {
    auto* main = addUnit();
    auto* second = addUnit();
    addUnit(2, main, 2); // address 3, attached to 1
    const Outcome o = remove(1);
    EXPECT_EQ(o.deleted, 2);
    EXPECT_EQ(o.addresses, (std::vector<std::int32_t>{1, 3}));
    EXPECT_EQ(second->PanelNumber(), 1);
    EXPECT_EQ(o.map, (Map{{0, std::nullopt}, {1, 0}, {2, std::nullopt}}));
}

// The extension unit is due twice, by its own selection and through its main panel, yet it must be
// counted and listed once. The selection properties are set beforehand to show that the delete
// puts both back to -1.
TEST_F(DeletePanelTest, ASelectedMainPanelWithItsSelectedUnitGoesWhole) {
    auto* main = addUnit();
    auto* ext = addUnit(2, main, 2);
    auto* rest = addUnit();
    main->setFocusVisible(true);
    ext->setFocusVisible(true);
    control.setActualSelectedLogicalPanel(2);
    control.AcutalSelectedDeviceAddress(2);
    script.answerMessage(dialogs::Button::Yes);
    const Outcome o = remove(-1);
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.deleted, 2);
    EXPECT_EQ(o.addresses, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(rest->PanelNumber(), 1);
    EXPECT_EQ(control.Panels(), 1);
    EXPECT_EQ(control.ActualSelectedLogicalPanel(), -1);
    EXPECT_EQ(control.ActualSelectedDeviceAddress(), -1);
    EXPECT_EQ(texts(), (std::vector<QString>{text(10735)}));
}

TEST_F(DeletePanelTest, TheQuestionFollowsTheMessageTypeAndNoChangesNothing) {
    struct Case {
        std::int32_t messageType;
        int selected;
        int text;
    };
    // One selected unit has its own wording, 5818 or 10949, and several units have another, 10735
    // or 10950. Message type 2 picks the second text of each pair.
    for (const Case& c :
         {Case{1, 1, 5818}, Case{2, 1, 10949}, Case{0, 2, 10735}, Case{2, 2, 10950}}) {
        // A script of its own for every case keeps the recorded boxes apart, so exactly one
        // question can be expected each time.
        dialogs::ScriptedDialogs answers;
        ctlTAVSystemCreator channel;
        channel.resize(3000, 700);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(add(channel, Add(sampleTvd("LM45-HH16.tvd"))), 0);
        }
        for (int i = 1; i <= c.selected; ++i) {
            channel.Unit(i)->setFocusVisible(true);
        }
        answers.answerMessage(dialogs::Button::No);
        // The outputs start with odd values, -7 and 9, to prove that answering No returns 2
        // without writing to either of them.
        std::int32_t deleted = -7;
        std::vector<std::int32_t> addresses{9};
        EXPECT_EQ(channel.DeletePanel(-1, deleted, addresses, c.messageType), 2) << c.text;
        ASSERT_EQ(answers.asked().size(), 1u);
        EXPECT_EQ(answers.asked().front().text, text(c.text));
        EXPECT_EQ(answers.asked().front().title, text(6002));
        EXPECT_EQ(answers.asked().front().icon, dialogs::Icon::Question);
        EXPECT_EQ(answers.asked().front().buttons, dialogs::Buttons::YesNo);
        EXPECT_EQ(deleted, -7);
        EXPECT_EQ(addresses, std::vector<std::int32_t>{9});
        EXPECT_EQ(channel.Panels(), 3);
        EXPECT_EQ(channel.UnitUpperBound(), 3);
    }
}

// The expected texts at the end follow the calls in order: empty channel, nothing selected,
// unknown address, a unit that may not be deleted, a selection containing such a unit, and the
// port-number mode.
TEST_F(DeletePanelTest, RefusalsShowOneMessageAndDeleteNothing) {
    Outcome o = remove(1);
    EXPECT_EQ(o.result, 0);
    auto* a = addUnit();
    auto* b = addUnit();
    o = remove(-1); // nothing selected
    o = remove(7);  // no unit with that address
    b->setDeleteable(false);
    o = remove(2);
    a->setFocusVisible(true);
    b->setFocusVisible(true);
    o = remove(-1);
    // A refusal also returns 0, so the result alone does not tell it from a delete; the untouched
    // -1 in deleted does. One unit that may not be deleted blocks the whole selection, including
    // the one that could go.
    EXPECT_EQ(o.result, 0);
    EXPECT_EQ(o.deleted, -1);
    control.setShowVextraPort(true);
    // Unit 1 may be deleted, so this refusal comes from the port-number mode alone.
    o = remove(1);
    EXPECT_EQ(texts(), (std::vector<QString>{text(5819), text(5820), text(5820), text(10737),
                                             text(10738), text(10732)}));
    for (const dialogs::Asked& asked : script.asked()) {
        EXPECT_EQ(asked.icon, dialogs::Icon::Information);
    }
    EXPECT_EQ(addressesLeft(), (std::vector<std::int32_t>{1, 2}));
}

TEST_F(DeletePanelTest, DeletingSubtractsTheKeysAddingAdded) {
    addUnit();
    Add option(sampleTvd("CV4-121-32K.tvd"));
    option.deviceType = 3;
    option.extOption = sampleTvd("EO-4K-KS.tvd"); // its keys continue the main file's numbers
    option.doNotCheckResolution = true;
    ASSERT_EQ(add(control, option), 0);
    // The two units bring 18 + 41 = 59 keys. The delete has to count the option file again from
    // the same first key number as the add, or the total would not return to 18.
    ASSERT_GT(control.RealVisibleButtonsInTheProject(), Keys + 36);
    EXPECT_EQ(remove(2).deleted, 1);
    EXPECT_EQ(control.RealVisibleButtonsInTheProject(), Keys);
}

// Clear also gives the slots back, unlike a delete, which leaves empty ones. The next unit
// therefore starts at slot 1 and address 1.
TEST_F(DeletePanelTest, ClearEmptiesTheChannel) {
    addUnit();
    addUnit();
    control.setScrollbarPosX(30);
    QSignalSpy modified(&control, &ctlTAVSystemCreator::ProjectModified);
    control.Clear();
    EXPECT_EQ(control.Panels(), 0);
    EXPECT_EQ(control.RealVisibleButtonsInTheProject(), 0);
    EXPECT_EQ(control.UnitUpperBound(), 0);
    EXPECT_EQ(control.ScrollbarPosX(), 0);
    EXPECT_EQ(modified.size(), 1);
    std::int32_t address = 0;
    ASSERT_EQ(add(control, Add(sampleTvd("LM45-HH16.tvd")), &address), 0);
    EXPECT_EQ(address, 1);
    EXPECT_EQ(control.UnitUpperBound(), 1);
}

// The map's numbers depend on the connector: address minus 1 for PANELMONITOR, address plus 7 for
// CVLINK in either case of letters, and the address itself for HLXLINK. On INTERN all units share
// 15, which maps to itself as long as one survives. Deleting 3 on CVLINK, for example, removes
// number 10 and moves unit 4 from 11 to 10.
TEST_F(DeletePanelTest, TheNumberMapOnEveryKindOfChannel) {
    struct Case {
        const char* connector;
        std::int32_t deleted;
        Map expected;
    };
    // Units 1, 2 (extension unit of 1), 3 and 4.
    const std::vector<Case> cases = {
        {"PANELMONITOR", 1, {{0, std::nullopt}, {1, std::nullopt}, {2, 0}, {3, 1}}},
        {"cvlink", 1, {{8, std::nullopt}, {9, std::nullopt}, {10, 8}, {11, 9}}},
        {"CVLINK", 3, {{8, 8}, {9, 9}, {10, std::nullopt}, {11, 10}}},
        {"INTERN", 3, {{15, 15}}},
        {"HLXLINK", 2, {{1, 1}, {2, std::nullopt}, {3, 2}, {4, 3}}},
    };
    for (const Case& c : cases) {
        ctlTAVSystemCreator channel;
        channel.resize(3000, 700);
        channel.setLinkConnector(QString::fromLatin1(c.connector));
        ASSERT_EQ(add(channel, Add(sampleTvd("LM45-HH16.tvd"))), 0);
        Add ext(sampleTvd("LM45-HH16.tvd"));
        ext.deviceType = 2;
        ext.attached = {1, 0, 0, 0};
        ASSERT_EQ(add(channel, ext), 0);
        channel.Unit(1)->setExtensionConnectorConnectedPanel(2, 2);
        ASSERT_EQ(add(channel, Add(sampleTvd("LM45-HH16.tvd"))), 0);
        ASSERT_EQ(add(channel, Add(sampleTvd("LM45-HH16.tvd"))), 0);
        std::int32_t deleted = 0;
        std::vector<std::int32_t> addresses;
        Map map;
        ASSERT_EQ(channel.DeletePanel(c.deleted, deleted, addresses, 1, &map), 0);
        EXPECT_EQ(map, c.expected) << c.connector << " " << c.deleted;
    }
}

// A mask bit moves with its unit's number, and a number left without a unit gets its bit set. For
// 0xFFFB only bit 2 is clear; the map sends 2 to 0 and 3 to 1, so bit 0 ends up clear, bits 1 to 3
// are set, and the result is 0xFFFE. Numbers the map does not mention keep their bits, which is
// why a mask from another kind of channel comes through unchanged.
TEST_F(DeletePanelTest, LockMasksFollowTheNumberMap) {
    struct Case {
        const char* what;
        std::int32_t mask;
        Map map;
        std::int32_t expected;
    };
    const Map panelMonitorCascade{{0, std::nullopt}, {1, std::nullopt}, {2, 0}, {3, 1}};
    const Map cvLinkMiddle{{8, 8}, {9, std::nullopt}, {10, 9}};
    const std::vector<Case> cases = {
        // Survivor of 1, 2 (unit of 1), 3, 4, once unit 3 with own bit 2 clear: bit 2 -> 0, bit
        // 3 -> 1, numbers 2 and 3 have no unit any more and lock as a default mask does.
        {"cascade, survivor 3", 0xFFFB, panelMonitorCascade, 0xFFFE},
        {"cascade, survivor 4", 0xFFF7, panelMonitorCascade, 0xFFFD},
        {"CVLINK unit 1 after unit 2 went", 0xFEFF, cvLinkMiddle, 0xFEFF},
        {"CVLINK unit 3 after unit 2 went", 0xFBFF, cvLinkMiddle, 0xFDFF},
        {"PANELMONITOR unit, CVLINK map", 0xFFFE, cvLinkMiddle, 0xFFFE},
        {"CVLINK unit, PANELMONITOR map", 0xFEFF, panelMonitorCascade, 0xFEFF},
        {"bits above 15 and the sign bit stay", static_cast<std::int32_t>(0x8001FFFB),
         panelMonitorCascade, static_cast<std::int32_t>(0x8001FFFE)},
        {"numbers outside 0-31 are ignored", 0x0F, Map{{-1, std::nullopt}, {40, 1}}, 0x0F},
        {"an empty map changes nothing", 0x1234, Map{}, 0x1234},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ctlTAVSystemCreator::RemapLockGroup(c.mask, c.map), c.expected) << c.what;
    }
}

} // namespace
} // namespace tav::systemview::test

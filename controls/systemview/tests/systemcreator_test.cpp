// The channel control's state, pushes, selection, work-space menu, layout, persistence and the
// handling of its units' events.
#include "systemviewtestsupport.h"

#include "element/propertybag.h"
#include "panelview/ctltavpanelviewer.h"
#include "platform/menus.h"

#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <memory>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;
using Probe = SystemCreatorTestProbe;

// Tests that depend on focus call makeWindow first and then use control and load(); until then
// control is null. The others build a local control, which needs no active window.
class SystemCreatorTest : public SystemViewTest {
protected:
    // A shown, active window holding the control, so that focus changes reach it.
    void makeWindow() {
        window = std::make_unique<QWidget>();
        window->resize(900, 700);
        // The window is the parent and deletes the control, so the raw pointer is valid as long as
        // window is.
        control = new ctlTAVSystemCreator(window.get());
        control->setGeometry(0, 0, 900, 700);
        window->show();
        window->activateWindow();
        // Qt delivers focus changes only in the active window, so without this wait a later
        // setFocus might select nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    ctlTAVPanelViewer* load(float left, float top, std::int32_t deviceType = 1) {
        auto* unit = Probe::Load(*control, sampleTvd("LM45-HH16.tvd"), left, top, deviceType);
        // After the load the upper bound is the new unit's own index, so index and address agree:
        // the first unit gets 1, the second 2. Tests that need them to differ set the number
        // again.
        unit->setPanelNumber(control->UnitUpperBound());
        return unit;
    }

    std::unique_ptr<QWidget> window;
    ctlTAVSystemCreator* control = nullptr;
};

// For both selection values -1 means that nothing is selected, since index 0 belongs to the
// template. The template exists from the start but counts neither in Panels nor in UnitUpperBound.
TEST_F(SystemCreatorTest, StartUpState) {
    ctlTAVSystemCreator c;
    EXPECT_EQ(c.ActualSelectedLogicalPanel(), -1);
    EXPECT_EQ(c.ActualSelectedDeviceAddress(), -1);
    EXPECT_FALSE(c.EnablePasteInPopupMenu());
    EXPECT_TRUE(c.CheckResolution());
    EXPECT_EQ(c.MaxDevicesAtLinkConnector(), 0);
    EXPECT_EQ(c.Panels(), 0);
    EXPECT_EQ(c.UnitUpperBound(), 0);
    EXPECT_EQ(c.Unit(0), nullptr) << "the template is never a unit";
    // isVisible would be false anyway while the control is not shown; isVisibleTo tells whether
    // the template would appear along with it.
    EXPECT_FALSE(Probe::Template(c)->isVisibleTo(&c));
    EXPECT_EQ(c.ZoomFactor(), 100);
    EXPECT_EQ(c.WorkSpaceColor(), 8421504) << "the installation's default";
    EXPECT_EQ(c.palette().color(QPalette::Window), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(c.SystemCreatorInfoInterface(), nullptr);
    const auto bars = c.findChildren<QScrollBar*>();
    ASSERT_EQ(bars.size(), 2);
    for (const QScrollBar* bar : bars) {
        EXPECT_EQ(bar->maximum(), ctlTAVSystemCreator::ScrollMaximum);
        EXPECT_EQ(bar->singleStep(), 10);
    }
    const auto items = Probe::Menu(c).actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Insert panel"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("Paste"));
    EXPECT_EQ(items[4]->text(), QStringLiteral("Properties"));
}

// The stored text may have leading blanks. A number outside the range falls back to 100 and is not
// moved to the nearest limit: 0 does not become 10, nor 250 become 200. Text that is no number
// also gives 100.
TEST_F(SystemCreatorTest, StartUpZoomFromTheUserParameter) {
    const struct {
        const char* stored;
        int zoom;
    } cases[] = {{" 100", 100}, {" 50", 50},  {"200", 200}, {"10", 10},
                 {"0", 100},    {"250", 100}, {"", 100},    {"x", 100}};
    for (const auto& c : cases) {
        setUserParameter("Zoomfactor", c.stored);
        // The parameter is read during construction, hence a new control for each case.
        EXPECT_EQ(ctlTAVSystemCreator().ZoomFactor(), c.zoom) << '"' << c.stored << '"';
    }
}

// Setter and getter use different units: the setter takes bar steps, the getter gives twips, 10
// for each step, so 25 reads back as 250. Writing a value just read would therefore scroll ten
// times as far. Values outside the bar's range are limited: 5000 ends at step 3276, read as 32760,
// and -3 at 0.
TEST_F(SystemCreatorTest, ScrollPositionsSetInStepsReadInTwips) {
    ctlTAVSystemCreator c;
    c.setScrollbarPosX(25);
    EXPECT_EQ(c.ScrollbarPosX(), 250);
    c.setScrollbarPosY(7);
    EXPECT_EQ(c.ScrollbarPosY(), 70);
    c.setScrollbarPosX(5000);
    EXPECT_EQ(c.ScrollbarPosX(), 32760);
    c.setScrollbarPosX(-3);
    EXPECT_EQ(c.ScrollbarPosX(), 0);
}

// A setter passes its value to the units loaded at that moment and leaves the template as it is. A
// later unit therefore does not inherit it by itself, as the online mode at the end shows; whoever
// loads a unit after a push has to supply such values again.
TEST_F(SystemCreatorTest, PushesReachLoadedUnitsNotTheTemplate) {
    ctlTAVSystemCreator c;
    auto* a = Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
    auto* b = Probe::Load(c, sampleTvd("LM45-HH16.tvd"), 4000, 0);
    ctlTAVPanelViewer* unitTemplate = Probe::Template(c);
    c.setTargetSystem(QStringLiteral("Tolex 14"));
    c.setHPXEnabled(true);
    c.setLinkConnector(QStringLiteral("cvlink"));
    c.setMultiPanel(3);
    c.setPanelLockTime(5);
    c.setOnLineMode(true);
    for (const ctlTAVPanelViewer* unit : {a, b}) {
        EXPECT_EQ(unit->TargetSystem(), QStringLiteral("Tolex 14"));
        EXPECT_TRUE(unit->HPXEnabled());
        EXPECT_EQ(unit->LinkConnector(), QStringLiteral("cvlink")) << "stored as given";
        EXPECT_EQ(unit->MultiPanel(), 3);
        EXPECT_EQ(unit->PanelLockTime(), 5);
        EXPECT_TRUE(unit->OnLineMode());
    }
    EXPECT_TRUE(unitTemplate->TargetSystem().isEmpty());
    EXPECT_FALSE(unitTemplate->HPXEnabled());
    EXPECT_TRUE(unitTemplate->LinkConnector().isEmpty());
    EXPECT_EQ(unitTemplate->MultiPanel(), 0);
    EXPECT_FALSE(unitTemplate->OnLineMode());
    // A unit loaded later gets the target system from its loading, not from the push.
    auto* later = Probe::Load(c, sampleTvd("LM45-HH16.tvd"), 8000, 0);
    EXPECT_EQ(later->TargetSystem(), QStringLiteral("Tolex 14"));
    EXPECT_FALSE(later->OnLineMode());
}

// A child widget and a null pointer are ignored and the window set before stays. A unit loaded
// afterwards receives that window.
TEST_F(SystemCreatorTest, ParentWindowTakesOnlyAWindow) {
    ctlTAVSystemCreator c;
    QMainWindow owner;
    c.setParentWindow(&owner);
    QWidget child(&owner);
    c.setParentWindow(&child);
    c.setParentWindow(nullptr);
    EXPECT_EQ(c.ParentWindow(), &owner);
    auto* unit = Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
    EXPECT_EQ(unit->ParentWindow(), &owner);
}

// The template takes index 0, so the first unit gets 1. An index above the highest gives a null
// pointer, which callers have to expect.
TEST_F(SystemCreatorTest, NewUnitsTakeTheIndexAboveTheHighest) {
    ctlTAVSystemCreator c;
    auto* first = Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
    auto* second = Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
    EXPECT_EQ(c.Unit(1), first);
    EXPECT_EQ(c.Unit(2), second);
    EXPECT_EQ(c.UnitUpperBound(), 2);
    EXPECT_EQ(c.Unit(3), nullptr);
    EXPECT_EQ(first->nButtonsOnPanel(), 18);
}

TEST_F(SystemCreatorTest, ShiftClickKeepsTheFirstUnitAPlainClickReplacesIt) {
    makeWindow();
    auto* a = load(0, 0);
    auto* b = load(5000, 0);
    auto* c = load(10000, 0);
    for (auto* unit : {a, b, c}) {
        // Needed because focus selects a unit only when its key index is -1. The initial 0 counts
        // as a selected key, and without this line no frame would appear.
        unit->setSelectedBaseElementIndex(-1);
    }
    QSignalSpy files(control, &ctlTAVSystemCreator::ActualHWCFile);

    a->setFocus();
    EXPECT_TRUE(a->FocusVisible());
    EXPECT_EQ(control->ActualSelectedLogicalPanel(), 1);
    EXPECT_EQ(control->ActualSelectedDeviceAddress(), 1);

    // setFocus carries no keyboard state, so the Shift key is supplied through the override.
    OverrideKeyboardModifiers(Qt::ShiftModifier);
    b->setFocus();
    EXPECT_TRUE(a->FocusVisible());
    EXPECT_TRUE(b->FocusVisible());
    EXPECT_EQ(control->CountSelectedPanels(), 2);
    // With several frames shown, the selected index names the unit that took the focus last.
    EXPECT_EQ(control->ActualSelectedLogicalPanel(), 2);

    OverrideKeyboardModifiers(Qt::NoModifier);
    c->setFocus();
    EXPECT_FALSE(a->FocusVisible());
    EXPECT_FALSE(b->FocusVisible());
    EXPECT_TRUE(c->FocusVisible());
    EXPECT_EQ(control->CountSelectedPanels(), 1);
    EXPECT_EQ(control->ActualSelectedDeviceAddress(), 3);
    // One signal for each of the three focus changes, with or without Shift.
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files.back().at(0).toString(), sampleTvd("LM45-HH16.tvd"));
}

// The key index decides whether focus selects a unit. The step that clears the other units does
// not depend on it, so afterwards no unit has a frame.
TEST_F(SystemCreatorTest, AUnitWithASelectedKeyIsNotSelectedOnFocus) {
    makeWindow();
    auto* a = load(0, 0);
    auto* b = load(5000, 0);
    a->setSelectedBaseElementIndex(-1);
    a->setFocus();
    ASSERT_TRUE(a->FocusVisible());
    QSignalSpy files(control, &ctlTAVSystemCreator::ActualHWCFile);
    b->setFocus(); // b's selected element index is still its initial 0
    EXPECT_FALSE(a->FocusVisible()) << "the others lose their selection all the same";
    EXPECT_FALSE(b->FocusVisible());
    // The index still names a although its frame is gone: clearing the frames on this path does
    // not reset the selected index. Code that needs to know whether a unit is framed should ask
    // FocusVisible or CountSelectedPanels.
    EXPECT_EQ(control->ActualSelectedLogicalPanel(), 1);
    // The spy was made after a was selected, so this signal comes from b: its file is reported
    // although b is not selected.
    EXPECT_EQ(files.size(), 1);
}

// Key selection and unit selection exclude each other across the channel. A click on a key removes
// the frames, resets both selection values to -1 and clears the key index of the other units, so
// that one key remains selected.
TEST_F(SystemCreatorTest, AKeyClickClearsEveryUnitAndTheOtherUnitsKeys) {
    makeWindow();
    auto* a = load(0, 0);
    auto* b = load(5000, 0);
    a->setSelectedBaseElementIndex(-1);
    a->setFocus();
    a->setSelectedBaseElementIndex(3);
    b->setSelectedBaseElementIndex(2);
    // Set directly so that the clicked unit has a frame to lose as well.
    b->setFocusVisible(true);
    QSignalSpy clicked(control, &ctlTAVSystemCreator::ButtonClicked);
    // Emitted by hand in place of a mouse click; the control's handler runs inside this statement,
    // so the results can be checked right after it.
    emit b->ButtonClicked();
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked.front().at(0).toInt(), 2);
    EXPECT_EQ(a->SelectedBaseElementIndex(), -1);
    EXPECT_EQ(b->SelectedBaseElementIndex(), 2) << "the clicked unit keeps its key";
    EXPECT_EQ(control->CountSelectedPanels(), 0);
    EXPECT_EQ(control->ActualSelectedLogicalPanel(), -1);
    EXPECT_EQ(control->ActualSelectedDeviceAddress(), -1);
}

// These members work on the frames of the units, so a frame set directly on a unit counts the same
// as one set through SetSelectedDevice. Device type 2 makes a unit an extension unit.
TEST_F(SystemCreatorTest, SelectionMembers) {
    makeWindow();
    auto* a = load(0, 0);
    auto* ext = load(5000, 0, 2);
    auto* b = load(10000, 0);
    b->setPanelNumber(1); // two units with address 1: the last one in control order is chosen
    EXPECT_EQ(control->CountExtensionUnits(), 1);
    EXPECT_EQ(control->SetSelectedDevice(1), 0);
    EXPECT_TRUE(b->FocusVisible());
    EXPECT_FALSE(a->FocusVisible());
    EXPECT_EQ(control->ActualSelectedLogicalPanel(), 3);
    // The channel has an extension unit, but only b is framed at this point.
    EXPECT_EQ(control->ExtensionUnit_AnySelected(), 0);
    ext->setFocusVisible(true);
    EXPECT_EQ(control->ExtensionUnit_AnySelected(), 1);
    EXPECT_EQ(control->CountSelectedPanels(), 2);
    // An unknown address gives 1, yet the earlier selection is already gone by then; a failed call
    // does not leave the old state in place.
    EXPECT_EQ(control->SetSelectedDevice(9), 1);
    EXPECT_EQ(control->CountSelectedPanels(), 0) << "deselected before the search";
    EXPECT_EQ(control->SetNoDeviceSelected(), 0);
    EXPECT_EQ(control->ActualSelectedLogicalPanel(), -1);
}

TEST_F(SystemCreatorTest, UnitEventsAreRelayed) {
    ctlTAVSystemCreator c;
    auto* unit = Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
    // Index 1 and address 4 differ on purpose, so that a relay passing one in place of the other
    // is noticed.
    unit->setPanelNumber(4);
    unit->setDeviceType(2);
    c.setPanels(4); // so that the address check before the hardware library passes
    QSignalSpy copy(&c, &ctlTAVSystemCreator::Copy);
    QSignalSpy deleteKey(&c, &ctlTAVSystemCreator::DeleteKey);
    // DeletePanel is overloaded in the control, so the signal without arguments has to be picked
    // explicitly.
    QSignalSpy deletePanel(&c, qOverload<>(&ctlTAVSystemCreator::DeletePanel));
    QSignalSpy paste(&c, &ctlTAVSystemCreator::Paste);
    QSignalSpy cut(&c, &ctlTAVSystemCreator::Cut);
    QSignalSpy modified(&c, &ctlTAVSystemCreator::ProjectModified);
    QSignalSpy locked(&c, &ctlTAVSystemCreator::DefineLockedDevice);
    QSignalSpy library(&c, &ctlTAVSystemCreator::ShowHardwareLibrary);
    QSignalSpy panelClicked(&c, &ctlTAVSystemCreator::PanelClicked);
    QSignalSpy definition(&c, &ctlTAVSystemCreator::SendKeyDefinition);
    emit unit->Copy();
    emit unit->DeleteKey();
    emit unit->DeletePanel();
    emit unit->Paste();
    emit unit->Cut();
    emit unit->ProjectModified();
    emit unit->DefineLockedDevice(4);
    emit unit->ShowHardwareLibrary(3);
    // The arguments are not passed on as they come: the relay puts the unit's address 4 first and
    // the 2 second, and the 99 is dropped. The click also makes this unit the selected one, which
    // the two selection values below confirm.
    emit unit->PanelClicked(2, 99);
    // Eight different texts and four different numbers, so that two swapped among the twelve
    // arguments would show.
    const QString texts[8] = {"1p", "1r", "2p", "2r", "3p", "3r", "4p", "4r"};
    emit unit->SendKeyDefinition(texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                                 texts[6], texts[7], 4, 13, 6, 14);
    for (const QSignalSpy* spy : {&copy, &deleteKey, &deletePanel, &paste, &cut, &modified}) {
        EXPECT_EQ(spy->size(), 1);
    }
    EXPECT_EQ(locked.front().at(0).toInt(), 4);
    EXPECT_EQ(library.front().at(0).toInt(), 3);
    ASSERT_EQ(panelClicked.size(), 1);
    EXPECT_EQ(panelClicked.front().at(0).toInt(), 4) << "the unit's own address";
    EXPECT_EQ(panelClicked.front().at(1).toInt(), 2);
    EXPECT_EQ(c.ActualSelectedLogicalPanel(), 1);
    EXPECT_EQ(c.ActualSelectedDeviceAddress(), 4);
    ASSERT_EQ(definition.size(), 1);
    const QList<QVariant>& args = definition.front();
    ASSERT_EQ(args.size(), 12);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(args.at(i).toString(), texts[i]);
    }
    EXPECT_EQ(args.at(8).toInt(), 4);
    EXPECT_EQ(args.at(9).toInt(), 13);
    EXPECT_EQ(args.at(10).toInt(), 6);
    EXPECT_EQ(args.at(11).toInt(), 14);
}

// BSLINK and INTERN channels, in either case of letters, hold one unit: once it is loaded, both
// Insert and Paste are disabled. On PANELMONITOR a unit blocks neither. Paste also needs
// EnablePasteInPopupMenu, so both conditions must hold, while Properties stays enabled in each
// case.
TEST_F(SystemCreatorTest, WorkSpaceMenuByChannelKind) {
    const struct {
        const char* connector;
        bool withUnit;
        bool paste;
        bool insertEnabled;
        bool pasteEnabled;
    } cases[] = {
        {"BSLINK", false, true, true, true},
        {"BSLINK", true, true, false, false},
        {"intern", true, true, false, false},
        {"Intern", false, false, true, false},
        {"PANELMONITOR", true, true, true, true},
        {"PANELMONITOR", true, false, true, false},
        {"", true, true, true, true},
    };
    for (const auto& k : cases) {
        ctlTAVSystemCreator c;
        c.setLinkConnector(QString::fromLatin1(k.connector));
        c.setEnablePasteInPopupMenu(k.paste);
        if (k.withUnit) {
            Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
        }
        menus::ScriptedMenus script;
        // The answer has to be queued before the menu is opened, because ShowContextMenu returns
        // only after the menu is closed.
        script.dismiss();
        EXPECT_EQ(c.ShowContextMenu(300, 150), 0);
        ASSERT_EQ(script.offered().size(), 1u);
        const menus::Offered& offer = script.offered().front();
        const std::string label = std::string(k.connector) + (k.withUnit ? " with unit" : "");
        EXPECT_EQ(offer.menu, QStringLiteral("MNU_POPUP"));
        ASSERT_EQ(offer.items.size(), 5u);
        EXPECT_EQ(offer.items[0].enabled, k.insertEnabled) << label;
        EXPECT_TRUE(offer.items[0].isDefault) << label;
        EXPECT_EQ(offer.items[2].enabled, k.pasteEnabled) << label;
        EXPECT_TRUE(offer.items[4].enabled) << label;
        EXPECT_EQ(offer.globalPos, c.mapToGlobal(QPoint(20, 10))) << "twips at 15 per pixel";
    }
}

TEST_F(SystemCreatorTest, WorkSpaceMenuItemsRaiseTheirEvents) {
    ctlTAVSystemCreator c;
    c.setEnablePasteInPopupMenu(true);
    QSignalSpy library(&c, &ctlTAVSystemCreator::ShowHardwareLibrary);
    QSignalSpy paste(&c, &ctlTAVSystemCreator::Paste);
    menus::ScriptedMenus script;
    // The two answers are used in this order, one for each call of ShowContextMenu below.
    script.choose(QStringLiteral("MNU_POPUP_INSERT_PANEL"));
    script.choose(QStringLiteral("MNU_POPUP_PASTE"));
    c.ShowContextMenu(0, 0);
    c.ShowContextMenu(0, 0);
    ASSERT_EQ(library.size(), 1);
    // The work space sends -1, whereas a unit's own event passes on the number it came with, 3 in
    // UnitEventsAreRelayed.
    EXPECT_EQ(library.front().at(0).toInt(), -1);
    EXPECT_EQ(paste.size(), 1);
}

// Either button clears the selection when pressed on the free work space; only the right one goes
// on to the menu. The point lies clear of the unit at the origin, which would otherwise receive
// the press itself.
TEST_F(SystemCreatorTest, RightPressOnTheWorkSpaceClearsTheSelectionAndOpensTheMenu) {
    makeWindow();
    auto* a = load(0, 0);
    a->setFocusVisible(true);
    menus::ScriptedMenus script;
    script.dismiss();
    QTest::mousePress(control, Qt::RightButton, Qt::NoModifier, QPoint(700, 500));
    EXPECT_FALSE(a->FocusVisible());
    EXPECT_EQ(control->ActualSelectedLogicalPanel(), -1);
    ASSERT_EQ(script.offered().size(), 1u);
    EXPECT_EQ(script.offered().front().globalPos, control->mapToGlobal(QPoint(700, 500)));
    // The right press removed the frame, so it is set again to give the left press something to
    // clear.
    a->setFocusVisible(true);
    QTest::mousePress(control, Qt::LeftButton, Qt::NoModifier, QPoint(700, 500));
    EXPECT_FALSE(a->FocusVisible());
    EXPECT_EQ(script.offered().size(), 1u) << "the left button opens no menu";
}

// Both bars keep 4 pixels, 60 twips, from the edge, and the horizontal one ends where the vertical
// one begins. The visible area is what remains: with an extent of 16 pixels the width is 9000 -
// 240 - 60 = 8700 twips. The page step is the full size in steps of 10 twips, 9000 / 10 = 900, not
// the visible part.
TEST_F(SystemCreatorTest, ScrollBarsFollowTheSize) {
    ctlTAVSystemCreator c;
    c.resize(600, 400); // 9000 x 6000 twips
    c.show();
    // Taken from the style, because the thickness of a scroll bar differs between styles.
    const int extent = c.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &c);
    QScrollBar* vertical = nullptr;
    QScrollBar* horizontal = nullptr;
    // The bars are told apart by orientation, so the order in which they were created does not
    // matter.
    for (QScrollBar* bar : c.findChildren<QScrollBar*>()) {
        (bar->orientation() == Qt::Vertical ? vertical : horizontal) = bar;
    }
    ASSERT_TRUE(vertical && horizontal);
    EXPECT_EQ(vertical->geometry(), QRect(600 - extent - 4, 0, extent, 396));
    EXPECT_EQ(horizontal->geometry(), QRect(0, 400 - extent - 4, 600 - extent - 4, extent));
    EXPECT_DOUBLE_EQ(Probe::VisibleWidth(c), 9000.0 - extent * 15 - 60);
    EXPECT_DOUBLE_EQ(Probe::VisibleHeight(c), 6000.0 - extent * 15 - 60);
    EXPECT_EQ(horizontal->pageStep(), 900);
    EXPECT_EQ(vertical->pageStep(), 600);

    c.resize(1, 1); // every negative value becomes 0
    EXPECT_EQ(vertical->geometry(), QRect(0, 0, extent, 0));
    EXPECT_EQ(horizontal->geometry(), QRect(0, 0, 0, extent));
    EXPECT_DOUBLE_EQ(Probe::VisibleWidth(c), 0);
    EXPECT_DOUBLE_EQ(Probe::VisibleHeight(c), 0);
    EXPECT_EQ(horizontal->pageStep(), 2); // 15 / 10 rounded to even
}

// Writing skips values equal to their default; CheckResolution and WorkSpaceColor are written even
// by a fresh control. Reading a bag back leaves the control in its start-up state, so a caller who
// wants the stored values has to take them from the bag and set them.
TEST_F(SystemCreatorTest, PropertyBagIsWrittenAndNotApplied) {
    ctlTAVSystemCreator c;
    element::PropertyBag fresh;
    c.WriteProperties(fresh);
    EXPECT_EQ(fresh.Keys(), (QStringList{"CheckResolution", "WorkSpaceColor"}));
    EXPECT_EQ(fresh.ReadProperty("WorkSpaceColor").toInt(), 8421504);

    c.setScrollbarPosX(25);
    c.setLinkConnector(QStringLiteral("CVLINK"));
    c.setPanels(2);
    c.AcutalSelectedDeviceAddress(3);
    element::PropertyBag bag;
    c.WriteProperties(bag);
    // Stored as the bar's step, where ScrollbarPosX would give 250. The number fits the setter,
    // not the getter.
    EXPECT_EQ(bag.ReadProperty("ScrollbarPosX").toInt(), 25) << "the raw position";
    EXPECT_EQ(bag.ReadProperty("LinkConnector").toString(), QStringLiteral("CVLINK"));
    EXPECT_EQ(bag.ReadProperty("Panels").toInt(), 2);
    EXPECT_EQ(bag.ReadProperty("ActualSelectedDeviceAddress").toInt(), 3);
    EXPECT_FALSE(bag.Contains("ActualSelectedLogicalPanel")) << "-1 is its default";

    ctlTAVSystemCreator restored;
    // An additional entry in the bag must not disturb the read either.
    bag.SetValue(QStringLiteral("Buttons"), 40);
    restored.ReadProperties(bag);
    EXPECT_EQ(restored.ScrollbarPosX(), 0);
    EXPECT_TRUE(restored.LinkConnector().isEmpty());
    EXPECT_EQ(restored.Panels(), 0);
    EXPECT_EQ(restored.ActualSelectedDeviceAddress(), -1);
}

// The settings are changed after the control and the unit were made, so the new values can only
// have arrived through Refresh.
TEST_F(SystemCreatorTest, RefreshReReadsTheSettingsAndRefreshesEveryUnit) {
    ctlTAVSystemCreator c;
    QMainWindow owner;
    c.setParentWindow(&owner);
    auto* unit = Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
    // A value different from the stored one, so that the unit's own re-reading becomes visible.
    unit->setFocusColor(1);
    setUserParameter("WorkSpaceColor", "255");
    setUserParameter("FocusColor", "65280");
    setUserOption("CheckResolution", "0");
    c.Refresh();
    EXPECT_EQ(c.WorkSpaceColor(), 255);
    // The lowest byte of the stored number is red, so 255 is pure red and 65280 would be pure
    // green. Taking it as a usual RGB number would give blue here.
    EXPECT_EQ(c.palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_FALSE(c.CheckResolution());
    EXPECT_EQ(unit->FocusColor(), 65280) << "the unit's own Refresh ran";
    EXPECT_EQ(unit->ParentWindow(), &owner);
    EXPECT_EQ(Probe::Template(c)->FocusColor(), 0) << "not the template";
}

// The name is looked up as text at run time. If the property were renamed, this would still
// compile, but property() would return an invalid value and toInt() 0.
TEST_F(SystemCreatorTest, PanelsIsReadByName) {
    ctlTAVSystemCreator c;
    c.setPanels(3);
    EXPECT_EQ(c.property("Panels").toInt(), 3);
}

} // namespace
} // namespace tav::systemview::test

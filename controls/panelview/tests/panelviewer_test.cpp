// The panel view's properties: initial values, what each set accessor does besides storing, and
// the notifications the host receives.
#include "panelview/ctltavpanelviewer.h"

#include "panelviewtestsupport.h"

#include "element/ctltavbaseelement.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <limits>
#include <memory>

namespace tav::panelview {
namespace {

using test::PanelViewTest;

// Tests of a viewer without a loaded unit. Each builds its own, so the template is the only
// element and no test depends on another's settings.
class PanelViewProperties : public PanelViewTest {};

TEST_F(PanelViewProperties, StartWithTheirInitialValues) {
    // The object is const, so the checks can go through read accessors alone and nothing is set by
    // accident on the way.
    const ctlTAVPanelViewer view;
    EXPECT_EQ(view.DPIFontScaleFactor(), 1.0);
    EXPECT_EQ(view.ParentWindow(), nullptr);
    EXPECT_EQ(view.DisplayResolutionX(), -1);
    EXPECT_EQ(view.DisplayResolutionY(), -1);
    EXPECT_EQ(view.LegendStrips(), QString());
    EXPECT_EQ(view.LockGroup(), 0);
    EXPECT_EQ(view.MultiPanel(), 0);
    EXPECT_EQ(view.PanelLockTime(), 0);
    EXPECT_TRUE(view.Enabled());
    // Connectors are numbered from 1 to 4, not from 0.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(view.ExtensionConnectorOffset(k), 0);
        EXPECT_EQ(view.ExtensionConnectorConnectedPanel(k), 0);
        EXPECT_EQ(view.ExtensionConnectorType(k), 0);
        const ConnectorImageState image = view.ConnectorImage(k);
        EXPECT_FALSE(image.Visible);
        EXPECT_FALSE(image.Enabled);
        EXPECT_EQ(image.Width, 0);
        EXPECT_EQ(image.Left, 0);
    }
    EXPECT_EQ(view.nExtensionConnectors(), 0);
    EXPECT_FALSE(view.Deleteable());
    EXPECT_EQ(view.LinkConnector(), QString());
    EXPECT_EQ(view.SelectedBaseElementIndex(), 0);
    EXPECT_EQ(view.FocusColor(), 0);
    EXPECT_FALSE(view.FurtherPanelAllowed());
    EXPECT_FALSE(view.HPXEnabled());
    EXPECT_EQ(view.TargetSystem(), QString());
    EXPECT_EQ(view.nButtonsOnPanel(), 0);
    EXPECT_FALSE(view.FocusVisible());
    EXPECT_EQ(view.HeigthNotScaled(), 0);
    EXPECT_EQ(view.WidthNotScaled(), 0);
    EXPECT_EQ(view.TopNotScaled(), 0);
    EXPECT_EQ(view.LeftNotScaled(), 0);
    EXPECT_FALSE(view.ShowPortNumber());
    EXPECT_EQ(view.PanelNumber(), 0);
    EXPECT_EQ(view.KeyShiftRegister(), 0);
    EXPECT_EQ(view.LedShiftRegister(), 0);
    EXPECT_EQ(view.DeviceType(), 1);
    EXPECT_EQ(view.PanelType(), QString());
    EXPECT_EQ(view.HWCFileName(), QString());
    EXPECT_EQ(view.ExtOptHWCFileName(), QString());
    EXPECT_EQ(view.HWCFileVersion(), QString());
    EXPECT_FALSE(view.ShowLabX());
    EXPECT_FALSE(view.MasterPanel());
    EXPECT_FALSE(view.ShowLabXPermanent());
    EXPECT_FALSE(view.OnLineMode());
    // The surface: only the hidden template element, no picture, the badge hidden at (100, 100).
    ASSERT_EQ(view.BaseElementCount(), 1);
    EXPECT_TRUE(view.BaseElement(0)->isHidden());
    EXPECT_FALSE(view.BaseElement(0)->FocusVisible());
    EXPECT_EQ(view.BaseElement(0)->size(), QSize(0, 0));
    // An index without an element gives a null pointer, so callers have to check before using the
    // result.
    EXPECT_EQ(view.BaseElement(1), nullptr);
    EXPECT_TRUE(view.PanelPicture().isNull());
    const BadgeState badge = view.Badge();
    EXPECT_FALSE(badge.Visible);
    EXPECT_FALSE(badge.Enabled);
    EXPECT_EQ(badge.Left, 100);
    EXPECT_EQ(badge.Top, 100);
    EXPECT_EQ(badge.Text, QStringLiteral("1"));
    EXPECT_FALSE(view.FocusFrameVisible());
}

// Every set accessor but DPIFontScaleFactor and ParentWindow tells the host, by the property's
// name; reading them back gives what was set.
TEST_F(PanelViewProperties, SetAccessorsNotifyByName) {
    ctlTAVPanelViewer view;
    QSignalSpy changed(&view, &ctlTAVPanelViewer::propertyChanged);
    const QMetaObject* meta = view.metaObject();
    // Starting at QWidget's own property count skips everything inherited from Qt. A writable
    // property added to the viewer later is covered without a change here, as long as its type has
    // a case below.
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!property.isWritable()) {
            continue;
        }
        const QString name = QString::fromLatin1(property.name());
        SCOPED_TRACE(name.toStdString());
        changed.clear();
        QVariant value;
        // Each value must differ from the current one: a flag is flipped, a number raised by 3,
        // 1.5 replaces 1.0 and "X" replaces an empty text. Otherwise the read-back could pass
        // although nothing was stored.
        switch (property.userType()) {
        case QMetaType::Bool:
            value = !property.read(&view).toBool();
            break;
        case QMetaType::Int:
            value = property.read(&view).toInt() + 3;
            break;
        case QMetaType::Double:
            value = 1.5;
            break;
        case QMetaType::QString:
            value = QStringLiteral("X");
            break;
        // ParentWindow ends up here because its pointer type has no case of its own. It must take
        // the value without a notification, and the pass ends before the common checks, which
        // expect one.
        default: {
            QWidget window;
            value = QVariant::fromValue(static_cast<QWidget*>(&window));
            EXPECT_TRUE(property.write(&view, value));
            EXPECT_EQ(changed.count(), 0);
            continue;
        }
        }
        EXPECT_TRUE(property.write(&view, value));
        EXPECT_EQ(property.read(&view), value);
        if (name == u"DPIFontScaleFactor") {
            EXPECT_EQ(changed.count(), 0);
        } else {
            // Exactly one notification per call, so a set accessor that calls another notifying
            // one would fail here.
            ASSERT_EQ(changed.count(), 1);
            EXPECT_EQ(changed.at(0).at(0).toString(), name);
        }
    }
    changed.clear();
    view.setBackColor(0x00FF00);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("BackColor"));
}

// A child widget and a null pointer are both refused without a message, and the window set before
// stays in place.
TEST_F(PanelViewProperties, ParentWindowTakesOnlyAWindow) {
    ctlTAVPanelViewer view;
    QWidget window;
    QWidget child(&window);
    view.setParentWindow(&window);
    EXPECT_EQ(view.ParentWindow(), &window);
    view.setParentWindow(&child);
    EXPECT_EQ(view.ParentWindow(), &window);
    view.setParentWindow(nullptr);
    EXPECT_EQ(view.ParentWindow(), &window);
}

// One row for the badge test: the connector keyword, the panel number and the text the two should
// give.
struct BadgeCase {
    const char* keyword;
    std::int32_t number;
    const char* text;
};

TEST_F(PanelViewProperties, BadgeTextFollowsTheKeyword) {
    // The number in brackets is the panel number plus an amount that depends on the keyword:
    // CVLINK adds 7 (3 gives 10), PANELMONITOR takes 1 away (12 gives 11), INTERN adds 10, BSLINK
    // takes 2 away and HLXLINK adds nothing. Case is ignored. An empty or other keyword, such as
    // DVI, gives the panel number alone.
    const BadgeCase cases[] = {
        {"CVLINK", 3, "3 (10)"},
        {"PANELMONITOR", 1, "1 (0)"},
        {"INTERN", 5, "5 (15)"},
        {"BSLINK", 2, "2 (0)"},
        {"HLXLINK", 4, "4 (4)"},
        {"cvlink", 3, "3 (10)"},
        {"", 3, "3"},
        {"DVI", 3, "3"},
        {"PanelMonitor", 12, "12 (11)"},
    };
    for (const BadgeCase& c : cases) {
        SCOPED_TRACE(c.keyword);
        ctlTAVPanelViewer view;
        view.setLinkConnector(QString::fromLatin1(c.keyword));
        view.setPanelNumber(c.number);
        // This call has to come last, since it builds the text from the keyword and number stored
        // at that moment.
        view.setShowPortNumber(true);
        const BadgeState badge = view.Badge();
        EXPECT_EQ(badge.Text, QString::fromLatin1(c.text));
        EXPECT_TRUE(badge.Visible);
        // White is the colour for the initial device type 1.
        EXPECT_EQ(badge.BackColor, 0xFFFFFF);
    }
}

// Text and colour are worked out in setShowPortNumber and nowhere else. A new panel number or
// device type therefore leaves the badge as it was until that accessor is called again.
TEST_F(PanelViewProperties, BadgeChangesOnlyInItsSetAccessor) {
    ctlTAVPanelViewer view;
    view.setLinkConnector(QStringLiteral("CVLINK"));
    view.setPanelNumber(3);
    view.setShowPortNumber(true);
    view.setPanelNumber(4);
    view.setDeviceType(2);
    EXPECT_EQ(view.Badge().Text, QStringLiteral("3 (10)"));
    EXPECT_EQ(view.Badge().BackColor, 0xFFFFFF);
    // Setting true a second time is not skipped as unchanged: it rebuilds the badge, here 4 + 7 =
    // 11. A host that renumbers panels relies on this.
    view.setShowPortNumber(true);
    EXPECT_EQ(view.Badge().Text, QStringLiteral("4 (11)"));
    EXPECT_EQ(view.Badge().BackColor, 0xE0E0E0); // an extension unit
    // Hiding changes the visibility and keeps the last text.
    view.setShowPortNumber(false);
    EXPECT_FALSE(view.Badge().Visible);
    EXPECT_EQ(view.Badge().Text, QStringLiteral("4 (11)"));
}

TEST_F(PanelViewProperties, BadgeOverflowKeepsTheFlagAndTheBadge) {
    ctlTAVPanelViewer view;
    view.setLinkConnector(QStringLiteral("CVLINK"));
    view.setPanelNumber(3);
    view.setShowPortNumber(true);
    // CVLINK adds 7, which no longer fits in 32 bits. The flag is stored before the sum is tried,
    // so it reads false, while the badge keeps both its old text and its visibility, even though
    // this call was meant to hide it.
    view.setPanelNumber(std::numeric_limits<std::int32_t>::max());
    view.setShowPortNumber(false);
    EXPECT_FALSE(view.ShowPortNumber());
    EXPECT_TRUE(view.Badge().Visible);
    EXPECT_EQ(view.Badge().Text, QStringLiteral("3 (10)"));
    view.setLinkConnector(QStringLiteral("PANELMONITOR"));
    // The same at the lower end: PANELMONITOR takes 1 away from the smallest number. The flag
    // changes to true and the text stays from the last sum that worked.
    view.setPanelNumber(std::numeric_limits<std::int32_t>::min());
    view.setShowPortNumber(true);
    EXPECT_TRUE(view.ShowPortNumber());
    EXPECT_EQ(view.Badge().Text, QStringLiteral("3 (10)"));
}

// Visibility of the four connector images after the FocusVisible set accessor.
std::array<bool, 4> shown(const ctlTAVPanelViewer& view) {
    std::array<bool, 4> result{};
    for (int k = 1; k <= 4; ++k) {
        const ConnectorImageState image = view.ConnectorImage(k);
        // Visible and Enabled must agree for every image, so the callers need to compare only one
        // of them.
        EXPECT_EQ(image.Visible, image.Enabled) << k;
        result[static_cast<std::size_t>(k - 1)] = image.Visible;
    }
    return result;
}

TEST_F(PanelViewProperties, FocusVisibleShowsTheConnectorsOfAMainPanel) {
    ctlTAVPanelViewer view;
    // The count alone changes no image. It takes effect at the next setFocusVisible, which is why
    // the two calls come in pairs throughout this test.
    view.setnExtensionConnectors(2);
    view.setFocusVisible(true);
    EXPECT_TRUE(view.FocusFrameVisible());
    EXPECT_EQ(shown(view), (std::array<bool, 4>{true, true, false, false}));
    // A count outside 0-4 leaves the images as they are.
    view.setnExtensionConnectors(4);
    view.setFocusVisible(true);
    EXPECT_EQ(shown(view), (std::array<bool, 4>{true, true, true, true}));
    // All four images are on from the step before, so a wrong reaction to 5 or -1 would show as a
    // missing one.
    for (const std::int32_t count : {5, -1}) {
        view.setnExtensionConnectors(count);
        view.setFocusVisible(true);
        EXPECT_EQ(shown(view), (std::array<bool, 4>{true, true, true, true})) << count;
    }
    // 0 lies inside the range and hides all four, unlike the values just tried.
    view.setnExtensionConnectors(0);
    view.setFocusVisible(true);
    EXPECT_EQ(shown(view), (std::array<bool, 4>{false, false, false, false}));
}

TEST_F(PanelViewProperties, FocusVisibleShowsTheAttachedConnectorsOfAnExtensionUnit) {
    ctlTAVPanelViewer view;
    view.setnExtensionConnectors(4);
    view.setFocusVisible(true); // all four shown
    // Going from four to one shows that a main panel also switches images off: connectors 2 to 4
    // disappear.
    view.setnExtensionConnectors(1);
    view.setFocusVisible(true); // only 1
    view.setDeviceType(2);
    // An extension unit goes by the connected panel, not by the count. Connector 3 has panel 7
    // attached and is switched on. Connector 1 has none, but stays visible from the step before,
    // because this path adds images and hides none.
    view.setExtensionConnectorConnectedPanel(3, 7);
    view.setFocusVisible(true);
    EXPECT_EQ(shown(view), (std::array<bool, 4>{true, false, true, false}));
    // Turning the focus off hides all four, however they came to be shown.
    view.setFocusVisible(false);
    EXPECT_EQ(shown(view), (std::array<bool, 4>{false, false, false, false}));
    EXPECT_FALSE(view.FocusFrameVisible());
}

// FocusPaint switches the frame on and off while the unit is selected, and without a selection its
// true has no effect.
TEST_F(PanelViewProperties, FocusPaintNeverShowsTheFrameOfAnUnselectedUnit) {
    ctlTAVPanelViewer view;
    view.FocusPaint(true);
    EXPECT_FALSE(view.FocusFrameVisible());
    view.setFocusVisible(true);
    view.setnExtensionConnectors(2);
    view.setFocusVisible(true);
    view.FocusPaint(false);
    EXPECT_FALSE(view.FocusFrameVisible());
    // The connector images belong to the selection, so taking the frame away leaves them as they
    // are.
    EXPECT_EQ(shown(view), (std::array<bool, 4>{true, true, false, false}));
    view.FocusPaint(true);
    EXPECT_TRUE(view.FocusFrameVisible());
}

// The flag works in reverse: going on line disables the picture and going off line enables it
// again.
TEST_F(PanelViewProperties, OnLineModeDisablesTheBitmap) {
    ctlTAVPanelViewer view;
    view.setOnLineMode(true);
    EXPECT_FALSE(view.PanelPictureEnabled());
    view.setOnLineMode(false);
    EXPECT_TRUE(view.PanelPictureEnabled());
}

// Enabled has no store of its own beside the widget's state, so both accessors must agree after
// each change.
TEST_F(PanelViewProperties, EnabledIsTheSurfacesState) {
    ctlTAVPanelViewer view;
    view.setEnabled(false);
    EXPECT_FALSE(view.isEnabled());
    EXPECT_FALSE(view.Enabled());
    view.setEnabled(true);
    EXPECT_TRUE(view.isEnabled());
}

// The global reference is tracked, not owned: deleting the viewer turns it to null, and code that
// uses it must test for that first.
TEST_F(PanelViewProperties, CurrentPanelViewerForgetsADeletedView) {
    auto view = std::make_unique<ctlTAVPanelViewer>();
    gobjCurrentPanelViewer() = view.get();
    EXPECT_EQ(gobjCurrentPanelViewer().data(), view.get());
    view.reset();
    EXPECT_TRUE(gobjCurrentPanelViewer().isNull());
}

// With a loaded unit: the settings pushed into every element and the selection.
class PanelViewLoaded : public PanelViewTest {
protected:
    void SetUp() override {
        PanelViewTest::SetUp();
        window = std::make_unique<QWidget>();
        window->resize(800, 600);
        view = new ctlTAVPanelViewer(window.get());
        // A failed ASSERT in SetUp makes the framework skip the test body, so the tests may use
        // the elements without checking the load again.
        ASSERT_EQ(view->OpenTVDFile(sampleTvd("CV4-121-32K.tvd"), 100, 0), 0);
        ASSERT_EQ(view->nButtonsOnPanel(), 36);
    }
    void TearDown() override {
        // Deleting the window also deletes the viewer, which is its child, before the base class
        // cleans up.
        window.reset();
        PanelViewTest::TearDown();
    }
    std::unique_ptr<QWidget> window;
    // Points to the window's child and must not be deleted on its own.
    ctlTAVPanelViewer* view = nullptr;
};

TEST_F(PanelViewLoaded, HPXEnabledAndTargetSystemReachEveryElementWithTheTemplate) {
    view->setHPXEnabled(true);
    view->setTargetSystem(QStringLiteral("VD30 Box PC"));
    ASSERT_EQ(view->BaseElementCount(), 37);
    // Starts at 0 so that the template is checked along with the 36 keys. Unlike settings handed
    // over during a load, these two must reach elements that already exist.
    for (int i = 0; i < view->BaseElementCount(); ++i) {
        EXPECT_TRUE(view->BaseElement(i)->HPXEnabled()) << i;
        EXPECT_EQ(view->BaseElement(i)->TargetSystem(), QStringLiteral("VD30 Box PC")) << i;
    }
    view->setHPXEnabled(false);
    for (int i = 0; i < view->BaseElementCount(); ++i) {
        EXPECT_FALSE(view->BaseElement(i)->HPXEnabled()) << i;
    }
}

TEST_F(PanelViewLoaded, SelectedBaseElementIndexMovesTheFocus) {
    window->show();
    window->activateWindow();
    // A widget reports focus only while its window is active, so the hasFocus checks below would
    // fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    view->AllButtonFocusVisible(true);
    view->setSelectedBaseElementIndex(5);
    EXPECT_EQ(view->SelectedBaseElementIndex(), 5);
    // Selecting an index does more than store it: the element gets the keyboard focus, and its
    // focus rectangle is shown.
    EXPECT_TRUE(view->BaseElement(5)->hasFocus());
    EXPECT_TRUE(view->BaseElement(5)->Parts().shpRect);

    // -1 takes the focus frame from every element.
    view->setSelectedBaseElementIndex(-1);
    EXPECT_EQ(view->SelectedBaseElementIndex(), -1);
    for (int i = 0; i < view->BaseElementCount(); ++i) {
        EXPECT_FALSE(view->BaseElement(i)->FocusVisible()) << i;
    }

    // 0 (the hidden template) and an index without element are stored and move nothing.
    view->AllButtonFocusVisible(true);
    view->setSelectedBaseElementIndex(7);
    ASSERT_TRUE(view->BaseElement(7)->hasFocus());
    // Covers the template, the first index past the end, one far outside and another negative one.
    // Of the negative values, -1 alone clears the frames; -2 is stored and otherwise ignored.
    // Element 7 must keep both focus and frame each time.
    for (const std::int32_t index : {0, 37, 1000, -2}) {
        view->setSelectedBaseElementIndex(index);
        EXPECT_EQ(view->SelectedBaseElementIndex(), index);
        EXPECT_TRUE(view->BaseElement(7)->hasFocus()) << index;
        EXPECT_TRUE(view->BaseElement(7)->FocusVisible()) << index;
    }
}

TEST_F(PanelViewLoaded, DefinitionEventsOfAnElementTravelOnUnchanged) {
    QSignalSpy modified(view, &ctlTAVPanelViewer::ProjectModified);
    QSignalSpy definition(view, &ctlTAVPanelViewer::SendKeyDefinition);
    view->BaseElement(3)->RaiseProjectModified();
    EXPECT_EQ(modified.count(), 1);
    // Emits the element's signal directly, so that just the forwarding is tested. All twelve
    // arguments differ, which makes a swapped pair visible.
    emit view->BaseElement(4)->SendKeyDefinition(
        QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
        QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g"), QStringLiteral("h"), 1, 2, 3,
        4);
    ASSERT_EQ(definition.count(), 1);
    const QList<QVariant> arguments = definition.at(0);
    // The probes are the first and last of the eight texts and of the four numbers, so an argument
    // dropped or added on the way would shift at least one of them.
    EXPECT_EQ(arguments.at(0).toString(), QStringLiteral("a"));
    EXPECT_EQ(arguments.at(7).toString(), QStringLiteral("h"));
    EXPECT_EQ(arguments.at(8).toInt(), 1);
    EXPECT_EQ(arguments.at(11).toInt(), 4);
}

} // namespace
} // namespace tav::panelview

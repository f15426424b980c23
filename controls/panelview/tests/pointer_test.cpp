// Pointer input on a display unit: which key a press selects, the events the host sees for
// presses, moves, releases and double clicks, the three context menus and their rules. The
// pointer comes through the window, as a user's does: to the widget under it, which passes on
// what it does not take.
#include "panelview/ctltavpanelviewer.h"

#include "panelviewtestsupport.h"

#include "element/ctltavbaseelement.h"
#include "platform/menus.h"
#include "screenshots.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

namespace tav::panelview {
namespace {

using test::PanelViewTest;

// Pixels to the twips the events carry (96 dpi).
constexpr float kTwips = 15;

class PanelViewPointer : public PanelViewTest {
protected:
    void SetUp() override {
        PanelViewTest::SetUp();
        writeBitmap(home / "unit.bmp", 200, 100, Qt::white);
        // Keys 1 and 2 overlap between 30 and 50; key 3 is a rectangle of 60 x 30 at (120, 48).
        const QString file =
            writeTvd("unit.tvd", "[PANEL]\nBITMAP:unit.bmp\nBMPSIZE:200,100\n[PANELKEYS]\n"
                                 "key001:10,10\nkey002:30,30\n"
                                 "key003:120,48,SIZEX=60,SIZEY=30,FORM=RECT\n");
        ASSERT_EQ(view->OpenTVDFile(file, 100, 0), 0);
        view->setPanelNumber(7);
        view->setPressClock([this] { return clock; });
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        record();
    }

    // Every event of the control, in order, as "name args".
    void record() {
        auto* v = view.get();
        const auto add = [this](std::string text) { events.push_back(std::move(text)); };
        const auto xy = [](float x, float y) {
            return std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y));
        };
        QObject::connect(v, &ctlTAVPanelViewer::PanelClicked, [=](short b, int n) {
            add("PanelClicked " + std::to_string(b) + " " + std::to_string(n));
        });
        QObject::connect(v, &ctlTAVPanelViewer::ButtonClicked, [=] { add("ButtonClicked"); });
        QObject::connect(v, &ctlTAVPanelViewer::PanelSelected,
                         [=](float x, float y) { add("PanelSelected " + xy(x, y)); });
        QObject::connect(v, &ctlTAVPanelViewer::PanelMoved,
                         [=](float x, float y) { add("PanelMoved " + xy(x, y)); });
        QObject::connect(v, &ctlTAVPanelViewer::PanelDeSelected,
                         [=](float x, float y) { add("PanelDeSelected " + xy(x, y)); });
        QObject::connect(v, &ctlTAVPanelViewer::Cut, [=] { add("Cut"); });
        QObject::connect(v, &ctlTAVPanelViewer::Copy, [=] { add("Copy"); });
        QObject::connect(v, &ctlTAVPanelViewer::Paste, [=] { add("Paste"); });
        QObject::connect(v, &ctlTAVPanelViewer::DeleteKey, [=] { add("DeleteKey"); });
        QObject::connect(v, &ctlTAVPanelViewer::DeletePanel, [=] { add("DeletePanel"); });
        QObject::connect(v, &ctlTAVPanelViewer::DefineLockedDevice,
                         [=](int n) { add("DefineLockedDevice " + std::to_string(n)); });
        QObject::connect(v, &ctlTAVPanelViewer::ShowHardwareLibrary,
                         [=](int k) { add("ShowHardwareLibrary " + std::to_string(k)); });
    }

    QWindow* window() const { return view->windowHandle(); }
    // The pointer goes to `at` and is pressed there (clicks far apart in time, so that Qt pairs
    // none of them into a double click unless asked to).
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        clock += step;
        QTest::mouseMove(window(), at);
        QTest::mousePress(window(), button, Qt::NoModifier, at, 1000);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(window(), button, Qt::NoModifier, at);
    }
    void click(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        press(at, button);
        release(at, button);
    }
    void drag(QPoint to) { QTest::mouseMove(window(), to); }
    // A point on key 3's focus frame (its top line, halfway along).
    QPoint onFrameOf3() const {
        const element::ctlTAVBaseElement* key = view->BaseElement(3);
        const element::ElementGeometry& g = key->Geometry();
        return key->pos() + QPoint(static_cast<int>((g.FrameLeft + g.FrameWidth / 2) / kTwips),
                                   static_cast<int>(g.FrameTop / kTwips));
    }

    std::string twips(QPoint at) const {
        return std::to_string(static_cast<int>(at.x() * kTwips)) + "," +
               std::to_string(static_cast<int>(at.y() * kTwips));
    }

    std::unique_ptr<ctlTAVPanelViewer> view = std::make_unique<ctlTAVPanelViewer>();
    std::vector<std::string> events;
    std::int64_t clock = 100000;
    std::int64_t step = 1000; // the control's clock between two presses, unless a test says
};

TEST_F(PanelViewPointer, APressSelectsTheFirstKeyWhoseInsideItHits) {
    struct Case {
        QPoint at;
        int index;
    };
    const std::vector<Case> cases = {
        {{40, 40}, 1},                    // in the overlap of keys 1 and 2: the lower index
        {{55, 55}, 2},                    // key 2 alone
        {{120, 60}, -1},                  // on key 3's left edge
        {{121, 60}, 3},                   // just inside it
        {{180, 60}, -1},                  // on its right edge (120 + 60)
        {{179, 60}, 3},  {{150, 48}, -1}, // on its top edge
        {{150, 78}, -1},                  // on its bottom edge (48 + 30)
        {{150, 77}, 3},  {{5, 90}, -1},   // off every key
    };
    for (const Case& c : cases) {
        click(c.at);
        EXPECT_EQ(view->SelectedBaseElementIndex(), c.index) << c.at.x() << "," << c.at.y();
        if (c.index > 0) {
            EXPECT_TRUE(view->BaseElement(c.index)->hasFocus());
        }
    }
}

TEST_F(PanelViewPointer, TheHostSeesTheEventSequencesOfEachKindOfPress) {
    menus::ScriptedMenus menu;
    const QPoint key(150, 60);
    const QPoint off(5, 90);
    const std::string n = " 7";

    // Left click on a key; nothing more on release.
    click(key);
    EXPECT_EQ(events, (std::vector<std::string>{"PanelClicked 1" + n, "ButtonClicked"}));
    events.clear();

    // Right press on a key: the key menu, whose chosen item raises its event.
    menu.choose(QStringLiteral("MNU_POPUP_BUTTON_COPYBUTTON"));
    press(key, Qt::RightButton);
    release(key, Qt::RightButton);
    EXPECT_EQ(events, (std::vector<std::string>{"PanelClicked 2" + n, "ButtonClicked", "Copy"}));
    ASSERT_EQ(menu.offered().size(), 1u);
    EXPECT_EQ(menu.offered()[0].menu, QStringLiteral("MNU_POPUP_BUTTON"));
    events.clear();

    // Left press off the keys, moves with the button down, release.
    press(off);
    drag({20, 92});
    drag({30, 94});
    release({30, 94});
    EXPECT_EQ(events, (std::vector<std::string>{"PanelClicked 1" + n, "PanelSelected " + twips(off),
                                                "PanelMoved " + twips({20, 92}),
                                                "PanelMoved " + twips({30, 94}),
                                                "PanelDeSelected " + twips({30, 94})}));
    EXPECT_EQ(view->SelectedBaseElementIndex(), -1);
    EXPECT_EQ(gobjCurrentPanelViewer(), view.get());
    events.clear();

    // Right press off the keys: the unit menu, no PanelSelected; the flag stays set, so the
    // release raises PanelDeSelected again.
    menu.choose(QStringLiteral("MNU_POPUP_PANEL_DELETEPANEL"));
    press(off, Qt::RightButton);
    EXPECT_TRUE(view->PanelPressPending());
    release(off, Qt::RightButton);
    EXPECT_EQ(events, (std::vector<std::string>{"PanelClicked 2" + n, "DeletePanel",
                                                "PanelDeSelected " + twips(off)}));
    ASSERT_EQ(menu.offered().size(), 2u);
    EXPECT_EQ(menu.offered()[1].menu, QStringLiteral("MNU_POPUP_PANEL"));
    events.clear();

    // A press on a key clears the flag; dragging from there raises PanelMoved too.
    press(key);
    drag({160, 62});
    release({160, 62});
    EXPECT_FALSE(view->PanelPressPending());
    EXPECT_EQ(events, (std::vector<std::string>{"PanelClicked 1" + n, "ButtonClicked",
                                                "PanelMoved " + twips({160, 62})}));
    EXPECT_TRUE(menu.drained());
}

TEST_F(PanelViewPointer, AClickOnADrawnPartComesAsTheElementsClickAtThePointer) {
    click({150, 60});
    ASSERT_TRUE(view->BaseElement(3)->Parts().shpRect);
    events.clear();
    // The press is the element's; its click is handled as a press where the pointer is.
    click(onFrameOf3());
    EXPECT_EQ(events, (std::vector<std::string>{"PanelClicked 1 7", "ButtonClicked"}));
    EXPECT_EQ(view->SelectedBaseElementIndex(), 3);
    EXPECT_EQ(view->KeyPressX(), onFrameOf3().x() * kTwips);
}

TEST_F(PanelViewPointer, InThePortNumberViewEveryPressGivesPanelClickedAlone) {
    click({150, 60});
    const float keyX = view->KeyPressX();
    view->setShowPortNumber(true);
    events.clear();
    int opened = 0;
    element::SetElementDialogHooks({[&](element::ctlTAVBaseElement&, QWidget*) {
                                        ++opened;
                                        return true;
                                    },
                                    {},
                                    {}});
    click({55, 55});
    click({5, 90}, Qt::RightButton);
    EXPECT_EQ(view->SelectedBaseElementIndex(), 3);
    EXPECT_EQ(view->KeyPressX(), keyX);
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, {150, 60});
    // The badge is disabled: a click on it is a click on the bitmap.
    click(view->findChild<QWidget*>(QStringLiteral("picVextraPort"))->geometry().center());
    // The double click's first press, then the badge.
    EXPECT_EQ(events, (std::vector<std::string>{"PanelClicked 1 7", "PanelClicked 2 7",
                                                "PanelClicked 1 7", "PanelClicked 1 7"}));
    EXPECT_EQ(view->SelectedBaseElementIndex(), 3);
    EXPECT_EQ(opened, 0);
}

TEST_F(PanelViewPointer, OneDoubleClickOnAKeyOpensItsDialogOnce) {
    int opened = 0;
    element::SetElementDialogHooks({[&](element::ctlTAVBaseElement&, QWidget*) {
                                        ++opened;
                                        return true;
                                    },
                                    {},
                                    {}});
    view->BaseElement(3)->setWizardOn(false);
    // On the bitmap inside the key: the first press selects it, the double click opens it.
    QTest::mouseMove(window(), {150, 60});
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, {150, 60}, 1000);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(view->KeyPressX(), -1);
    // On the key's frame: the element's double click opens it; the release after it, a click
    // within the double-click time, finds the press memory cleared.
    QTest::mouseMove(window(), onFrameOf3());
    QTest::mouseDClick(window(), Qt::LeftButton, Qt::NoModifier, onFrameOf3(), 1000);
    EXPECT_EQ(opened, 2);
    // Two clicks on the frame that Qt does not pair (too far apart in its time), within the
    // double-click time of the control's clock: the second one opens it.
    clock += 10000;
    step = 0;
    click(onFrameOf3());
    clock += view->DoubleClickTime();
    click(onFrameOf3());
    EXPECT_EQ(opened, 3);
    click(onFrameOf3());
    EXPECT_EQ(opened, 3);
    clock += view->DoubleClickTime() + 1;
    click(onFrameOf3());
    EXPECT_EQ(opened, 3);
}

// The unit menu's items as offered, for one press off the keys.
std::vector<bool> offeredUnitItems(QWindow* window) {
    menus::ScriptedMenus menu;
    menu.dismiss();
    QTest::mouseMove(window, {5, 90});
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, {5, 90}, 1000);
    std::vector<bool> enabled;
    if (menu.offered().size() != 1) {
        return enabled;
    }
    for (const char* name : {"MNU_POPUP_PANEL_CUTPANEL", "MNU_POPUP_PANEL_COPYPANEL",
                             "MNU_POPUP_PANEL_DELETEPANEL", "MNU_POPUP_PANEL_LOCKEDPANELS",
                             "MNU_POPUP_PANEL_LEGENDSTRIPS", "MNU_POPUP_PANEL_PROPERTIES"}) {
        for (const menus::OfferedItem& item : menu.offered()[0].items) {
            if (item.name == QLatin1String(name)) {
                enabled.push_back(item.enabled);
            }
        }
    }
    return enabled;
}

TEST_F(PanelViewPointer, TheUnitMenuFollowsRulesUAndL) {
    struct Case {
        const char* link;
        bool deleteable;
        const char* target;
        int multiPanel;
        bool hpx;
        int lockTime;
        int deviceType;
        const char* treatAsStandAlone;
        const char* legend;
        bool unitCommands;
        bool lockedDevices;
    };
    const std::vector<Case> cases = {
        {"CVLINK", false, "Tolex 14", 2, true, 1, 1, "0", "", true, true},
        {"INTERN", false, "Tolex 14", 2, true, 1, 1, "0", "", false, true},
        {"intern", false, "Tolex 14", 2, true, 1, 1, "0", "", false, true},
        {"INTERN", true, "Tolex 14", 2, true, 1, 1, "0", "", true, true},
        {"BSLINK", true, "Tolex 14", 2, true, 1, 1, "0", "", false, true},
        {"bsLink", true, "Tolex 14", 2, true, 1, 1, "0", "", false, true},
        {"CVLINK", true, "BS1214 Operator Panel", 2, true, 1, 1, "0", "", false, true},
        {"CVLINK", true, "Lumo 45 Handheld", 2, true, 1, 1, "0", "", false, true},
        {"CVLINK", true, "VD30 Box PC", 2, true, 1, 1, "0", "x.lst", true, true},
        {"CVLINK", true, "Tolex 14", 1, true, 1, 1, "0", "", true, false},
        {"CVLINK", true, "Tolex 14", 2, false, 1, 1, "0", "", true, false},
        {"CVLINK", true, "Tolex 14", 2, true, 0, 1, "0", "", true, false},
        {"CVLINK", true, "Tolex 14", 2, true, 1, 2, "0", "", true, false},
        {"CVLINK", true, "Tolex 14", 2, true, 1, 2, "1", "", true, true},
        {"CVLINK", true, "Tolex 14", 2, true, 1, 3, "0", "", true, true},
    };
    for (const Case& c : cases) {
        setUserOption("TreatExtUnitAsStandaloneDevice", c.treatAsStandAlone);
        view->setLinkConnector(QString::fromLatin1(c.link));
        view->setDeleteable(c.deleteable);
        view->setTargetSystem(QString::fromLatin1(c.target));
        view->setMultiPanel(c.multiPanel);
        view->setHPXEnabled(c.hpx);
        view->setPanelLockTime(c.lockTime);
        view->setDeviceType(c.deviceType);
        view->setLegendStrips(QString::fromLatin1(c.legend));
        const bool legend = *c.legend != 0;
        EXPECT_EQ(offeredUnitItems(window()),
                  (std::vector<bool>{c.unitCommands, c.unitCommands, c.unitCommands,
                                     c.lockedDevices, legend, true}))
            << c.link << " " << c.target << " " << c.multiPanel << " " << c.deviceType;
    }
    // The locked-devices item names the unit.
    view->setDeviceType(1);
    menus::ScriptedMenus menu;
    menu.choose(QStringLiteral("MNU_POPUP_PANEL_LOCKEDPANELS"));
    events.clear();
    QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, {5, 90}, 1000);
    EXPECT_EQ(events.at(1), "DefineLockedDevice 7");
}

TEST_F(PanelViewPointer, TheKeyMenuDeletesEveryElementButKeySwitches) {
    struct Case {
        std::int32_t type;
        bool deletable;
    };
    const std::vector<Case> cases = {
        {element::Led, true},
        {element::Oval, true},
        {element::OvalLed, true},
        {element::Rect, true},
        {element::RectLed, true},
        {element::Key, false},
        {element::OvalKeySwitch, false},
    };
    for (const Case& c : cases) {
        view->BaseElement(3)->setElementType(c.type);
        menus::ScriptedMenus menu;
        menu.choose(QStringLiteral("MNU_BUTTON_DELETE"));
        events.clear();
        QTest::mouseMove(window(), {150, 60});
        QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, {150, 60}, 1000);
        EXPECT_EQ(events.back() == "DeleteKey", c.deletable) << c.type;
    }
    // Properties: the box of the key that has the focus.
    int properties = 0;
    element::SetElementDialogHooks({{}, {}, [&](element::ctlTAVBaseElement& e, QWidget*) {
                                        properties += &e == view->BaseElement(3) ? 1 : 100;
                                        return true;
                                    }});
    menus::ScriptedMenus menu;
    menu.choose(QStringLiteral("MNU_PROPERTIES"));
    QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, {150, 60}, 1000);
    EXPECT_EQ(properties, 1);
}

TEST_F(PanelViewPointer, TheConnectorMenuOnlyForAFreeConnectorOfAMainPanel) {
    view->setnExtensionConnectors(2);
    view->setExtensionConnectorType(1, 2);
    view->setExtensionConnectorOffset(1, 10);
    view->setExtensionConnectorType(2, 3);
    view->setExtensionConnectorOffset(2, 40);
    view->setExtensionConnectorConnectedPanel(2, 8);
    ASSERT_EQ(view->SetExtensionConnectors(100), 0);
    view->setFocusVisible(true);
    const auto image = [&](int k) {
        const ConnectorImageState state = view->ConnectorImage(k);
        return QPoint(static_cast<int>((state.Left + state.Width / 2) / kTwips),
                      static_cast<int>((state.Top + state.Height / 2) / kTwips));
    };
    menus::ScriptedMenus menu;
    // A left press records the connector only.
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, image(2), 1000);
    EXPECT_EQ(view->SelectedConnectorNumber(), 2);
    // A right press on the attached connector shows nothing; on the free one the menu.
    QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, image(2), 1000);
    EXPECT_TRUE(menu.offered().empty());
    menu.choose(QStringLiteral("MNU_POPUP_EXTENSIONCONNECTOR_ADD"));
    QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, image(1), 1000);
    ASSERT_EQ(menu.offered().size(), 1u);
    EXPECT_EQ(menu.offered()[0].menu, QStringLiteral("MNU_POPUP_EXTENSIONCONNECTOR"));
    EXPECT_EQ(events, std::vector<std::string>{"ShowHardwareLibrary 1"});
    // An extension unit never shows it.
    view->setDeviceType(2);
    view->setExtensionConnectorConnectedPanel(1, 0);
    QTest::mouseClick(window(), Qt::RightButton, Qt::NoModifier, image(1), 1000);
    EXPECT_EQ(menu.offered().size(), 1u);
}

TEST_F(PanelViewPointer, InOnlineModeTheBitmapTakesNoPointer) {
    view->setOnLineMode(true);
    click({5, 90});
    click({150, 60}, Qt::RightButton);
    EXPECT_TRUE(events.empty());
}

// A channel as the engineer sees it after two clicks: a main panel with an extension unit at its
// right connector, a hand-held unit beside them; a click on the main panel's bitmap selected
// the unit (its host shows the frame on PanelDeSelected, as the system view does), and a click
// on one of its keys framed that key.
class PanelViewPointerScreenshot : public PanelViewTest {};

TEST_F(PanelViewPointerScreenshot, ChannelWithAUnitAndAKeySelectedByPointer) {
    QWidget channel;
    channel.setPalette(QPalette(QColor(0x80, 0x80, 0x80)));
    channel.setAutoFillBackground(true);
    channel.resize(1000, 420);
    const auto unit = [&](const char* file, float left, float top) {
        auto* view = new ctlTAVPanelViewer(&channel);
        EXPECT_EQ(view->OpenTVDFile(sampleTvd(file), 80, 1), 0);
        view->setFocusColor(0x0000FF);
        view->Move(left, top);
        QObject::connect(view, &ctlTAVPanelViewer::PanelDeSelected, view, [view] {
            view->setFocusVisible(true);
            view->FocusPaint(true);
        });
        return view;
    };
    ctlTAVPanelViewer* main = unit("CV4-121-32K.tvd", 240, 240);
    main->setnExtensionConnectors(2);
    main->setExtensionConnectorType(1, 2);
    main->setExtensionConnectorOffset(1, 150);
    main->setExtensionConnectorConnectedPanel(1, 2);
    main->setExtensionConnectorType(2, 3);
    main->setExtensionConnectorOffset(2, 300);
    ASSERT_EQ(main->SetExtensionConnectors(80), 0);
    ctlTAVPanelViewer* extension = unit("EU-16K-L.tvd", main->Left() + main->Width(), 240);
    extension->setDeviceType(2);
    unit("LM45-HH16.tvd", extension->Left() + extension->Width() + 600, 240);
    channel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&channel));

    QWindow* window = channel.windowHandle();
    // Off the keys, near the unit's bottom left corner; then the middle of key 1.
    const QPoint offKeys = main->geometry().bottomLeft() + QPoint(6, -6);
    QTest::mouseMove(window, offKeys);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, offKeys, 1000);
    ASSERT_TRUE(main->FocusVisible());
    element::ctlTAVBaseElement* key = main->BaseElement(1);
    const QPoint onKey = main->pos() + key->geometry().center();
    QTest::mouseMove(window, onKey);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, onKey, 1000);
    EXPECT_EQ(main->SelectedBaseElementIndex(), 1);
    EXPECT_TRUE(key->Parts().shpRect || key->Parts().shpOval);
    EXPECT_TRUE(main->ConnectorImage(1).Visible);
    EXPECT_FALSE(extension->FocusVisible());
    QTest::qWait(50);

    const QImage shot = channel.grab().toImage();
    const QString folder =
        testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/panelview-channel-selected-by-pointer.png")));
    // The work space keeps its colour beside the units.
    EXPECT_EQ(shot.pixelColor(channel.width() - 5, channel.height() - 5), QColor(0x80, 0x80, 0x80));
}

} // namespace
} // namespace tav::panelview

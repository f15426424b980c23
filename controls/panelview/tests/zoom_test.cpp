// Extension connector images, zoom and the layout of a new panel view.
#include "panelview/ctltavpanelviewer.h"

#include "panelviewtestsupport.h"

#include "element/ctltavbaseelement.h"
#include "model/clshwcfileparser.h"
#include "model/clslanguage.h"
#include "screenshots.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <fstream>
#include <memory>

namespace tav::panelview {
namespace {

using test::PanelViewTest;

// Connector pictures: top and bottom 24 x 8 pixels, left and right 8 x 24 (360 x 120 twips).
class PanelViewConnectors : public PanelViewTest {
protected:
    // A loaded unit 200 x 100 pixels (3000 x 1500 twips) with a few keys.
    void loadUnit(std::int16_t zoom = 100) {
        writeBitmap(home / "unit.bmp", 200, 100, Qt::white);
        // Key lines hold pixels and the view reports twips, 15 to the pixel here, so key001 at x =
        // 13 becomes a left of 195 in BaseElementLeft(1).
        file = writeTvd("unit.tvd", "[PANEL]\nBITMAP:unit.bmp\nBMPSIZE:200,100\n[PANELKEYS]\n"
                                    "key001:13,7,SIZEX=30\nkey002:101,55\nkey003:3,3,FORM=CIRC\n");
        // ASSERT_EQ leaves just this helper when it fails; the calling test goes on with a view
        // that has no unit, so later failures there may only be follow-ups.
        ASSERT_EQ(view->OpenTVDFile(file, zoom, 0), 0);
    }
    // Sets one connector's properties, k counting from 1 and connected 0 meaning that no unit is
    // attached. The image is laid out by a later SetExtensionConnectors or Zoom.
    void connector(int k, std::int32_t type, std::int32_t offset, std::int32_t connected = 0) {
        view->setExtensionConnectorType(k, type);
        view->setExtensionConnectorOffset(k, offset);
        view->setExtensionConnectorConnectedPanel(k, connected);
    }
    std::unique_ptr<ctlTAVPanelViewer> view = std::make_unique<ctlTAVPanelViewer>();
    // Kept as a member so that a test can overwrite the description after it was loaded.
    QString file;
};

// Type 2 is the right edge: left is the unit's width less the picture's, 3000 - 120 = 2880, and
// top is the offset in twips, 40 x 15 = 600.
TEST_F(PanelViewConnectors, PlacesTheWorkedExample) {
    loadUnit();
    connector(1, 2, 40);
    view->setnExtensionConnectors(1);
    EXPECT_EQ(view->SetExtensionConnectors(100), 0);
    const ConnectorImageState image = view->ConnectorImage(1);
    EXPECT_EQ(image.PictureKey, QStringLiteral("EXTCONRIGHT"));
    EXPECT_EQ(image.Width, 120);
    EXPECT_EQ(image.Height, 360);
    EXPECT_EQ(image.Left, 2880);
    EXPECT_EQ(image.Top, 600);
}

// One row of the placement table: offset in pixels at 100 %, zoom in percent, the expected left
// and top in twips.
struct Placement {
    std::int32_t type, offset, zoom;
    float left, top;
    const char* picture;
};

// The offset runs along the edge as offset x 15 x zoom / 100, so type 4 with 20 at 200 % gives a
// top of 600. It is not limited to the unit: 1000 gives 15000 on a unit 1500 high. The other
// coordinate comes from the control's present size, which SetExtensionConnectors does not change,
// hence 1500 - 120 = 1380 at 50 % too.
TEST_F(PanelViewConnectors, PlacesEachEdge) {
    loadUnit();
    const Placement cases[] = {
        {1, 40, 100, 600, 0, "EXTCONTOP"},
        {2, 40, 100, 2880, 600, "EXTCONRIGHT"},
        {2, 1000, 100, 2880, 15000, "EXTCONRIGHT"}, // flush with the edge whatever the offset
        {3, 10, 100, 150, 1380, "EXTCONBOTTOM"},
        {3, 10, 50, 75, 1380, "EXTCONBOTTOM"}, // the control's size stays as loaded
        {4, 20, 200, 0, 600, "EXTCONLEFT"},
        {1, 1, 30, 4, 0, "EXTCONTOP"},  // 4.5 rounds to the even 4
        {1, 1, 10, 2, 0, "EXTCONTOP"},  // 1.5 rounds to the even 2
        {4, 3, 10, 0, 4, "EXTCONLEFT"}, // 4.5 again
    };
    // The rows share one view, so each layout must also replace the picture and position left by
    // the row before.
    for (const Placement& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.offset) + "/" +
                     std::to_string(c.zoom));
        connector(1, c.type, c.offset);
        view->setnExtensionConnectors(1);
        ASSERT_EQ(view->SetExtensionConnectors(c.zoom), 0);
        const ConnectorImageState image = view->ConnectorImage(1);
        EXPECT_EQ(image.PictureKey, QString::fromLatin1(c.picture));
        EXPECT_EQ(image.Left, c.left);
        EXPECT_EQ(image.Top, c.top);
    }
}

// A type outside 1-4 has no edge: the image moves to (0, 0) and its picture is left alone. A fresh
// image therefore stays without a picture and with width 0, while one laid out earlier still shows
// its old picture.
TEST_F(PanelViewConnectors, OtherTypesKeepTheirPictureAndGoToTheCorner) {
    loadUnit();
    view->setnExtensionConnectors(2);
    connector(1, 0, 40);
    connector(2, 5, 40);
    view->SetExtensionConnectors(100);
    EXPECT_EQ(view->ConnectorImage(1).PictureKey, QString());
    EXPECT_EQ(view->ConnectorImage(1).Left, 0);
    EXPECT_EQ(view->ConnectorImage(1).Width, 0);
    // An image that had a picture keeps it.
    connector(2, 1, 40);
    view->SetExtensionConnectors(100);
    ASSERT_EQ(view->ConnectorImage(2).Left, 600);
    connector(2, 5, 40);
    view->SetExtensionConnectors(100);
    EXPECT_EQ(view->ConnectorImage(2).PictureKey, QStringLiteral("EXTCONTOP"));
    EXPECT_EQ(view->ConnectorImage(2).Left, 0);
    EXPECT_EQ(view->ConnectorImage(2).Top, 0);
}

// On a main panel the connector count decides whether images are placed, not how many: 5 places
// none, 2 places all four. Connector 4 lies beyond that count and still gets its top of 10 x 15 =
// 150.
TEST_F(PanelViewConnectors, AMainPanelPlacesAllFourOrNone) {
    loadUnit();
    connector(1, 1, 10);
    connector(2, 2, 10);
    connector(3, 3, 10);
    connector(4, 4, 10);
    view->setnExtensionConnectors(5);
    view->SetExtensionConnectors(100);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(view->ConnectorImage(k).PictureKey, QString()) << k;
    }
    view->setnExtensionConnectors(2);
    view->SetExtensionConnectors(100);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_FALSE(view->ConnectorImage(k).PictureKey.isEmpty()) << k;
    }
    EXPECT_EQ(view->ConnectorImage(4).Top, 150);
    // FocusVisible then shows only the first two.
    view->setFocusVisible(true);
    EXPECT_TRUE(view->ConnectorImage(2).Visible);
    EXPECT_FALSE(view->ConnectorImage(3).Visible);
}

// On an extension unit a connector is laid out when its connected panel is not 0. Here 1 and 3
// move, to 1500 - 120 = 1380 and 20 x 15 = 300, while 2 and 4 ignore their new type and offset.
TEST_F(PanelViewConnectors, AnExtensionUnitPlacesTheAttachedOnes) {
    loadUnit();
    view->setnExtensionConnectors(4);
    for (int k = 1; k <= 4; ++k) {
        connector(k, 1, 10);
    }
    // This layout runs before the device type changes, so that connectors 2 and 4 have a known
    // picture and position to keep.
    view->SetExtensionConnectors(100); // all four at (150, 0)
    view->setDeviceType(2);
    connector(1, 3, 20, 5);
    connector(2, 3, 20);
    connector(3, 4, 20, 6);
    connector(4, 3, 20);
    view->SetExtensionConnectors(100);
    EXPECT_EQ(view->ConnectorImage(1).PictureKey, QStringLiteral("EXTCONBOTTOM"));
    EXPECT_EQ(view->ConnectorImage(1).Top, 1380);
    EXPECT_EQ(view->ConnectorImage(3).PictureKey, QStringLiteral("EXTCONLEFT"));
    EXPECT_EQ(view->ConnectorImage(3).Top, 300);
    for (const int k : {2, 4}) {
        EXPECT_EQ(view->ConnectorImage(k).PictureKey, QStringLiteral("EXTCONTOP")) << k;
        EXPECT_EQ(view->ConnectorImage(k).Left, 150) << k;
    }
}

// Positions must not gather rounding errors from one zoom to the next. The route 50, 130, 100 is
// compared exactly with the loaded state, in twips and in widget pixels.
TEST_F(PanelViewConnectors, ZoomingThereAndBackPutsEveryElementBack) {
    loadUnit();
    std::vector<std::pair<float, float>> loaded;
    std::vector<QRect> widgets;
    for (int i = 0; i < view->BaseElementCount(); ++i) {
        loaded.emplace_back(view->BaseElementLeft(i), view->BaseElementTop(i));
        widgets.push_back(view->BaseElement(i)->geometry());
    }
    ASSERT_EQ(view->Zoom(50), 0);
    EXPECT_EQ(view->Width(), 1500);
    EXPECT_EQ(view->Height(), 750);
    // 195 x 0.5: element positions keep their fraction, unlike connector positions, which are
    // rounded.
    EXPECT_EQ(view->BaseElementLeft(1), 97.5f);
    EXPECT_EQ(view->BaseElement(1)->ZoomFactor(), 50);
    EXPECT_EQ(view->BaseElement(0)->ZoomFactor(), 50);
    ASSERT_EQ(view->Zoom(130), 0);
    ASSERT_EQ(view->Zoom(100), 0);
    EXPECT_EQ(view->Width(), 3000);
    EXPECT_EQ(view->size(), QSize(200, 100));
    for (int i = 0; i < view->BaseElementCount(); ++i) {
        EXPECT_EQ(view->BaseElementLeft(i), loaded[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(view->BaseElementTop(i), loaded[static_cast<std::size_t>(i)].second) << i;
        EXPECT_EQ(view->BaseElement(i)->geometry(), widgets[static_cast<std::size_t>(i)]) << i;
    }
}

TEST_F(PanelViewConnectors, ZoomRoundsTheSizeAndPlacesTheConnectors) {
    loadUnit();
    connector(1, 2, 40);
    view->setnExtensionConnectors(1);
    // Must be set before Zoom, which multiplies the sizes and the connector offsets by it.
    view->setDPIFontScaleFactor(1.1);
    ASSERT_EQ(view->Zoom(30), 0);
    // 100 x 15 / 100 x 30 x 1.1 = 495; 200 x ... = 990.
    EXPECT_EQ(view->Height(), 495);
    EXPECT_EQ(view->Width(), 990);
    // The right edge is that of the new width, so the unit has to be resized before its connectors
    // are placed. The picture's own 120 twips do not scale.
    EXPECT_EQ(view->ConnectorImage(1).Left, 990 - 120);
    EXPECT_EQ(view->ConnectorImage(1).Top, 198); // r(15 x 40 x 0.3 x 1.1)
}

// Without a description, Zoom reports 0 and still does nothing, so a result of 0 does not prove
// that a layout took place. With one loaded, 9 and 201 are the first values outside the accepted
// range and give 1.
TEST_F(PanelViewConnectors, ZoomWithoutAFileOrWithABadZoomChangesNothing) {
    view->setnExtensionConnectors(1);
    connector(1, 2, 40);
    EXPECT_EQ(view->Zoom(50), 0);
    EXPECT_EQ(view->Width(), 0);
    EXPECT_EQ(view->ConnectorImage(1).PictureKey, QString());
    EXPECT_EQ(view->BaseElement(0)->ZoomFactor(), 0);
    loadUnit();
    for (const std::int16_t zoom : {std::int16_t{9}, std::int16_t{201}, std::int16_t{0}}) {
        EXPECT_EQ(view->Zoom(zoom), 1) << zoom;
        EXPECT_EQ(view->Width(), 3000);
        EXPECT_EQ(view->BaseElement(1)->ZoomFactor(), 100);
    }
    // The file lost its size after loading.
    std::ofstream(QFile::encodeName(file).toStdString(), std::ios::binary)
        << "[PANEL]\r\nBMPSIZE:abc,100\r\n";
    // Zoom reads the bitmap size from the description again. When that fails it must stop before
    // touching the unit or its elements, so the width and key001's left stay at their 100 %
    // values.
    EXPECT_EQ(view->Zoom(50), 1);
    EXPECT_EQ(view->Width(), 3000);
    EXPECT_EQ(view->BaseElementLeft(1), 195);
}

TEST_F(PanelViewConnectors, ANewControlHasItsMenusAndLayout) {
    EXPECT_EQ(view->SelectedConnectorNumber(), -1);
    EXPECT_GT(view->DoubleClickTime(), 0);
    // Each item's caption is its language text; "-" a separator.
    const model::clsLanguage language;
    // Compares a menu with a list of language text numbers in order, 0 standing for a separator. A
    // failed size check ends the lambda alone, and the next menus are still compared.
    const auto expect = [&](QMenu* menu, std::initializer_list<int> texts) {
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(texts.size()));
        int i = 0;
        for (const int text : texts) {
            SCOPED_TRACE(text);
            QAction* action = actions.at(i++);
            EXPECT_EQ(action->isSeparator(), text == 0);
            if (text != 0) {
                // Without this check, a text missing from the language data could pass as two
                // equal empty strings.
                EXPECT_FALSE(action->text().isEmpty());
                EXPECT_EQ(action->text(), language.LoadLanguageStringX(text));
            }
        }
    };
    expect(view->ButtonMenu(), {161, 159, 160, 0, 10758, 0, 2201});
    expect(view->PanelMenu(), {161, 159, 0, 139, 0, 10776, 0, 10777, 0, 2201});
    expect(view->ExtensionConnectorMenu(), {10765});
    // Index 3 is the item with text 139, as the separators count as actions too.
    EXPECT_EQ(view->PanelMenu()->actions().at(3)->objectName(),
              QStringLiteral("MNU_POPUP_PANEL_DELETEPANEL"));
}

// The sample unit with its two extension connectors, zoomed to 200 %, selected and in
// port-number mode.
class PanelViewScreenshotSelected : public PanelViewTest {};

TEST_F(PanelViewScreenshotSelected, ZoomedUnitWithConnectorsAndBadge) {
    const QString folder =
        testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    QWidget window;
    window.setPalette(QPalette(QColor(0x80, 0x80, 0x80)));
    window.setAutoFillBackground(true);
    // The window owns the view as its child and deletes it, so no smart pointer is used here.
    auto* view = new ctlTAVPanelViewer(&window);
    const QString file = sampleTvd("CV4-121-32K.tvd");
    ASSERT_EQ(view->OpenTVDFile(file, 100, 1), 0);
    const model::clsHWCFileParser parser;
    const std::int32_t count = parser.CountExtensionConnectorsInHWCFile(file);
    ASSERT_EQ(count, 2);
    view->setnExtensionConnectors(count);
    for (int k = 1; k <= count; ++k) {
        view->setExtensionConnectorType(k, parser.Get_ExtensionConnectorType(file, k));
        view->setExtensionConnectorOffset(k, parser.Get_ExtensionConnectorOffset(file, k));
    }
    view->setLinkConnector(QStringLiteral("CVLINK"));
    view->setPanelNumber(3);
    // Zoom comes after the connector settings because it lays out their images as well; no
    // separate SetExtensionConnectors call is needed.
    ASSERT_EQ(view->Zoom(200), 0);
    view->setFocusColor(0x0000FF);
    view->setFocusVisible(true);
    view->setShowPortNumber(true);
    view->Move(300, 300);
    // The lower-case width() and height() are Qt's pixels; Width() and Height() would give twips.
    window.resize(view->width() + 40, view->height() + 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(view->ConnectorImage(1).Visible);
    EXPECT_TRUE(view->ConnectorImage(2).Visible);
    // At 200 % the unit is 18000 x 12600 twips. Connector 1 sits on the right edge and connector 2
    // on the bottom edge, each 120 twips inside.
    EXPECT_EQ(view->ConnectorImage(1).Left, 18000 - 120);
    EXPECT_EQ(view->ConnectorImage(2).Top, 12600 - 120);
    // The badge shows the panel number and, in brackets, the controller panel number, which on
    // CVLINK is 3 + 7 = 10.
    EXPECT_EQ(view->Badge().Text, QStringLiteral("3 (10)"));
    const QImage shot = window.grab().toImage();
    // The picture is saved for viewing and not compared with a reference, so a change in drawing
    // alone does not fail here.
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/panelview-cv4-zoom200-selected-port.png")));
}

} // namespace
} // namespace tav::panelview

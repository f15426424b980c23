// Loading a display unit from its hardware description file.
#include "panelview/ctltavpanelviewer.h"

#include "panelviewtestsupport.h"

#include "element/ctltavbaseelement.h"
#include "model/clshwcfileparser.h"
#include "screenshots.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <fstream>

#include <memory>

namespace tav::panelview {
namespace {

namespace fs = std::filesystem;
using test::PanelViewTest;

// Tests write a small description file, open it with a viewer and compare the elements with the
// key lines. Tests with several cases build a fresh viewer for each, so nothing carries over from
// an earlier load.
class PanelViewLoading : public PanelViewTest {
protected:
    // A unit with a 200 x 100 bitmap of its own name and the given key lines.
    QString unit(const std::string& name, const std::string& keys,
                 const std::string& panelExtra = "") {
        writeBitmap(home / (name + ".bmp"), 200, 100, Qt::white);
        // panelExtra lands between BMPSIZE and [PANELKEYS], hence still in the [PANEL] section,
        // and has to bring its own line end.
        return writeTvd(name + ".tvd", "[PANEL]\nBITMAP:" + name + ".bmp\nBMPSIZE:200,100\n" +
                                           panelExtra + "[PANELKEYS]\n" + keys);
    }
    // Created with the fixture, before SetUp runs and before a test can change a setting.
    // Expectations about user settings therefore rest on what OpenTVDFile does, not on the
    // constructor.
    std::unique_ptr<ctlTAVPanelViewer> view = std::make_unique<ctlTAVPanelViewer>();
};

TEST_F(PanelViewLoading, PlacesTheWorkedExample) {
    const QString file = unit("worked", "key001:10,10\nkey002:20,20\n"
                                        "key003:120,48,SIZEX=60,SIZEY=30,FORM=RECT,LED,LPOS=0.5\n");
    ASSERT_EQ(view->OpenTVDFile(file, 100, 0), 0);
    EXPECT_EQ(view->nButtonsOnPanel(), 3);
    // Width and Height count 15 units per pixel at 100 %: 200 x 15 = 3000 and 100 x 15 = 1500. The
    // widget's own size() stays in pixels.
    EXPECT_EQ(view->Width(), 3000);
    EXPECT_EQ(view->Height(), 1500);
    EXPECT_EQ(view->size(), QSize(200, 100));
    element::ctlTAVBaseElement* third = view->BaseElement(3);
    ASSERT_NE(third, nullptr);
    // The key line gives pixels: 120 x 15 = 1800 and 48 x 15 = 720. BaseElementLeft and
    // BaseElementTop use the scaled units, while pos() below is back in pixels.
    EXPECT_EQ(view->BaseElementLeft(3), 1800);
    EXPECT_EQ(view->BaseElementTop(3), 720);
    EXPECT_EQ(third->pos(), QPoint(120, 48));
    EXPECT_EQ(third->OriginalPosX(), 1800);
    EXPECT_EQ(third->OriginalPosY(), 720);
    EXPECT_EQ(third->SizeX(), 60);
    EXPECT_EQ(third->SizeY(), 30);
    // LPOS=0.5 is byte 0, bit 5, so 0 x 8 + 5 = 5. The key has no KPOS, so its button number falls
    // back to its own number less one, 2. A number that doesn't apply is -1.
    EXPECT_EQ(third->HardwareNumberLed(), 5);
    EXPECT_EQ(third->HardwareNumberButton(), 2);
    EXPECT_EQ(third->HardwareNumberKey(), -1);
    EXPECT_EQ(third->ElementType(), element::RectLed);
    EXPECT_EQ(third->LEDTypeLayer1(), element::LedNotEnabled);
    EXPECT_EQ(third->ZoomFactor(), 100);
    EXPECT_EQ(third->WizardOptions(), element::ManuallyDefined);
    EXPECT_FALSE(third->isHidden());
    EXPECT_EQ(third->focusPolicy(), Qt::TabFocus);
    // Without SIZEX/SIZEY an element is 40 x 40; the button number defaults to n - 1.
    EXPECT_EQ(view->BaseElement(1)->SizeX(), 40);
    EXPECT_EQ(view->BaseElement(1)->SizeY(), 40);
    EXPECT_EQ(view->BaseElement(1)->HardwareNumberButton(), 0);
    EXPECT_EQ(view->BaseElement(2)->HardwareNumberButton(), 1);
    EXPECT_TRUE(view->LoadFailures().isEmpty());
}

TEST_F(PanelViewLoading, GivesEachKindItsElementType) {
    const QString file = unit("kinds", "key001:0,0,FORM=RECT,KEYSWITCH,KPOS=1.0\n"
                                       "key002:0,0,FORM=CIRC,KEYSWITCH,KPOS=1.1,KPOS1=1.2\n"
                                       "key003:0,0,FORM=CIRC,LEDONLY,LPOS=0.1\n"
                                       "key004:0,0,FORM=RECT,LEDONLY,LPOS=0.2\n"
                                       "key005:0,0,FORM=CIRC,KPOS=2.0\n"
                                       "key006:0,0,FORM=CIRC,LED,LPOS=0.3,KPOS=2.1\n"
                                       "key007:0,0,FORM=RECT,KPOS=2.2\n"
                                       "key008:0,0,FORM=RECT,LED,LPOS=0.4,KPOS=2.3\n");
    ASSERT_EQ(view->OpenTVDFile(file, 100, 0), 0);
    using namespace element;
    // The type comes from FORM together with KEYSWITCH, LEDONLY and LED. LEDONLY gives Led for
    // both forms, while the others have a round and a rectangular type. The array starts at 0 and
    // the keys at 1, hence i - 1 below.
    const enumZukBaseElementType expected[] = {Key,  OvalKeySwitch, Led,  Led,
                                               Oval, OvalLed,       Rect, RectLed};
    ASSERT_EQ(view->nButtonsOnPanel(), 8);
    for (int i = 1; i <= 8; ++i) {
        EXPECT_EQ(view->BaseElement(i)->ElementType(), expected[i - 1]) << i;
    }
    // KPOS=1.1 is byte 1, bit 1, so 1 x 8 + 1 = 9, and KPOS1=1.2 gives 10. A key switch puts its
    // position in the key numbers, and its button number is -1 instead of the default n - 1.
    EXPECT_EQ(view->BaseElement(2)->HardwareNumberKey(), 9);
    EXPECT_EQ(view->BaseElement(2)->HardwareNumberKey1(), 10);
    EXPECT_EQ(view->BaseElement(2)->HardwareNumberButton(), -1);
}

TEST_F(PanelViewLoading, EndsTheListAtTheFirstMissingNumber) {
    struct Case {
        const char* keys;
        int count;
    };
    // Reading starts at key001 and stops at the first gap: without key001 nothing loads, and with
    // key003 missing key004 is not reached. The case of the keyword doesn't matter. An empty list
    // is a valid unit, so the load still returns 0.
    const Case cases[] = {
        {"key002:0,0\nkey003:0,0\n", 0},
        {"key001:0,0\nkey002:0,0\nkey004:0,0\n", 2},
        {"KEY001:0,0\nKey002:0,0\n", 2},
        {"", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ctlTAVPanelViewer fresh;
        // The counter gives every case its own description file and bitmap.
        ASSERT_EQ(fresh.OpenTVDFile(unit("list" + std::to_string(n++), c.keys), 100, 0), 0);
        EXPECT_EQ(fresh.nButtonsOnPanel(), c.count);
        // Index 0 holds the hidden template element, so the count is one more than the number of
        // keys.
        EXPECT_EQ(fresh.BaseElementCount(), c.count + 1);
    }
}

TEST_F(PanelViewLoading, DecidesWhetherAFurtherPanelMayFollow) {
    struct Case {
        const char* line;
        bool allowed;
    };
    // Only the text "0", with blanks around it removed, forbids a further panel. It is compared as
    // text, not as a number, so "00" allows one, and so does a missing line. An unloaded viewer
    // answers false, which means the load has to set the value in both directions.
    const Case cases[] = {{"FurtherPanelAllowed:0\n", false},
                          {"FurtherPanelAllowed: 0 \n", false},
                          {"FurtherPanelAllowed:00\n", true},
                          {"FurtherPanelAllowed:no\n", true},
                          {"", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ctlTAVPanelViewer fresh;
        // The line goes in as panelExtra and so belongs to the [PANEL] section.
        ASSERT_EQ(fresh.OpenTVDFile(unit("further" + std::to_string(n++), "key001:0,0\n", c.line),
                                    100, 0),
                  0);
        EXPECT_EQ(fresh.FurtherPanelAllowed(), c.allowed);
    }
}

TEST_F(PanelViewLoading, RefusesAZoomOutsideTheRangeBeforeAnythingChanges) {
    const QString file = unit("zoom", "key001:0,0\n");
    // 9 and 201 are the nearest values outside the range, and 200 still loads below. The same
    // viewer is used throughout, so the checks after each refusal show that it is still in its
    // initial state.
    for (const std::int16_t zoom :
         {std::int16_t{0}, std::int16_t{9}, std::int16_t{201}, std::int16_t{-100}}) {
        EXPECT_EQ(view->OpenTVDFile(file, zoom, 0), 1) << zoom;
        EXPECT_EQ(view->Width(), 0);
        EXPECT_EQ(view->BaseElementCount(), 1);
        EXPECT_EQ(view->LoadedHWCFile(), QString());
    }
    ASSERT_EQ(view->OpenTVDFile(file, 200, 0), 0);
    // 200 px x 15 x 200 / 100 = 6000, and the widget doubles to 400 x 200 pixels.
    EXPECT_EQ(view->Width(), 6000);
    EXPECT_EQ(view->size(), QSize(400, 200));
}

TEST_F(PanelViewLoading, AMissingOrBadBitmapSizeGivesNoElements) {
    // The size is missing, has a word for its width, lacks its height, or uses an exponent. "1e2"
    // is refused although a floating-point reader would take it as 100.
    const char* const panels[] = {"[PANEL]\n", "[PANEL]\nBMPSIZE:abc,100\n",
                                  "[PANEL]\nBMPSIZE:200\n", "[PANEL]\nBMPSIZE:200,1e2\n"};
    int n = 0;
    for (const char* panel : panels) {
        SCOPED_TRACE(panel);
        ctlTAVPanelViewer fresh;
        const QString file = writeTvd("size" + std::to_string(n++) + ".tvd",
                                      std::string(panel) + "[PANELKEYS]\nkey001:0,0\n");
        // Without a size the load gives up with 1 before creating elements, so only the template
        // at index 0 remains.
        EXPECT_EQ(fresh.OpenTVDFile(file, 100, 0), 1);
        EXPECT_EQ(fresh.nButtonsOnPanel(), 0);
        EXPECT_EQ(fresh.BaseElementCount(), 1);
    }
    // A missing file reads as a missing size.
    EXPECT_EQ(view->OpenTVDFile(QString::fromStdString((home / "none.tvd").string()), 100, 0), 1);
    // LF-only line ends make the whole file one line: no size either.
    std::ofstream(home / "lf.tvd", std::ios::binary)
        << "[PANEL]\nBMPSIZE:200,100\n[PANELKEYS]\nkey001:0,0\n";
    // The file above is written directly in binary mode and not through writeTvd, so that its bare
    // line feeds reach the disk unchanged.
    ctlTAVPanelViewer lf;
    EXPECT_EQ(lf.OpenTVDFile(QString::fromStdString((home / "lf.tvd").string()), 100, 0), 1);
}

// BMPSIZE is what a load can't do without. A bitmap that isn't found leaves the picture null, and
// the result is still 0 with every key in place.
TEST_F(PanelViewLoading, AMissingBitmapStillLoadsTheKeys) {
    const QString file =
        writeTvd("nobitmap.tvd", "[PANEL]\nBITMAP:absent.bmp\nBMPSIZE:200,100\n[PANELKEYS]\n"
                                 "key001:0,0\nkey002:50,0\n");
    ASSERT_EQ(view->OpenTVDFile(file, 100, 0), 0);
    EXPECT_TRUE(view->PanelPicture().isNull());
    EXPECT_EQ(view->nButtonsOnPanel(), 2);
}

TEST_F(PanelViewLoading, ABitmapNameWithFoldersIsCutToItsName) {
    const fs::path root = useOwnInstallation();
    // The green bitmap lies in the library under its bare name. The load can find it only if the
    // folders in front are dropped, with either kind of separator.
    writeBitmap(root / "Tavora" / "Hardware" / "Bitmap" / "planted.bmp", 10, 10, Qt::green);
    for (const char* value : {"../../elsewhere/planted.bmp", "C:\\Bitmaps\\planted.bmp"}) {
        SCOPED_TRACE(value);
        ctlTAVPanelViewer fresh;
        const QString file = writeTvd("cut.tvd", std::string("[PANEL]\nBITMAP:") + value +
                                                     "\nBMPSIZE:10,10\n[PANELKEYS]\n");
        ASSERT_EQ(fresh.OpenTVDFile(file, 100, 0), 0);
        ASSERT_FALSE(fresh.PanelPicture().isNull());
        EXPECT_EQ(fresh.PanelPicture().pixelColor(5, 5), QColor(Qt::green));
    }
    // Nothing usable is left of these names after the cut, and the load treats them like a bitmap
    // that isn't found: result 0 and no picture.
    for (const char* value : {"..", "a/", "\\"}) {
        SCOPED_TRACE(value);
        ctlTAVPanelViewer fresh;
        const QString file = writeTvd("bare.tvd", std::string("[PANEL]\nBITMAP:") + value +
                                                      "\nBMPSIZE:10,10\n[PANELKEYS]\n");
        ASSERT_EQ(fresh.OpenTVDFile(file, 100, 0), 0);
        EXPECT_TRUE(fresh.PanelPicture().isNull());
    }
}

// The project's copy of a bitmap wins over the library's; the option's bitmap is drawn at the
// main file's option offset and clipped to the unit bitmap.
TEST_F(PanelViewLoading, MergesTheOptionBitmapAndPrefersTheProjectCopy) {
    const fs::path root = useOwnInstallation();
    const fs::path library = root / "Tavora" / "Hardware" / "Bitmap";
    // Three colours tell the sources apart: blue for the library's main bitmap, red for the
    // project's copy of it, green for the option. Blue in the result would mean that the library
    // had won.
    writeBitmap(library / "main.bmp", 100, 50, Qt::blue);
    writeBitmap(tavoraTemp() / "main.bmp", 100, 50, Qt::red);
    writeBitmap(library / "option.bmp", 40, 30, Qt::green);
    const QString main =
        writeTvd("main.tvd", "[PANEL]\nBITMAP:main.bmp\nBMPSIZE:100,50\n[EXTOPTIONS]\n"
                             "EXTCONNECTOR1:80,30\n[PANELKEYS]\nkey001:0,0\nkey002:10,0\n");
    // The name is in capitals here while the file on disk is option.bmp, so the lookup must ignore
    // case.
    const QString option =
        writeTvd("option.tvd", "[PANEL]\nBITMAP:OPTION.BMP\nBMPSIZE:40,30\n[PANELKEYS]\n"
                               "key001:1,1\nkey002:2,2\nkey003:5,6,SIZEX=20\nkey004:0,0,FORM=CIRC\n"
                               "[KEYDEFAULTCONFIG]\nkey003:F3\n");
    ASSERT_EQ(view->OpenTVDFile(main, 100, 0, option), 0);
    // The option's keys continue the numbering: its key001 and key002 are never read.
    ASSERT_EQ(view->nButtonsOnPanel(), 4);
    // An option key is shifted by the main file's EXTCONNECTOR1 offset before scaling: (80 + 5) x
    // 15 = 1275 from the left and (30 + 6) x 15 = 540 from the top.
    EXPECT_EQ(view->BaseElementLeft(3), (80 + 5) * 15);
    EXPECT_EQ(view->BaseElementTop(3), (30 + 6) * 15);
    EXPECT_EQ(view->BaseElement(3)->SizeX(), 20);
    // The default button number follows the joint numbering: key003 of the option gets 3 - 1 = 2,
    // as if it stood in the main file.
    EXPECT_EQ(view->BaseElement(3)->HardwareNumberButton(), 2);
    EXPECT_EQ(view->BaseElement(4)->ElementType(), element::Oval);

    // The option would cover x 80 to 119 and y 30 to 59, but the unit ends at 99 and 49. The
    // probes sit on its first pixel, on the last one inside the unit, and just left of and above
    // it.
    const QImage& picture = view->PanelPicture();
    ASSERT_EQ(picture.size(), QSize(100, 50));
    EXPECT_EQ(picture.pixelColor(10, 10), QColor(Qt::red));   // TavoraTemp's copy
    EXPECT_EQ(picture.pixelColor(79, 35), QColor(Qt::red));   // left of the option
    EXPECT_EQ(picture.pixelColor(80, 30), QColor(Qt::green)); // the option's corner
    EXPECT_EQ(picture.pixelColor(99, 49), QColor(Qt::green)); // clipped at the unit's edge
    EXPECT_EQ(picture.pixelColor(85, 29), QColor(Qt::red));

    // What the control draws: the merged bitmap, stretched over the control.
    view->resize(view->size());
    // At 100 % the control is as large as the bitmap, so the same coordinates hold for the grabbed
    // image.
    const QImage grab = view->grab().toImage();
    EXPECT_EQ(grab.pixelColor(50, 10), QColor(Qt::red));
    EXPECT_EQ(grab.pixelColor(90, 40), QColor(Qt::green));
}

// With no [EXTOPTIONS] section the offset is 0, so the option key's position is simply 3 x 15 =
// 45. The option covers the top left 10 x 10 pixels, and at x = 15 the main bitmap shows through.
// No project copy exists here, so that bitmap comes from the library.
TEST_F(PanelViewLoading, WithoutAnOptionOffsetTheOptionStartsAtTheCorner) {
    const fs::path root = useOwnInstallation();
    const fs::path library = root / "Tavora" / "Hardware" / "Bitmap";
    writeBitmap(library / "m2.bmp", 100, 50, Qt::blue);
    writeBitmap(library / "o2.bmp", 10, 10, Qt::green);
    const QString main =
        writeTvd("m2.tvd", "[PANEL]\nBITMAP:m2.bmp\nBMPSIZE:100,50\n[PANELKEYS]\nkey001:3,4\n");
    const QString option =
        writeTvd("o2.tvd", "[PANEL]\nBITMAP:o2.bmp\nBMPSIZE:10,10\n[PANELKEYS]\nkey002:3,4\n");
    ASSERT_EQ(view->OpenTVDFile(main, 100, 0, option), 0);
    EXPECT_EQ(view->nButtonsOnPanel(), 2);
    EXPECT_EQ(view->BaseElementLeft(2), 45);
    EXPECT_EQ(view->PanelPicture().pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(view->PanelPicture().pixelColor(15, 5), QColor(Qt::blue));
}

// A malformed key keeps its number with a hidden, empty element; the keys after it load.
TEST_F(PanelViewLoading, AMalformedKeySkipsOnlyItself) {
    // The three bad lines differ in kind: a size that isn't a number, a size that is too large and
    // a position that is too large. Good keys stand on both sides to show that neither is
    // affected.
    const QString file = unit("broken", "key001:10,10,KPOS=0.0\n"
                                        "key002:20,20,SIZEX=abc,KEYSWITCH,KPOS=3.0\n"
                                        "key003:30,30,SIZEX=40000,KPOS=0.2\n"
                                        "key004:99999,30,KPOS=0.3\n"
                                        "key005:40,40,KPOS=0.4\n");
    ASSERT_EQ(view->OpenTVDFile(file, 100, 0), 0);
    ASSERT_EQ(view->nButtonsOnPanel(), 5);
    // The element stays in the list so that later keys keep their index. Nothing of the bad line
    // may stick: key002 also names KEYSWITCH and KPOS=3.0, yet all its hardware numbers are -1.
    for (const int broken : {2, 3, 4}) {
        SCOPED_TRACE(broken);
        const element::ctlTAVBaseElement* element = view->BaseElement(broken);
        EXPECT_TRUE(element->isHidden());
        EXPECT_EQ(element->size(), QSize(0, 0));
        EXPECT_EQ(element->HardwareNumberButton(), -1);
        EXPECT_EQ(element->HardwareNumberKey(), -1);
        EXPECT_EQ(element->HardwareNumberLed(), -1);
        EXPECT_EQ(element->focusPolicy(), Qt::NoFocus);
    }
    // KPOS=0.4 gives 0 x 8 + 4 = 4, so the key after the bad ones is read in full.
    EXPECT_EQ(view->BaseElement(5)->HardwareNumberButton(), 4);
    EXPECT_FALSE(view->BaseElement(5)->isHidden());
    const QStringList failures = view->LoadFailures();
    // There is one entry for each bad key, in key order. Each starts with the file name and the
    // key, which lets a user find the line.
    ASSERT_EQ(failures.size(), 3);
    EXPECT_TRUE(failures[0].startsWith(QStringLiteral("broken.tvd: key002: ")))
        << failures[0].toStdString();
    EXPECT_TRUE(failures[1].startsWith(QStringLiteral("broken.tvd: key003: ")));
    EXPECT_TRUE(failures[2].startsWith(QStringLiteral("broken.tvd: key004: ")));
}

// All values are set before OpenTVDFile, because the load hands them to the elements as it creates
// them. The first group comes from the stored user settings, the second from the view's own
// properties.
TEST_F(PanelViewLoading, GivesTheElementsTheUsersSettingsAndTheViewsOwn) {
    setUserParameter("FocusColor", "12345");
    setUserParameter("KeyDefinedColor", "54321");
    setUserParameter("FocusWidth", "3");
    setUserParameter("SizeOfXElement", "2");
    setUserOption("ShowButtonDefined", "0");
    setUserOption("ButtonWizard", "1");
    QWidget window;
    view->setParentWindow(&window);
    view->setShowLabX(true);
    view->setShowLabXPermanent(true);
    view->setDeviceType(3);
    view->setTargetSystem(QStringLiteral("Tolex 14"));
    view->setDPIFontScaleFactor(1.25);
    // Zoom 50 and font scale 1.25 are used together, so the checks below can tell whether each is
    // applied and where.
    ASSERT_EQ(view->OpenTVDFile(unit("settings", "key001:8,16\n"), 50, 0), 0);
    const element::ctlTAVBaseElement* element = view->BaseElement(1);
    EXPECT_EQ(element->FocusColor(), 12345);
    EXPECT_EQ(element->KeyDefinedColor(), 54321);
    EXPECT_EQ(element->FocusWidth(), 3);
    EXPECT_EQ(element->XElementSize(), 2);
    EXPECT_FALSE(element->ShowDefined());
    EXPECT_TRUE(element->WizardOn());
    EXPECT_EQ(element->ParentWindow(), &window);
    EXPECT_TRUE(element->ShowX());
    EXPECT_TRUE(element->ShowXPermanent());
    EXPECT_EQ(element->DeviceType(), 3);
    EXPECT_EQ(element->TargetSystem(), QStringLiteral("Tolex 14"));
    EXPECT_EQ(element->DPIFontScaleFactor(), 1.25);
    EXPECT_EQ(element->ZoomFactor(), 50);
    // 8 px x 15 / 100 x 50 x 1.25 = 75 twips; at 100 %: 150.
    EXPECT_EQ(view->BaseElementLeft(1), 75);
    // The same sum for the top edge is 16 x 15 / 100 x 50 x 1.25 = 150.
    EXPECT_EQ(view->BaseElementTop(1), 150);
    // The original position leaves out the zoom but keeps the font scale: 8 x 15 x 1.25 = 150 and
    // 16 x 15 x 1.25 = 300.
    EXPECT_EQ(element->OriginalPosX(), 150);
    EXPECT_EQ(element->OriginalPosY(), 300);
    // HPXEnabled reaches only elements that exist when it is set.
    EXPECT_FALSE(element->HPXEnabled());
}

// A word and an empty value both fail to convert. The load goes on, and the elements keep 0 for
// these colours.
TEST_F(PanelViewLoading, ASettingThatDoesNotConvertIsLeftOutAndNamed) {
    setUserParameter("FocusColor", "red");
    setUserParameter("KeyDefinedColor", "");
    ASSERT_EQ(view->OpenTVDFile(unit("badsetting", "key001:0,0\nkey002:0,0\n"), 100, 0), 0);
    EXPECT_EQ(view->nButtonsOnPanel(), 2);
    EXPECT_EQ(view->BaseElement(2)->FocusColor(), 0);
    EXPECT_EQ(view->BaseElement(2)->KeyDefinedColor(), 0);
    // Two entries for two keys: a bad setting is named once per load, not once per element.
    // KeyDefinedColor comes before FocusColor, so the order of reading matters to the checks
    // below.
    ASSERT_EQ(view->LoadFailures().size(), 2);
    EXPECT_TRUE(view->LoadFailures()[0].contains(QStringLiteral("KeyDefinedColor")));
    EXPECT_TRUE(view->LoadFailures()[1].contains(QStringLiteral("FocusColor")));
}

// Every sample unit of the installation loads one element per key it lists.
TEST_F(PanelViewLoading, LoadsEverySampleUnit) {
    const QDir folder(QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd"));
    const model::clsHWCFileParser parser;
    int units = 0;
    for (const QString& name : folder.entryList({QStringLiteral("*.tvd")}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        const QString path = folder.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Counts the keys with a plain line scan, independent of the viewer's reading, so that the
        // two can be compared.
        int listed = 0;
        bool inKeys = false;
        for (const QByteArray& raw : file.readAll().split('\n')) {
            // Splitting at the line feed leaves a carriage return at the end, and trimmed()
            // removes it.
            const QByteArray line = raw.trimmed().toUpper();
            if (line.startsWith('[')) {
                // Any other section header switches counting off again. That matters because lines
                // in [KEYDEFAULTCONFIG] also start with KEY.
                inKeys = line == "[PANELKEYS]";
            } else if (inKeys && line.startsWith("KEY")) {
                ++listed;
            }
        }
        if (parser.Get_Hardwarelibrary_IsSupported(path, QStringLiteral("EXTENSIONOPTION"))) {
            continue; // an option's keys continue its main panel's numbering
        }
        ctlTAVPanelViewer fresh;
        ASSERT_EQ(fresh.OpenTVDFile(path, 100, 0), 0);
        EXPECT_EQ(fresh.nButtonsOnPanel(), listed);
        EXPECT_FALSE(fresh.PanelPicture().isNull());
        EXPECT_TRUE(fresh.LoadFailures().isEmpty());
        ++units;
    }
    // If the folder were empty or not found, the loop would pass without checking a single unit.
    // This lower bound makes that fail.
    EXPECT_GE(units, 6);
    ASSERT_EQ(view->OpenTVDFile(sampleTvd("CV4-121-32K.tvd"), 100, 0, sampleTvd("EO-4K-KS.tvd")),
              0);
    // The main unit brings 36 keys, so the option's start at 37 and its five bring the total to
    // 41.
    EXPECT_EQ(view->nButtonsOnPanel(), 41);
    EXPECT_EQ(view->BaseElement(41)->ElementType(), element::OvalKeySwitch);
    EXPECT_EQ(view->BaseElement(41)->HardwareNumberKey(), 36);
    // Key 37 is the first from the option: the connector offset (392, 296) plus its own position
    // (12, 6), times 15, gives 6060 and 4530.
    EXPECT_EQ(view->BaseElementLeft(37), (392 + 12) * 15);
    EXPECT_EQ(view->BaseElementTop(37), (296 + 6) * 15);
}

// The sample unit with its extension option at 100 % and 200 %, as the user sees it.
class PanelViewScreenshot : public PanelViewTest {};

TEST_F(PanelViewScreenshot, SampleUnitWithOption) {
    const QString folder =
        testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    for (const std::int16_t zoom : {std::int16_t{100}, std::int16_t{200}}) {
        QWidget window;
        window.setPalette(QPalette(QColor(0x80, 0x80, 0x80)));
        window.setAutoFillBackground(true);
        // The window owns the viewer as its child and deletes it at the end of each pass, so there
        // is no delete here.
        auto* view = new ctlTAVPanelViewer(&window);
        ASSERT_EQ(
            view->OpenTVDFile(sampleTvd("CV4-121-32K.tvd"), zoom, 0, sampleTvd("EO-4K-KS.tvd")), 0);
        view->Move(300, 300);
        view->setFocusColor(0x0000FF);
        // The number of connectors must be set before setFocusVisible, which reads it to decide
        // which connector images to show.
        view->setnExtensionConnectors(2);
        view->setFocusVisible(true);
        view->AllButtonFocusVisible(true);
        view->BaseElement(9)->UpdateFocus();
        window.resize(view->width() + 40, view->height() + 40);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage shot = window.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // The zoom is part of the file name, so the second pass doesn't overwrite the first
        // picture.
        EXPECT_TRUE(shot.save(folder + QStringLiteral("/panelview-cv4-eo-%1.png").arg(zoom)));
        // The bitmap fills the control at every zoom.
        EXPECT_EQ(view->size(), QSize(600 * zoom / 100, 420 * zoom / 100));
    }
}

} // namespace
} // namespace tav::panelview

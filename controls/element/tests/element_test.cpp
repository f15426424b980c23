// The key element control: its layout in twips, its property bag, the settings Refresh applies,
// the focus frame, X marker and defined mark, the record property and SetZukBaseElementDefinition,
// the dialogs it opens and the events it raises, and the LED question to its host.
#include "element/ctltavbaseelement.h"
#include "element/elementgeometry.h"
#include "element/modconstants.h"
#include "element/propertybag.h"
#include "element/scancodebuffers.h"

#include "elementtestsupport.h"

#include "model/clslanguage.h"
#include "platform/dialogs.h"

#include <QFocusEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tav::element::test {
namespace {

// Exercises the key element control from its layout arithmetic up to its dialogs and events.
// Settings reach it by properties, a property bag, the user hive or a record, and the tests then
// read its geometry, its visible parts and its signals. Most start from makeElement, which sets
// the properties in the order the layout needs. Tests that open windows install hooks first, so no
// real window is shown, and then look at EditingState, the shared state naming the edited element,
// its saved record and its byte budget. Some rely on a parent widget, because pointer routing and
// the LED question involve the element's container.
const QString M = QStringLiteral("\u2039");
const QString B = QStringLiteral("\u203A");

// --- Layout ---------------------------------------------------------------------------------

struct GeometryCase {
    const char* what;
    // Size in pixels and zoom in percent; the expected values further down are twips, at 15 to the
    // pixel.
    int size, zoom;
    double scale;
    int focusWidth, xSize;
    // One set of numbers serves both directions, since each case lays out a square element.
    int control, frameStart, frameSize;
    // Start and end of the X marker along one axis. The end can lie before the start: at 10 % it
    // runs from 40 to 25.
    float markerFrom, markerTo;
};

TEST(ElementLayout, OneDirectionInTwips) {
    // For 20 px the control is 20 * 15 = 300, the frame starts at 2 * 15 = 30 and is 300 - 30 =
    // 270 wide. A medium X is inset by a third of the size: from 30 + 100 = 130 to 30 + 270 - 100
    // = 200. With a factor of 1.25 the frame is 270 * 1.25 = 337.5, rounded to 338, while the
    // inset stays 100, so the marker ends at 268.
    const std::vector<GeometryCase> cases = {
        {"20 px at 100 %, focus width 2", 20, 100, 1.0, 2, 1, 300, 30, 270, 130, 200},
        {"at 10 % the frame would be thinner than a twip", 20, 10, 1.0, 2, 1, 30, 30, 5, 40, 25},
        {"at 200 %", 20, 200, 1.0, 2, 1, 600, 30, 570, 230, 400},
        {"34.5 rounds down to even, 19.5 up", 23, 10, 1.0, 1, 0, 34, 15, 20, 15, 35},
        {"31.5 rounds up to even, 16.5 down", 21, 10, 1.0, 1, 0, 32, 15, 16, 15, 31},
        {"the scale factor scales the size, not the inset", 20, 100, 1.25, 2, 1, 375, 30, 338, 130,
         268},
        {"big X: the diagonals reach the corners", 20, 100, 1.0, 2, 0, 300, 30, 270, 30, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LayoutInput in;
        in.TwipsPerPixel = 15;
        in.ZoomFactor = c.zoom;
        in.DPIFontScaleFactor = c.scale;
        in.FocusWidth = c.focusWidth;
        in.XElementSize = c.xSize;
        ElementGeometry g;
        // Each call fills one direction, so both are needed before the geometry is complete.
        LayoutWidth(g, c.size, in);
        LayoutHeight(g, c.size, in);
        EXPECT_EQ(g.Width, c.control);
        EXPECT_EQ(g.Height, c.control);
        EXPECT_EQ(g.FrameLeft, c.frameStart);
        EXPECT_EQ(g.FrameTop, c.frameStart);
        EXPECT_EQ(g.FrameWidth, c.frameSize);
        EXPECT_EQ(g.FrameHeight, c.frameSize);
        // The four values are x and y of the start, then x and y of the end. The first diagonal
        // falls from left to right; the second begins at the right and falls to the left.
        EXPECT_EQ(g.linX1, (LineTwips{c.markerFrom, c.markerFrom, c.markerTo, c.markerTo}));
        EXPECT_EQ(g.linX2, (LineTwips{c.markerTo, c.markerFrom, c.markerFrom, c.markerTo}));
    }
    // A zoom of 0 or a size of 0 leaves the geometry as it was, not half computed; comparing with
    // a default one covers all its fields.
    ElementGeometry untouched;
    LayoutInput zeroZoom;
    zeroZoom.ZoomFactor = 0;
    LayoutWidth(untouched, 20, zeroZoom);
    LayoutHeight(untouched, 0, LayoutInput{});
    EXPECT_EQ(untouched, ElementGeometry{});
}

class Element : public ElementTest {
protected:
    // An element set up as a panel view sets one up: factor and focus width before the sizes.
    std::unique_ptr<ctlTAVBaseElement> makeElement(std::int32_t type = Rect) {
        // Factor, focus width and X size are stored before the zoom and the sizes, because a
        // changed factor or focus width does not lay the element out by itself. Set last, they
        // would leave the geometry at the old values.
        auto e = std::make_unique<ctlTAVBaseElement>();
        e->InitProperties();
        e->setElementType(type);
        e->setFocusVisible(true);
        e->setDPIFontScaleFactor(1.0);
        e->setFocusWidth(2);
        e->setXElementSize(XSizeMedium);
        e->setZoomFactor(100);
        e->setSizeX(20);
        e->setSizeY(20);
        return e;
    }
};

TEST_F(Element, LaysItselfOutAtEachZoom) {
    struct Case {
        int zoom;
        int twips, pixels;
        // The two strokes of the tick. At 300 twips the first runs from a third (100) and a half
        // (150) to a half and three quarters (225); the second goes on from there to three
        // quarters and a quarter (75).
        LineTwips ok1, ok2;
    };
    const std::vector<Case> cases = {
        {10, 30, 2, {10, 15, 15, 22.5f}, {15, 22.5f, 22.5f, 7.5f}},
        {100, 300, 20, {100, 150, 150, 225}, {150, 225, 225, 75}},
        {200, 600, 40, {200, 300, 300, 450}, {300, 450, 450, 150}},
    };
    // One element goes through all the zooms, so a layout that worked from the previous result
    // instead of the stored size would show up in the second case.
    auto e = makeElement();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        e->setZoomFactor(static_cast<std::int16_t>(c.zoom));
        EXPECT_EQ(e->Geometry().Width, c.twips);
        EXPECT_EQ(e->Geometry().Height, c.twips);
        // The widget itself is sized in pixels: 30, 300 and 600 twips divided by 15. The halves
        // such as 22.5 remain in the tick, whose coordinates are not rounded.
        EXPECT_EQ(e->size(), QSize(c.pixels, c.pixels));
        EXPECT_EQ(e->Geometry().linOK1, c.ok1);
        EXPECT_EQ(e->Geometry().linOK2, c.ok2);
    }
}

TEST_F(Element, SizesWaitForAZoom) {
    ctlTAVBaseElement e;
    e.setFocusWidth(2);
    e.setXElementSize(1);
    e.setSizeX(20);
    e.setSizeY(0);
    // The size is stored, but with the zoom still at 0 nothing is laid out yet.
    EXPECT_EQ(e.Geometry(), ElementGeometry{});
    // Setting the zoom lays out both directions from the stored sizes: 20 * 15 = 300 across, and
    // nothing down because that size is 0.
    e.setZoomFactor(100);
    EXPECT_EQ(e.Geometry().Width, 300);
    EXPECT_EQ(e.Geometry().FrameWidth, 270);
    // A size of 0 lays nothing out in its direction.
    EXPECT_EQ(e.Geometry().Height, 0);
    EXPECT_EQ(e.Geometry().FrameHeight, 0);
    // Focus width and scale factor take effect at the next layout only.
    e.setFocusWidth(3);
    e.setDPIFontScaleFactor(2.0);
    EXPECT_EQ(e.Geometry().FrameLeft, 30);
    // The value is the same as before; setting it is what triggers the layout that picks up the
    // new focus width and factor. The frame then starts at 3 * 15 = 45, and the width becomes 300
    // * 2 = 600.
    e.setXElementSize(1);
    EXPECT_EQ(e.Geometry().FrameLeft, 45);
    EXPECT_EQ(e.Geometry().Width, 600);
}

// --- Property bag ---------------------------------------------------------------------------

// The persisted settings in the order they are written, and the properties they hold.
const std::vector<std::pair<const char*, const char*>> kPersisted = {
    {"HardwareNumberKey", "HardwareNumberKey"},
    {"HardwareNumberKey1", "HardwareNumberKey1"},
    {"HardwareNumberKey2", "HardwareNumberKey2"},
    {"HardwareNumberKey3", "HardwareNumberKey3"},
    {"HardwareNumberKey4", "HardwareNumberKey4"},
    {"HardwareNumberKey5", "HardwareNumberKey5"},
    {"HardwareNumberKey6", "HardwareNumberKey6"},
    {"HardwareNumberKey7", "HardwareNumberKey7"},
    {"SizeX", "SizeX"},
    {"ElementType", "ElementType"},
    {"ZoomFactor", "ZoomFactor"},
    {"FocusColor", "FocusColor"},
    {"FocusWidth", "FocusWidth"},
    {"WizardOn", "WizardOn"},
    {"LedType1", "LEDTypeLayer1"},
    {"LedType2", "LEDTypeLayer2"},
    {"LedType3", "LEDTypeLayer3"},
    {"LedType4", "LEDTypeLayer4"},
    {"FocusVisible", "FocusVisible"},
    {"ReleaseKeyDefLayer1", "ReleaseKeyDefLayer1"},
    {"ReleaseKeyDefLayer2", "ReleaseKeyDefLayer2"},
    {"ReleaseKeyDefLayer3", "ReleaseKeyDefLayer3"},
    {"ReleaseKeyDefLayer4", "ReleaseKeyDefLayer4"},
    {"PressKeyDefLayer1", "PressKeyDefLayer1"},
    {"PressKeyDefLayer2", "PressKeyDefLayer2"},
    {"PressKeyDefLayer3", "PressKeyDefLayer3"},
    {"PressKeyDefLayer4", "PressKeyDefLayer4"},
    {"OriginalPosX", "OriginalPosX"},
    {"OriginalPosY", "OriginalPosY"},
    {"HardwareNumberButton", "HardwareNumberButton"},
    {"HardwareNumberLed", "HardwareNumberLed"},
    {"ShowX", "ShowX"},
    {"ShowXPermanent", "ShowXPermanent"},
    {"ButtonNotes", "ButtonNotes"},
    {"KeyDefinedColor", "KeyDefinedColor"},
    {"ShowDefined", "ShowDefined"},
    {"XElementSize", "XElementSize"},
    {"WizardOptions", "WizardOptions"},
    {"TargetSystem", "TargetSystem"},
};

TEST_F(Element, AnEmptyBagReadsAsTheDefaults) {
    ctlTAVBaseElement e;
    // Reading fills in the defaults itself, so this element needs no InitProperties before it.
    e.ReadProperties(PropertyBag{});
    EXPECT_EQ(e.SizeX(), 20);
    EXPECT_EQ(e.ZoomFactor(), 100);
    EXPECT_EQ(e.FocusColor(), 255);
    EXPECT_EQ(e.FocusWidth(), 1);
    EXPECT_TRUE(e.FocusVisible());
    EXPECT_EQ(e.XElementSize(), XSizeMedium);
    EXPECT_EQ(e.WizardOptions(), NormalKey);
    for (int layer = 1; layer <= 4; ++layer) {
        EXPECT_EQ(e.LEDTypeLayer(layer), LedNotEnabled);
    }
    EXPECT_EQ(e.HardwareNumberKey(), -1);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(e.HardwareNumberKeyN(n), -1);
    }
    EXPECT_EQ(e.HardwareNumberLed(), 0);
    EXPECT_EQ(e.ElementType(), 0);
    EXPECT_FALSE(e.ShowX());
    // Nothing differs from its default, so nothing is written.
    PropertyBag written;
    e.WriteProperties(written);
    // Writing leaves out a value equal to its default, which keeps the bag empty here. On a
    // failure the message names the keys that were written after all.
    EXPECT_EQ(written.Count(), 0) << written.Keys().join(',').toStdString();
}

TEST_F(Element, EveryPersistedPropertyRoundTripsThroughTheBag) {
    ctlTAVBaseElement original;
    original.InitProperties();
    int n = 0;
    for (const auto& [key, property] : kPersisted) {
        // Goes through Qt's property system, so one loop covers the whole table. The bag key and
        // the property name are separate because some differ, such as LedType1 and LEDTypeLayer1.
        const QVariant current = original.property(property);
        ++n;
        QVariant changed;
        // Each value has to end up away from its default: one equal to it would not be written,
        // and the key would be missing from the bag.
        switch (current.typeId()) {
        case QMetaType::Bool:
            // The opposite of the bag's default (True only for FocusVisible).
            changed = qstrcmp(key, "FocusVisible") != 0;
            break;
        case QMetaType::QString:
            // A percent sign with a digit, a trailing blank and the two marks check that the text
            // comes back unaltered.
            changed = QStringLiteral("text %1 ") + M + B;
            break;
        default:
            // Adding n gives neighbouring settings with the same start different values, so two
            // swapped keys are noticed: a -1 at n = 1 becomes 40 and at n = 2 becomes 41.
            changed = current.toInt() + 40 + n; // an element type of 1 is among them below
        }
        // setProperty returns false for a name that is not a declared property, so a misspelt
        // entry in the table stops the test here.
        ASSERT_TRUE(original.setProperty(property, changed)) << property;
    }
    // The loop left a number here that is no element type; a real one is put in before the bag is
    // written.
    original.setElementType(Led);
    // These three are set to something other than 0 or false, so that finding 0 or false after
    // reading proves the bag did not carry them.
    original.setSizeY(33);
    original.setDeviceType(2);
    original.setHPXEnabled(true);

    PropertyBag bag;
    original.WriteProperties(bag);
    QStringList expectedKeys;
    for (const auto& entry : kPersisted) {
        expectedKeys << QString::fromLatin1(entry.first);
    }
    // Compares the order as well as the names: the keys must be written in the order of the table.
    EXPECT_EQ(bag.Keys(), expectedKeys);

    ctlTAVBaseElement restored;
    restored.ReadProperties(bag);
    for (const auto& [key, property] : kPersisted) {
        EXPECT_EQ(restored.property(property), original.property(property)) << property;
    }
    EXPECT_EQ(restored.ElementType(), Led);
    // Not persisted.
    EXPECT_EQ(restored.SizeY(), 0);
    EXPECT_EQ(restored.DeviceType(), 0);
    EXPECT_FALSE(restored.HPXEnabled());
}

TEST_F(Element, BagKeysMatchWithoutRegardToCase) {
    PropertyBag bag;
    // Keys in lower and in upper case must find the settings that are written with mixed case.
    bag.SetValue("sizex", 33);
    bag.SetValue("ledtype2", 7);
    bag.SetValue("presskeydeflayer3", QStringLiteral("[a]"));
    bag.SetValue("FOCUSVISIBLE", false);
    ctlTAVBaseElement e;
    e.ReadProperties(bag);
    EXPECT_EQ(e.SizeX(), 33);
    EXPECT_EQ(e.LEDTypeLayer(2), 7);
    EXPECT_EQ(e.PressKeyDefLayer(3), "[a]");
    EXPECT_FALSE(e.FocusVisible());
}

TEST_F(Element, ABagValueThatDoesNotConvertEndsTheReading) {
    struct Case {
        const char* key;
        QVariant value;
        // Which of the three settings still arrive. They are read in the order SizeX, ElementType,
        // ZoomFactor, and the first value that does not convert stops the rest.
        bool sizeRead, typeRead, zoomRead;
    };
    const std::vector<Case> cases = {
        {"ZoomFactor", QStringLiteral("abc"), true, true, false},
        {"SizeX", 40000, false, false, false}, // beyond 16 bits
        {"ElementType", QStringLiteral("1.5x"), true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        PropertyBag bag;
        bag.SetValue("SizeX", 30);
        bag.SetValue("ElementType", 1);
        bag.SetValue("ZoomFactor", 50);
        bag.SetValue("FocusColor", 5);
        // Replaces one of the good values just stored, so each case has a single bad entry at a
        // known place in the order.
        bag.SetValue(c.key, c.value);
        ctlTAVBaseElement e;
        e.ReadProperties(bag);
        // The key switch numbers come before SizeX in the reading order, so their default of -1 is
        // in place in all three cases.
        EXPECT_EQ(e.HardwareNumberKeyN(7), -1);
        // A setting that was not reached keeps the 0 it was constructed with and does not get its
        // default. With \"abc\" as the zoom the size is 30 and the type 1, while the zoom stays 0.
        EXPECT_EQ(e.SizeX(), c.sizeRead ? 30 : 0);
        EXPECT_EQ(e.ElementType(), c.typeRead ? 1 : 0);
        EXPECT_EQ(e.ZoomFactor(), c.zoomRead ? 50 : 0);
        // FocusColor follows ZoomFactor, so its valid 5 is not reached in any of the cases.
        EXPECT_EQ(e.FocusColor(), 0);
    }
}

// --- Refresh --------------------------------------------------------------------------------

TEST_F(Element, RefreshAppliesTheSettingsUpToTheFirstThatDoesNotConvert) {
    struct Case {
        const char* what;
        const char *focusColor, *focusWidth, *definedColor, *xSize;
        // The order is focus colour, focus width, ShowX, ShowXPermanent, WizardOn, defined colour,
        // ShowDefined, X size. A bad defined colour therefore gives 5: the three switches before
        // it are set and ShowDefined is not.
        int applied; // number of steps applied, in the order of Refresh
    };
    // A leading blank still converts. A width of 300 does not fit into a byte and stops after the
    // first step, and a missing value counts as one that does not convert.
    const std::vector<Case> cases = {
        {"all valid", " 123", "3", "456", "2", 8},
        {"focus colour not a number", "red", "3", "456", "2", 0},
        {"focus width beyond a byte", "123", "300", "456", "2", 1},
        {"defined colour not a number", "123", "3", "x", "2", 5},
        {"X size not a number", "123", "3", "456", "big", 7},
        {"focus colour missing", "", "3", "456", "2", 0},
        {"defined colour missing", "123", "3", "", "2", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All four parameters are written in each case, as the user hive keeps what the case
        // before it stored.
        setUserParameter("FocusColor", c.focusColor);
        setUserParameter("FocusWidth", c.focusWidth);
        setUserParameter("KeyDefinedColor", c.definedColor);
        setUserParameter("SizeOfXElement", c.xSize);
        // The switches are all on in the hive, so a false on the element means that Refresh did
        // not get that far.
        for (const char* option :
             {"ShowXLabel", "ShowXLabelPermanent", "ButtonWizard", "ShowButtonDefined"}) {
            setUserOption(option, "1");
        }
        // A new element for each case starts at 0 and false, the values expected for the steps
        // that were not applied.
        ctlTAVBaseElement e;
        e.Refresh();
        EXPECT_EQ(e.FocusColor(), c.applied >= 1 ? 123 : 0);
        EXPECT_EQ(e.FocusWidth(), c.applied >= 2 ? 3 : 0);
        EXPECT_EQ(e.ShowX(), c.applied >= 3);
        EXPECT_EQ(e.ShowXPermanent(), c.applied >= 4);
        EXPECT_EQ(e.WizardOn(), c.applied >= 5);
        EXPECT_EQ(e.KeyDefinedColor(), c.applied >= 6 ? 456 : 0);
        EXPECT_EQ(e.ShowDefined(), c.applied >= 7);
        EXPECT_EQ(e.XElementSize(), c.applied >= 8 ? 2 : 0);
    }
}

// --- Focus frame, X marker, defined mark ----------------------------------------------------

void sendFocus(QWidget& w, QEvent::Type type, Qt::FocusReason reason) {
    // Delivers the event straight to the widget. The handlers run without an active window, but
    // Qt's own record of the focus does not change.
    QFocusEvent event(type, reason);
    QCoreApplication::sendEvent(&w, &event);
}

TEST_F(Element, UpdateFocusShowsTheFrameOfTheElementType) {
    struct Case {
        std::int32_t type;
        bool rect, oval;
    };
    // The frame depends on the shape alone: the four round types use the oval and the three
    // angular ones the rectangle, whether or not they carry an LED.
    const std::vector<Case> cases = {{Led, false, true},     {Oval, false, true},
                                     {OvalLed, false, true}, {OvalKeySwitch, false, true},
                                     {Rect, true, false},    {RectLed, true, false},
                                     {Key, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto e = makeElement(c.type);
        e->UpdateFocus();
        EXPECT_EQ(e->Parts().shpRect, c.rect);
        EXPECT_EQ(e->Parts().shpOval, c.oval);
        // Changing the type changes nothing until the next UpdateFocus.
        e->setElementType(c.rect ? Oval : Rect);
        // The frame shown was chosen for the old type; an assignment alone must not swap it.
        EXPECT_EQ(e->Parts().shpRect, c.rect);
        // An unknown type leaves the frames as they are.
        e->setElementType(0);
        e->UpdateFocus();
        EXPECT_EQ(e->Parts().shpRect, c.rect);
        e->setFocusVisible(false);
        // Switching FocusVisible off hides both frames at once, without a call to UpdateFocus.
        EXPECT_FALSE(e->Parts().shpRect || e->Parts().shpOval);
        e->UpdateFocus();
        // UpdateFocus respects the setting and does not bring a frame back while it is off.
        EXPECT_FALSE(e->Parts().shpRect || e->Parts().shpOval);
    }
}

TEST_F(Element, TheXMarkerFollowsTheFocusOrStays) {
    auto e = makeElement(Rect);
    // Without ShowX the focus brings up the frame alone, as the plain element at the end of this
    // test shows.
    e->setShowX(true);
    sendFocus(*e, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_TRUE(e->Parts().linX);
    EXPECT_TRUE(e->Parts().shpRect);
    sendFocus(*e, QEvent::FocusOut, Qt::TabFocusReason);
    EXPECT_FALSE(e->Parts().linX);
    EXPECT_FALSE(e->Parts().shpRect);

    e->setShowXPermanent(true); // shows it at once
    EXPECT_TRUE(e->Parts().linX);
    sendFocus(*e, QEvent::FocusIn, Qt::MouseFocusReason);
    sendFocus(*e, QEvent::FocusOut, Qt::MouseFocusReason);
    // A permanent marker outlasts a full round of gaining and losing the focus, where the ordinary
    // one above went away with the frame.
    EXPECT_TRUE(e->Parts().linX);
    e->setFocusVisible(false); // keeps a permanent marker, hides the frame
    EXPECT_TRUE(e->Parts().linX);
    sendFocus(*e, QEvent::FocusOut, Qt::MouseFocusReason); // permanent only with FocusVisible
    EXPECT_FALSE(e->Parts().linX);
    // Starts from a hidden marker: off and on again shows it, and the last call has to take it
    // away directly, with no focus event to help.
    e->setShowXPermanent(false);
    e->setShowXPermanent(true);
    e->setShowXPermanent(false);
    EXPECT_FALSE(e->Parts().linX);

    // ShowX off: the focus shows the frame only.
    auto plain = makeElement(Oval);
    sendFocus(*plain, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_TRUE(plain->Parts().shpOval);
    EXPECT_FALSE(plain->Parts().linX);
}

TEST_F(Element, AnotherWindowOrAPopupTakingTheFocusChangesNothing) {
    auto e = makeElement(Rect);
    e->setShowX(true);
    QSignalSpy sent(e.get(), &ctlTAVBaseElement::SendKeyDefinition);
    sendFocus(*e, QEvent::FocusIn, Qt::TabFocusReason);
    // Gaining the focus by Tab sends the definition once; this is the count that the loop below
    // must leave alone.
    ASSERT_EQ(sent.count(), 1);
    for (const auto reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        // The focus is still the element's when its window is merely inactive or a menu is open,
        // so the frame and the marker stay.
        sendFocus(*e, QEvent::FocusOut, reason);
        EXPECT_TRUE(e->Parts().shpRect);
        EXPECT_TRUE(e->Parts().linX);
        // The focus coming back for the same reason must not send the definition a second time.
        sendFocus(*e, QEvent::FocusIn, reason);
    }
    EXPECT_EQ(sent.count(), 1);
}

TEST_F(Element, TheDefinedMarkByElementType) {
    struct Case {
        std::int32_t type;
        bool withLed, withString, defined;
    };
    // What counts depends on the type: an LED looks at its LED functions, a plain button at its
    // strings, and a button with an LED at either. Key switches show no mark even when both are
    // present.
    const std::vector<Case> cases = {
        {Led, false, false, false},         {Led, true, false, true},
        {Led, false, true, false},          {Oval, false, true, true},
        {Rect, true, false, false},         {Rect, false, true, true},
        {OvalLed, true, false, true},       {RectLed, false, true, true},
        {RectLed, false, false, false},     {Key, true, true, false},
        {OvalKeySwitch, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " led " << c.withLed << " string " << c.withString);
        auto e = makeElement(c.type);
        if (c.withLed) {
            // The LED function goes to layer 3 and the string to layer 4's release, so looking at
            // layer 1 alone would miss both.
            e->setLEDTypeLayer(3, AlarmLed);
        }
        if (c.withString) {
            e->setReleaseKeyDefLayer(4, "[a" + B + "]");
        }
        EXPECT_FALSE(e->Parts().linOK);
        // Turning the setting on decides the mark at once from what the element holds; until then
        // the definition stays unmarked.
        e->setShowDefined(true);
        EXPECT_EQ(e->Parts().linOK, c.defined);
        // Without ShowDefined the mark can only be hidden.
        e->setShowDefined(false);
        EXPECT_FALSE(e->Parts().linOK);
        // Asking for the mark directly has no effect while the setting is off.
        e->ShowDefinedObject(true);
        EXPECT_FALSE(e->Parts().linOK);
    }
}

TEST_F(Element, PaintsOnlyItsVisibleParts) {
    auto e = makeElement(Rect);
    e->setFocusColor(0x0000FF);      // red
    e->setKeyDefinedColor(0x00FF00); // green
    // 20 px at 300 % are 900 twips. The frame starts at 30 twips, which is pixel 2, because the
    // focus width does not grow with the zoom.
    e->setZoomFactor(300);           // 60 x 60 pixels, frame from pixel 2
    const auto render = [&] {
        QImage image(e->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        // Rendered with no flags, so no window background is drawn and pixels the element does not
        // paint keep the white of the image.
        e->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    };
    const QColor white(Qt::white);
    // Nothing shown: the unit's bitmap shows through everywhere.
    const QImage nothing = render();
    // The three points that are coloured further down. Finding them white first shows that the
    // colours come from the parts switched on in between.
    for (const QPoint p : {QPoint(2, 30), QPoint(31, 31), QPoint(30, 45)}) {
        EXPECT_EQ(nothing.pixelColor(p), white);
    }
    // Each call switches on one part: the frame, the X marker and, with a string to mark, the
    // tick. The string is set before ShowDefined, which decides the mark from it.
    e->UpdateFocus();
    e->setShowXPermanent(true);
    e->setPressKeyDefLayer(1, QStringLiteral("[a]"));
    e->setShowDefined(true);
    const QImage all = render();
    EXPECT_EQ(all.pixelColor(2, 30), QColor(Qt::red));    // frame's left edge
    // The marker runs from 30 + 300 = 330 to 30 + 870 - 300 = 600 twips, so its middle is at 465,
    // which is pixel 31.
    EXPECT_EQ(all.pixelColor(31, 31), QColor(Qt::red));   // where the diagonals cross
    // The strokes of the tick meet at half the width and three quarters of the height: 450 and 675
    // twips, pixels 30 and 45.
    EXPECT_EQ(all.pixelColor(30, 45), QColor(Qt::green)); // the tick's bottom
    EXPECT_EQ(all.pixelColor(10, 50), white);             // inside the frame, off every line
}

// --- Record -----------------------------------------------------------------------------------

udtZukBaseElement_ScanCodeInfo sampleRecord() {
    // The values differ from field to field and between layers, so a setter that mixes up layers
    // or numbers changes the result. Type and note are filled in too, although the record property
    // does not take them.
    udtZukBaseElement_ScanCodeInfo r;
    r.enumWizardButtonType = TipKey;
    r.enumBaseElementType = RectLed;
    r.lngLEDTypeLayer1 = UserLed;
    r.lngLEDTypeLayer2 = Layer2Led;
    r.lngLEDTypeLayer3 = LedNotEnabled;
    r.lngLEDTypeLayer4 = RunLed;
    r.lngLedHardwareNumber = 11;
    r.lngButtonHardwareNumber = 12;
    r.lngKeyHardwareNumber = 13;
    r.lngKeyHardwareNumber1 = 21;
    r.lngKeyHardwareNumber3 = 23;
    r.lngKeyHardwareNumber7 = 27;
    r.strLayer1PressScanCode = Sequence({0xFF, 0x1C, 0xFF}, 2, 0x00);
    r.strLayer2ReleaseScanCode = Sequence({0x00, 0xF0, 0x1C, 0xFF}, 3, 0x00);
    r.strLayer4PressScanCode = Sequence({0xFF, 0x32, 0xFF}, 2, 0xFF);
    r.strLayer1PressString = "[a" + M + "]";
    r.strLayer2ReleaseString = "[a" + B + "]";
    r.strLayer4PressString = QStringLiteral("[b]");
    r.strBaseElementNotes = QStringLiteral("note");
    return r;
}

TEST_F(Element, ANewElementHoldsEmptyLayersWithoutLedFunction) {
    ctlTAVBaseElement e;
    e.InitProperties();
    const auto r = e.ZukBaseElementScanCodeBuffer();
    for (int layer = 1; layer <= 4; ++layer) {
        // LEDTypeLayer is called on a copy because the record read above is const.
        EXPECT_EQ(*udtZukBaseElement_ScanCodeInfo(r).LEDTypeLayer(layer), LedNotEnabled);
        EXPECT_EQ(*r.PressScanCode(layer), udtZukBaseElement_ZUK_SCANCODE::NewElementSequence());
        EXPECT_EQ(*r.ReleaseScanCode(layer), udtZukBaseElement_ZUK_SCANCODE::NewElementSequence());
    }
    EXPECT_EQ(r.lngKeyHardwareNumber, -1);
    EXPECT_EQ(r.lngKeyHardwareNumber7, -1);
}

TEST_F(Element, TheRecordPropertyRoundTripsAllFields) {
    ctlTAVBaseElement e;
    // Type and note must be set beforehand to the sample's values. The record property leaves both
    // alone, and the comparison of the whole record would fail without them.
    e.setElementType(RectLed);
    e.setButtonNotes(QStringLiteral("note"));
    e.setZukBaseElementScanCodeBuffer(sampleRecord());
    EXPECT_EQ(e.ZukBaseElementScanCodeBuffer(), sampleRecord());
    const auto read = e.ZukBaseElementScanCodeBuffer();
    // Writing back what was just read must change nothing, since callers read the record, alter a
    // part and set it again.
    e.setZukBaseElementScanCodeBuffer(read);
    EXPECT_EQ(e.ZukBaseElementScanCodeBuffer(), read);
}

TEST_F(Element, SettingTheRecordAndSetZukBaseElementDefinitionTakeDifferentFields) {
    // The record property takes the key switch numbers but not the type or the note.
    ctlTAVBaseElement byProperty;
    byProperty.setElementType(Oval);
    // Starts at 5, while the sample has 23 for this number, so the result tells which of the two
    // setters took it.
    byProperty.setHardwareNumberKeyN(3, 5);
    byProperty.setZukBaseElementScanCodeBuffer(sampleRecord());
    EXPECT_EQ(byProperty.HardwareNumberKeyN(3), 23);
    EXPECT_EQ(byProperty.ElementType(), Oval);
    EXPECT_EQ(byProperty.ButtonNotes(), QString());
    EXPECT_EQ(byProperty.WizardOptions(), TipKey);
    EXPECT_EQ(byProperty.PressKeyDefLayer(4), "[b]");

    // SetZukBaseElementDefinition takes the note but neither the type nor the key switch numbers.
    ctlTAVBaseElement byMethod;
    byMethod.setElementType(Oval);
    byMethod.setHardwareNumberKeyN(3, 5);
    byMethod.SetZukBaseElementDefinition(sampleRecord());
    EXPECT_EQ(byMethod.HardwareNumberKeyN(3), 5);
    EXPECT_EQ(byMethod.ElementType(), Oval);
    EXPECT_EQ(byMethod.ButtonNotes(), "note");
    const auto read = byMethod.ZukBaseElementScanCodeBuffer();
    // Reading builds the record from the element's own values: the number is still 5 and the type
    // still Oval, though the sample said 23 and RectLed.
    EXPECT_EQ(read.lngKeyHardwareNumber3, 5);
    EXPECT_EQ(read.enumBaseElementType, Oval);
    EXPECT_EQ(read.strLayer2ReleaseScanCode, sampleRecord().strLayer2ReleaseScanCode);
    EXPECT_EQ(read.lngLEDTypeLayer4, RunLed);
}

TEST_F(Element, SetZukBaseElementDefinitionDecidesTheDefinedMark) {
    auto e = makeElement(Rect);
    e->setShowDefined(true);
    EXPECT_FALSE(e->Parts().linOK);
    e->SetZukBaseElementDefinition(sampleRecord());
    EXPECT_TRUE(e->Parts().linOK);
    // The call also leaves this element as the edited one in the shared state.
    EXPECT_EQ(EditingState().gctlActualBaseElement.data(), e.get());
    // The record property does not decide the mark.
    e->setZukBaseElementScanCodeBuffer(udtZukBaseElement_ScanCodeInfo{});
    EXPECT_TRUE(e->Parts().linOK);
}

TEST_F(Element, ParentWindowTakesOnlyAWindow) {
    QWidget window;
    QWidget child(&window);
    ctlTAVBaseElement e;
    e.setParentWindow(&window);
    // A child widget is no window and is ignored, as is a null pointer; the window set first
    // remains.
    e.setParentWindow(&child);
    e.setParentWindow(nullptr);
    EXPECT_EQ(e.ParentWindow(), &window);
}

// --- Dialogs and events -----------------------------------------------------------------------

// Records which window the element asked for, and lets a test act inside it.
struct ShownWindows {
    std::vector<std::string> shown;
    std::function<void(ctlTAVBaseElement&)> inside;

    // The hooks hold a pointer to this object, so it must live for as long as one of them may be
    // called.
    ElementDialogHooks hooks() {
        ElementDialogHooks h;
        h.ConfigurationDialog = [this](ctlTAVBaseElement& e, QWidget*) {
            shown.push_back("dialog");
            if (inside) {
                inside(e);
            }
            // True tells the element that the window was shown.
            return true;
        };
        h.ButtonWizard = [this](ctlTAVBaseElement& e, QWidget*, int page) {
            shown.push_back("wizard page " + std::to_string(page));
            if (inside) {
                inside(e);
            }
            return true;
        };
        h.PropertiesDialog = [this](ctlTAVBaseElement&, QWidget*) {
            shown.push_back("properties");
            return true;
        };
        return h;
    }
};

TEST_F(Element, OpenConfigurationDialogChoosesTheWizardOrTheDialog) {
    using dialogs::Button;
    struct Case {
        const char* what;
        std::int32_t type;
        bool wizardOn;
        std::int32_t wizardOptions;
        bool withString;
        Button answer; // None: no question expected
        const char* shown;
    };
    // The question comes up in one situation: the wizard is on, the element was defined by hand
    // and it already has a string. Yes keeps the dialog, No goes to the wizard and Cancel opens
    // nothing. A definition made by the wizard goes straight back to it.
    const std::vector<Case> cases = {
        {"wizard off", Rect, false, ManuallyDefined, true, Button::None, "dialog"},
        {"manual, no strings", Rect, true, ManuallyDefined, false, Button::None, "wizard page 1"},
        {"manual with a string, Yes", Rect, true, ManuallyDefined, true, Button::Yes, "dialog"},
        {"manual with a string, No", Rect, true, ManuallyDefined, true, Button::No,
         "wizard page 1"},
        {"manual with a string, Cancel", Rect, true, ManuallyDefined, true, Button::Cancel, ""},
        {"made by the wizard", RectLed, true, TipKey, true, Button::None, "wizard page 1"},
        {"an LED starts on page 2", Led, true, NormalKey, false, Button::None, "wizard page 2"},
    };
    const model::clsLanguage language;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new recorder for each case, with the hooks pointed at it before the element is opened.
        ShownWindows windows;
        SetElementDialogHooks(windows.hooks());
        dialogs::ScriptedDialogs script;
        if (c.answer != Button::None) {
            // The answer is put in place before the question can come up, since
            // OpenConfigurationDialog asks and goes on within the same call.
            script.answerMessage(c.answer);
        }
        auto e = makeElement(c.type);
        e->setWizardOn(c.wizardOn);
        e->setWizardOptions(c.wizardOptions);
        // Tied to the string column just to get both budgets into the table: 22 bytes with HPX and
        // 43 without.
        e->setHPXEnabled(c.withString);
        if (c.withString) {
            // A string in layer 2 rather than layer 1, so the search for existing strings has to
            // cover more than the first layer.
            e->setPressKeyDefLayer(2, "[a" + M + B + "]");
        }
        QSignalSpy sent(e.get(), &ctlTAVBaseElement::SendKeyDefinition);
        e->OpenConfigurationDialog();

        EXPECT_EQ(windows.shown,
                  c.shown[0] ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
        // Holds for the Cancel case too: the definition is sent although no window was opened.
        ASSERT_EQ(sent.count(), 1);
        EXPECT_EQ(sent.at(0).at(2).toString(), e->PressKeyDefLayer(2));
        EXPECT_EQ(EditingState().gctlActualBaseElement.data(), e.get());
        EXPECT_EQ(EditingState().glngMaxScanCodeBytesPerLayer, c.withString ? 22 : 43);
        // The record as it was before any window opened, kept so that cancelling can put it back.
        // No hook changes the element here, so the two are equal.
        EXPECT_EQ(EditingState().gudtSavedBaseElementInfo, e->ZukBaseElementScanCodeBuffer());
        // Checks both ways: the question must appear where it is expected and must not appear in
        // the other cases.
        ASSERT_EQ(script.asked().size(), c.answer != Button::None ? 1u : 0u);
        if (!script.asked().empty()) {
            const auto& asked = script.asked().front();
            EXPECT_EQ(asked.title, language.LoadLanguageStringX(6002));
            EXPECT_EQ(asked.icon, dialogs::Icon::Critical);
            EXPECT_EQ(asked.buttons, dialogs::Buttons::YesNoCancel);
            const auto t = [&](int id) { return language.LoadLanguageStringX(id); };
            EXPECT_EQ(asked.text, t(2403) + "\n\n\n" + t(2404) + "\n\n" + t(2405) + "\n\n" +
                                      t(2406) + "\n\n" + t(2407) + "\n\n\n" + t(2408));
        }
    }
}

TEST_F(Element, KeySwitchesOpenNothingAndKeepTheBudget) {
    ShownWindows windows;
    SetElementDialogHooks(windows.hooks());
    auto led = makeElement(Led);
    led->setHPXEnabled(true);
    // Opening the LED first leaves a known budget and a known edited element, against which the
    // key switches are compared.
    led->OpenConfigurationDialog();
    ASSERT_EQ(EditingState().glngMaxScanCodeBytesPerLayer, 22);
    // Drops the wizard page the LED opened; otherwise the list could not be empty below.
    windows.shown.clear();
    for (const std::int32_t type : {Key, OvalKeySwitch}) {
        SCOPED_TRACE(type);
        // This element has HPX off, so opening it would set the budget to 43 if the call got that
        // far; the 22 below shows that it does not.
        auto keySwitch = makeElement(type);
        QSignalSpy sent(keySwitch.get(), &ctlTAVBaseElement::SendKeyDefinition);
        keySwitch->OpenConfigurationDialog();
        EXPECT_TRUE(windows.shown.empty());
        EXPECT_EQ(sent.count(), 0);
        EXPECT_EQ(EditingState().glngMaxScanCodeBytesPerLayer, 22);
        EXPECT_EQ(EditingState().gctlActualBaseElement.data(), led.get());
        // Its record was taken before the type was looked at.
        EXPECT_EQ(EditingState().gudtSavedBaseElementInfo.enumBaseElementType, type);
    }
    // The properties box opens for every type.
    auto keySwitch = makeElement(Key);
    keySwitch->OpenPropertiesDialog();
    EXPECT_EQ(windows.shown, std::vector<std::string>{"properties"});
    // Opening the properties makes the key switch the edited element, which the configuration call
    // left alone.
    EXPECT_EQ(EditingState().gctlActualBaseElement.data(), keySwitch.get());
}

TEST_F(Element, OkRaisesProjectModifiedBeforeSendKeyDefinition) {
    ShownWindows windows;
    // Plays the OK button: it changes the definition and reports the project as modified while the
    // dialog is still open.
    windows.inside = [](ctlTAVBaseElement& e) {
        e.setPressKeyDefLayer(1, QStringLiteral("[x]"));
        e.RaiseProjectModified();
    };
    SetElementDialogHooks(windows.hooks());
    auto e = makeElement(Rect);
    std::vector<std::string> events;
    // Both signals write to one list, so their order can be checked and not merely their number.
    QObject::connect(e.get(), &ctlTAVBaseElement::ProjectModified,
                     [&] { events.push_back("ProjectModified"); });
    QObject::connect(e.get(), &ctlTAVBaseElement::SendKeyDefinition, [&](const QString& press1) {
        events.push_back("Send " + press1.toStdString());
    });
    e->OpenConfigurationDialog();
    // The definition is sent after the window has closed and therefore carries the string set
    // inside it.
    EXPECT_EQ(events, (std::vector<std::string>{"ProjectModified", "Send [x]"}));
}

TEST_F(Element, CancelRestoresTheDefinitionBeforeTheDialog) {
    ShownWindows windows;
    // Plays the Cancel button after some editing: codes, a string and an LED function are changed,
    // then the saved record is set back.
    windows.inside = [](ctlTAVBaseElement& e) {
        udtZukBaseElement_ScanCodeInfo r = e.ZukBaseElementScanCodeBuffer();
        r.strLayer3PressScanCode = Sequence({0xFF, 0x1C, 0xFF}, 2);
        e.setZukBaseElementScanCodeBuffer(r);
        e.setPressKeyDefLayer(3, QStringLiteral("[a]"));
        e.setLEDTypeLayer(2, AlarmLed);
        UpdateDefinedMark();
        // Makes sure the edit brought up the mark, so that its absence after the restore means
        // something.
        ASSERT_TRUE(e.Parts().linOK);
        // SetZukBaseElementDefinition is used because it decides the mark again; the record
        // property would put the values back but leave the tick standing.
        e.SetZukBaseElementDefinition(EditingState().gudtSavedBaseElementInfo);
    };
    SetElementDialogHooks(windows.hooks());
    auto e = makeElement(RectLed);
    e->setShowDefined(true);
    const auto before = e->ZukBaseElementScanCodeBuffer();
    QSignalSpy sent(e.get(), &ctlTAVBaseElement::SendKeyDefinition);
    QSignalSpy modified(e.get(), &ctlTAVBaseElement::ProjectModified);
    e->OpenConfigurationDialog();
    EXPECT_EQ(e->ZukBaseElementScanCodeBuffer(), before);
    EXPECT_FALSE(e->Parts().linOK);
    ASSERT_EQ(sent.count(), 1);
    // Arguments 4 and 9 carry the string and the LED type that were changed inside, now back at
    // their former values. Cancelling still sends the definition but does not report a
    // modification.
    EXPECT_EQ(sent.at(0).at(4).toString(), QString());
    EXPECT_EQ(sent.at(0).at(9).toInt(), LedNotEnabled);
    EXPECT_EQ(modified.count(), 0);
}

TEST_F(Element, OpenConfigurationDialogDoesNothingWhileItsDialogIsOpen) {
    ShownWindows windows;
    // Opens the same element from inside its own dialog. If the nested call were not refused, it
    // would call the hook again without end.
    windows.inside = [](ctlTAVBaseElement& e) { e.OpenConfigurationDialog(); };
    SetElementDialogHooks(windows.hooks());
    auto e = makeElement(Rect);
    QSignalSpy sent(e.get(), &ctlTAVBaseElement::SendKeyDefinition);
    e->OpenConfigurationDialog();
    EXPECT_EQ(windows.shown.size(), 1u);
    // One signal for two calls: the nested call returns without sending a definition of its own.
    EXPECT_EQ(sent.count(), 1);
    // Closed again: the next call opens it.
    e->OpenConfigurationDialog();
    EXPECT_EQ(windows.shown.size(), 2u);
}

TEST_F(Element, SendKeyDefinitionIsRaisedAlsoWhenNoWindowCanBeShown) {
    // No hooks are installed in this test, so there is no window to open; the definition must be
    // sent all the same.
    auto e = makeElement(Rect);
    QSignalSpy sent(e.get(), &ctlTAVBaseElement::SendKeyDefinition);
    e->OpenConfigurationDialog();
    EXPECT_EQ(sent.count(), 1);
}

TEST_F(Element, EnterDoubleClickAndFocusRaiseTheirEventsInOrder) {
    ShownWindows windows;
    SetElementDialogHooks(windows.hooks());
    QWidget panel;
    panel.resize(200, 200);
    // Ownership passes to the panel through setParent, and the panel deletes the element when it
    // goes out of scope.
    auto* e = makeElement(Rect).release();
    e->setParent(&panel);
    e->setShowX(true);
    panel.show();
    std::vector<std::string> events;
    QObject::connect(e, &ctlTAVBaseElement::SendKeyDefinition,
                     [&] { events.push_back(e->Parts().shpRect ? "Send (framed)" : "Send"); });
    QObject::connect(e, &ctlTAVBaseElement::MouseDblClicked,
                     [&] { events.push_back("MouseDblClicked"); });
    QObject::connect(e, &ctlTAVBaseElement::MouseClicked,
                     [&](short button, short shift, float x, float y) {
                         events.push_back("MouseClicked " + std::to_string(button) + " " +
                                          std::to_string(shift) + " " + std::to_string(int(x)) +
                                          " " + std::to_string(int(y)));
                     });

    // Getting the focus: the definition first, then the frame.
    sendFocus(*e, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_TRUE(e->Parts().shpRect);
    // Enter opens the dialog, which is followed by the definition.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(e, &enter);
    // A double click opens nothing itself; each release is a click.
    const auto mouse = [&](QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                           QPointF at) {
        // On a release the button is named as the cause but is no longer among those held, hence
        // NoButton.
        QMouseEvent event(type, at, e->mapToGlobal(at), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, mods);
        QCoreApplication::sendEvent(e, &event);
    };
    // The four events of a double click. The second press arrives as the double click itself, so
    // there are two releases and with them two clicks.
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                            QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The signal reports twips: (2, 3) in pixels becomes 30 and 45.
        mouse(type, Qt::LeftButton, Qt::NoModifier, QPointF(2, 3));
    }
    // The right button is reported as 2, and Shift and Alt add up to 1 + 4 = 5.
    mouse(QEvent::MouseButtonPress, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier,
          QPointF(3, 4));
    mouse(QEvent::MouseButtonRelease, Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier,
          QPointF(3, 4));
    // Without the focus frame, Enter opens nothing.
    e->setFocusVisible(false);
    QCoreApplication::sendEvent(e, &enter);
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(e, &letter);

    // The first Send comes before the frame, from the focus; the framed one follows Enter. The
    // second Enter and the letter leave no trace.
    EXPECT_EQ(events, (std::vector<std::string>{"Send", "Send (framed)", "MouseClicked 1 0 30 45",
                                                "MouseDblClicked", "MouseClicked 1 0 30 45",
                                                "MouseClicked 2 5 45 60"}));
    EXPECT_EQ(windows.shown, std::vector<std::string>{"dialog"});
}

// A panel view stand-in: records the presses and double clicks that reach it.
class PointerHost : public QWidget {
public:
    std::vector<std::string> seen;

protected:
    // Both handlers leave the event accepted, so a press that the element lets through ends here.
    void mousePressEvent(QMouseEvent* event) override { record("press", event); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { record("double", event); }

private:
    void record(const char* what, QMouseEvent* event) {
        // Positions are in the host's own pixels, even if the event was first offered to the
        // element.
        const QPoint at = event->position().toPoint();
        seen.push_back(std::string(what) + " " + std::to_string(at.x()) + "," +
                       std::to_string(at.y()));
    }
};

// Through the window, as a user's pointer comes: to the child under it, which passes on what it
// does not take, with the press's grab.
enum class Pointer { Click, DoubleClick };
void pointerAt(QWidget& window, Pointer what, QPoint at) {
    // Apart from the double click itself, clicks come too far apart to pair.
    if (what == Pointer::Click) {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at, 1000);
    } else {
        QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at, 1000);
    }
}

TEST_F(Element, TakesPressesAndDoubleClicksOnlyOnItsDrawnParts) {
    PointerHost host;
    host.resize(200, 200);
    auto* e = makeElement(Rect).release();
    e->setParent(&host);
    e->move(50, 50);
    host.show();
    host.activateWindow();
    // The focus checks below need an active window, so the test waits for it and stops if it does
    // not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
    QSignalSpy clicked(e, &ctlTAVBaseElement::MouseClicked);
    QSignalSpy doubled(e, &ctlTAVBaseElement::MouseDblClicked);
    const QPoint centre = QPoint(50, 50) + e->rect().center();
    // The frame's top edge, halfway along, in the host's pixels.
    const ElementGeometry& g = e->Geometry();
    // The frame starts at 30 twips and is 270 wide, so the middle of its top edge is (30 + 135) /
    // 15 = 11 across and 30 / 15 = 2 down. With the element at 50, 50 that is 61, 52 in the host.
    const QPoint onFrame(50 + static_cast<int>((g.FrameLeft + g.FrameWidth / 2) / 15),
                         50 + static_cast<int>(g.FrameTop / 15));

    // Nothing drawn: the whole element is transparent, and a press gives it no focus.
    e->clearFocus();
    // The same point is clicked again once the frame is drawn. The only difference between the two
    // clicks is whether there is a line under the pointer.
    pointerAt(host, Pointer::Click, onFrame);
    EXPECT_FALSE(e->hasFocus());
    e->UpdateFocus();
    ASSERT_TRUE(e->Parts().shpRect);
    // HitsDrawnParts takes positions within the element, so its offset in the host is taken off
    // first.
    EXPECT_TRUE(e->HitsDrawnParts(QPointF(onFrame - QPoint(50, 50))));
    EXPECT_FALSE(e->HitsDrawnParts(QPointF(e->rect().center())));
    // Inside the frame, off its line: still the host's.
    pointerAt(host, Pointer::Click, centre);
    // A double click begins with an ordinary press, so the host sees this as a press and a double,
    // after the press of the single click before it.
    pointerAt(host, Pointer::DoubleClick, centre);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(doubled.count(), 0);
    // On the frame: the element's, with the focus, a click and a double click.
    pointerAt(host, Pointer::Click, onFrame);
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(clicked.count(), 1);
    pointerAt(host, Pointer::DoubleClick, onFrame);
    EXPECT_EQ(doubled.count(), 1);

    const std::string at = std::to_string(onFrame.x()) + "," + std::to_string(onFrame.y());
    const std::string mid = std::to_string(centre.x()) + "," + std::to_string(centre.y());
    // The list ends with the centre. The later clicks on the frame were taken by the element and
    // did not go on to the host.
    EXPECT_EQ(host.seen, (std::vector<std::string>{"press " + at, "press " + mid, "press " + mid,
                                                   "double " + mid}));
}

// --- The LED question to the host -----------------------------------------------------------

class LedHost : public QWidget {
    Q_OBJECT
public:
    // Invokable by name, since the element knows its container just as a QWidget and finds the
    // question through the meta-object.
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LedType, int Layer) {
        asked.emplace_back(LedType, Layer);
        // True for a single pair, so a wrong LED type and a wrong layer are each noticed by the
        // answer.
        return LedType == Layer2Led && Layer == 2;
    }
    std::vector<std::pair<int, int>> asked;
};

TEST_F(Element, CheckIfLedIsAlreadyDefinedAsksTheContainer) {
    LedHost host;
    QWidget surface(&host); // the panel view may place its elements on an inner surface
    // The parent is the inner surface, which has no such method; the element has to look further
    // up to find the host.
    auto* e = new ctlTAVBaseElement(&surface);
    EXPECT_TRUE(e->CheckIfLedIsAlreadyDefined(Layer2Led, 2));
    EXPECT_FALSE(e->CheckIfLedIsAlreadyDefined(Layer2Led, 3));
    EXPECT_FALSE(e->CheckIfLedIsAlreadyDefined(AlarmLed, 2));
    // The arguments arrive unchanged and in order, Layer2Led as 7 and AlarmLed as 12, with one
    // question to the host for each call.
    EXPECT_EQ(host.asked, (std::vector<std::pair<int, int>>{{7, 2}, {7, 3}, {12, 2}}));

    // Asked by name, as the dialogs do.
    bool answer = false;
    // A direct connection makes the call at once, which is required for the answer to be back in
    // the variable when invokeMethod returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(e, "CheckIfLedIsAlreadyDefined", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, answer), Q_ARG(int, Layer2Led),
                                          Q_ARG(int, 2)));
    EXPECT_TRUE(answer);
}

TEST_F(Element, CheckIfLedIsAlreadyDefinedIsFalseWhenNoContainerCanBeAsked) {
    QWidget plain;
    auto* e = new ctlTAVBaseElement(&plain);
    // The parent exists but does not offer the method; the answer is false, as for an element with
    // no parent at all.
    EXPECT_FALSE(e->CheckIfLedIsAlreadyDefined(Layer2Led, 2));
    ctlTAVBaseElement orphan;
    EXPECT_FALSE(orphan.CheckIfLedIsAlreadyDefined(Layer2Led, 2));
}

} // namespace
} // namespace tav::element::test

#include "element_test.moc"

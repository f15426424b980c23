// The panel view's properties in its host's property bag.
#include "panelview/ctltavpanelviewer.h"

#include "panelviewtestsupport.h"

#include "element/ctltavbaseelement.h"
#include "element/propertybag.h"

namespace tav::panelview {
namespace {

using element::PropertyBag;
using test::PanelViewTest;

// Adds nothing to the base fixture; it only gives these tests a suite name of their own.
class PanelViewPersistence : public PanelViewTest {};

// A key is saved when its value differs from the default that ReadProperties falls back to, not
// from the value a new instance starts with. The two differ here: the index starts at 0 against a
// default of -1, the resolutions at -1 against 0, the texts empty against "0", and the connector
// offsets at 0 against -1. So even an untouched view writes twelve keys.
TEST_F(PanelViewPersistence, SavingAFreshInstanceWritesWhatDiffersFromTheDefaults) {
    // Being const, the view also proves at compile time that saving needs no change to it.
    const ctlTAVPanelViewer view;
    PropertyBag bag;
    view.WriteProperties(bag);
    const QStringList expected{"SelectedBaseElementIndex",
                               "DisplayResolutionX",
                               "DisplayResolutionY",
                               "PanelType",
                               "HWCFileName",
                               "ExtOptHWCFileName",
                               "HWCFileVersion",
                               "TargetSystem",
                               "ExtensionConnector1Offset",
                               "ExtensionConnector2Offset",
                               "ExtensionConnector3Offset",
                               "ExtensionConnector4Offset"};
    // Compares the whole list including its order, so a property added, dropped or moved in
    // WriteProperties fails here.
    EXPECT_EQ(bag.Keys(), expected);
    EXPECT_EQ(bag.Value(QStringLiteral("SelectedBaseElementIndex")), QVariant(0));
    EXPECT_EQ(bag.Value(QStringLiteral("DisplayResolutionX")), QVariant(-1));
    EXPECT_EQ(bag.Value(QStringLiteral("DisplayResolutionY")), QVariant(-1));
    for (const char* text :
         {"PanelType", "HWCFileName", "ExtOptHWCFileName", "HWCFileVersion", "TargetSystem"}) {
        EXPECT_EQ(bag.Value(QString::fromLatin1(text)), QVariant(QString())) << text;
    }
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(bag.Value(QStringLiteral("ExtensionConnector%1Offset").arg(k)), QVariant(0));
    }
}

TEST_F(PanelViewPersistence, SavingWritesChangedValuesInSaveOrder) {
    ctlTAVPanelViewer view;
    view.setLinkConnector(QStringLiteral("CVLINK"));
    view.setDeviceType(2);
    view.setFocusVisible(true);
    // -1 is the restore default, so this offset drops out of the bag, although the untouched 0
    // would have been written.
    view.setExtensionConnectorOffset(2, -1);
    PropertyBag bag;
    view.WriteProperties(bag);
    EXPECT_EQ(bag.Value(QStringLiteral("LinkConnector")), QVariant(QStringLiteral("CVLINK")));
    EXPECT_EQ(bag.Value(QStringLiteral("DeviceType")), QVariant(2));
    EXPECT_EQ(bag.Value(QStringLiteral("FocusVisible")), QVariant(true));
    EXPECT_FALSE(bag.Contains(QStringLiteral("ExtensionConnector2Offset")));
    const QStringList keys = bag.Keys();
    // indexOf gives -1 for a missing key, which would satisfy this comparison for FocusVisible;
    // the value check above rules that out.
    EXPECT_LT(keys.indexOf(QStringLiteral("FocusVisible")),
              keys.indexOf(QStringLiteral("PanelType")));
    EXPECT_EQ(keys.last(), QStringLiteral("DeviceType"));
}

// A missing key does not leave the property alone: it resets it to its default. The defaults
// checked here are the ones saving compares against, so changing one in only one of the two
// directions would make a saved view come back different.
TEST_F(PanelViewPersistence, RestoringFromAnEmptyBagGivesTheDefaults) {
    ctlTAVPanelViewer view;
    // Both values differ from their defaults, so the restore has to overwrite them: 3 connectors
    // become 0 and device type 3 becomes 1.
    view.setnExtensionConnectors(3);
    view.setDeviceType(3);
    view.ReadProperties(PropertyBag{});
    EXPECT_EQ(view.SelectedBaseElementIndex(), -1);
    EXPECT_EQ(view.DisplayResolutionX(), 0);
    EXPECT_EQ(view.DisplayResolutionY(), 0);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(view.ExtensionConnectorOffset(k), -1) << k;
        EXPECT_EQ(view.ExtensionConnectorConnectedPanel(k), 0) << k;
        EXPECT_EQ(view.ExtensionConnectorType(k), 0) << k;
    }
    EXPECT_EQ(view.DeviceType(), 1);
    EXPECT_EQ(view.nExtensionConnectors(), 0);
    for (const QString& text : {view.PanelType(), view.HWCFileName(), view.ExtOptHWCFileName(),
                                view.HWCFileVersion(), view.TargetSystem(), view.LinkConnector()}) {
        // The text default is the character "0", not an empty string, which is why an empty text
        // has to be saved.
        EXPECT_EQ(text, QStringLiteral("0"));
    }
    EXPECT_FALSE(view.FocusVisible());
    EXPECT_FALSE(view.ShowPortNumber());
    EXPECT_FALSE(view.ShowLabX());
    EXPECT_FALSE(view.ShowLabXPermanent());
    EXPECT_FALSE(view.MasterPanel());
    EXPECT_FALSE(view.OnLineMode());
    EXPECT_EQ(view.PanelNumber(), 0);
    EXPECT_EQ(view.FocusColor(), 0);
    EXPECT_EQ(view.PanelLockTime(), 0);
    EXPECT_EQ(view.MultiPanel(), 0);
    EXPECT_EQ(view.KeyShiftRegister(), 0);
    EXPECT_EQ(view.LedShiftRegister(), 0);
    EXPECT_EQ(view.HeigthNotScaled(), 0);
    // The template got the restored target system.
    EXPECT_EQ(view.BaseElement(0)->TargetSystem(), QStringLiteral("0"));
}

// Each value set here differs from its restore default, so a key lost on the way would show.
// Connector settings are spread over connectors 1 and 3 to expose a mixed-up index.
TEST_F(PanelViewPersistence, SaveThenRestoreKeepsEveryValue) {
    ctlTAVPanelViewer saved;
    saved.setHeigthNotScaled(1111);
    saved.setWidthNotScaled(2222);
    saved.setTopNotScaled(3333);
    saved.setLeftNotScaled(4444);
    saved.setPanelNumber(4);
    saved.setLinkConnector(QStringLiteral("HLXLINK"));
    saved.setHWCFileName(QStringLiteral("CV4-121-32K.tvd"));
    saved.setExtensionConnectorType(3, 2);
    saved.setExtensionConnectorOffset(3, 150);
    saved.setExtensionConnectorConnectedPanel(1, 6);
    saved.setMasterPanel(true);
    saved.setKeyShiftRegister(6);
    saved.setDeviceType(3);
    saved.setSelectedBaseElementIndex(9);
    PropertyBag bag;
    saved.WriteProperties(bag);
    // The count is put into the bag by hand, so that the 0 expected at the end means the key was
    // ignored and not that a 0 was read.
    bag.SetValue(QStringLiteral("nButtonsOnPanel"), 36);
    ctlTAVPanelViewer restored;
    restored.ReadProperties(bag);
    EXPECT_EQ(restored.HeigthNotScaled(), 1111);
    EXPECT_EQ(restored.WidthNotScaled(), 2222);
    EXPECT_EQ(restored.TopNotScaled(), 3333);
    EXPECT_EQ(restored.LeftNotScaled(), 4444);
    EXPECT_EQ(restored.PanelNumber(), 4);
    EXPECT_EQ(restored.LinkConnector(), QStringLiteral("HLXLINK"));
    EXPECT_EQ(restored.HWCFileName(), QStringLiteral("CV4-121-32K.tvd"));
    // Never set, so it was empty when saved. It was written because it differs from "0", and
    // therefore comes back empty instead of as the default; the 0 offset of connector 1 below
    // works the same way.
    EXPECT_EQ(restored.PanelType(), QString());
    EXPECT_EQ(restored.ExtensionConnectorType(3), 2);
    EXPECT_EQ(restored.ExtensionConnectorOffset(3), 150);
    EXPECT_EQ(restored.ExtensionConnectorOffset(1), 0);
    EXPECT_EQ(restored.ExtensionConnectorConnectedPanel(1), 6);
    EXPECT_TRUE(restored.MasterPanel());
    EXPECT_EQ(restored.KeyShiftRegister(), 6);
    EXPECT_EQ(restored.DeviceType(), 3);
    EXPECT_EQ(restored.SelectedBaseElementIndex(), 9);
    EXPECT_EQ(restored.nButtonsOnPanel(), 0); // saved, never restored
}

// A failed conversion ends the restore where it happens, without undoing what was already read and
// without resetting the rest. FocusColor comes before PanelNumber in the restore and keeps its new
// 255, while PanelNumber keeps the 8 set beforehand.
TEST_F(PanelViewPersistence, AValueThatDoesNotConvertStopsTheRestore) {
    PropertyBag bag;
    bag.SetValue(QStringLiteral("FocusColor"), 255);
    bag.SetValue(QStringLiteral("PanelNumber"), QStringLiteral("three"));
    bag.SetValue(QStringLiteral("PanelType"), QStringLiteral("CV4-121-32K"));
    bag.SetValue(QStringLiteral("DeviceType"), 2);
    ctlTAVPanelViewer view;
    view.setPanelNumber(8);
    view.ReadProperties(bag);
    EXPECT_EQ(view.FocusColor(), 255);
    EXPECT_EQ(view.PanelNumber(), 8);
    // Empty and not "0", as offset 1 below is 0 and not -1: properties after the failure hold
    // their starting values and were not even given their defaults.
    EXPECT_EQ(view.PanelType(), QString());
    EXPECT_EQ(view.DeviceType(), 1);
    EXPECT_EQ(view.ExtensionConnectorOffset(1), 0);
    // Numbers stored as text convert.
    bag.SetValue(QStringLiteral("PanelNumber"), QStringLiteral(" 12 "));
    // The same view is read again, and with the bad entry replaced the restore now reaches the
    // properties behind it. The spaces around 12 do not hinder the conversion.
    view.ReadProperties(bag);
    EXPECT_EQ(view.PanelNumber(), 12);
    EXPECT_EQ(view.PanelType(), QStringLiteral("CV4-121-32K"));
    EXPECT_EQ(view.DeviceType(), 2);
}

// Most of the restore goes through code that also updates the display, and each update sees only
// what has been restored so far. Reordering the reads in ReadProperties would therefore change
// what a reopened view shows, even with the same final property values.
TEST_F(PanelViewPersistence, TheRestoreOrderShowsInTheSetAccessorsEffects) {
    PropertyBag bag;
    bag.SetValue(QStringLiteral("FocusVisible"), true);
    bag.SetValue(QStringLiteral("nExtensionConnectors"), 2);
    bag.SetValue(QStringLiteral("ShowPortNumber"), true);
    bag.SetValue(QStringLiteral("PanelNumber"), 3);
    bag.SetValue(QStringLiteral("LinkConnector"), QStringLiteral("CVLINK"));
    bag.SetValue(QStringLiteral("DeviceType"), 2);
    ctlTAVPanelViewer view;
    view.ReadProperties(bag);
    // Selected before the connector count came back: no connector image.
    EXPECT_TRUE(view.FocusFrameVisible());
    for (int k = 1; k <= 4; ++k) {
        // The count of 2 arrives after the focus frame was switched on and does not bring the
        // images up afterwards.
        EXPECT_FALSE(view.ConnectorImage(k).Visible) << k;
    }
    // The badge was written before PanelNumber, LinkConnector and DeviceType came back.
    EXPECT_TRUE(view.Badge().Visible);
    EXPECT_EQ(view.Badge().Text, QStringLiteral("0"));
    EXPECT_EQ(view.Badge().BackColor, 0xFFFFFF);
    // Restoring moves no key focus: the index is stored without its set accessor.
    bag.SetValue(QStringLiteral("SelectedBaseElementIndex"), 0);
    ctlTAVPanelViewer other;
    // The template element is given the focus flag beforehand, so a restore that moved the focus
    // would be seen to clear it.
    other.BaseElement(0)->setFocusVisible(true);
    other.ReadProperties(bag);
    EXPECT_EQ(other.SelectedBaseElementIndex(), 0);
    EXPECT_TRUE(other.BaseElement(0)->FocusVisible());
}

} // namespace
} // namespace tav::panelview

// The internal clipboard over fake channels: the element-type fit, copy refusals, key pastes
// with the LED question, unit pastes with their lock masks, limits, and units whose hardware
// files are not in the library.
#include "clipboard/editorclipboard.h"

#include "creationtestsupport.h"

#include <common/file.h>
#include <platform/dialogs.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav::editor::test {
namespace {

using element::enumZukBaseElementType;

// Source is channel 1 and target is channel 2; tests switch between them through active. The host
// callbacks capture the fixture and read its fields when called, so a test can change active,
// allowed or ledsFree between two pastes without installing a callback again.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Editor state and clipboard are globals that outlive a fixture, so both are emptied here;
        // otherwise a unit copied in one test could be pasted in the next.
        editorState().reset();
        editorState().gintZoomFactor = 100;
        editorState().gudtProject.Data.lngLinkConnectors = 2;
        gudtEditorClipboard() = {};
        SetOption(model::enumTreatExtUnitsAsStandAloneDevice, false);
        SetOption(model::enumShowCV5ifCV4Exists, false);
        // Returns the channel number and hands out the view. With active null the number is 0,
        // which is how the tests stage a missing channel.
        host.GrabActiveLinkConnector = [this](SystemViewAccess*& v) {
            v = active;
            return active == &source ? 1 : active == &target ? 2 : 0;
        };
        host.Channel = [this](int n) -> SystemViewAccess* {
            return n == 1 ? &source : n == 2 ? &target : nullptr;
        };
        host.OneMorePanelAllowed = [this](const QString&, std::int32_t&, std::int32_t) {
            return allowed;
        };
        // Stands in for adding an extension unit: logs the arguments as one line of text, adds a
        // unit to target whichever channel is active, and reports the new unit's address through
        // the last parameter, as the paste needs it for what follows.
        host.AddExtensionUnit = [this](std::int32_t main, const QString& file, std::int32_t c,
                                       std::int32_t import, std::int32_t& address) {
            extensionCalls << QStringLiteral("%1 %2 %3 %4")
                                  .arg(main)
                                  .arg(QFileInfo(file).fileName())
                                  .arg(c)
                                  .arg(import);
            auto& unit = target.Add(QStringLiteral("EXT"), 2);
            unit.strHwcFileName = file;
            address = unit.lngVextraPortNumber;
            return 0;
        };
        host.KeyLedsAreFree = [this](SystemViewAccess&, const udtZukBaseElement_ScanCodeInfo&,
                                     std::int32_t) { return ledsFree; };
        host.EnablePasteCommand = [this](bool on) { pasteCommand = on; };
    }
    std::int32_t Copy() { return EditorClipboard(host).ClipboardCopy(); }
    std::int32_t Paste() { return EditorClipboard(host).ClipboardPaste(); }
    QString LastText() const {
        return script.asked().empty() ? QString() : script.asked().back().text;
    }

    // Members are built in this order and destroyed in reverse, so the hive exists before the
    // views and the host and outlasts them.
    PrivateUserHive hive;
    FakeView source{QStringLiteral("PANELMONITOR")};
    FakeView target{QStringLiteral("CVLINK")};
    SystemViewAccess* active = &source;
    ProjectCreationHost host;
    std::int32_t allowed = 0;
    bool ledsFree = true;
    bool pasteCommand = false;
    QStringList extensionCalls;
    dialogs::ScriptedDialogs script;
};

TEST(ClipboardFitTest, EveryTypePair) {
    // Groups: Led | Oval, Rect | OvalLed, RectLed | Key, OvalKeySwitch; 0 and 8 are no type.
    const int group[] = {0, 1, 2, 3, 2, 3, 4, 4, 0};
    for (int from = 0; from <= 8; ++from) {
        for (int to = 0; to <= 8; ++to) {
            EXPECT_EQ(ElementTypesFit(static_cast<enumZukBaseElementType>(from),
                                      static_cast<enumZukBaseElementType>(to)),
                      group[from] != 0 && group[from] == group[to])
                << from << " onto " << to;
        }
    }
}

// Each refusal has its own result code and its own text. Since the texts differ, a row that showed
// no message would still find the previous row's text and fail. The clipboard must stay invalid
// throughout.
TEST_F(ClipboardTest, CopyRefusals) {
    source.Add(QStringLiteral("MAIN"));
    source.Add(QStringLiteral("EXT"), 2);
    const struct {
        const char* why;
        bool channel;
        std::int32_t selected;
        std::int32_t count;
        std::int32_t result;
        int text;
    } cases[] = {{"no channel", false, -1, 0, 1, 10667},
                 {"no key", true, -1, 0, 4, 10712},
                 {"two units", true, 1, 2, 3, 10736},
                 {"extension unit", true, 2, 1, 5, 10824}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        active = c.channel ? &source : nullptr;
        source.selected = c.selected;
        source.selectedCount = c.count;
        EXPECT_EQ(Copy(), c.result);
        EXPECT_EQ(LastText(), Text(c.text));
        EXPECT_EQ(gudtEditorClipboard().blnValid, kFalse);
    }
}

// Each obstacle is removed before the next one is set up, so a failure points to one check. The
// single copy serves all later pastes, which shows that a refused paste leaves the clipboard
// usable. Result 3 stands for both an empty clipboard and a reached limit; only the text tells
// them apart.
TEST_F(ClipboardTest, PasteRefusals) {
    EXPECT_EQ(Paste(), 3);
    EXPECT_EQ(LastText(), Text(10714));
    source.Add(QStringLiteral("MAIN"));
    source.selected = 1;
    source.selectedCount = 1;
    ASSERT_EQ(Copy(), 0);
    active = nullptr;
    EXPECT_EQ(Paste(), 1);
    EXPECT_EQ(LastText(), Text(10667));
    active = &target;
    target.vextraPort = true;
    EXPECT_EQ(Paste(), 4);
    EXPECT_EQ(LastText(), Text(10733));
    target.vextraPort = false;
    // A second chain-ending unit: refused with the option off, asked with it on.
    host.CV4InTheProject = [] { return true; };
    EXPECT_EQ(Paste(), 6);
    EXPECT_EQ(LastText(), Text(10946));
    SetOption(model::enumShowCV5ifCV4Exists, true);
    script.answerMessage(dialogs::Button::No);
    EXPECT_EQ(Paste(), 6);
    EXPECT_EQ(LastText(), Text(10947));
    EXPECT_TRUE(target.units.empty());
    // At the channel's limit the limit text, and nothing is added.
    host.CV4InTheProject = nullptr;
    // A nonzero answer from OneMorePanelAllowed means the channel takes no further unit.
    allowed = 1;
    EXPECT_EQ(Paste(), 3);
    EXPECT_EQ(LastText(), Text(5852));
    EXPECT_TRUE(target.added.empty());
}

// Keys are stored under unit address and button index. With no unit selected, copy and paste work
// on the selected button, here from button 1 to button 2 of the same unit. OvalLed and RectLed
// belong to one fit group, so the type check passes and the LED question is reached.
TEST_F(ClipboardTest, KeyPasteWithLedsInUse) {
    auto& unit = source.Add(QStringLiteral("MAIN"), 1, 2);
    udtZukBaseElement_ScanCodeInfo key;
    key.enumBaseElementType = element::OvalLed;
    key.lngLEDTypeLayer1 = element::UserLed;
    key.lngLEDTypeLayer2 = element::RunLed;
    key.lngButtonHardwareNumber = 11;
    key.strLayer1PressString = QStringLiteral("F1");
    source.keys[{1, 1}] = key;
    udtZukBaseElement_ScanCodeInfo onto;
    onto.enumBaseElementType = element::RectLed;
    onto.lngLEDTypeLayer1 = element::HarddiskLed;
    onto.lngButtonHardwareNumber = 22;
    onto.lngKeyHardwareNumber = 23;
    onto.lngLedHardwareNumber = 24;
    source.keys[{1, 2}] = onto;
    unit.lngSelectedButtonIndex = 1;
    ASSERT_EQ(Copy(), 0);
    EXPECT_EQ(gudtEditorClipboard().blnDisplayUnits, kFalse);
    unit.lngSelectedButtonIndex = -1;
    source.Unit(1).lngSelectedButtonIndex = 2;
    ledsFree = false;
    // No: the target keeps its definition, its own LED types included.
    script.answerMessage(dialogs::Button::No);
    EXPECT_EQ(Paste(), 7);
    EXPECT_EQ(LastText(), Text(10953));
    EXPECT_EQ(source.keys[std::make_pair(1, 2)], onto);
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kFalse);
    // Yes: pasted without LEDs, on the target's hardware numbers.
    script.answerMessage(dialogs::Button::Yes);
    EXPECT_EQ(Paste(), 0);
    const auto pasted = source.keys[std::make_pair(1, 2)];
    EXPECT_EQ(pasted.strLayer1PressString, QStringLiteral("F1"));
    for (int layer = 1; layer <= 4; ++layer) {
        // The const_cast is needed because LEDTypeLayer is called on a const copy; the returned
        // pointer is only read.
        EXPECT_EQ(*const_cast<udtZukBaseElement_ScanCodeInfo&>(pasted).LEDTypeLayer(layer),
                  element::LedNotEnabled);
    }
    EXPECT_EQ(pasted.lngButtonHardwareNumber, 22);
    EXPECT_EQ(pasted.lngKeyHardwareNumber, 23);
    EXPECT_EQ(pasted.lngLedHardwareNumber, 24);
    EXPECT_EQ(editorState().gudtProject.Data.blnModified, kTrue);
    // The clipboard keeps its own LEDs for the next paste.
    EXPECT_EQ(gudtEditorClipboardKeys().Get(1, 1).lngLEDTypeLayer1, element::UserLed);
    // Free LEDs paste with them.
    ledsFree = true;
    EXPECT_EQ(Paste(), 0);
    EXPECT_EQ(source.keys[std::make_pair(1, 2)].lngLEDTypeLayer2, element::RunLed);
    // A key switch does not take it, and stays as it was.
    udtZukBaseElement_ScanCodeInfo keySwitch;
    // Key is in another fit group than the copied OvalLed, so the paste stops with 5. Comparing
    // the whole record shows that not even the LED types were touched.
    keySwitch.enumBaseElementType = element::Key;
    keySwitch.lngLEDTypeLayer1 = element::TemperatureLed;
    source.keys[{1, 2}] = keySwitch;
    EXPECT_EQ(Paste(), 5);
    EXPECT_EQ(LastText(), Text(10881));
    EXPECT_EQ(source.keys[std::make_pair(1, 2)], keySwitch);
}

TEST_F(ClipboardTest, AUnitPastedOnAnotherChannelMovesItsLockBits) {
    source.Add(QStringLiteral("FIRST"));
    auto& unit = source.Add(QStringLiteral("SECOND"), 1, 1);
    unit.strHwcFileName =
        common::File().GetSpecialFolder(35) + QStringLiteral("Tavora/Hardware/Tvd/CV5-150-20K.tvd");
    // The default mask of address 2 on a panel monitor link: bits 0-15 without its own bit 1.
    unit.PanelLockGroup = 0xFFFF & ~(1 << 1);
    udtZukBaseElement_ScanCodeInfo key;
    key.strLayer1PressString = QStringLiteral("A");
    source.keys[{2, 1}] = key;
    source.selected = 2;
    source.selectedCount = 1;
    // Uses the click handler instead of Copy because its effect on the paste commands is checked
    // too: the host's command and the popup menus of both channels, not just the active one.
    EditorClipboard(host).m_objEditCopy_Click();
    ASSERT_EQ(gudtEditorClipboard().blnValid, kTrue);
    EXPECT_EQ(gudtEditorClipboard().strSourceLinkConnector, QStringLiteral("PANELMONITOR"));
    EXPECT_TRUE(pasteCommand);
    EXPECT_TRUE(source.pasteInMenu);
    EXPECT_TRUE(target.pasteInMenu);
    active = &target;
    EXPECT_EQ(Paste(), 0);
    ASSERT_EQ(target.units.size(), 1u);
    const auto& pasted = target.Unit(1);
    EXPECT_TRUE(pasted.PanelLockGroup & (1 << 1)) << "old panel number 2 - 1";
    EXPECT_FALSE(pasted.PanelLockGroup & (1 << 8)) << "new panel number 1 + 7";
    // The key was stored under unit 2 and must arrive under unit 1, the address the pasted unit
    // received.
    EXPECT_EQ(target.keys[std::make_pair(1, 1)].strLayer1PressString, QStringLiteral("A"));
    EXPECT_EQ(gudtEditorClipboard().udtPanels[1].lngVextraPortNumber, 1);
    EXPECT_EQ(editorState().gudtProject.Data.blnCompiled, kFalse);
}

TEST_F(ClipboardTest, AMainUnitComesWithItsExtensionUnits) {
    auto& main = source.Add(QStringLiteral("MAIN"));
    // The two units refer to each other: the main unit's connector 2 names unit 2, and the
    // extension unit's connector 4 names unit 1. Only the main unit is selected, yet the clipboard
    // must hold both.
    main.ExtConnector2.lngConnectedPanel = 2;
    main.PanelLockGroup = 0;
    auto& ext = source.Add(QStringLiteral("EXT"), 2);
    ext.ExtConnector4.lngConnectedPanel = 1;
    ext.lngWidth = 40;
    ext.lngHeight = 100;
    source.selected = 1;
    source.selectedCount = 1;
    ASSERT_EQ(Copy(), 0);
    ASSERT_EQ(gudtEditorClipboard().lngCount, 2);
    EXPECT_EQ(gudtEditorClipboard().lngExtConnector[2], 2);
    active = &target;
    // Occupies address 1, so the main unit lands on 2 and its extension unit on 3. The new
    // addresses then differ from the old ones, and a connection or lock bit left on an old address
    // would show.
    target.Add(QStringLiteral("OTHER"));
    EXPECT_EQ(Paste(), 0);
    // Reads as main unit 2, an empty file name (hence the two spaces), connector 2 and import 0.
    EXPECT_EQ(extensionCalls, QStringList{QStringLiteral("2  2 0")});
    ASSERT_EQ(target.units.size(), 3u);
    // Old numbers 0 and 1 set, new numbers 9 and 10 cleared; the extension unit takes the mask.
    EXPECT_EQ(target.Unit(2).PanelLockGroup, (1 << 0) | (1 << 1));
    EXPECT_EQ(target.Unit(3).PanelLockGroup, target.Unit(2).PanelLockGroup);
}

TEST_F(ClipboardTest, AUnitFromOutsideTheLibraryIsPastedAfterAnotherProjectWasOpened) {
    // Declared before env, so the variable is restored before the directory it points to is
    // removed.
    QTemporaryDir runtime;
    tav::testing::ScopedEnv env("XDG_RUNTIME_DIR", runtime.path());
    const QString temp = common::File().GetTempDirectory() + QStringLiteral("TavoraTemp/");
    QDir().mkpath(temp);
    // ASSERT_TRUE leaves only the lambda, not the test, when the file can't be opened. The QFile
    // closes on return, so the bytes are written out before the next step reads them.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(temp + QStringLiteral("own.tvd"), "[PANEL]\r\nBITMAP:own.bmp\r\n");
    write(temp + QStringLiteral("own.bmp"), "BM");
    auto& unit = source.Add(QStringLiteral("OWN"));
    unit.strHwcFileName = temp + QStringLiteral("own.tvd");
    source.selected = 1;
    source.selectedCount = 1;
    ASSERT_EQ(Copy(), 0);
    // Opening another project empties the project temp folder.
    QFile::remove(temp + QStringLiteral("own.tvd"));
    QFile::remove(temp + QStringLiteral("own.bmp"));
    active = &target;
    EXPECT_EQ(Paste(), 0);
    ASSERT_EQ(target.added.size(), 1u);
    EXPECT_EQ(target.added[0], temp + QStringLiteral("own.tvd"));
    EXPECT_TRUE(QFileInfo::exists(temp + QStringLiteral("own.bmp")));
    // A project with another file of that name refuses the paste.
    write(temp + QStringLiteral("own.tvd"), "[PANEL]\r\nBITMAP:other.bmp\r\n");
    EXPECT_EQ(Paste(), 3);
    EXPECT_EQ(LastText(), Text(10762) + QStringLiteral(" own.tvd"));
    EXPECT_EQ(target.added.size(), 1u);
}

// Cut has its own result codes: 1 when the copy is refused, although the copy itself returns 3 for
// two units, and 2 without an active channel. The deletions are compared only after the third cut,
// so the list also proves that the refused cut deleted nothing.
TEST_F(ClipboardTest, CutCopiesThenDeletes) {
    QStringList deleted;
    host.DeleteKey = [&](std::int32_t t) { deleted << QStringLiteral("key %1").arg(t); };
    host.DeletePanel = [&](std::int32_t t) { deleted << QStringLiteral("panel %1").arg(t); };
    source.Add(QStringLiteral("MAIN"), 1, 1).lngSelectedButtonIndex = 1;
    EXPECT_EQ(EditorClipboard(host).CutPanelKey(), 0);
    source.selected = 1;
    source.selectedCount = 2;
    EXPECT_EQ(EditorClipboard(host).CutPanelKey(), 1);
    // Button 1 was never deselected by the test, so this cut also shows that a selected unit takes
    // precedence over a selected key.
    source.selectedCount = 1;
    EXPECT_EQ(EditorClipboard(host).CutPanelKey(), 0);
    EXPECT_EQ(deleted, (QStringList{QStringLiteral("key 2"), QStringLiteral("panel 2")}));
    active = nullptr;
    EXPECT_EQ(EditorClipboard(host).CutPanelKey(), 2);
}

} // namespace
} // namespace tav::editor::test

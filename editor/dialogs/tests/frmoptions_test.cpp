// The options dialog: what it reads and writes by value name, its control rules, the styles it
// gives the docking control at once, and the failures it tells.
#include "editordialogs/frmoptions.h"

#include "scopedenv.h"
#include "screenshots.h"

#include <element/helpscale.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>
#include <platform/dialogs.h>
#include <platform/registry.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace tav::editordialogs {
namespace {

using model::clsRegistry;
using model::HKEY_CURRENT_USER;
using model::HKEY_LOCAL_MACHINE;

// Drives frmOptions through its controls and click handlers and compares what it shows with what
// is stored. SetUp() gives each case a user hive in a folder of its own and fills it with the
// installation's defaults. A case then changes single values, and this has to happen before
// Load(), which copies them into the boxes; OK_Click() writes them back and Cancel_Click()
// doesn't. The host's callbacks note their calls in calls, and script answers and records the
// dialogs that the form opens. Texts are compared by their number in the language table, so that
// the cases hold in any language.
QString Text(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// Reads past the dialog, so that a case compares what was stored and not what a box holds. A
// missing value is an empty optional, which is unequal to any text, so the comparison fails as it
// should.
std::optional<QString> Option(const char* name) {
    return clsRegistry().ReadValue(HKEY_CURRENT_USER, QLatin1String(clsRegistry::KeyOptions),
                                   QLatin1String(name));
}
std::optional<QString> Parameter(const char* name) {
    return clsRegistry().ReadValue(HKEY_CURRENT_USER, QLatin1String(clsRegistry::KeyParameters),
                                   QLatin1String(name));
}
// ASSERT_TRUE needs a function that returns void, and it leaves this helper only: after a failed
// write the case is marked as failed but runs on.
void SetOption(const char* name, const char* value) {
    ASSERT_TRUE(clsRegistry().WriteValue(HKEY_CURRENT_USER, QLatin1String(clsRegistry::KeyOptions),
                                         QLatin1String(name), QLatin1String(value)));
}
void SetParameter(const char* name, const char* value) {
    ASSERT_TRUE(clsRegistry().WriteValue(HKEY_CURRENT_USER,
                                         QLatin1String(clsRegistry::KeyParameters),
                                         QLatin1String(name), QLatin1String(value)));
}

// Binary mode keeps line ends as they are, so two readings can be compared byte for byte. A file
// that can't be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed resolution keeps sizes independent of the machine's screen. The setting is
        // global, which is why TearDown() takes it back.
        tav::element::OverrideScreenDpi(96);
        // A user hive of each case's own, so that cases run in parallel never share one.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the case's name. It survives the run, so it is emptied first, or
        // values stored by the previous run would count as the starting state.
        const std::filesystem::path home = std::filesystem::path(TAV_TEST_BINARY_DIR) /
                                           "options-home" / info->name();
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        // Has to come before the first access to the registry below, which would otherwise go to
        // the real user's settings.
        configHome.emplace("XDG_CONFIG_HOME", home);
        // The start-up copy of the installation's defaults.
        for (const char* key : {clsRegistry::KeyOptions, clsRegistry::KeyParameters}) {
            // 0 means success. A failed assertion in SetUp() keeps the case's body from running,
            // so no case works on a half-filled hive.
            ASSERT_EQ(clsRegistry().CopyRegTree(HKEY_LOCAL_MACHINE, QLatin1String(key),
                                                HKEY_CURRENT_USER, QLatin1String(key)),
                      0);
        }
        // These callbacks all write to one list, so a case can check the order across them, such
        // as a style change between "redraw off" and "redraw on".
        host.SetRedraw = [this](bool on) { calls << (on ? "redraw on" : "redraw off"); };
        host.SetToolbarStyle = [this](int style, bool theme) {
            calls << QStringLiteral("toolbar %1 %2").arg(style).arg(theme ? 1 : 0);
        };
        host.SetDockWindowStyle = [this](int style) {
            calls << QStringLiteral("dock %1").arg(style);
        };
        host.RefreshChannels = [this] { calls << QStringLiteral("refresh"); };
        host.OpenOnlineHelp = [this](std::int32_t topic) {
            calls << QStringLiteral("help %1").arg(topic);
        };
    }
    void TearDown() override { tav::element::OverrideScreenDpi(std::nullopt); }

    // The texts of the messages asked, in order.
    QStringList messages() const {
        // Colour dialogs and folder questions land in the same record; they are left out, so that
        // a case can compare the message texts alone.
        QStringList texts;
        for (const auto& asked : script.asked()) {
            if (asked.kind == dialogs::Asked::Kind::Message) {
                texts << asked.text;
            }
        }
        return texts;
    }

    // Optional because the path needs the running case's name, which is looked up in SetUp().
    std::optional<tav::testing::ScopedEnv> configHome;
    dialogs::ScriptedDialogs script;
    OptionsHost host;
    QStringList calls;
};

// Stores a value under every name listed, loads, presses OK without touching a box and expects the
// same strings back, down to the leading blank in " 150".
TEST_F(OptionsTest, EveryValueRoundTripsUnchanged) {
    // Values other than the defaults, so that a value read into the wrong box shows.
    const struct {
        const char* name;
        const char* value;
    } options[] = {{"Backup", "0"},
                   {"OnLineModeQuestion", "0"},
                   {"SyntaxCheck", "1"},
                   {"ButtonWizard", "0"},
                   {"ShowXLabel", "1"},
                   {"ShowButtonDefined", "1"},
                   {"UseProjectWizard", "0"},
                   {"EditShowSplashScreen", "1"},
                   {"DisableLowLevelKeys", "1"},
                   {"UseThemeColors", "0"},
                   {"WindowsCESupport", "1"},
                   {"CheckResolution", "0"},
                   {"TreatExtUnitAsStandaloneDevice", "1"},
                   {"ShowPanelsWithNoKeys", "1"},
                   {"FixProjectFolder", "1"},
                   {"ShowCV5ifCV4Exists", "1"}},
      parameters[] = {{"SizeOfXElement", "2"},
                      {"FocusWidth", "7"},
                      {"FocusColor", "123456"},
                      {"DirectInputFocusColor", "65535"},
                      {"WorkSpaceColor", "12632256"},
                      {"KeyDefinedColor", "33023"},
                      {"Zoomfactor", " 150"},
                      {"DefaultProjectPath", "/home/user/Projects"},
                      {"ToolbarStyle", "Microsoft OfficeXP"},
                      {"DockWindowStyle", "Microsoft Visual C 6"}};
    for (const auto& o : options) {
        SetOption(o.name, o.value);
    }
    for (const auto& p : parameters) {
        SetParameter(p.name, p.value);
    }
    frmOptions dialog(host);
    dialog.Load();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    // The stored "1" of ShowPanelsWithNoKeys checks this box directly, without being inverted,
    // although the two names read as opposites.
    EXPECT_TRUE(dialog.chkHidePanelsWithoutKeys->isChecked());
    // isVisibleTo() is used because the dialog is never shown here and isVisible() would be false
    // for any control. The box is hidden, yet its value still has to survive the round trip.
    EXPECT_FALSE(dialog.chkOnLineModeQuestion->isVisibleTo(&dialog));
    // The stored number has no percent sign; the box adds it, and OK takes it off again.
    EXPECT_EQ(dialog.cmbDefaultZoom->currentText(), QStringLiteral(" 150%"));
    EXPECT_EQ(dialog.cmbXElementSize->currentText(), Text(5226));
    EXPECT_EQ(dialog.linFocusPreview->lineWidth(), 7);
    dialog.OK_Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    for (const auto& o : options) {
        EXPECT_EQ(Option(o.name), QLatin1String(o.value)) << o.name;
    }
    for (const auto& p : parameters) {
        EXPECT_EQ(Parameter(p.name), QLatin1String(p.value)) << p.name;
    }
    // Loading a style selects it in its box without applying it, so neither a toolbar nor a dock
    // call appears, and OK itself asks for one refresh.
    EXPECT_EQ(calls, QStringList{QStringLiteral("refresh")});
}

TEST_F(OptionsTest, ToolbarStyleAppliesAtOnceAndOkStoresItsThemeColours) {
    const struct {
        const char* style;
        const char* call;
        const char* theme;
    } cases[] = {{"Microsoft Office2003", "toolbar 4 1", "1"},
                 {"Microsoft Office97", "toolbar 1 0", "0"},
                 {"Microsoft Office95", "toolbar 0 0", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Stores the opposite of what is expected. Were the flag not written at all, the check
        // after OK would fail instead of passing by chance.
        SetOption("UseThemeColors", c.theme[0] == '1' ? "0" : "1");
        // Drops the calls of the previous round, among them the "refresh" that its OK added.
        calls.clear();
        frmOptions dialog(host);
        dialog.Load();
        const int index = dialog.cmbVisualStyleToolbar->findText(QLatin1String(c.style));
        dialog.cmbVisualStyleToolbar->setCurrentIndex(index);
        // Selecting an entry in code doesn't apply it; the handler does. If both did, the exact
        // list below would hold the toolbar call twice.
        dialog.cmbVisualStyleToolbar_Click(index);
        // The change sits between switching redraw off and on. Leaving out the last call would
        // keep the window from being repainted.
        EXPECT_EQ(calls, (QStringList{QStringLiteral("redraw off"), QLatin1String(c.call),
                                      QStringLiteral("redraw on")}));
        dialog.OK_Click();
        EXPECT_EQ(Option("UseThemeColors"), QLatin1String(c.theme));
        EXPECT_EQ(Parameter("ToolbarStyle"), QLatin1String(c.style));
    }
}

TEST_F(OptionsTest, DockStyleAppliesAtOnceAndCancelStoresNothing) {
    // The whole hive is kept as text, so that a write to any value shows and not just one to the
    // dock style.
    const std::string before = ReadFile(registry::hiveFile(registry::Hive::User));
    frmOptions dialog(host);
    dialog.Load();
    const int index = dialog.cmbVisualStyleDockingWindow->findText("Microsoft Windows XP");
    dialog.cmbVisualStyleDockingWindow->setCurrentIndex(index);
    dialog.cmbVisualStyleDockingWindow_Click(index);
    // The style has already reached the host here, before OK or Cancel is pressed.
    EXPECT_EQ(calls, (QStringList{"redraw off", "dock 0", "redraw on"}));
    dialog.Cancel_Click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(ReadFile(registry::hiveFile(registry::Hive::User)), before);
}

// The entries start with a blank and end with "%", and storing drops the last character alone: "
// 10%" becomes " 10". A trimmed value would not be found in the list again, since each entry
// carries the blank.
TEST_F(OptionsTest, ZoomEntriesAreStoredWithTheirLeadingBlank) {
    for (const char* entry : {" 100%", " 10%", " 200%"}) {
        frmOptions dialog(host);
        dialog.Load();
        dialog.cmbDefaultZoom->setCurrentIndex(dialog.cmbDefaultZoom->findText(entry));
        dialog.OK_Click();
        EXPECT_EQ(Parameter("Zoomfactor"), QString::fromLatin1(entry).chopped(1));
    }
}

TEST_F(OptionsTest, KeyDefinedColourIsWrittenOnlyWhileItsBoxIsChecked) {
    // A value that differs from the one put into the box below, so it is clear which of the two is
    // stored.
    SetParameter("KeyDefinedColor", "255");
    frmOptions dialog(host);
    dialog.Load();
    dialog.chkShowKeyDefined->click();
    ASSERT_FALSE(dialog.chkShowKeyDefined->isChecked());
    EXPECT_FALSE(dialog.picKeyDefined->isEnabled());
    EXPECT_FALSE(dialog.cmdKeyDefinedColor->isEnabled());
    // 65280 is 255*256, pure green. It is set while the box is unchecked, so OK must not write it
    // over the stored 255.
    dialog.picKeyDefined->setOleColor(65280);
    dialog.OK_Click();
    EXPECT_EQ(Parameter("KeyDefinedColor"), QStringLiteral("255"));
    EXPECT_EQ(Option("ShowButtonDefined"), QStringLiteral("0"));
    // Checked again, the box shows the colour kept at load.
    dialog.chkShowKeyDefined->click();
    // The 65280 is dropped as well: the colour comes from what was read in Load(), not from what
    // the field last showed.
    EXPECT_EQ(dialog.picKeyDefined->oleColor(), 255);
}

TEST_F(OptionsTest, ColourDialogRunsThroughTheSeamAndStoresAnOleNumber) {
    // The answers are used in the order of the clicks below, the first for the workspace colour
    // and the second for the focus colour. The cast to a reference throws if a dialog of another
    // kind turns up.
    script.answerDialog([](QDialog& shown) {
        auto& picker = dynamic_cast<QColorDialog&>(shown);
        EXPECT_EQ(picker.currentColor(), QColor(128, 128, 128)); // the stored 8421504
        picker.setCurrentColor(QColor(1, 2, 3));
        picker.accept();
    });
    script.answerDialog([](QDialog& shown) { shown.reject(); });
    frmOptions dialog(host);
    dialog.Load();
    dialog.cmdWorkspaceColor->click();
    dialog.cmdFocusColor->click(); // cancelled: unchanged
    dialog.OK_Click();
    EXPECT_EQ(Parameter("WorkSpaceColor"), QStringLiteral("197121")); // 1 + 2*256 + 3*65536
    EXPECT_EQ(Parameter("FocusColor"), QStringLiteral("255"));
    // Both conversions undo each other. Red is the lowest byte, so 0x123456 means red 0x56, green
    // 0x34 and blue 0x12; three different bytes would show a swap.
    EXPECT_EQ(frmOptions::ToOleColor(frmOptions::FromOleColor(0x123456)), 0x123456);
}

// The message appears just when the stored "0" turns into a checked box. A value that was on
// before, or that stays off, is saved silently.
TEST_F(OptionsTest, WindowsCeSupportNewlyOnIsToldBeforeSaving) {
    const struct {
        const char* stored;
        bool check;
        bool told;
    } cases[] = {{"0", true, true}, {"1", true, false}, {"0", false, false}};
    for (const auto& c : cases) {
        SetOption("WindowsCESupport", c.stored);
        // A fresh recorder for each round, so that its count starts at zero. It receives the
        // dialogs in place of the fixture's script for as long as it lives.
        dialogs::ScriptedDialogs local;
        frmOptions dialog(host);
        dialog.Load();
        dialog.chkWindowsCESupport->setChecked(c.check);
        dialog.OK_Click();
        EXPECT_EQ(local.asked().size(), c.told ? 1u : 0u) << c.stored << c.check;
        if (c.told) {
            EXPECT_EQ(local.asked()[0].text, Text(10890));
        }
        // Checked in every round: the message informs and doesn't hold up the saving.
        EXPECT_EQ(Option("WindowsCESupport"), c.check ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(OptionsTest, BrokenUserHiveTellsAndWritesNothing) {
    {
        // The inner block closes the stream, so the line is on disk before the file is read below.
        // It is appended, which leaves the valid part of the hive in place.
        std::ofstream out(registry::hiveFile(registry::Hive::User),
                          std::ios::binary | std::ios::app);
        out << "this line breaks the hive\r\n";
    }
    const std::string before = ReadFile(registry::hiveFile(registry::Hive::User));
    frmOptions dialog(host);
    dialog.Load();
    // One message for the whole hive and not one for each value that can't be read.
    EXPECT_EQ(messages(), QStringList{Text(167)});
    // The boxes stay empty, so OK first asks for them; with them chosen the save is refused.
    dialog.cmbDefaultZoom->setCurrentIndex(0);
    dialog.cmbXElementSize->setCurrentIndex(0);
    dialog.OK_Click();
    // The second message comes from the refused save. The text for an empty box would stand here
    // instead if a choice were still missing.
    EXPECT_EQ(messages(), (QStringList{Text(167), Text(167)}));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // After the failure the dialog stays open and can be used, so the user may try again or
    // cancel.
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    EXPECT_TRUE(calls.isEmpty()) << "no refresh after a failed save";
    EXPECT_EQ(ReadFile(registry::hiveFile(registry::Hive::User)), before);
}

TEST_F(OptionsTest, EmptyBoxesAskForAValue) {
    // No entry belongs to 7, so the box stays empty after loading and no message is shown until OK
    // is pressed.
    SetParameter("SizeOfXElement", "7");
    frmOptions dialog(host);
    dialog.Load();
    EXPECT_TRUE(dialog.cmbXElementSize->currentText().isEmpty());
    dialog.OK_Click();
    EXPECT_EQ(messages(), QStringList{Text(10011)});
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The check for empty boxes comes before the writing, so the stored value is still the odd
    // one.
    EXPECT_EQ(Parameter("SizeOfXElement"), QStringLiteral("7"));
}

// One value that is neither on nor off ends the loading. The values are read in a fixed order,
// SyntaxCheck before ButtonWizard and ShowXLabel after it, so the boxes show how far it got.
// Moving a value in that order changes what this case sees.
TEST_F(OptionsTest, UnreadableOptionStopsTheLoadingWithItsText) {
    SetOption("ButtonWizard", "yes");
    frmOptions dialog(host);
    dialog.Load();
    EXPECT_EQ(messages(), QStringList{Text(10838)});
    EXPECT_TRUE(dialog.chkSyntaxCheck->isChecked()) << "read before the broken value";
    EXPECT_FALSE(dialog.chkShowXLabel->isChecked()) << "after it: not read";
}

TEST_F(OptionsTest, ControlRules) {
    frmOptions dialog(host);
    dialog.Load();
    dialog.chkShowXLabel->setChecked(false);
    // setChecked() sends no clicked signal, so the handler is called by hand. The click() further
    // down changes the box and runs the handler in one go.
    dialog.chkShowXLabel_Click();
    EXPECT_FALSE(dialog.fraXSize->isEnabled());
    dialog.chkShowXLabel->click();
    EXPECT_TRUE(dialog.fraXSize->isEnabled());

    EXPECT_FALSE(dialog.txtProjectFolder->isEnabled()); // FixProjectFolder "0"
    dialog.chkFixProjectFolder->click();
    EXPECT_TRUE(dialog.cmdProjectFolder->isEnabled());
    // Two answers for two clicks. The empty string stands for a cancelled folder choice and must
    // not clear the field.
    script.answerFolder(QStringLiteral("/data/projects"));
    script.answerFolder(QString());
    dialog.cmdProjectFolder->click();
    dialog.cmdProjectFolder->click(); // cancelled: kept
    EXPECT_EQ(dialog.txtProjectFolder->text(), QStringLiteral("/data/projects"));

    // The width runs from 1 to 10, so twelve clicks reach the end from any starting width and go
    // on pressing against it.
    for (int n = 0; n < 12; ++n) {
        dialog.cmdKeyFocusBigger->click();
    }
    EXPECT_EQ(dialog.linFocusPreview->lineWidth(), 10);
    for (int n = 0; n < 12; ++n) {
        dialog.cmdKeyFocusSmaller->click();
    }
    EXPECT_EQ(dialog.linFocusPreview->lineWidth(), 1);

    // Typed characters never reach the boxes; Down picks the next entry.
    const QString zoom = dialog.cmbDefaultZoom->currentText();
    dialog.cmbDefaultZoom->setFocus();
    QTest::keyClicks(dialog.cmbDefaultZoom, QStringLiteral("50"));
    QTest::keyClick(dialog.cmbDefaultZoom, Qt::Key_Backspace);
    EXPECT_EQ(dialog.cmbDefaultZoom->currentText(), zoom);
    QTest::keyClick(dialog.cmbDefaultZoom, Qt::Key_Down);
    // The list's next entry below the default one, so a single key press moves by exactly one.
    EXPECT_EQ(dialog.cmbDefaultZoom->currentText(), QStringLiteral(" 90%"));

    dialog.cmdHelp->click();
    // The list holds nothing but the help call, so none of the controls used above reached the
    // host.
    EXPECT_EQ(calls, QStringList{QStringLiteral("help 5000")});
}

// Saves one picture for each of the five tabs, numbered 0 to 4. It fails if a picture can't be
// written but doesn't compare its contents.
TEST_F(OptionsTest, Screenshot) {
    frmOptions dialog(host);
    dialog.Load();
    dialog.show();
    const QString shots = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    for (int tab = 0; tab < 5; ++tab) {
        dialog.Tab_Click(tab);
        // Lets the pending layout and paint events run, so that the picture shows the tab just
        // chosen.
        QApplication::processEvents();
        EXPECT_TRUE(
            dialog.grab().save(shots + QStringLiteral("/editor-options-tab%1.png").arg(tab)));
    }
}

} // namespace
} // namespace tav::editordialogs

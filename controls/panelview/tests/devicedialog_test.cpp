// The device properties dialog: what it shows of a unit, the port number OK accepts, Cancel,
// Help, and how the panel view opens it; with a screenshot of the dialog as a user sees it.
#include "panelviewtestsupport.h"

#include "panelview/ctltavpanelviewer.h"
#include "panelview/frmpropertiespanel.h"

#include "model/clshwcfileparser.h"
#include "model/clslanguage.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "screenshots.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tav::panelview::test {
namespace {

// Expected captions are looked up by number through clsLanguage instead of being spelled out, so
// the checks do not depend on the wording.
QString text(int number) {
    return model::clsLanguage().LoadLanguageStringX(number);
}

// Each test starts from one unit with number 2 on a host with three panels. The host is a plain
// QWidget; its dynamic property "Panels" reaches the dialog as lngMaximumVextraPortNumber and sets
// the highest number OK accepts.
class DevicePropertiesTest : public PanelViewTest {
protected:
    void SetUp() override {
        PanelViewTest::SetUp();
        host = std::make_unique<QWidget>();
        host->setProperty("Panels", 3);
        // The host is the unit's Qt parent and deletes it, so the raw pointer must not be deleted
        // and dangles once the host is reset.
        unit = new ctlTAVPanelViewer(host.get());
        ASSERT_EQ(unit->OpenTVDFile(sampleTvd("CV4-121-32K.tvd"), 100, 0), 0);
        unit->setHWCFileName(sampleTvd("CV4-121-32K.tvd"));
        unit->setPanelType(QStringLiteral("CV4-121-32K"));
        unit->setHWCFileVersion(QStringLiteral("2.1"));
        unit->setPanelNumber(2);
        unit->setLinkConnector(QStringLiteral("CVLINK"));
        unit->setnExtensionConnectors(4);
        // Four connectors, of which number 2 leads to panel 3. The others get no panel, which is
        // why the device labels of connectors 1 and 4 are expected to be hidden.
        unit->setExtensionConnectorConnectedPanel(2, 3);
        unit->setDisplayResolutionX(640);
        unit->setDisplayResolutionY(480);
        // Position and size are stored at fifteen units to a pixel: 9000 / 15 = 600 and 6314 / 15
        // = 420.93, which the dialog shows as 600x420.
        unit->setLeftNotScaled(1507);
        unit->setTopNotScaled(-22);
        unit->setWidthNotScaled(9000);
        unit->setHeigthNotScaled(6314);
        setUserOption("ManualDeviceAddressConfig", "1");
    }
    void TearDown() override {
        host.reset();
        PanelViewTest::TearDown();
    }

    // Opens the dialog through the panel view and lets `look` see it before it closes; the
    // dialog is rejected afterwards unless `look` closed it.
    std::int32_t open(const std::function<void(frmPropertiesPanel&)>& look) {
        // The callback runs while ShowDevicePropertiesDialog() is still in progress, so the
        // references it captures are valid. A failed ASSERT inside it leaves the lambda but not
        // the test, and `look` is then skipped.
        script.answerDialog([&](QDialog& dialog) {
            auto* form = qobject_cast<frmPropertiesPanel*>(&dialog);
            ASSERT_NE(form, nullptr);
            look(*form);
        });
        return unit->ShowDevicePropertiesDialog();
    }
    static QString label(const QDialog& d, const char* name) {
        const auto* l = d.findChild<QLabel*>(QString::fromLatin1(name));
        return l != nullptr ? l->text() : QStringLiteral("<none>");
    }
    // isHidden() tells whether the widget itself was hidden. isVisible() would also be false for
    // labels on a tab page that is not in front. A name that is not found counts as not shown.
    static bool shown(const QDialog& d, const char* name) {
        const auto* w = d.findChild<QWidget*>(QString::fromLatin1(name));
        return w != nullptr && !w->isHidden();
    }
    // A validator does not hold back setText(), so the text reaches OK as written. click() runs
    // the handler before it returns, message box included, so callers can read result() right
    // afterwards.
    static void ok(QDialog& d, const QString& number) {
        d.findChild<QLineEdit*>(QStringLiteral("txtPanelNumber"))->setText(number);
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    }

    dialogs::ScriptedDialogs script;
    std::unique_ptr<QWidget> host;
    ctlTAVPanelViewer* unit = nullptr;
};

TEST_F(DevicePropertiesTest, ShowsTheUnit) {
    EXPECT_EQ(open([this](frmPropertiesPanel& d) {
                  EXPECT_EQ(d.windowTitle(), text(2500) + QLatin1Char(' ') + text(2509));
                  EXPECT_EQ(d.lngMaximumVextraPortNumber, 3);
                  const auto* tabs = d.findChild<QTabWidget*>(QStringLiteral("sstPropertyTab"));
                  ASSERT_EQ(tabs->count(), 3);
                  EXPECT_EQ(tabs->tabText(1), text(10888));
                  EXPECT_EQ(tabs->currentIndex(), 0);
                  EXPECT_EQ(label(d, "labTitel"), text(2509));
                  EXPECT_EQ(label(d, "labType"), QStringLiteral("CV4-121-32K"));
                  EXPECT_EQ(label(d, "labnButtons"), QString::number(unit->nButtonsOnPanel()));
                  EXPECT_EQ(label(d, "labHWCFileName"), QStringLiteral("CV4-121-32K.tvd"));
                  EXPECT_EQ(label(d, "labHWCFileVersion"), QStringLiteral("2.1"));
                  EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtPanelNumber"))->text(),
                            QStringLiteral("2"));
                  EXPECT_EQ(label(d, "labQNTR2"), QStringLiteral("9"));
                  EXPECT_TRUE(shown(d, "labQNTR"));
                  EXPECT_TRUE(shown(d, "shpManualDeviceAddressInput"));
                  // The fixture sets no device type; the extension option appears for type 3.
                  EXPECT_FALSE(shown(d, "labExtOpt"));
                  EXPECT_FALSE(shown(d, "labExtOptType"));
                  EXPECT_EQ(label(d, "labExtensionConnectors"), QStringLiteral("4"));
                  EXPECT_FALSE(shown(d, "labExtCon1"));
                  EXPECT_FALSE(shown(d, "labExtCon1Device"));
                  EXPECT_TRUE(shown(d, "labExtCon2"));
                  EXPECT_EQ(label(d, "labExtCon2Device"), QStringLiteral("3"));
                  EXPECT_FALSE(shown(d, "labExtCon4Device"));
                  EXPECT_EQ(label(d, "labResolutionDesc"), QStringLiteral("640x480"));
                  // 1507 / 15 = 100.47 and -22 / 15 = -1.47 truncate toward zero.
                  EXPECT_EQ(label(d, "labPosition"), QStringLiteral("100,-1"));
                  EXPECT_EQ(label(d, "labDimension"), QStringLiteral("600x420"));
              }),
              0);
    EXPECT_EQ(gobjCurrentPanelViewer(), unit);
    EXPECT_EQ(unit->PanelNumber(), 2);
}

TEST_F(DevicePropertiesTest, OkAcceptsOnlyANumberOfTheChannel) {
    struct Case {
        const char* typed;
        std::optional<std::int32_t> accepted; // nullopt: refused with `message`
        QString message;
    };
    const QString range = text(5815) + QStringLiteral("3");
    // The text is read as a number that may have a fraction or an exponent: 2.5 is stored as 2 and
    // +1e0 as 1, while 3.5 lies above 3 and is refused. Values too large for 32 bits, and even
    // 1e999, count as out of range and do not wrap. Text that is no number, such as "1,5" or
    // "0x2", gets the other message.
    const std::vector<Case> cases = {
        {"1", 1, {}},
        {"3", 3, {}},
        {" 2 ", 2, {}},
        {"2.5", 2, {}},
        {"+1e0", 1, {}},
        {"0", std::nullopt, range},
        {"4", std::nullopt, range},
        {"3.5", std::nullopt, range},
        {"-1", std::nullopt, range},
        {"1e12", std::nullopt, range},
        {"99999999999", std::nullopt, range},
        {"1e999", std::nullopt, range},
        {"abc", std::nullopt, text(5814)},
        {"", std::nullopt, text(5814)},
        {"1,5", std::nullopt, text(5814)},
        {"0x2", std::nullopt, text(5814)},
    };
    for (const Case& c : cases) {
        // An accepted number stays in the unit, so each round starts from 2 again, the value that
        // a refusal must leave in place.
        unit->setPanelNumber(2);
        const std::size_t before = script.asked().size();
        bool closed = false;
        open([&](frmPropertiesPanel& d) {
            ok(d, QString::fromLatin1(c.typed));
            closed = d.result() == QDialog::Accepted;
        });
        EXPECT_EQ(closed, c.accepted.has_value()) << c.typed;
        EXPECT_EQ(unit->PanelNumber(), c.accepted.value_or(2)) << c.typed;
        // The dialog itself, and the message box when the number was refused.
        const auto& asked = script.asked();
        ASSERT_EQ(asked.size(), before + (c.accepted ? 1 : 2)) << c.typed;
        if (!c.accepted) {
            EXPECT_EQ(asked.back().text, c.message) << c.typed;
            EXPECT_EQ(asked.back().title, text(6001));
            EXPECT_EQ(asked.back().icon, dialogs::Icon::Critical);
        }
    }
}

// With manual addressing on, 4 would be refused because it is above the limit of 3. With it off,
// OK neither checks nor stores the number, so the dialog is the one entry recorded and no message
// box follows.
TEST_F(DevicePropertiesTest, WithoutManualAddressingOkClosesAndWritesNothing) {
    setUserOption("ManualDeviceAddressConfig", "0");
    unit->setPanelNumber(4); // above Panels, after a delete left a gap
    bool closed = false;
    open([&](frmPropertiesPanel& d) {
        EXPECT_FALSE(shown(d, "shpManualDeviceAddressInput"));
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        closed = d.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(unit->PanelNumber(), 4);
    EXPECT_EQ(script.asked().size(), 1u);
}

// The typed "1" is a number OK would accept, so the unchanged 2 shows that Cancel discards it. The
// button and F1 each open the help once, hence two entries.
TEST_F(DevicePropertiesTest, CancelChangesNothingAndHelpOpensItsTopic) {
    launcher::RecordingLauncher help;
    open([](frmPropertiesPanel& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtPanelNumber"))->setText(QStringLiteral("1"));
        d.findChild<QPushButton*>(QStringLiteral("cmdHelp"))->click();
        QTest::keyClick(&d, Qt::Key_F1);
        d.findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_EQ(unit->PanelNumber(), 2);
    ASSERT_EQ(help.opened().size(), 2u);
    EXPECT_TRUE(help.opened().front().toString().contains(QStringLiteral("2603")))
        << help.opened().front().toString().toStdString();
}

TEST_F(DevicePropertiesTest, ControllerNumberAndResolutionTexts) {
    struct Case {
        const char* keyword;
        std::int32_t address;
        QString number; // "" hidden
    };
    // The number follows from the connector keyword and the address: CVLINK gives 9 for address 2
    // in upper or lower case, INTERN gives 15 for 4. PANELMONITOR and BSLINK give 0, which is
    // still shown, while USBLINK and an empty keyword hide both labels.
    for (const Case& c : {Case{"CVLINK", 2, "9"}, Case{"cvlink", 2, "9"}, Case{"INTERN", 4, "15"},
                          Case{"PANELMONITOR", 1, "0"}, Case{"BSLINK", 3, "0"},
                          Case{"HLXLINK", 5, "5"}, Case{"USBLINK", 2, ""}, Case{"", 2, ""}}) {
        unit->setLinkConnector(QString::fromLatin1(c.keyword));
        unit->setPanelNumber(c.address);
        open([&](frmPropertiesPanel& d) {
            EXPECT_EQ(shown(d, "labQNTR"), !c.number.isEmpty()) << c.keyword;
            EXPECT_EQ(shown(d, "labQNTR2"), !c.number.isEmpty()) << c.keyword;
            if (!c.number.isEmpty()) {
                EXPECT_EQ(label(d, "labQNTR2"), c.number) << c.keyword;
            }
        });
    }
    struct Resolution {
        std::int32_t x, y;
        QString shown;
    };
    // A height of -1 gives text(10830) even beside a usable width, and a width of 0 gives
    // text(10844) even beside a usable height.
    for (const Resolution& r :
         {Resolution{-1, -1, text(10830)}, Resolution{640, -1, text(10830)},
          Resolution{0, 480, text(10844)}, Resolution{800, 600, QStringLiteral("800x600")}}) {
        unit->setDisplayResolutionX(r.x);
        unit->setDisplayResolutionY(r.y);
        open([&](frmPropertiesPanel& d) {
            EXPECT_EQ(label(d, "labResolutionDesc"), r.shown) << r.x << "x" << r.y;
        });
    }
}

TEST_F(DevicePropertiesTest, TypeAndExtensionOptionByDeviceType) {
    // Without a type of its own, the unit is shown under the long name read from its hardware
    // file.
    unit->setPanelType(QString());
    const QString option = sampleTvd("EO-4K-KS.tvd");
    unit->setExtOptHWCFileName(option);
    for (const std::int32_t type : {1, 2, 3}) {
        unit->setDeviceType(type);
        open([&](frmPropertiesPanel& d) {
            EXPECT_EQ(label(d, "labType"),
                      model::clsHWCFileParser().Get_Longname(sampleTvd("CV4-121-32K.tvd")));
            EXPECT_FALSE(label(d, "labType").isEmpty());
            EXPECT_EQ(shown(d, "labExtOpt"), type == 3) << type;
            EXPECT_EQ(shown(d, "labExtOptType"), type == 3) << type;
            if (type == 3) {
                EXPECT_EQ(label(d, "labExtOptType"),
                          model::clsHWCFileParser().Get_Longname(option));
            }
        });
    }
}

TEST_F(DevicePropertiesTest, AHostWithoutPanelsShowsNothing) {
    // An invalid QVariant removes the dynamic property. Without it, or without a host at all, the
    // call returns 1 and opens nothing; after a dialog was shown it returns 0.
    host->setProperty("Panels", QVariant());
    EXPECT_EQ(unit->ShowDevicePropertiesDialog(), 1);
    ctlTAVPanelViewer alone;
    EXPECT_EQ(alone.ShowDevicePropertiesDialog(), 1);
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(DevicePropertiesTest, TheUnitMenuOpensTheDialog) {
    auto* item =
        unit->PanelMenu()->findChild<QAction*>(QStringLiteral("MNU_POPUP_PANEL_PROPERTIES"));
    ASSERT_NE(item, nullptr);
    // trigger() runs the connected code before it returns, so the dialog has been opened and
    // answered by the next line.
    item->trigger();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked().front().kind, dialogs::Asked::Kind::Dialog);
}

// A suite name of its own lets a test filter pick or leave out the screenshots, with the same unit
// set up.
class DevicePropertiesScreenshot : public DevicePropertiesTest {};

TEST_F(DevicePropertiesScreenshot, GeneralPage) {
    unit->setDeviceType(3);
    unit->setExtOptHWCFileName(sampleTvd("EO-4K-KS.tvd"));
    // The dialog is built directly here and not through the unit, so the test itself sets the
    // current panel viewer and the maximum, both before Load().
    frmPropertiesPanel dialog;
    gobjCurrentPanelViewer() = unit;
    dialog.lngMaximumVextraPortNumber = 3;
    dialog.Load();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(50);
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/device-properties.png"), "PNG"));
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("sstPropertyTab"));
    tabs->setCurrentIndex(1);
    QTest::qWait(20);
    EXPECT_TRUE(
        dialog.grab().save(folder + QStringLiteral("/device-properties-connectors.png"), "PNG"));
    tabs->setCurrentIndex(2);
    QTest::qWait(20);
    EXPECT_TRUE(
        dialog.grab().save(folder + QStringLiteral("/device-properties-display.png"), "PNG"));
    // Every caption was translated.
    for (const QLabel* l : dialog.findChildren<QLabel*>()) {
        EXPECT_FALSE(l->text().startsWith(QLatin1Char('@'))) << l->objectName().toStdString();
    }
}

} // namespace
} // namespace tav::panelview::test

// The project statistics dialog: the channel's unit and key counts, opened by the work-space
// menu's Properties.
#include "systemviewtestsupport.h"

#include "systemview/frmproperties.h"

#include "model/clslanguage.h"
#include "panelview/ctltavpanelviewer.h"
#include "platform/dialogs.h"
#include "platform/menus.h"

#include "screenshots.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <fstream>
#include <sstream>

namespace tav::systemview::test {
namespace {

// The helpers keep the expected values independent of the samples and the language: the unit file
// is cut to a known number of keys, and the captions are loaded by the same text numbers that the
// dialog is compared against.
class StatisticsTest : public SystemViewTest {
protected:
    // A unit file with exactly 24 keys: a sample without its keys from the 25th on.
    QString tvdWith24Keys() const {
        std::ifstream in(sampleTvd("CV5-150-20K.tvd").toStdString(), std::ios::binary);
        std::ostringstream body;
        std::string line;
        bool keys = false;
        while (std::getline(in, line)) {
            // The file is read in binary mode, so a carriage return stays at the end of the line;
            // left there, the section name below would not match.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (!line.empty() && line.front() == '[') {
                keys = line == "[PANELKEYS]";
            } else if (keys && line.rfind("KEY", 0) == 0 && std::stoi(line.substr(3, 3)) > 24) {
                // Three characters after KEY give the number: KEY025 gives 25 and is dropped,
                // KEY024 stays. Lines in other sections are kept because the flag falls at the
                // next header. A KEY line without digits there would make std::stoi throw.
                continue;
            }
            body << line << '\n';
        }
        return writeTvd("keys24.tvd", body.str());
    }
    static QString text(int id) { return model::clsLanguage().LoadLanguageStringX(id); }
};

// The first dialog is gone before the unit is added, so the second is filled from the changed
// channel. The zero counts also show that the template's keys are not included.
TEST_F(StatisticsTest, CountsOfAnEmptyChannelAndOfOneWith24Keys) {
    ctlTAVSystemCreator view;
    {
        frmProperties dialog(view);
        EXPECT_EQ(dialog.labNPanels()->text(), QStringLiteral("0"));
        EXPECT_EQ(dialog.labnButtons()->text(), QStringLiteral("0"));
    }
    ASSERT_EQ(add(view, Add(tvdWith24Keys())), 0);
    frmProperties dialog(view);
    EXPECT_EQ(dialog.labNPanels()->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.labnButtons()->text(), QStringLiteral("24"));
    EXPECT_EQ(dialog.windowTitle(), text(2515));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("labTitel"))->text(), text(2515));
    EXPECT_EQ(dialog.findChild<QTabWidget*>()->tabText(0), text(2518));
    EXPECT_EQ(dialog.cmdOK()->text(), text(100));
    EXPECT_EQ(dialog.size(), QSize(351, 387)); // 5265 x 5805 twips at 96 dpi
    dialog.cmdOK()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(StatisticsTest, TheWorkSpaceMenusPropertiesShowsItOverTheParentWindow) {
    QWidget owner;
    ctlTAVSystemCreator view;
    view.setParentWindow(&owner);
    ASSERT_EQ(add(view, Add(sampleTvd("BS1214-OP20.tvd"))), 0);
    tav::dialogs::ScriptedDialogs dialogs;
    QString panels;
    QWidget* parent = nullptr;
    // Queued before the menu opens, since menu and dialog both run inside ShowContextMenu. Texts
    // and parent are copied out while the dialog exists, and the click on OK ends it. The cast
    // relies on Properties opening no other kind of dialog.
    dialogs.answerDialog([&](QDialog& dialog) {
        auto& properties = static_cast<frmProperties&>(dialog);
        panels =
            properties.labNPanels()->text() + QLatin1Char('/') + properties.labnButtons()->text();
        parent = dialog.parentWidget();
        properties.cmdOK()->click();
    });
    tav::menus::ScriptedMenus menus;
    menus.choose(QStringLiteral("MNU_POPUP_PROPERTIES"));
    view.ShowContextMenu(300, 300);
    ASSERT_EQ(dialogs.asked().size(), 1U);
    EXPECT_EQ(dialogs.asked()[0].kind, tav::dialogs::Asked::Kind::Dialog);
    // The key count is compared with the control's own figure, so the test does not depend on how
    // many keys the sample has.
    EXPECT_EQ(panels, QStringLiteral("1/%1").arg(view.RealVisibleButtonsInTheProject()));
    EXPECT_EQ(parent, &owner);
}

TEST_F(StatisticsTest, Screenshot) {
    ctlTAVSystemCreator view;
    ASSERT_EQ(add(view, Add(tvdWith24Keys())), 0);
    frmProperties dialog(view);
    dialog.show();
    const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    EXPECT_TRUE(dialog.grab().save(folder + QStringLiteral("/systemview-statistics.png")));
}

} // namespace
} // namespace tav::systemview::test

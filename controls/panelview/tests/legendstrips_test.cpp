// Legend strip export: the copy from the hardware library into the chosen folder, the folder
// picker, names from data that must not steer a path, failures that leave an old copy alone, and
// the unit menu's messages.
#include "panelviewtestsupport.h"

#include "panelview/ctltavpanelviewer.h"

#include "model/clslanguage.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QFile>
#include <QMenu>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace tav::panelview::test {
namespace {

namespace fs = std::filesystem;

QString text(int number) {
    return model::clsLanguage().LoadLanguageStringX(number);
}

// Goes through QFile's own file name decoding, so a path with characters outside ASCII compares
// equal to what Qt code builds for the same file.
QString qpath(const fs::path& p) {
    return QFile::decodeName(p.c_str());
}

// A file that can't be opened reads as an empty string, so a missing copy shows up as a content
// mismatch and not as an exception.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Each test gets an installation whose library holds a known strip.bin, an empty folder "out" as
// destination, and a viewer already set to that strip name. Tests then call ExportLegendStrips
// directly or go through the unit menu.
class LegendStripsTest : public PanelViewTest {
protected:
    void SetUp() override {
        PanelViewTest::SetUp();
        library = useOwnInstallation() / "Tavora" / "Hardware" / "LegendStrips";
        // The fixed seed gives the same 4096 bytes on every run. They spread over the whole byte
        // range, so a copy that stops at a zero byte or converts line ends would differ.
        std::mt19937 random(18);
        strip.resize(4096);
        for (char& c : strip) {
            c = static_cast<char>(random() & 0xFF);
        }
        write(library / "strip.bin", strip);
        out = home / "out";
        fs::create_directories(out);
        unit = std::make_unique<ctlTAVPanelViewer>();
        unit->setLegendStrips(QStringLiteral("strip.bin"));
    }
    void TearDown() override {
        // The viewer is destroyed before the base class tears its environment down.
        unit.reset();
        PanelViewTest::TearDown();
    }
    // Finds the action by its object name, so this string has to match the name the menu gives the
    // entry.
    void chooseFromMenu() {
        unit->PanelMenu()
            ->findChild<QAction*>(QStringLiteral("MNU_POPUP_PANEL_LEGENDSTRIPS"))
            ->trigger();
    }

    // Answers are queued with answerFolder before the call that opens the picker. The list behind
    // asked() grows for the whole test, so expected counts are running totals.
    dialogs::ScriptedDialogs script;
    fs::path library;
    fs::path out;
    std::string strip;
    std::unique_ptr<ctlTAVPanelViewer> unit;
};

TEST_F(LegendStripsTest, CopiesIntoTheFolderWithOrWithoutSeparator) {
    // Both spellings must give the same path, without a doubled separator. The second pass also
    // exports over the file the first one left.
    for (const QString& folder : {qpath(out), qpath(out) + QLatin1Char('/')}) {
        QString file;
        ASSERT_EQ(unit->ExportLegendStrips(folder, file), 0) << folder.toStdString();
        EXPECT_EQ(file, qpath(out / "strip.bin"));
        EXPECT_EQ(bytesOf(out / "strip.bin"), strip);
    }
    // A second export replaces the first copy.
    write(library / "strip.bin", "new strips");
    QString file;
    ASSERT_EQ(unit->ExportLegendStrips(qpath(out), file), 0);
    EXPECT_EQ(bytesOf(out / "strip.bin"), "new strips");
    // A folder passed by the caller is used as it is; the picker opens for an empty one.
    EXPECT_TRUE(script.asked().empty());
}

TEST_F(LegendStripsTest, TheFolderPickerStartsInTheDefaultProjectFolder) {
    setUserParameter("DefaultProjectPath", qpath(home).toStdString());
    script.answerFolder(qpath(out));
    QString file;
    ASSERT_EQ(unit->ExportLegendStrips(QString(), file), 0);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked().front().kind, dialogs::Asked::Kind::Folder);
    EXPECT_EQ(script.asked().front().title, text(10778));
    EXPECT_EQ(script.asked().front().text, qpath(home));
    EXPECT_EQ(bytesOf(out / "strip.bin"), strip);

    // An empty answer stands for a cancelled picker and gives result 3. The name from the first
    // export is cleared first, so the last check proves that cancelling fills in nothing.
    script.answerFolder(QString());
    file.clear();
    EXPECT_EQ(unit->ExportLegendStrips(QString(), file), 3);
    EXPECT_TRUE(file.isEmpty());
}

// The name is cut after its last separator of either kind, so "a\b/x" becomes "x" and is fetched
// from the library. The file home/x is what "../x" would reach from "out"; its different content
// shows whether it was read or overwritten.
TEST_F(LegendStripsTest, NamesFromDataStayInsideTheChosenFolder) {
    write(library / "x", "library x");
    const fs::path outside = home / "x";
    write(outside, "outside");
    struct Case {
        const char* name;
        std::int32_t result;
    };
    // When the cut leaves nothing usable, as with "x/" or "..", the result is 1, the same as for a
    // file the library lacks.
    for (const Case& c : {Case{"..\\x", 0}, Case{"../x", 0}, Case{"/etc/x", 0}, Case{"a\\b/x", 0},
                          Case{"", 1}, Case{"..", 1}, Case{"x/", 1}, Case{"missing.bin", 1}}) {
        unit->setLegendStrips(QString::fromLatin1(c.name));
        QString file;
        EXPECT_EQ(unit->ExportLegendStrips(qpath(out), file), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(file, qpath(out / "x")) << c.name;
        }
    }
    EXPECT_EQ(bytesOf(out / "x"), "library x");
    EXPECT_EQ(bytesOf(outside), "outside");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(out)) {
        ++entries;
    }
    // The four good names all end in the same "x", and the four refused ones must leave nothing
    // behind, so one entry remains.
    EXPECT_EQ(entries, 1u);
}

TEST_F(LegendStripsTest, AFailedCopyLeavesTheOldFile) {
    write(out / "strip.bin", "old copy");
    // Without write permission on the existing copy the export has to report 2 and keep its bytes.
    fs::permissions(out / "strip.bin",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::replace);
    QString file;
    EXPECT_EQ(unit->ExportLegendStrips(qpath(out), file), 2);
    EXPECT_EQ(bytesOf(out / "strip.bin"), "old copy");
    // A destination folder that does not exist.
    EXPECT_EQ(unit->ExportLegendStrips(qpath(home / "nowhere"), file), 2);
    // The export must not create the folder on its own.
    EXPECT_FALSE(fs::exists(home / "nowhere"));
}

TEST_F(LegendStripsTest, TheUnitMenuTellsTheOutcome) {
    script.answerFolder(qpath(out));
    chooseFromMenu();
    // One successful run asks twice: the folder picker, then the message. The cancelled run below
    // adds the picker alone (3), and the failing one adds picker and error message (5).
    ASSERT_EQ(script.asked().size(), 2u);
    const dialogs::Asked& done = script.asked().back();
    EXPECT_EQ(done.text, text(10779) + QLatin1Char(' ') + qpath(out / "strip.bin"));
    EXPECT_EQ(done.title, text(6002));
    EXPECT_EQ(done.icon, dialogs::Icon::Information);

    script.answerFolder(QString()); // cancelled: no message
    chooseFromMenu();
    EXPECT_EQ(script.asked().size(), 3u);

    unit->setLegendStrips(QStringLiteral("missing.bin"));
    script.answerFolder(qpath(out));
    chooseFromMenu();
    ASSERT_EQ(script.asked().size(), 5u);
    EXPECT_EQ(script.asked().back().text, text(10780));
    EXPECT_EQ(script.asked().back().icon, dialogs::Icon::Critical);
}

} // namespace
} // namespace tav::panelview::test

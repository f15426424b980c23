// The add-hardware and target system import dialogs over a scratch installation.
#include "editordialogs/frmaddhwcfile.h"
#include "editordialogs/frmimporttargetsystemfile.h"

#include "librarytestsupport.h"
#include "screenshots.h"

#include <element/helpscale.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace tav::library::testing {
namespace {

using dialogs::Button;
using editordialogs::frmAddHWCFile;
using editordialogs::frmImportTargetSystemFile;

// Writes the lowest byte first, as the BMP header needs it: 520 is 0x208 and becomes 08 02 00 00.
std::string Le32(std::uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
// Builds the 54 bytes of a BMP header without any pixels: 14 for the file header, 12 for the
// header size, width and height, and 28 zeros for the remaining fields. That is enough where only
// the type and the size of the picture are looked at.
std::string Bmp(std::uint32_t w, std::uint32_t h) {
    return std::string("BM") + Le32(54) + Le32(0) + Le32(54) + Le32(40) + Le32(w) + Le32(h) +
           std::string(28, '\0');
}

// Each test works on a scratch installation under root() and picks its files from a source folder
// under home(). Files are chosen by queuing an answer in the script and clicking the button that
// asks for it.
class LibraryDialogsTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // A fixed resolution keeps sizes that depend on the screen the same on each machine. The
        // override is not tied to the fixture, so TearDown has to take it back.
        element::OverrideScreenDpi(96);
        // A new unit made from the installed one: same contents under a name of its own.
        unit = readFile(root() / "Tavora" / "Hardware" / "Tvd" / "BS1214-OP20.tvd");
        // The new name is not in the library yet, so adding this unit does not raise the question
        // about replacing one.
        writeFile(src("MyPanel.tvd"), unit);
        // The header of a 118 x 226 PNG, the preview size.
        writeFile(src("bs1214-op20.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) +
                                              std::string("\0\0\0\x76\0\0\0\xe2", 8) +
                                              std::string("\x08\x02\0\0\0", 5));
        writeFile(src("bs1214-op20.bmp"), Bmp(520, 340));
        // The legend strips are plain text. The tests expect them to be accepted and copied as
        // they are, so they need no picture header.
        writeFile(src("bs1214-op20-legend.png"), "legend strips");
    }
    void TearDown() override {
        element::OverrideScreenDpi(std::nullopt);
        LibraryTest::TearDown();
    }
    fs::path src(const std::string& name) const { return home() / "src" / name; }
    QString srcQ(const std::string& name) const {
        return QString::fromStdString(src(name).string());
    }
    fs::path library(const std::string& relative) const {
        return root() / "Tavora" / "Hardware" / relative;
    }
    // The dialog with the unit chosen and its three pictures picked.
    void fill(frmAddHWCFile& dialog, const std::string& tvd) {
        // The description has to be chosen first, because it names the pictures that the other
        // pickers ask for. Each answer is queued just before its click. The script then lists the
        // pickers in this order: 0 description, 1 preview, 2 background, 3 legend strips.
        dialog.Load();
        script().answerFile(srcQ(tvd));
        dialog.cmdSelectMainHWCFile->click();
        script().answerFile(srcQ("bs1214-op20.png"));
        dialog.cmdPreviewpicture->click();
        script().answerFile(srcQ("bs1214-op20.bmp"));
        dialog.cmdBackgroundpicture->click();
        script().answerFile(srcQ("bs1214-op20-legend.png"));
        dialog.cmdLegendStrips->click();
    }
    // The unchanged text of the installed description. Tests derive faulty or newer variants from
    // it and compare copied files with it.
    std::string unit;
};

TEST_F(LibraryDialogsTest, AddsAValidUnitWithItsPictures) {
    frmAddHWCFile dialog;
    fill(dialog, "MyPanel.tvd");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(dialog.strPreviewPicture, QStringLiteral("bs1214-op20.png"));
    EXPECT_EQ(dialog.strBackgroundPicture, QStringLiteral("bs1214-op20.bmp"));
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    // The pickers offer only the file of the name the description gives.
    const auto& preview = script().asked()[1].file;
    // Name and pattern of the filter are both the one file name, so a picture of another name is
    // not offered.
    EXPECT_EQ(preview.filter, QStringLiteral("bs1214-op20.png|bs1214-op20.png"));
    EXPECT_EQ(preview.title, Text(10510) + QStringLiteral("bs1214-op20.png"));
    dialog.OK_Click();
    EXPECT_EQ(messages(), QStringList{Text(10517)});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The three kinds of file go to different folders of the library, and the description keeps
    // the name it was picked under.
    EXPECT_EQ(readFile(library("Tvd/MyPanel.tvd")), unit);
    EXPECT_EQ(readFile(library("Bitmap/bs1214-op20.bmp")), Bmp(520, 340));
    EXPECT_EQ(readFile(library("LegendStrips/bs1214-op20-legend.png")), "legend strips");
}

// OK needs the description and each picture that it names. The full unit fails as soon as one of
// its three is missing; the plain unit needs only the background, so its empty preview and legend
// boxes do not hold OK back.
TEST_F(LibraryDialogsTest, UpdateOKState) {
    // A description that names neither a preview nor legend strips.
    std::string plain = unit;
    for (const std::string line :
         {"PICTURE:FILE=bs1214-op20.png\r\n", "LEGENDSTRIPS:bs1214-op20-legend.png\r\n"}) {
        // The whole line goes, line end included. If the installed description no longer held it,
        // find would return npos and erase would throw, so the test cannot go on with an unchanged
        // text.
        plain.erase(plain.find(line), line.size());
    }
    writeFile(src("Plain.tvd"), plain);
    const struct {
        const char* tvd;
        bool preview, bitmap, legend, ok;
    } cases[] = {
        {"MyPanel.tvd", true, true, true, true},   {"MyPanel.tvd", false, true, true, false},
        {"MyPanel.tvd", true, false, true, false}, {"MyPanel.tvd", true, true, false, false},
        {"Plain.tvd", false, true, false, true},   {"Plain.tvd", false, false, false, false},
    };
    for (const auto& c : cases) {
        frmAddHWCFile dialog;
        dialog.Load();
        script().answerFile(srcQ(c.tvd));
        dialog.cmdSelectMainHWCFile->click();
        // The boxes are filled directly, past the pickers and their checks, so only the rule for
        // OK is tested. That is also why UpdateOKState is called by hand afterwards.
        dialog.txtPreviewpicture->setText(c.preview ? srcQ("bs1214-op20.png") : QString());
        dialog.txtBackgroundpicture->setText(c.bitmap ? srcQ("bs1214-op20.bmp") : QString());
        dialog.txtLegendStrips->setText(c.legend ? srcQ("bs1214-op20-legend.png") : QString());
        dialog.UpdateOKState();
        EXPECT_EQ(dialog.cmdOK->isEnabled(), c.ok) << c.tvd << c.preview << c.bitmap << c.legend;
        if (std::string(c.tvd) == "Plain.tvd") {
            EXPECT_FALSE(dialog.fraPreview->isEnabled());
            EXPECT_FALSE(dialog.fraLegendStrips->isEnabled());
        }
    }
}

TEST_F(LibraryDialogsTest, PicturesAreCheckedBySize) {
    frmAddHWCFile dialog;
    dialog.Load();
    script().answerFile(srcQ("MyPanel.tvd"));
    dialog.cmdSelectMainHWCFile->click();
    // The lengths are given because the literals contain zero bytes, at which a plain conversion
    // would stop. The last byte is 0xe3, 227, where the fixture's picture has 0xe2, 226: one pixel
    // too high is enough for a refusal.
    writeFile(src("wrong.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) +
                                    std::string("\0\0\0\x76\0\0\0\xe3", 8)); // 118 x 227
    script().answerFile(srcQ("wrong.png"));
    dialog.cmdPreviewpicture->click();
    EXPECT_TRUE(dialog.txtPreviewpicture->text().isEmpty());
    // The name ends in .bmp but the bytes are those of a PNG, so the refusal has to come from the
    // content.
    writeFile(src("png.bmp"), readFile(src("bs1214-op20.png")));
    script().answerFile(srcQ("png.bmp"));
    dialog.cmdBackgroundpicture->click();
    EXPECT_TRUE(dialog.txtBackgroundpicture->text().isEmpty());
    // The extra brackets keep the comma inside the list from splitting the macro's arguments. A
    // refused picture leaves its box empty and gives one message each: 10759 for the preview,
    // 10760 for the background.
    EXPECT_EQ(messages(), (QStringList{Text(10759), Text(10760)}));
}

TEST_F(LibraryDialogsTest, ValidationResultsAndTheirTexts) {
    // Results 1 to 11 run in step with the texts 10672 to 10682, but 12 and 13 do not continue the
    // row, so the text cannot be computed by adding an offset. Values outside 1 to 13 give 0, no
    // text.
    const std::pair<std::int32_t, std::int32_t> texts[] = {
        {1, 10672},  {2, 10673}, {3, 10674}, {4, 10675},  {5, 10676},  {6, 10677},
        {7, 10678},  {8, 10679}, {9, 10680}, {10, 10681}, {11, 10682}, {12, 10842},
        {13, 10895}, {-1, 0},    {14, 0},    {99, 0}};
    for (const auto& [result, text] : texts) {
        EXPECT_EQ(frmAddHWCFile::ValidationText(result), text) << result;
    }
    // A description without an order number: 10519 with its reason; the box keeps its content.
    std::string broken = unit;
    const std::string longname = ",ORDERNUMBER=\"BS1214-OP20\"";
    // Removing the leading comma as well keeps the rest of the line well formed, so the missing
    // order number is the only fault. It leads to result 1, whose text 10672 follows 10519 in the
    // message.
    broken.erase(broken.find(longname), longname.size());
    writeFile(src("Broken.tvd"), broken);
    frmAddHWCFile dialog;
    dialog.Load();
    script().answerFile(srcQ("Broken.tvd"));
    dialog.cmdSelectMainHWCFile->click();
    EXPECT_EQ(messages(), QStringList{Text(10519) + QLatin1Char(' ') + Text(10672)});
    EXPECT_TRUE(dialog.txtMainHWCFile->text().isEmpty());
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
}

TEST_F(LibraryDialogsTest, ReplacingAUnitOfTheLibraryAsksFirstAndNoCopiesNothing) {
    const fs::path installed = library("Tvd/BS1214-OP20.tvd");
    std::string newer = unit;
    // Both revisions are 12 characters long, so nothing else in the description shifts.
    newer.replace(newer.find("REVISION:3.0"), 12, "REVISION:3.1");
    writeFile(src("BS1214-OP20.tvd"), newer);
    frmAddHWCFile dialog;
    fill(dialog, "BS1214-OP20.tvd");
    script().answerMessage(Button::No);
    dialog.OK_Click();
    ASSERT_EQ(messages().size(), 1);
    // The question is put together from text pieces with the installed revision first and the new
    // one second, 3.0 and then 3.1, joined by single spaces.
    EXPECT_EQ(messages()[0], QStringList({Text(10520), "3.0", Text(10791), "BS1214-OP20",
                                          Text(10792), "3.1", Text(10793)})
                                 .join(' '));
    // After No the installed file still has its old contents and the dialog is not accepted, so
    // the user can decide again without picking the files anew.
    EXPECT_EQ(readFile(installed), unit);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    script().answerMessage(Button::Yes);
    // The same dialog is applied a second time, and with Yes the installed description is
    // overwritten.
    dialog.OK_Click();
    EXPECT_EQ(readFile(installed), newer);
}

TEST_F(LibraryDialogsTest, AddScreenshot) {
    frmAddHWCFile dialog;
    fill(dialog, "MyPanel.tvd");
    dialog.show();
    // Lets the pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QString shots = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    EXPECT_TRUE(dialog.grab().save(shots + QStringLiteral("/editor-addhwcfile.png")));
}

// Extends the scratch installation by a folder to import from: a copy of an installed target
// system under a new name and, in a folder of its own, a device picture.
class ImportDialogTest : public LibraryDialogsTest {
protected:
    void SetUp() override {
        LibraryDialogsTest::SetUp();
        tsy = readFile(root() / "Tavora/Targetsystems/BS1214 Operator Panel.tsy");
        writeFile(home() / "import" / "Plant PC.tsy", tsy);
        writeFile(home() / "import" / "pictures" / "bs1214-104.png", "device picture");
    }
    QString importQ(const std::string& name) const {
        return QString::fromStdString((home() / "import" / name).string());
    }
    // The unchanged target system text, from which the refused variants are made and with which
    // the imported file is compared.
    std::string tsy;
};

TEST_F(ImportDialogTest, ChoosesFileAndFolderAndImports) {
    frmImportTargetSystemFile dialog;
    dialog.Load();
    // Before a file is chosen neither OK nor the picture frame can be used. The file opens the
    // frame, and only the picture folder then enables OK.
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    EXPECT_FALSE(dialog.fraTSYPreview->isEnabled());
    script().answerFile(importQ("Plant PC.tsy"));
    dialog.cmdSelectTSYFile->click();
    EXPECT_EQ(dialog.txtTSYFile->text(), importQ("Plant PC.tsy"));
    EXPECT_TRUE(dialog.fraTSYPreview->isEnabled());
    // The installation's own folder is refused.
    script().answerFolder(rootQ("Tavora/Targetsystems/Preview"));
    dialog.cmdTSYPreview->click();
    EXPECT_EQ(messages(), QStringList{Text(10902)});
    // A refused folder must not count as chosen, so OK stays off until another one is picked.
    EXPECT_FALSE(dialog.cmdOK->isEnabled());
    script().answerFolder(importQ("pictures"));
    dialog.cmdTSYPreview->click();
    EXPECT_TRUE(dialog.cmdOK->isEnabled());
    dialog.OK_Click();
    EXPECT_EQ(messages().back(), Text(10700));
    // The import keeps the file's name and contents and puts the device picture into the Preview
    // folder beside it.
    EXPECT_EQ(readFile(root() / "Tavora/Targetsystems/Plant PC.tsy"), tsy);
    EXPECT_EQ(readFile(root() / "Tavora/Targetsystems/Preview/bs1214-104.png"), "device picture");
}

TEST_F(ImportDialogTest, RefusedFilesTellWhy) {
    std::string hpx = tsy;
    // Each variant changes a single thing in an otherwise valid file, so its message can be traced
    // to that change: the value 1 instead of 2, the line missing altogether, and a built-in panel
    // whose description is Unknown.tvd.
    hpx.replace(hpx.find("HPXSUPPORT=2"), 12, "HPXSUPPORT=1");
    writeFile(home() / "import" / "Hpx.tsy", hpx);
    std::string noHpx = tsy;
    noHpx.erase(noHpx.find("HPXSUPPORT=2\r\n"), 14);
    writeFile(home() / "import" / "NoHpx.tsy", noHpx);
    std::string builtIn = tsy;
    // Inserting in front of an existing key puts the new line into the same section as that key.
    builtIn.insert(builtIn.find("DEVICEPREVIEWPIC"), "FIXEDPANEL=INTERN,Unknown.tvd\r\n");
    writeFile(home() / "import" / "BuiltIn.tsy", builtIn);
    frmImportTargetSystemFile dialog;
    dialog.Load();
    // All three files go through one dialog, so the messages gather in this order: 10963, 10699
    // and 10903. None of the refused files may remain in the box.
    for (const char* name : {"Hpx.tsy", "NoHpx.tsy", "BuiltIn.tsy"}) {
        script().answerFile(importQ(name));
        dialog.cmdSelectTSYFile->click();
    }
    EXPECT_EQ(messages(), (QStringList{Text(10963), Text(10699), Text(10903)}));
    EXPECT_TRUE(dialog.txtTSYFile->text().isEmpty());
    // Opened from the add-hardware dialog, the built-in panel is not demanded.
    dialog.CheckTSYForTVDFile = false;
    // The file refused a moment ago is accepted now, so only the flag makes the difference.
    script().answerFile(importQ("BuiltIn.tsy"));
    dialog.cmdSelectTSYFile->click();
    EXPECT_EQ(dialog.txtTSYFile->text(), importQ("BuiltIn.tsy"));
}

TEST_F(ImportDialogTest, ImportScreenshot) {
    frmImportTargetSystemFile dialog;
    dialog.Load();
    script().answerFile(importQ("Plant PC.tsy"));
    dialog.cmdSelectTSYFile->click();
    script().answerFolder(importQ("pictures"));
    dialog.cmdTSYPreview->click();
    dialog.show();
    // As with the other dialog, events are processed after showing so that the picture holds the
    // finished layout.
    QApplication::processEvents();
    const QString shots = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    EXPECT_TRUE(dialog.grab().save(shots + QStringLiteral("/editor-importtargetsystem.png")));
}

} // namespace
} // namespace tav::library::testing

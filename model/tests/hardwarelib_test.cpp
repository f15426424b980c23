// The hardware library tree: which families and files a channel is offered, the report of
// invalid files, and the details and preview of the selected file. A last test grabs the widgets
// filled from the sample installation and saves the picture into the build folder.
#include "model/clshardwarelib.h"
#include "model/clslanguage.h"
#include "model/clsregistry.h"

#include "platform/dialogs.h"
#include "platform/registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "scopedenv.h"
#include "screenshots.h"

using tav::model::clsHardwareLib;
using tav::model::clsLanguage;
using tav::model::clsPictureBox;
using tav::model::clsRegistry;

using tav::testing::ScopedEnv;

namespace {

// The fixture class copies from both folders into a temporary one and changes just the copies. The
// screenshot test reads the sample installation in place, so it must not write there.
const QString kSampleRoot = QStringLiteral(TAV_SOURCE_DATA_DIR);
const QString kFixtureRoot = QStringLiteral(TAV_TEST_SOURCE_DIR "/tests/data/hwlib");

// Both paths must come without a slash at the end, since the part cut from each file name brings
// its own. Folders without files are not created in the target.
void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // With from "/s/Language", the file "/s/Language/a/b.txt" leaves "/a/b.txt", which is put
        // behind the target folder.
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy does not overwrite an existing file, so where two trees hold the same path,
        // the one copied first stays. The result is not looked at; a failed copy shows later as a
        // missing file.
        QFile::copy(file, target);
    }
}

// Writes a text whose lines end in a bare LF as CR LF text; an input that already holds CR LF
// would get a second CR. An existing file is replaced. The assertion inside leaves just this
// helper, and the calling test goes on.
void writeText(const QString& path, const QByteArray& lines) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes = lines;
    bytes.replace("\n", "\r\n");
    file.write(bytes);
}

QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 160));
    return image;
}

// The keys are those of images, which need not be family keys: the file node under BS1214 asks for
// BRISA, as a test below checks. A QPixmap needs the running application object, so the list is
// made on demand and not as a constant.
QMap<QString, QIcon> imageList() {
    QMap<QString, QIcon> images;
    const std::pair<const char*, QColor> keys[] = {
        {"BRISA", QColor(52, 70, 96)},    {"TX12", QColor(90, 130, 60)},
        {"CORVEX", QColor(64, 68, 76)},   {"LM45", QColor(214, 120, 40)},
        {"TOLEX", QColor(120, 126, 140)}, {"EXTENSIONUNIT", QColor(200, 160, 40)}};
    for (const auto& [key, colour] : keys) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        QPainter painter(&pixmap);
        painter.setPen(Qt::white);
        // With a pen one pixel wide the frame covers pixels 2 to 13, which leaves a margin of two
        // pixels on every side of the 16.
        painter.drawRect(2, 2, 11, 11);
        images.insert(QString::fromLatin1(key), QIcon(pixmap));
    }
    return images;
}

// The tree as text: family keys, each with its children's keys in brackets.
QString shape(const QTreeWidget& tree) {
    // Families and files are written in tree order, so comparing this text checks the order as
    // well as the content.
    QStringList families;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* family = tree.topLevelItem(i);
        QStringList files;
        for (int k = 0; k < family->childCount(); ++k) {
            files << clsHardwareLib::NodeKey(family->child(k));
        }
        // A family without files is written without brackets. "EXTENSIONUNIT" alone therefore
        // means that the family is offered but empty, while an empty text means that no family is
        // there.
        families << clsHardwareLib::NodeKey(family) +
                        (files.isEmpty() ? QString() : "[" + files.join(' ') + "]");
    }
    return families.join(' ');
}

// A private installation made of the fixture library, the sample's texts and settings, and
// pictures drawn here.
class HardwareLibrary : public ::testing::Test {
protected:
    // A failed assertion in here keeps the test body from running, so the tests can rely on the
    // folder and its pictures.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The fixture comes before the sample because copyTree keeps a file that is already there:
        // on equal paths the fixture wins.
        copyTree(kFixtureRoot, root());
        copyTree(kSampleRoot + "/Language", root() + "/Language");
        copyTree(kSampleRoot + "/Registry", root() + "/Registry");
        const QString hw = root() + "/Tavora/Hardware/";
        // Saving a picture does not create its folder, so both folders must exist before the first
        // save.
        QDir().mkpath(hw + "Preview");
        QDir().mkpath(hw + "Bitmap");
        // The sizes are chosen for the layout checks: 4 to 1 is limited by the width of the
        // preview box, 1 to 4 by its height, and 60 by 30 pixels fits into the box whole.
        ASSERT_TRUE(picture(400, 100).save(hw + "Preview/a-wide.png"));
        ASSERT_TRUE(picture(60, 30).save(hw + "Bitmap/b-bitmap.png"));
        ASSERT_TRUE(picture(60, 30).save(hw + "Bitmap/c-cv5x1-tx18.bmp"));
        ASSERT_TRUE(picture(100, 400).save(hw + "Bitmap/l-lumo.bmp", "BMP"));
        clsHardwareLib::SetImageList(&tree, imageList());
        // A fixed resolution makes the expected rectangles independent of the screen. At 96 dots
        // per inch a pixel is 15 units, so the inner width of 2970 stands for 198 pixels of the
        // 200, and 2220 for 148 of the 150.
        preview.SetDotsPerInch(96);
        preview.setFixedSize(200, 150);
    }

    QString root() const { return m_dir.path(); }

    // The order of the parameters differs from that of the method, which takes x, y, filter and
    // the report before showCV4 and withoutKeys. The result is 0 even when nothing is offered. A
    // new fill replaces the tree's content but adds to the report.
    void fill(const char* targetSystem, const char* link, std::int32_t ext = -1,
              bool showCV4 = true, bool withoutKeys = false, std::int32_t x = 0, std::int32_t y = 0,
              bool filter = false, const char* mainPanel = "") {
        EXPECT_EQ(clsHardwareLib().HardwareLibCheckHWCFiles(&tree, targetSystem, link, ext, x, y,
                                                            filter, &report, showCV4, withoutKeys,
                                                            mainPanel),
                  0);
    }

    QStringList reportLines() const { return report.toPlainText().split('\n', Qt::SkipEmptyParts); }

    // The key is created before the value is written, so the write does not depend on an earlier
    // one. XDG_CONFIG_HOME points into the test's own folder, which keeps the option out of the
    // other tests.
    void setUserOption(tav::model::enumZukOption option, const char* value) {
        const std::string key = clsRegistry::KeyOptions;
        ASSERT_TRUE(tav::registry::createKey(tav::registry::Hive::User, key));
        ASSERT_TRUE(tav::registry::writeValue(tav::registry::Hive::User, key,
                                              clsRegistry::OptionValueName(option).toStdString(),
                                              value));
    }

    // A text in preselect picks the file node with that caption, such as "A-800", and makes it
    // current. An empty text takes the node that is current already.
    std::int32_t select(const char* preselect) {
        return clsHardwareLib().SelectItem(&tree, &orderNumber, &description, &preview,
                                           &importDefaults, preselect);
    }

    // The folder must be declared before the two environment guards, because their initialisers
    // ask for its path. Destruction runs in reverse, so the guards end before the folder is
    // removed.
    QTemporaryDir m_dir;
    ScopedEnv m_root{"TAVORA_ROOT", m_dir.path()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", m_dir.path() + "/config"};
    QTreeWidget tree;
    QPlainTextEdit report;
    QLabel orderNumber, description;
    clsPictureBox preview;
    QCheckBox importDefaults;
};

// The rows share one tree, so each fill must also clear what the row before it left. The target
// systems are written before the first fill, and the name asked for is the file name without its
// ending.
TEST_F(HardwareLibrary, OffersTheFamiliesAndFilesOfTheTargetSystemAndChannel) {
    // Three families for one file: keys name, name0, name01.
    writeText(root() + "/Tavora/Targetsystems/Three.tsy",
              "[HARDWARELIBRARY]\nTX12=1\nBS1214=1\nBS16=1\n");
    writeText(root() + "/Tavora/Targetsystems/Two.tsy", "[HARDWARELIBRARY]\nTX12=2\nBS1214=1\n");
    writeText(root() + "/Tavora/Targetsystems/Broken.tsy",
              "[HARDWARELIBRARY]\nTX12=1\nCV5x1=yes\n");
    // The file has everything validation asks for, or it would be reported instead of offered. It
    // exists in this test alone, so the other tests expect trees without it.
    writeText(root() + "/Tavora/Hardware/Tvd/M-THREE.tvd",
              "[DESCRIPTION]\nLONGNAME:Three,ORDERNUMBER=\"M-3\"\nREVISION:1.0\n001REMARK:x\n"
              "049REMARK:x\n[PANEL]\nBITMAP:m.bmp\nBMPSIZE:10,10\nRESOLUTION:0,0\n[ZUKWIN]\n"
              "LEDSHIFTREGISTER:1\nKEYSHIFTREGISTER:1\nHARDWARELIBRARY:TX12,BS1214,BS16\n"
              "[PANELKEYS]\nKEY001:1,1\n");
    // An ext of -1 asks for panels, and the values from 1 to 4 ask for extension units by
    // connector. The suffix of a key depends on the families offered: M-THREE is "M-THREE.tvd0"
    // under BS1214 when TX12 is offered too, but plain "M-THREE.tvd" in Two, where TX12 is not.
    // Asking for extension units shows their family even when no file fits.
    const struct {
        const char *targetSystem, *link;
        std::int32_t ext;
        const char* expected;
    } cases[] = {
        {"Only TX12", "INTERN", -1, "TX12[A-TX12.tvd B-TX12-BS1214.tvd M-THREE.tvd]"},
        {"TX12 and BS1214", "PANELMONITOR", -1,
         "TX12[A-TX12.tvd B-TX12-BS1214.tvd M-THREE.tvd] "
         "BS1214[B-TX12-BS1214.tvd0 M-THREE.tvd0]"},
        {"Three", "BSLINK", -1,
         "BS16[K-BS16.tvd M-THREE.tvd01] TX12[A-TX12.tvd B-TX12-BS1214.tvd M-THREE.tvd] "
         "BS1214[B-TX12-BS1214.tvd0 M-THREE.tvd0]"},
        // BS16 only on its own link.
        {"Three", "PANELMONITOR", -1,
         "TX12[A-TX12.tvd B-TX12-BS1214.tvd M-THREE.tvd] BS1214[B-TX12-BS1214.tvd0 M-THREE.tvd0]"},
        // A file listing CV5x1 and TX18 is shown once.
        {"Intern", "INTERN", -1, "TOLEX[C-CV5X1-TX18.tvd]"},
        // Display panels never on the internal link, built-in displays only there.
        {"Panels", "INTERN", -1, "TX12[A-TX12.tvd B-TX12-BS1214.tvd M-THREE.tvd] LM45[L-LUMO.tvd]"},
        {"Panels", "PANELMONITOR", -1,
         "TX12[A-TX12.tvd B-TX12-BS1214.tvd M-THREE.tvd] CORVEX[D-CV4.tvd] LM45[L-LUMO.tvd]"},
        // Only a flag of exactly 1 offers a family.
        {"Two", "PANELMONITOR", -1, "BS1214[B-TX12-BS1214.tvd M-THREE.tvd]"},
        // A flag that is not a number costs the families from there on and the files that ask it.
        {"Broken", "INTERN", -1, "TX12[A-TX12.tvd B-TX12-BS1214.tvd M-THREE.tvd]"},
        {"", "PANELMONITOR", -1, ""},
        {"No Such System", "INTERN", -1, ""},
        // Extension units for a right-hand connector have a left one, and so on.
        {"Panels", "PANELMONITOR", 2, "EXTENSIONUNIT[E-UNIT-LEFT.tvd]"},
        {"Panels", "PANELMONITOR", 3, "EXTENSIONUNIT[E-UNIT-LEFT.tvd F-UNIT-TOP.tvd]"},
        {"Panels", "PANELMONITOR", 1, "EXTENSIONUNIT"},
        {"", "", 4, "EXTENSIONUNIT"},
    };
    for (const auto& c : cases) {
        fill(c.targetSystem, c.link, c.ext);
        EXPECT_EQ(shape(tree), QString::fromLatin1(c.expected))
            << c.targetSystem << " / " << c.link << " / " << c.ext;
    }
}

// The same file is looked at under two families. Its tag stays the plain file name, from which the
// selection finds the file, while its key gets a suffix to stay unique and its image follows the
// family.
TEST_F(HardwareLibrary, GivesNodesCaptionsTagsAndImagesAndShowsTheSingleFamilyOpen) {
    fill("Only TX12", "INTERN");
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    QTreeWidgetItem* family = tree.topLevelItem(0);
    EXPECT_EQ(family->text(0), clsLanguage().LoadLanguageStringX(163));
    // The caption is compared with a text from the same source, so two empty texts would be equal;
    // this makes sure that there is one.
    EXPECT_FALSE(family->text(0).isEmpty());
    EXPECT_EQ(clsHardwareLib::NodeTag(family), QString());
    EXPECT_EQ(family->data(0, clsHardwareLib::ImageKeyRole).toString(), QStringLiteral("TX12"));
    EXPECT_FALSE(family->icon(0).isNull());
    EXPECT_TRUE(family->isExpanded());
    ASSERT_EQ(family->childCount(), 2);
    const QTreeWidgetItem* file = family->child(1);
    EXPECT_EQ(file->text(0), QStringLiteral("B-1024"));
    EXPECT_EQ(clsHardwareLib::NodeTag(file), QStringLiteral("B-TX12-BS1214.tvd"));
    EXPECT_EQ(file->data(0, clsHardwareLib::ImageKeyRole).toString(), QStringLiteral("TX12"));

    fill("TX12 and BS1214", "PANELMONITOR");
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    // With two families none is opened, unlike the single family above.
    EXPECT_FALSE(tree.topLevelItem(0)->isExpanded());
    const QTreeWidgetItem* second = tree.topLevelItem(1)->child(0);
    EXPECT_EQ(clsHardwareLib::NodeKey(second), QStringLiteral("B-TX12-BS1214.tvd0"));
    EXPECT_EQ(clsHardwareLib::NodeTag(second), QStringLiteral("B-TX12-BS1214.tvd"));
    EXPECT_EQ(second->data(0, clsHardwareLib::ImageKeyRole).toString(), QStringLiteral("BRISA"));
}

// The size counts just when filter is set, and 0 by 0 then lets every panel through. With 800 by
// 600 the filter drops B-TX12-BS1214.tvd, which comes back as soon as either condition is gone.
TEST_F(HardwareLibrary, FiltersByResolutionOptionsAndKeys) {
    const struct {
        std::int32_t x, y;
        bool filter;
        const char* expected;
    } resolutions[] = {
        {800, 600, true, "TX12[A-TX12.tvd] CORVEX[D-CV4.tvd] LM45[L-LUMO.tvd]"},
        {0, 0, true, "TX12[A-TX12.tvd B-TX12-BS1214.tvd] CORVEX[D-CV4.tvd] LM45[L-LUMO.tvd]"},
        {800, 600, false, "TX12[A-TX12.tvd B-TX12-BS1214.tvd] CORVEX[D-CV4.tvd] LM45[L-LUMO.tvd]"},
    };
    for (const auto& r : resolutions) {
        fill("Panels", "PANELMONITOR", -1, true, false, r.x, r.y, r.filter);
        EXPECT_EQ(shape(tree), QString::fromLatin1(r.expected))
            << r.x << "x" << r.y << " " << r.filter;
    }

    // Once the project holds a panel with extension connectors: families only for main panels,
    // unless the user's option says otherwise; such panels are never offered again.
    fill("Panels", "PANELMONITOR", -1, false);
    EXPECT_EQ(shape(tree), QStringLiteral("TX12 CORVEX LM45"));
    // Asking for an extension unit still works while such panels are switched off, because the
    // unit is meant for the panel the project already holds.
    fill("Panels", "PANELMONITOR", 2, false);
    EXPECT_EQ(shape(tree), QStringLiteral("EXTENSIONUNIT[E-UNIT-LEFT.tvd]"));
    // The option brings back the files under TX12 and LM45. CORVEX stays empty, since its file
    // D-CV4.tvd is itself a panel with extension connectors.
    setUserOption(tav::model::enumShowCV5ifCV4Exists, "1");
    fill("Panels", "PANELMONITOR", -1, false);
    EXPECT_EQ(shape(tree),
              QStringLiteral("TX12[A-TX12.tvd B-TX12-BS1214.tvd] CORVEX LM45[L-LUMO.tvd]"));

    // The last flag adds H-NO-KEYS.tvd. Without it the file is left out silently: it is not among
    // the reported files in the test of the report.
    fill("Only TX12", "INTERN", -1, true, true);
    EXPECT_EQ(shape(tree), QStringLiteral("TX12[A-TX12.tvd B-TX12-BS1214.tvd H-NO-KEYS.tvd]"));
}

// An ext of 10 asks for extension options, and the last argument names the main panel they must
// fit. When none fits, the family is still shown, but empty.
TEST_F(HardwareLibrary, OffersExtensionOptionsThatNameTheMainPanel) {
    fill("Panels", "PANELMONITOR", 10, true, false, 0, 0, false, "D-CV4.tvd");
    EXPECT_EQ(shape(tree), QStringLiteral("EXTENSIONOPTION[G-OPTION.tvd]"));
    fill("Panels", "PANELMONITOR", 10, true, false, 0, 0, false, "A-TX12.tvd");
    EXPECT_EQ(shape(tree), QStringLiteral("EXTENSIONOPTION"));
    // A main panel named with a folder is still taken from the library folder only.
    fill("Panels", "PANELMONITOR", 10, true, false, 0, 0, false, "../../elsewhere/D-CV4.tvd");
    EXPECT_EQ(shape(tree), QStringLiteral("EXTENSIONOPTION[G-OPTION.tvd]"));
}

TEST_F(HardwareLibrary, ReportsInvalidFilesWithTheirReasonAndKeepsScanning) {
    const clsLanguage language;
    const QString folder = root() + "/Tavora/Hardware/Tvd/";
    const QString head = language.LoadLanguageStringX(10845) + " ";
    const QString reason = " " + language.LoadLanguageStringX(10846);
    // The texts of the two bad files differ just by this addition, so it must not be empty, or the
    // expected lines would not tell the two reasons apart.
    ASSERT_FALSE(language.LoadLanguageStringX(10857).isEmpty());

    // No target system means no family, yet the whole folder is still checked, so both invalid
    // files are reported.
    fill("", "INTERN");
    EXPECT_EQ(shape(tree), QString());
    EXPECT_EQ(reportLines(), (QStringList{head + folder + "I-BAD-11.tvd" + reason +
                                              language.LoadLanguageStringX(10857),
                                          head + folder + "J-BAD-14.tvd" + reason}));

    // The box keeps about 32 000 characters: the oldest line goes first.
    report.setPlainText(QString(32001, QLatin1Char('x')) + "\nsecond line");
    // The box holds 32001 characters, a line break and 11 more before the scan, which is over the
    // limit. The long first line goes, and "second line" plus the two new reports make three
    // lines.
    fill("Only TX12", "INTERN");
    const QStringList lines = reportLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("second line"));
    EXPECT_TRUE(report.textCursor().hasSelection());
}

TEST_F(HardwareLibrary, ShowsAFailedScanInAMessageBox) {
    // The script must be in place before the call, so that the message box is recorded and does
    // not wait for a user.
    tav::dialogs::ScriptedDialogs script;
    // The missing tree makes the scan fail, but the result is 0 as for a successful one. A caller
    // learns of the failure from the message box and not from the result.
    EXPECT_EQ(clsHardwareLib().HardwareLibCheckHWCFiles(nullptr, "Panels", "INTERN", -1, 0, 0,
                                                        false, &report, true, false, ""),
              0);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].icon, tav::dialogs::Icon::Critical);
    EXPECT_EQ(script.asked()[0].title, clsLanguage().LoadLanguageStringX(6002));
}

TEST_F(HardwareLibrary, ShowsTheSelectedFileWithItsPreviewOrBitmap) {
    fill("Panels", "PANELMONITOR");
    // Nothing selected, then a family node.
    EXPECT_EQ(select(""), -1);
    EXPECT_TRUE(preview.isHidden());
    tree.setCurrentItem(tree.topLevelItem(0));
    // A box that was not shown yet already counts as hidden. It is shown first, so that the next
    // check proves that the call hides it.
    preview.show();
    EXPECT_EQ(select(""), -1);
    EXPECT_TRUE(preview.isHidden());

    // A preview twice as wide as the box: 100 units in, 200 narrower, centred, aspect kept.
    EXPECT_EQ(select("A-800"), 0);
    EXPECT_EQ(clsHardwareLib::NodeTag(tree.currentItem()), QStringLiteral("A-TX12.tvd"));
    EXPECT_FALSE(preview.isHidden());
    EXPECT_EQ(orderNumber.text(), QStringLiteral("A-800"));
    EXPECT_EQ(description.text(), QStringLiteral("English remark of A-800"));
    EXPECT_TRUE(importDefaults.isEnabled());
    ASSERT_EQ(preview.ScaleWidth(), 2970);
    ASSERT_EQ(preview.ScaleHeight(), 2220);
    // The width is 2970 less 100 on either side, which is 2770. A quarter of that is 692.5, cut to
    // 692, and the rest of the height is split evenly, so the top is at 764.
    EXPECT_EQ(preview.PictureRect(), QRectF(100, (2220 - 692) / 2.0, 2770, 692));

    // No preview named: the bitmap, stretched over the box when it fits.
    EXPECT_EQ(select("B-1024"), 0);
    EXPECT_FALSE(importDefaults.isEnabled());
    EXPECT_FALSE(preview.isHidden());
    // At 15 units a pixel the bitmap of 60 by 30 is 900 by 450 and fits, so it fills the box
    // without keeping its aspect.
    EXPECT_EQ(preview.PictureRect(), QRectF(0, 0, 2970, 2220));

    // A picture taller than the box.
    EXPECT_EQ(select("L-LUMO"), 0);
    // Here the height leads: 2220 less 200 is 2020, and a quarter of it is 505. The left edge
    // falls on 1232.5, so the rectangle needs fractions.
    EXPECT_EQ(preview.PictureRect(), QRectF((2970 - 505) / 2.0, 100, 505, 2020));
}

TEST_F(HardwareLibrary, HidesAMissingPreviewAndSpeaksTheInstallationsLanguage) {
    fill("Intern", "INTERN");
    // The preview is named but missing: its bitmap is not taken instead.
    EXPECT_EQ(select("C-000"), 0);
    // The bitmap of this unit was saved in SetUp, so a fallback to it would show. A missing
    // picture is no failure: the call answers 0 and fills in the texts.
    EXPECT_TRUE(preview.isHidden());
    EXPECT_EQ(orderNumber.text(), QStringLiteral("C-000"));

    QFile hive(root() + "/Registry/HKLM.reg");
    ASSERT_TRUE(hive.open(QIODevice::ReadOnly));
    QByteArray text = hive.readAll();
    hive.close();
    // The replacement must match the bytes of the file exactly. Without a match the text stays as
    // it is, and the check of the German description fails.
    text.replace("\"Language\"=\"ENGLISH\"", "\"Language\"=\"GERMAN\"");
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly | QIODevice::Truncate));
    hive.write(text);
    hive.close();
    // The tree is not filled again: the language is read anew when a file is selected, so the next
    // selection already follows the change.
    EXPECT_EQ(select("C-000"), 0);
    EXPECT_EQ(description.text(), QStringLiteral("Deutsche Beschreibung von C-000"));
}

TEST_F(HardwareLibrary, AnswersFailureForANodeWithoutAUsableFile) {
    fill("Only TX12", "INTERN");
    QTreeWidgetItem* node = tree.topLevelItem(0)->child(0);
    // The last part of this tag is "..", which names no file. The node still looks like a file
    // node, so the call has to refuse it by its tag.
    node->setData(0, clsHardwareLib::TagRole, QStringLiteral("../A-TX12.tvd/.."));
    tree.setCurrentItem(node);
    preview.show();
    EXPECT_EQ(select(""), -1);
    EXPECT_TRUE(preview.isHidden());
    EXPECT_EQ(
        clsHardwareLib().SelectItem(&tree, nullptr, &description, &preview, &importDefaults, ""),
        -1);
}

// The widgets as the symbol library shows them, filled from the sample installation.
TEST(HardwareLibraryScreenshot, SavesTheTreeWithThePreviewOfASelectedUnit) {
    // The library is read in place, while the user's settings go to a temporary folder, so the
    // picture does not depend on the settings of whoever runs the test.
    ScopedEnv root("TAVORA_ROOT", kSampleRoot);
    QTemporaryDir config;
    ScopedEnv xdg("XDG_CONFIG_HOME", config.path());

    QWidget window;
    window.setWindowTitle(QStringLiteral("Hardware library"));
    auto* layout = new QVBoxLayout(&window); // children are owned by the window
    auto* top = new QHBoxLayout;
    // The inner layouts join the outer one before they are filled, so each widget gets the window
    // as its parent when it is added and is deleted with it.
    layout->addLayout(top);
    auto* tree = new QTreeWidget;
    tree->setHeaderHidden(true);
    tree->setFixedWidth(230);
    top->addWidget(tree);
    auto* details = new QVBoxLayout;
    top->addLayout(details);
    auto* orderNumber = new QLabel;
    QFont bold = orderNumber->font();
    bold.setBold(true);
    orderNumber->setFont(bold);
    auto* description = new QLabel;
    description->setWordWrap(true);
    auto* preview = new clsPictureBox;
    preview->setFixedSize(300, 220);
    auto* importDefaults = new QCheckBox(QStringLiteral("Import the default key configuration"));
    details->addWidget(orderNumber);
    details->addWidget(description);
    details->addWidget(preview);
    details->addWidget(importDefaults);
    details->addStretch();
    auto* report = new QPlainTextEdit;
    report->setFixedHeight(60);
    layout->addWidget(report);
    window.resize(580, 380);

    // The images must be set before the tree is filled, as in the fixture above.
    clsHardwareLib::SetImageList(tree, imageList());
    const clsHardwareLib library;
    EXPECT_EQ(library.HardwareLibCheckHWCFiles(tree, "VD30 Box PC", "PANELMONITOR", -1, 0, 0, false,
                                               report, true, false, ""),
              0);
    // CV5-150-20K.tvd is listed under both families, so its second node has the key with the
    // suffix 0.
    EXPECT_EQ(shape(*tree),
              QStringLiteral("TX12[CV5-150-20K.tvd] CORVEX[CV4-121-32K.tvd CV5-150-20K.tvd0]"));
    EXPECT_TRUE(report->toPlainText().isEmpty());
    // With two families the tree starts closed, and the picture would show just their captions.
    tree->expandAll();
    window.show();
    EXPECT_EQ(
        library.SelectItem(tree, orderNumber, description, preview, importDefaults, "CV4-121-32K"),
        0);
    EXPECT_EQ(orderNumber->text(), QStringLiteral("CV4-121-32K"));
    EXPECT_TRUE(importDefaults->isEnabled());
    // Pending layout and paint events are handled first, so the picture is taken from the finished
    // window.
    QApplication::processEvents();

    const QImage shot = window.grab().toImage();
    const QString path = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR)) +
                         QStringLiteral("/hardwarelib-screenshot.png");
    ASSERT_TRUE(shot.save(path));
    // The preview box shows the unit, not the empty box.
    const QPoint centre = preview->mapTo(&window, preview->rect().center());
    // The picture is in device pixels and the point in widget coordinates. At a ratio of 2 the
    // point 400,150 is the pixel 800,300.
    EXPECT_NE(shot.pixelColor(centre * shot.devicePixelRatio()),
              window.palette().color(QPalette::Window));
}

} // namespace

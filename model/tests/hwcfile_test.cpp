// Hardware description files: the sample library as the editor and the controls use it,
// validation with every result code, the readers' corner cases and the stamping writers.
#include "model/clsgdiplus.h"
#include "model/clshwcfileparser.h"
#include "model/clstargetsystem.h"

#include "common/inireader.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "scopedenv.h"

using tav::common::clsIniReader;
using tav::model::clsGdiPlus;
using tav::model::clsHWCFileParser;
using tav::model::clsTargetSystem;
using tav::model::InvalidPatternError;

using tav::testing::ScopedEnv;

namespace {

// The tests of the sample library read this folder in place. The writer tests copy one of its
// files into a temporary folder first, because they change it.
const QString kSampleRoot = QStringLiteral(TAV_SOURCE_DATA_DIR);
const QString kFixtures = QStringLiteral(TAV_TEST_SOURCE_DIR "/tests/data/hwcfiles");

// A file that cannot be opened gives the same empty result as an empty file, so a caller that
// needs content must check for it. The bytes are not converted, which the checks of CR LF depend
// on.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small description file: the lines joined with CR LF.
QString writeFile(const QTemporaryDir& dir, const QString& name, const std::string& lines) {
    // The table tests write their rows to one and the same name. The readers must therefore notice
    // that the file changed and not answer from the row before.
    const QString path = dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes = QByteArray::fromStdString(lines);
    bytes.replace("\n", "\r\n");
    file.write(bytes);
    // The file is closed when it goes out of scope here, so the text is complete on disk before
    // the caller reads it.
    return path;
}

// One element of [PANELKEYS] as the picture must show it.
struct Element {
    // The number comes from the key name, so KEY007 gives 7. It need not be the position in the
    // list when the file leaves numbers out.
    int number;
    QRect rect;
    QString kind; // "", "LED", "LEDONLY", "KEYSWITCH"
};

// Reads the positions with the plain INI reader and not with the parser under test. The elements
// come in rising order of their numbers, so the first one has the lowest.
std::vector<Element> elementsOf(const QString& file) {
    std::vector<Element> elements;
    clsIniReader reader;
    for (int n = 1; n < 200; ++n) {
        QString value;
        // Numbers are padded to three digits, from KEY001 to KEY199. A missing number is skipped
        // and does not end the search, since an extension option starts with a higher one.
        if (reader.ReadKey(file, "PANELKEYS",
                           QStringLiteral("KEY%1").arg(n, 3, 10, QLatin1Char('0')), value,
                           1) != clsIniReader::ReadKeyFound) {
            continue;
        }
        Element e{n, QRect(), QString()};
        int x = reader.ParseCommaSeparatedValues(1, value).toInt();
        int y = reader.ParseCommaSeparatedValues(2, value).toInt();
        // An element without sizes is 40 by 40. The value "10,20,SIZEX=60,LED" gives a rectangle
        // at 10,20 of 60 by 40 with the kind LED.
        int w = 40, h = 40;
        // Columns count from 1 and the first two are the position. The first empty column ends the
        // loop, so anything behind an empty column is not read.
        for (std::int16_t k = 3; !reader.ParseCommaSeparatedValues(k, value).isEmpty(); ++k) {
            const QString token = reader.ParseCommaSeparatedValues(k, value).toUpper();
            if (token.startsWith("SIZEX=")) {
                // The prefix "SIZEX=" is six characters long, so the number starts at index 6.
                w = token.mid(6).toInt();
            } else if (token.startsWith("SIZEY=")) {
                h = token.mid(6).toInt();
            } else if (token == "LED" || token == "LEDONLY" || token == "KEYSWITCH") {
                e.kind = token;
            }
        }
        e.rect = QRect(x, y, w, h);
        elements.push_back(e);
    }
    return elements;
}

// All three channels must be above 190, so a bright but coloured pixel, such as a lit green LED,
// does not count as light.
bool isLight(QRgb c) {
    return qRed(c) > 190 && qGreen(c) > 190 && qBlue(c) > 190;
}

// --- The sample library ----------------------------------------------------------------------

class SampleLibrary : public ::testing::Test {
protected:
    // The guard must come before the folder below: members are set up in the order of their
    // declaration, and the folder is derived from the root in the environment.
    ScopedEnv m_root{"TAVORA_ROOT", kSampleRoot};
    const clsHWCFileParser parser{};
    // The folder ends with a slash, so the tests add file names to it directly.
    const QString folder = clsHWCFileParser::HardwareLibraryFolder();

    QStringList files() const { return QDir(folder).entryList({"*.tvd"}, QDir::Files, QDir::Name); }
};

TEST_F(SampleLibrary, HoldsUnitsOfEveryKindAndEachIsValid) {
    // An empty folder would let the loops over the files pass without checking anything, so a
    // minimum of files is asked for first.
    ASSERT_GE(files().size(), 6);
    int withKeySwitch = 0, withLeds = 0, extensionUnits = 0, extensionOptions = 0;
    for (const QString& name : files()) {
        const QString file = folder + name;
        EXPECT_EQ(parser.IsValidHWCFile(file), 0) << name.toStdString();
        bool keySwitch = false, leds = false;
        for (const Element& e : elementsOf(file)) {
            keySwitch = keySwitch || e.kind == "KEYSWITCH";
            leds = leds || e.kind == "LEDONLY" || e.kind == "LED";
        }
        // A truth value adds 0 or 1, so these sums count files that hold such an element, and not
        // the elements themselves.
        withKeySwitch += keySwitch;
        withLeds += leds;
        extensionUnits += parser.Get_Hardwarelibrary_IsSupported(file, "EXTENSIONUNIT");
        extensionOptions += parser.Get_Hardwarelibrary_IsSupported(file, "EXTENSIONOPTION");
    }
    // These are lower limits, so further units can join the library without a change here.
    EXPECT_GE(withKeySwitch, 2);
    EXPECT_GE(withLeds, 5);
    EXPECT_GE(extensionUnits, 1);
    EXPECT_GE(extensionOptions, 1);
}

// The reader matches names at the start of a line, so a key behind a blank or tab would not be
// found. The check works on the raw bytes, because reading as text could hide a wrong line end.
TEST_F(SampleLibrary, FilesAreWindowsTextWithCrLfAndKeysInTheFirstColumn) {
    for (const QString& name : files()) {
        const QByteArray bytes = readBytes(folder + name);
        ASSERT_FALSE(bytes.isEmpty()) << name.toStdString();
        EXPECT_TRUE(bytes.endsWith("\r\n")) << name.toStdString();
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                // The index is tested first, so a line feed at the very start fails the check and
                // does not read in front of the array. The assertion ends the test at the first
                // bad line end instead of reporting every one.
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << name.toStdString() << " at " << i;
            }
        }
        for (const QByteArray& line : bytes.split('\n')) {
            EXPECT_FALSE(line.startsWith(' ') || line.startsWith('\t')) << name.toStdString();
        }
    }
}

// Ties the three sources together: the sizes in the description, the size of the picture and the
// pixels where the keys are said to be. A key moved in the file but not in the picture fails here.
TEST_F(SampleLibrary, PicturesExistInTheirSizesWithEveryKeyWhereTheFilePutsIt) {
    for (const QString& name : files()) {
        SCOPED_TRACE(name.toStdString());
        const QString file = folder + name;
        // The parser gives the bare file name, whatever folder the description mentions, so the
        // library's bitmap folder has to be put in front.
        const QString bitmapFile = clsHWCFileParser::BitmapFolder() + parser.Get_Bitmap(file);
        const std::optional<QImage> bitmap = clsGdiPlus().LoadPic(bitmapFile, true);
        ASSERT_TRUE(bitmap && !bitmap->isNull()) << bitmapFile.toStdString();
        EXPECT_EQ(bitmap->width(), parser.Get_BitmapWidth(file));
        EXPECT_EQ(bitmap->height(), parser.Get_BitmapHeight(file));
        EXPECT_TRUE(
            QFile::exists(clsHWCFileParser::PreviewFolder() + parser.Get_PreviewPicture(file)));
        // Legend strips are optional, and an empty name means that the unit has none. The bitmap
        // and the preview above are required.
        if (!parser.Get_LegendStrips(file).isEmpty()) {
            EXPECT_TRUE(QFile::exists(clsHWCFileParser::LegendStripsFolder() +
                                      parser.Get_LegendStrips(file)));
        }

        const std::vector<Element> elements = elementsOf(file);
        ASSERT_FALSE(elements.empty());
        // All pictures are brought into one format, so the pixel checks do not depend on how each
        // file stores its colours.
        const QImage image = bitmap->convertToFormat(QImage::Format_RGB32);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Element& e = elements[i];
            SCOPED_TRACE("key " + std::to_string(e.number));
            EXPECT_TRUE(image.rect().contains(e.rect));
            // Starting behind i compares each pair once and keeps an element from being compared
            // with itself.
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                EXPECT_FALSE(e.rect.intersects(elements[j].rect))
                    << "overlaps key " << elements[j].number;
            }
            // Computed by hand because QRect's right edge is left plus width less 1. For a left
            // edge of 10 and a width of 40 this gives 30, where center() would give 29.
            const QPoint middle(e.rect.left() + e.rect.width() / 2,
                                e.rect.top() + e.rect.height() / 2);
            // An element that is just an LED has no key cap, so its middle must be clearly green.
            // A key switch gets neither this check nor the one for caps.
            if (e.kind == "LEDONLY") {
                const QColor led = image.pixelColor(middle);
                EXPECT_GT(led.green(), led.red() + 50);
            } else if (e.kind != "KEYSWITCH") {
                // The key cap is light just inside its left edge; the bezel beside it is not.
                EXPECT_TRUE(isLight(image.pixel(e.rect.left() + 4, middle.y())));
                // For a left edge at 20 the two checks look at columns 24 and 17. A key must
                // therefore keep at least three pixels from the left border of the picture.
                EXPECT_FALSE(isLight(image.pixel(e.rect.left() - 3, middle.y())));
            }
        }
    }
}

TEST_F(SampleLibrary, FitsTheTargetSystemsAndTheExtensionOptionItsMainPanel) {
    const clsTargetSystem ts;
    const QString tolex = QStringLiteral("Tolex 14");
    ASSERT_EQ(ts.CountDevices(tolex), 2);
    // Devices are counted from 1. The position gives the device's ID, and the ID in turn gives the
    // description file of its built-in panel.
    for (std::int32_t i = 1; i <= 2; ++i) {
        const QString builtIn = ts.DeviceFixedPanelHWCFile(tolex, ts.DeviceID(tolex, i));
        EXPECT_TRUE(QFile::exists(folder + builtIn)) << builtIn.toStdString();
        EXPECT_TRUE(parser.Get_Hardwarelibrary_IsSupported(folder + builtIn, "TOLEX"));
    }

    const QString option = folder + "EO-4K-KS.tvd";
    const QString main = folder + "CV4-121-32K.tvd";
    EXPECT_TRUE(parser.Get_MainPanel_IsSupported(option, main));
    // The counterpart to the line above: the option must refuse a panel that is not on its list,
    // not just accept the right one.
    EXPECT_FALSE(parser.Get_MainPanel_IsSupported(option, folder + "CV5-150-20K.tvd"));
    // The option's keys continue the main panel's numbering and fit its option slot.
    const auto mainElements = elementsOf(main);
    const auto optionElements = elementsOf(option);
    ASSERT_FALSE(optionElements.empty());
    // The expected number is the count of the main panel's keys plus one, which holds while those
    // are numbered from 1 without a gap. A main panel with 20 keys needs an option that starts at
    // KEY021.
    EXPECT_EQ(optionElements.front().number, static_cast<int>(mainElements.size()) + 1);
    // The start values lie outside the picture, so offsets that were not filled in would fail the
    // check below.
    std::int32_t x = -1, y = -1;
    ASSERT_EQ(parser.Get_ExtOptOffset(main, 1, x, y), 0);
    EXPECT_TRUE(QRect(0, 0, parser.Get_BitmapWidth(main), parser.Get_BitmapHeight(main))
                    .contains(QRect(x, y, parser.Get_BitmapWidth(option),
                                    parser.Get_BitmapHeight(option))));

    // The extension unit's left connector meets the panel's right one.
    const QString unit = folder + "EU-16K-L.tvd";
    EXPECT_TRUE(parser.IsTVDCV4(main));
    // The two types are the opposite sides 2 and 4, right and left. The offsets must be equal as
    // well, or the unit would sit shifted along the panel's edge.
    EXPECT_EQ(parser.Get_ExtensionConnectorType(main, 1), 2);
    EXPECT_EQ(parser.Get_ExtensionConnectorType(unit, 1), 4);
    EXPECT_EQ(parser.Get_ExtensionConnectorOffset(unit, 1),
              parser.Get_ExtensionConnectorOffset(main, 1));
}

// --- Validation ----------------------------------------------------------------------------

TEST(HWCFileValidation, GivesEachBrokenFileItsOwnCode) {
    // The root has to be the fixture folder, because the test for code 14 looks the file up in the
    // installation's target system.
    ScopedEnv root("TAVORA_ROOT", kFixtures);
    // A file with several faults gets the code of the test that fails first. The limit follows
    // from 8 keys for each register: 16 keys fit on 2 registers and give 0, 17 give 11. A missing
    // file answers 1, the same code as a missing order number.
    const struct {
        const char* file;
        std::int32_t code;
    } cases[] = {
        {"valid/Builtin.tvd", 0},
        {"valid/Panel16Keys.tvd", 0},                        // 16 keys on 2 registers: the limit
        {"invalid/code01-no-ordernumber-no-remarks.tvd", 1}, // the first failed test counts
        {"invalid/code02-german-remark-missing.tvd", 2},
        {"invalid/code04-no-revision.tvd", 4},
        {"invalid/code06-no-led-shift-register.tvd", 6},
        {"invalid/code07-no-key-shift-register.tvd", 7},
        {"invalid/code08-no-hardware-library.tvd", 8},
        {"invalid/code09-no-bitmap.tvd", 9},
        {"invalid/code10-no-bitmap-size.tvd", 10},
        {"invalid/code11-17-keys-on-2-registers.tvd", 11},
        {"invalid/code12-no-resolution.tvd", 12},
        {"invalid/code13-extension-unit-with-2-keywords.tvd", 13},
        {"invalid/code14/builtin.tvd", 14}, // "Builtin.tvd" in the target system: case counts
        {"invalid/code-1-key-shift-register-as-item.tvd", -1},
        {"invalid/no-such-file.tvd", 1},
    };
    const clsHWCFileParser parser{};
    for (const auto& c : cases) {
        EXPECT_EQ(parser.IsValidHWCFile(kFixtures + "/" + c.file), c.code) << c.file;
    }
    // The item form that validation refuses still reads.
    EXPECT_EQ(
        parser.Get_KeyShiftRegister(kFixtures + "/invalid/code-1-key-shift-register-as-item.tvd"),
        QStringLiteral("2"));
}

// The same two files are valid with the fixture root. With an empty root the built-in display
// loses the target system that names it, while the ordinary panel needs none, so code 14 depends
// on the installation and not on the file alone.
TEST(HWCFileValidation, RefusesEveryBuiltInDisplayWithoutTheTolexTargetSystem) {
    QTemporaryDir emptyRoot;
    ScopedEnv root("TAVORA_ROOT", emptyRoot.path());
    EXPECT_EQ(clsHWCFileParser().IsValidHWCFile(kFixtures + "/valid/Builtin.tvd"), 14);
    EXPECT_EQ(clsHWCFileParser().IsValidHWCFile(kFixtures + "/valid/Panel16Keys.tvd"), 0);
}

// --- Readers ---------------------------------------------------------------------------------

TEST(HWCFileReaders, ReadTextsItemsAndFileNames) {
    using Getter = QString (clsHWCFileParser::*)(const QString&) const;
    // Values come in two forms, as a named item such as "VERSION=2.3" or as plain text such as
    // "1.5", and the getters read both. A quoted text keeps its commas. File names lose their
    // folders with either kind of slash, and ".." leaves an empty name. A missing entry is an
    // empty text and no error.
    const struct {
        const char* lines;
        Getter get;
        const char* expected;
    } cases[] = {
        {"[DESCRIPTION]\nLONGNAME:Panel,ORDERNUMBER=\"P-1\"\n", &clsHWCFileParser::Get_Ordernumber,
         "P-1"},
        {"[DESCRIPTION]\nLONGNAME:Panel,P-2\n", &clsHWCFileParser::Get_Ordernumber, "P-2"},
        {"[DESCRIPTION]\nLONGNAME:Only a name\n", &clsHWCFileParser::Get_Ordernumber, ""},
        {"[DESCRIPTION]\nLONGNAME:Only a name\n", &clsHWCFileParser::Get_Longname, "Only a name"},
        {"[DESCRIPTION]\nREVISION:VERSION=2.3\n", &clsHWCFileParser::Get_Revision, "2.3"},
        {"[DESCRIPTION]\nREVISION:1.5\n", &clsHWCFileParser::Get_Revision, "1.5"},
        {"[DESCRIPTION]\nLONGNAME:x\n", &clsHWCFileParser::Get_Revision, ""},
        {"[DESCRIPTION]\n001REMARK:TEXT=\"Panel, 12 keys\"\n", &clsHWCFileParser::Get_001Remark,
         "Panel, 12 keys"},
        {"[DESCRIPTION]\n001REMARK:\"Quoted, whole\"\n", &clsHWCFileParser::Get_001Remark,
         "Quoted, whole"},
        {"[DESCRIPTION]\n049REMARK:Einfach, ganz\n", &clsHWCFileParser::Get_049Remark,
         "Einfach, ganz"},
        {"[DESCRIPTION]\nPICTURE:FILE=p.png\n", &clsHWCFileParser::Get_PreviewPicture, "p.png"},
        {"[DESCRIPTION]\nPICTURE:pics\\p2.png\n", &clsHWCFileParser::Get_PreviewPicture, "p2.png"},
        {"[DESCRIPTION]\nPICTURE:FILE=..\n", &clsHWCFileParser::Get_PreviewPicture, ""},
        {"[DESCRIPTION]\nBITMAP:NAME=CLS_1\n", &clsHWCFileParser::Get_ClassID, "CLS_1"},
        {"[DESCRIPTION]\nBITMAP:RAW\n", &clsHWCFileParser::Get_ClassID, "RAW"},
        {"[DESCRIPTION]\nLEGENDSTRIPS:../strips/l.png\n", &clsHWCFileParser::Get_LegendStrips,
         "l.png"},
        {"[PANEL]\nBITMAP:..\\..\\bitmaps\\u.bmp\n", &clsHWCFileParser::Get_Bitmap, "u.bmp"},
        {"[ZUKWIN]\nLEDSHIFTREGISTER:NLEDREGISTER=3\n", &clsHWCFileParser::Get_LEDShiftRegister,
         "3"},
        {"[ZUKWIN]\nKEYSHIFTREGISTER:4\n", &clsHWCFileParser::Get_KeyShiftRegister, "4"},
    };
    QTemporaryDir dir;
    const clsHWCFileParser parser{};
    for (const auto& c : cases) {
        const QString file = writeFile(dir, "r.tvd", c.lines);
        // The inner brackets are needed, since a call binds more tightly than the access through a
        // member pointer.
        EXPECT_EQ((parser.*c.get)(file), QString::fromLatin1(c.expected)) << c.lines;
    }
}

TEST(HWCFileReaders, ReadConnectorsUpToTheFirstGap) {
    QTemporaryDir dir;
    // Number 3 is left out on purpose, so that reading one connector and counting them give
    // different views of the same file.
    const QString file = writeFile(dir, "c.tvd",
                                   "[EXTUNITS]\n"
                                   "EXTCONNECTOR1:TOP,10\n"
                                   "EXTCONNECTOR2:bottom ,120\n"
                                   "EXTCONNECTOR4:0,5\n"
                                   "[EXTOPTIONS]\n"
                                   "EXTCONNECTOR1:30,40\n"
                                   "EXTCONNECTOR2:a,5\n");
    const QString word = writeFile(dir, "w.tvd", "[EXTUNITS]\nEXTCONNECTOR1:MIDDLE,x\n");
    const clsHWCFileParser parser{};
    // Words are read without regard to case or blanks, so "bottom " is type 3. The rest are
    // answers for bad input: 5 for the numbers 0 and 5, 6 for a connector missing from the file, 7
    // for a type given as 0, and 0 for an unknown word. An offset that cannot be read is -1.
    const struct {
        const QString* file;
        std::int32_t number, type, offset;
    } cases[] = {
        {&file, 1, 1, 10}, {&file, 2, 3, 120}, {&file, 3, 6, -1}, {&file, 4, 7, 5},
        {&file, 5, 5, -1}, {&file, 0, 5, -1},  {&word, 1, 0, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parser.Get_ExtensionConnectorType(*c.file, c.number), c.type) << c.number;
        EXPECT_EQ(parser.Get_ExtensionConnectorOffset(*c.file, c.number), c.offset) << c.number;
    }
    // Counting stops at the missing number 3, so connector 4 is not counted although it can be
    // read on its own.
    EXPECT_EQ(parser.CountExtensionConnectorsInHWCFile(file), 2);
    // The second option counts although its first offset is the letter a: the count asks whether
    // the entry is there, not whether its numbers can be read.
    EXPECT_EQ(parser.CountExtensionOptionsInHWCFile(file), 2);
    EXPECT_EQ(parser.CountExtensionConnectorsInHWCFile(dir.path() + "/missing.tvd"), 0);

    // The start value -7 appears nowhere in the file, so it shows whether an output was written.
    std::int32_t x = -7, y = -7;
    EXPECT_EQ(parser.Get_ExtOptOffset(file, 1, x, y), 0);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    x = y = -7;
    // The code is 2 for an offset that is no number, 1 for a missing entry and 3 for the number 5.
    // A failure leaves both outputs as they were, even y, whose text "5" could be read.
    EXPECT_EQ(parser.Get_ExtOptOffset(file, 2, x, y), 2);
    EXPECT_EQ(parser.Get_ExtOptOffset(file, 3, x, y), 1);
    EXPECT_EQ(parser.Get_ExtOptOffset(file, 5, x, y), 3);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
}

TEST(HWCFileReaders, ReadNumbersOfThePanelAndTheRegisters) {
    // Each register stands for 8 LEDs or 8 buttons, so 2 and 3 registers give 16 and 24. Width and
    // height are read separately: "wide,240" gives 0 and 240. A register count written as a named
    // item gives -1 here, although the text getter reads it.
    const struct {
        const char* lines;
        std::int32_t width, height, resolutionResult, leds, buttons;
    } cases[] = {
        {"[PANEL]\nBMPSIZE:320,240\nRESOLUTION:800,600\n[ZUKWIN]\nLEDSHIFTREGISTER:2\n"
         "KEYSHIFTREGISTER:3\n",
         320, 240, 0, 16, 24},
        {"[PANEL]\nBMPSIZE:wide,240\nRESOLUTION:800\n[ZUKWIN]\nKEYSHIFTREGISTER:NKEYREGISTER=3\n",
         0, 240, 2, -1, -1},
        {"[DESCRIPTION]\nLONGNAME:x\n", 0, 0, 1, -1, -1},
    };
    QTemporaryDir dir;
    const clsHWCFileParser parser{};
    for (const auto& c : cases) {
        const QString file = writeFile(dir, "n.tvd", c.lines);
        EXPECT_EQ(parser.Get_BitmapWidth(file), c.width) << c.lines;
        EXPECT_EQ(parser.Get_BitmapHeight(file), c.height) << c.lines;
        std::int32_t x = -1, y = -1;
        EXPECT_EQ(parser.Get_Resolution(file, x, y), c.resolutionResult) << c.lines;
        if (c.resolutionResult == 0) {
            EXPECT_EQ(x, 800);
            EXPECT_EQ(y, 600);
        } else {
            // In the row with "RESOLUTION:800" the first number is readable, but x must still keep
            // its start value, because the resolution is given as a pair or not at all.
            EXPECT_EQ(x, -1);
        }
        EXPECT_EQ(parser.CountLEDsInHWCFile(file), c.leds) << c.lines;
        EXPECT_EQ(parser.CountButtonsInHWCFile(file), c.buttons) << c.lines;
    }
}

TEST(HWCFileReaders, AnswerFlagsOfTheUnit) {
    // Just a value of 0, with or without blanks around it, forbids a further panel; "00", a word,
    // an empty value and a missing key allow it. Library names are compared as whole entries
    // without regard to case, so TX1 is not TX12. An empty [EXTUNITS] section does not make a
    // panel with connectors.
    const struct {
        const char* lines;
        bool furtherPanel, cv4, listsTx12;
    } cases[] = {
        {"[PANEL]\nFurtherPanelAllowed:0\n[ZUKWIN]\nHARDWARELIBRARY: tx12 , Corvex\n[EXTUNITS]\n"
         "EXTCONNECTOR1:RIGHT,4\n",
         false, true, true},
        {"[PANEL]\nFurtherPanelAllowed: 0 \n[ZUKWIN]\nHARDWARELIBRARY:CORVEX\n", false, false,
         false},
        {"[PANEL]\nFurtherPanelAllowed:00\n[ZUKWIN]\nHARDWARELIBRARY:TX12\n[EXTUNITS]\n", true,
         false, true},
        {"[PANEL]\nFurtherPanelAllowed:no\n[ZUKWIN]\nHARDWARELIBRARY:TX1\n", true, false, false},
        {"[PANEL]\nFurtherPanelAllowed:\n", true, false, false},
        {"[PANEL]\nBITMAP:x.bmp\n", true, false, false},
    };
    QTemporaryDir dir;
    const clsHWCFileParser parser{};
    for (const auto& c : cases) {
        const QString file = writeFile(dir, "f.tvd", c.lines);
        EXPECT_EQ(parser.IsFurtherPanelAllowed(file), c.furtherPanel) << c.lines;
        EXPECT_EQ(parser.IsTVDCV4(file), c.cv4) << c.lines;
        // The name asked for has blanks around it, so this also checks that the argument is
        // trimmed and not just the entries of the file.
        EXPECT_EQ(parser.Get_Hardwarelibrary_IsSupported(file, " TX12 "), c.listsTx12) << c.lines;
    }
    // A missing file gives the same answer as a missing key, so a caller cannot tell the two apart
    // here. The section check below can: it answers 2.
    EXPECT_TRUE(parser.IsFurtherPanelAllowed(dir.path() + "/missing.tvd"));
    EXPECT_EQ(parser.IsSectionAvailable(dir.path() + "/missing.tvd", "PANEL"), 2);
}

TEST(HWCFilePatterns, MatchLikeTheSupportedDevicesListAsks) {
    // A star takes any run of characters, even none, so "CV4-121-" matches "CV4-121-*", but
    // "CV4-121" lacks the hyphen. A question mark takes exactly one character and # one digit.
    // Empty brackets take nothing, a star in brackets is an ordinary character, and upper and
    // lower case differ.
    const struct {
        const char *text, *pattern;
        bool matches;
    } cases[] = {
        {"CV4-121-32K", "CV4-121-*", true},
        {"CV4-121", "CV4-121-*", false},
        {"CV4-121-", "CV4-121-*", true},
        {"CV4-12A-32K", "CV4-12?-32K", true},
        {"CV4-12-32K", "CV4-12?-32K", false},
        {"CV4", "CV#", true},
        {"CVX", "CV#", false},
        {"BS1214", "[A-C]*", true},
        {"DS1214", "[A-C]*", false},
        {"X1", "[!0-9]#", true},
        {"11", "[!0-9]#", false},
        {"A-B", "A[-]B", true},
        {"AB", "A[]B", true},
        {"A*B", "A[*]B", true},
        {"AxB", "A[*]B", false},
        {"", "*", true},
        {"", "", true},
        {"a", "A", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clsHWCFileParser::MatchesPattern(c.text, c.pattern), c.matches)
            << c.text << " like " << c.pattern;
    }
    // An unclosed bracket or a range that runs backwards throws, so a faulty pattern cannot be
    // mistaken for one that does not match.
    EXPECT_THROW(clsHWCFileParser::MatchesPattern("A", "[A"), InvalidPatternError);
    EXPECT_THROW(clsHWCFileParser::MatchesPattern("A", "[C-A]"), InvalidPatternError);
}

// MatchesPattern itself regards case, so the parser has to bring both the order number and the
// pattern into one case before it compares them.
TEST(HWCFilePatterns, ComparesTheMainPanelsOrderNumberWithoutRegardToCase) {
    QTemporaryDir dir;
    const QString main = writeFile(dir, "m.tvd", "[DESCRIPTION]\nLONGNAME:Main, cv4-121-32k \n");
    // The first entry fails and the search goes on to the second. There # takes the 2 of "121" and
    // the star takes "32k". The blanks around entry and order number do not count.
    const QString fits = writeFile(dir, "o.tvd", "[ZUKWIN]\nSUPPORTEDDEVICES:XX-*, Cv4-1#1-* \n");
    const QString other = writeFile(dir, "p.tvd", "[ZUKWIN]\nSUPPORTEDDEVICES:CV5-*\n");
    const QString broken = writeFile(dir, "b.tvd", "[ZUKWIN]\nSUPPORTEDDEVICES:[CV4\n");
    const QString none = writeFile(dir, "n.tvd", "[ZUKWIN]\nHARDWARELIBRARY:EXTENSIONOPTION\n");
    const clsHWCFileParser parser{};
    EXPECT_TRUE(parser.Get_MainPanel_IsSupported(fits, main));
    EXPECT_FALSE(parser.Get_MainPanel_IsSupported(other, main));
    EXPECT_FALSE(parser.Get_MainPanel_IsSupported(none, main));
    // The error from the pattern reaches the caller, who must be ready for it when the list comes
    // from a faulty file. A file without a list is a plain no.
    EXPECT_THROW(parser.Get_MainPanel_IsSupported(broken, main), InvalidPatternError);
}

// --- Writers ---------------------------------------------------------------------------------

TEST(HWCFileWriters, StampChangesOnlyTheHeaderAndTheRevisionLine) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/CV4-121-32K.tvd";
    ASSERT_TRUE(QFile::copy(kSampleRoot + "/Tavora/Hardware/Tvd/CV4-121-32K.tvd", file));
    const QByteArray before = readBytes(file);
    // The replacement further down changes nothing when its text is missing, so the line must be
    // known to be there before the expected bytes are built.
    ASSERT_TRUE(before.contains("\r\nREVISION:VERSION=1.3\r\n"));

    const clsHWCFileParser parser{};
    // The third text is empty and gives no line. The others become lines that start with a
    // semicolon, and one blank line parts them from the old content.
    EXPECT_EQ(parser.AddHeaderInformation(file, "Converted by the editor 4.20", "Date: 21.12.2024",
                                          "", "Notice"),
              0);
    // The revision is set after the header went in, so the line must be found behind it. The
    // numbers 0 and 5 become "0.5" in the plain form, which takes the place of the named item.
    EXPECT_EQ(parser.Set_Revision(file, 0, 5), 0);

    QByteArray expected =
        "; Converted by the editor 4.20\r\n; Date: 21.12.2024\r\n; Notice\r\n\r\n" + before;
    expected.replace("\r\nREVISION:VERSION=1.3\r\n", "\r\nREVISION:0.5\r\n");
    // Comparing the whole file and not just the values read back shows that no other byte changed,
    // line ends and order included.
    EXPECT_EQ(readBytes(file), expected);
    EXPECT_EQ(parser.Get_Revision(file), QStringLiteral("0.5"));
    EXPECT_EQ(parser.IsValidHWCFile(file), 0);
}

TEST(HWCFileWriters, LeaveTheFileIntactWhenTheWriteFails) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/u.tvd";
    ASSERT_TRUE(QFile::copy(kSampleRoot + "/Tavora/Hardware/Tvd/EU-16K-L.tvd", file));
    // The mode takes the right to write from everyone, the owner included, but leaves the file
    // readable for the comparison at the end. chmod needs the name in the file system's encoding.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    const QByteArray before = readBytes(file);
    const clsHWCFileParser parser{};
    // The writers are checked just for a result other than 0, so the test does not tie them to a
    // particular error code.
    EXPECT_NE(parser.Set_Revision(file, 9, 9), 0);
    EXPECT_NE(parser.Set_LongNameAndOrdernumber(file, "Other", "X-1"), 0);
    EXPECT_NE(parser.Set_DateTime(file, "today"), 0);
    // A line break would add lines of its own to the header.
    EXPECT_EQ(parser.AddHeaderInformation(file, "one\rtwo", "", "", ""), 1);
    // The bytes must be equal after all four attempts, so a writer that empties the file before it
    // fails would be noticed.
    EXPECT_EQ(readBytes(file), before);
}

TEST(HWCFileWriters, WriteTheOrderNumberSoThatItReadsBack) {
    QTemporaryDir dir;
    const QString file =
        writeFile(dir, "w.tvd", "[DESCRIPTION]\nLONGNAME:Old,ORDERNUMBER=\"O-1\"\n");
    const clsHWCFileParser parser{};
    // The order number holds a comma, which would split the value into one more column. It reads
    // back whole just when the writer puts it in quotes.
    ASSERT_EQ(parser.Set_LongNameAndOrdernumber(file, "Display panel", "CV4-121,32K"), 0);
    EXPECT_EQ(parser.Get_Longname(file), QStringLiteral("Display panel"));
    EXPECT_EQ(parser.Get_Ordernumber(file), QStringLiteral("CV4-121,32K"));
    // Without an order number the old one must go too. If the writer left it in place, the new
    // name would be paired with the number of another unit.
    ASSERT_EQ(parser.Set_LongNameAndOrdernumber(file, "Name only", ""), 0);
    EXPECT_EQ(parser.Get_Longname(file), QStringLiteral("Name only"));
    EXPECT_EQ(parser.Get_Ordernumber(file), QString());
    // The file has no DATETIME entry yet, so the writer has to add one to the section and not just
    // replace a value.
    ASSERT_EQ(parser.Set_DateTime(file, "21.12.2024 10:00:00"), 0);
    QString value;
    EXPECT_EQ(clsIniReader().ReadKey(file, "DESCRIPTION", "DATETIME", value, 1), 0);
    // The value itself contains colons, so the name must end at the first one and the rest must
    // come back uncut.
    EXPECT_EQ(value, QStringLiteral("21.12.2024 10:00:00"));
}

} // namespace

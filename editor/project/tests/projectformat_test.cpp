// Description.txt: the bytes of a two-channel description written out from the format's tables,
// the line-break and position rules, the key names, and reading settings and unit entries.
#include "project/projectformat.h"

#include "archivetestsupport.h"
#include "projecttestsupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tav::project {
namespace {

using editor::udtProjectSettings;

// The golden description (projecttestsupport.cpp) is a two-channel project as the INI writer
// leaves it: INFO, PROJECTSETTINGS in the table's order, LAYOUT, LEGENDSTRIPS (created by the
// first unit's strip, so it stands before LAYOUT1), LAYOUT1 with PANEL103; each new section
// after one empty line; every line ends CR LF; the notes "a" CR LF "b" stored as "a", LF, LF, "b";
// the user text keeps its ";".
using test::GoldenDescription;

// Only the fields that differ from their defaults are set. The ones left alone still get a line in
// the golden bytes, such as CPUBOARDID with nothing after the equals sign, so changing a default
// in udtProjectSettings can break the byte comparison.
udtProjectSettings GoldenSettings() {
    udtProjectSettings s;
    s.lngLayerMode = 1;
    s.strProjectNotes = "a\r\nb";
    s.strTargetSystem = "VD30 Box PC";
    s.lngPanelLockTime = 500;
    s.lngHPXEnabled = 1;
    s.strDeviceID = "VD30";
    // Slot n of the array is stored as LINKINTERFACEn, counted from 1. Slots 3 and 4 stay empty
    // here and are written as empty lines.
    s.strLinkInterface[1] = "DVI";
    s.strLinkInterface[2] = "HLX";
    s.strOutputFileMajorVersion = "01";
    s.strOutputFileMinorVersion = "02";
    // The literal is UTF-8, but the stored description holds this letter as the single byte E4.
    // The line therefore also checks the writer's conversion to a one-byte encoding, besides the
    // kept semicolon and the line break.
    s.strOutputFileUserInfo = QString::fromUtf8("line 1; with \u00e4\r\nline 2");
    return s;
}

// The parameters follow the order of the fields in a stored unit line: file, x, y, fixed as 0 or
// 1, type, lock mask, the four connected addresses, option file. The first golden unit reads
// 24,12,0,1,65534,0,0,0,0 and then an empty option, which is why the line ends with a comma.
udtProjectPanelEntry Entry(const char* file, int x, int y, bool fixed, int type, int mask,
                           std::array<std::int32_t, 4> connected, const char* option = "") {
    udtProjectPanelEntry e;
    e.strHwcFileName = file;
    e.lngPosX = x;
    e.lngPosY = y;
    e.bFixed = fixed;
    e.DeviceType = type;
    e.PanelLockGroup = mask;
    e.ConnectedPanel = connected;
    e.strExtOptHwcFileName = option;
    return e;
}

class DescriptionTest : public ::testing::Test {
protected:
    // Every call in a test uses the same path, so the loops below build a new reader after each
    // write instead of keeping one across cases. A failed write is reported but doesn't stop the
    // test.
    QString Write(const QByteArray& bytes) {
        const QString path = dir.path() + "/Description.txt";
        EXPECT_TRUE(test::WriteFile(path, bytes));
        return path;
    }
    QTemporaryDir dir;
};

// The calls alternate between layout sections and LEGENDSTRIPS on purpose. A key for a section
// that already exists must join that section, not open a second one, so STRIP002 to STRIP004 end
// up above LAYOUT1 although they are written after its first unit.
TEST_F(DescriptionTest, WriterGivesTheGoldenBytes) {
    DescriptionWriter w;
    // The last argument is the number of channels and comes out as LINKCONNECTORS=2.
    WriteProjectHeader(w, "Golden.tvp", GoldenSettings(), 2);
    w.WriteKey(LayoutSection(1), PanelKey(1, 1),
               FormatPanelEntry(Entry("CV4-121-32K.tvd", 24, 12, false, 1, 65534, {0, 0, 0, 0})));
    // Strip numbers run through the whole project, 1 to 4, while unit numbers start again at 1 in
    // each channel.
    w.WriteKey("LEGENDSTRIPS", StripKey(1), "cv4-121-32k-legend.png");
    // The links of channel 2 go both ways: connector 2 of unit 1 names unit 2, and connector 4 of
    // unit 2 names unit 1. The masks are 16 bits wide with one bit clear, 65533 being 65535
    // without bit 1 and 65531 being 65535 without bit 2.
    w.WriteKey(LayoutSection(2), PanelKey(2, 1),
               FormatPanelEntry(Entry("CV5-150-20K.tvd", 0, 0, true, 1, 65533, {0, 2, 0, 0})));
    w.WriteKey("LEGENDSTRIPS", StripKey(2), "cv5-150-20k-legend.png");
    w.WriteKey(LayoutSection(2), PanelKey(2, 2),
               FormatPanelEntry(Entry("EU-16K-L.tvd", 600, 0, false, 2, 65531, {0, 0, 0, 1})));
    w.WriteKey("LEGENDSTRIPS", StripKey(3), "eu-16k-l-legend.png");
    w.WriteKey(LayoutSection(2), PanelKey(2, 3),
               FormatPanelEntry(Entry("TX14-150-INT.tvd", 10, 400, false, 3, 65535, {0, 0, 0, 0},
                                      "EO-4K-KS.tvd")));
    w.WriteKey("LEGENDSTRIPS", StripKey(4), "tx14-150-int-legend.png");
    EXPECT_EQ(w.Bytes(), GoldenDescription);
}

TEST_F(DescriptionTest, ReaderGivesTheGoldenProjectBack) {
    const DescriptionReader r(Write(GoldenDescription));
    EXPECT_EQ(r.FileVersion(), QString("18"));
    EXPECT_EQ(r.ProjectName(), "Golden.tvp");
    udtProjectSettings s;
    std::int32_t channels = 0;
    QStringList warnings;
    r.ReadSettings(s, channels, warnings);
    // The golden file has empty LINKINTERFACE3, LINKINTERFACE4 and CPUBOARDID lines, so this also
    // shows that an empty text setting raises no warning.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('|').toStdString();
    const udtProjectSettings golden = GoldenSettings();
    EXPECT_EQ(s.strProjectNotes, golden.strProjectNotes);
    EXPECT_EQ(s.strOutputFileUserInfo, golden.strOutputFileUserInfo);
    EXPECT_EQ(s.lngLayerMode, 1);
    EXPECT_EQ(s.lngPanelLockTime, 500);
    EXPECT_EQ(s.strTargetSystem, golden.strTargetSystem);
    EXPECT_EQ(s.strDeviceID, "VD30");
    EXPECT_EQ(s.strLinkInterface, golden.strLinkInterface);
    EXPECT_EQ(s.strOutputFileMinorVersion, "02");
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(r.CountPanelEntries(1), 1);
    EXPECT_EQ(r.CountPanelEntries(2), 3);
    // A channel without a layout section counts as zero units.
    EXPECT_EQ(r.CountPanelEntries(3), 0);
    const auto third = r.PanelEntry(2, 3);
    ASSERT_EQ(third.status, PanelEntryRead::Status::Ok);
    EXPECT_EQ(third.entry,
              Entry("TX14-150-INT.tvd", 10, 400, false, 3, 65535, {0, 0, 0, 0}, "EO-4K-KS.tvd"));
    EXPECT_TRUE(r.PanelEntry(2, 1).entry.bFixed);
    EXPECT_EQ(r.LegendStrips(), (QStringList{"cv4-121-32k-legend.png", "cv5-150-20k-legend.png",
                                             "eu-16k-l-legend.png", "tx14-150-int-legend.png"}));
}

// Each case counts one warning per numeric setting that is missing, empty, unreadable or out of
// range. A missing or empty version text falls back silently: the fourth case has four bad numbers
// and an empty major version, and expects four warnings, not five.
TEST_F(DescriptionTest, SettingsTakeTheirDefaultsWhenMissingEmptyOrOutOfRange) {
    struct Case {
        const char* settings;
        std::int32_t layerMode, lockTime, hpx, channels;
        const char* major;
        int warnings;
    };
    // The second case holds the highest accepted values, layer mode 2, lock time 65535 and 4
    // channels. The third and fourth step just past them with 3, 65536 and 5, which give 0, 0 and
    // 1.
    const Case cases[] = {
        // No LAYERMODE after a project with lock time 500: the lock time is read on its own.
        {"PANELLOCKTIME=0\r\nHPXENABLED=1\r\n", 0, 0, 1, 1, "01", 2},
        {"LAYERMODE=2\r\nPANELLOCKTIME=65535\r\nHPXENABLED=0\r\nLINKCONNECTORS=4\r\n", 2, 65535, 0,
         4, "01", 0},
        {"LAYERMODE=3\r\nPANELLOCKTIME=-1\r\nHPXENABLED=x\r\nLINKCONNECTORS=5\r\n", 0, 0, 1, 1,
         "01", 4},
        {"LAYERMODE=\r\nPANELLOCKTIME=65536\r\nLINKCONNECTORS=\r\nOUTPUTFILEMAJORVERSION=\r\n", 0,
         0, 1, 1, "01", 4},
        {"LAYERMODE=1\r\nPANELLOCKTIME=12\r\nHPXENABLED=1\r\nOUTPUTFILEMAJORVERSION=07\r\n"
         "LINKCONNECTORS=2\r\n",
         1, 12, 1, 2, "07", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        const DescriptionReader r(Write(QByteArray("[PROJECTSETTINGS]\r\n") + c.settings));
        udtProjectSettings s;
        s.lngPanelLockTime = 500; // a previous project's value must not survive
        s.strOutputFileUserInfo = "previous";
        // Starts away from the default of 1, so a reader that left the argument untouched would
        // fail the cases without a usable LINKCONNECTORS.
        std::int32_t channels = 3;
        QStringList warnings;
        r.ReadSettings(s, channels, warnings);
        EXPECT_EQ(s.lngLayerMode, c.layerMode);
        EXPECT_EQ(s.lngPanelLockTime, c.lockTime);
        EXPECT_EQ(s.lngHPXEnabled, c.hpx);
        EXPECT_EQ(channels, c.channels);
        EXPECT_EQ(s.strOutputFileMajorVersion, c.major);
        EXPECT_EQ(s.strOutputFileMinorVersion, "00");
        EXPECT_EQ(s.strOutputFileUserInfo, "");
        EXPECT_EQ(warnings.size(), c.warnings) << warnings.join('|').toStdString();
    }
}

// A missing key gives no value at all, which differs from an unknown version: 19 and abc come back
// as they stand. FileVersion doesn't judge whether a version can be opened.
TEST_F(DescriptionTest, FileVersionIsReadAsText) {
    struct Case {
        const char* info;
        std::optional<QString> version;
    };
    for (const Case& c : {Case{"PROJECTNAME=x\r\n", std::nullopt}, Case{"FILEVERSION=17\r\n", "17"},
                          Case{"FILEVERSION=18\r\n", "18"}, Case{"FILEVERSION=19\r\n", "19"},
                          Case{"FILEVERSION=abc\r\n", "abc"}}) {
        SCOPED_TRACE(c.info);
        EXPECT_EQ(DescriptionReader(Write(QByteArray("[INFO]\r\n") + c.info)).FileVersion(),
                  c.version);
    }
}

TEST_F(DescriptionTest, UnitKeysAreTakenUpToTheFirstGap) {
    // PANEL003 is absent, so counting stops at 2 and PANEL004 is never reached. The second channel
    // starts its own numbering at PANEL101 in its own section.
    const DescriptionReader r(Write("[LAYOUT]\r\nPANEL001=A.tvd,1,2,0,1,65535,0,0,0,0,\r\n"
                                    "PANEL002=B.tvd,3,4\r\nPANEL004=D.tvd,5,6\r\n"
                                    "[LAYOUT1]\r\nPANEL101=C.tvd,0,0\r\n"));
    EXPECT_EQ(r.CountPanelEntries(1), 2);
    EXPECT_EQ(r.CountPanelEntries(2), 1);
    // Missing fields take their defaults.
    EXPECT_EQ(r.PanelEntry(1, 2).entry, Entry("B.tvd", 3, 4, false, 1, 65535, {0, 0, 0, 0}));
}

TEST(PanelEntry, BadFieldsTakeDefaultsAndABadPositionOrNameIsMalformed) {
    using S = PanelEntryRead::Status;
    struct Case {
        const char* value;
        S status;
        udtProjectPanelEntry entry;
    };
    // Only the name and the two coordinates can make a line malformed. In the long case type 9
    // becomes 1, mask z becomes 65535, the connected addresses -3 and q become 0, and the good
    // values 2 and 1 after them are kept. Folder parts are cut from both file names, and a name of
    // only two dots leaves nothing usable.
    const Case cases[] = {
        {"A.tvd,x,2", S::Malformed, {}},
        {"A.tvd,1,", S::Malformed, {}},
        {"../../etc/A.tvd,1,2", S::Ok, Entry("A.tvd", 1, 2, false, 1, 65535, {0, 0, 0, 0})},
        {"..,1,2", S::Malformed, {}},
        {"A.tvd,1,2,1,9,z,-3,q,2,1,sub/../Opt.tvd", S::Ok,
         Entry("A.tvd", 1, 2, true, 1, 65535, {0, 0, 2, 1}, "Opt.tvd")},
        {"\"A,b;c.tvd\",1,2,yes,2,7,0,0,0,0,", S::Ok,
         Entry("A,b;c.tvd", 1, 2, false, 2, 7, {0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const auto read = ParsePanelEntry(c.value);
        EXPECT_EQ(read.status, c.status);
        // What the entry holds after a malformed line isn't part of the contract, so it is
        // compared only for good lines.
        if (c.status == S::Ok) {
            EXPECT_EQ(read.entry, c.entry);
        }
    }
    // A quoted name survives the writer and the reader.
    const auto e = Entry("A,b;c.tvd", 1, 2, false, 2, 7, {0, 0, 0, 0});
    // The comma in the name would split the field, so this holds only while FormatPanelEntry puts
    // such a name in quotes.
    EXPECT_EQ(ParsePanelEntry(FormatPanelEntry(e)).entry, e);
}

TEST(LineBreaks, EncodeAndDecode) {
    struct Case {
        const char* text;
        const char* stored;
        const char* readBack;
    };
    // CR LF, a lone CR and a lone LF are each stored as two LF and read back as CR LF. The kind of
    // break is therefore lost, and only text that already uses CR LF returns unchanged.
    const Case cases[] = {
        {"a\r\nb", "a\n\nb", "a\r\nb"},
        {"a\nb", "a\n\nb", "a\r\nb"},
        {"a\rb", "a\n\nb", "a\r\nb"},
        {"\r\n\r\n", "\n\n\n\n", "\r\n\r\n"},
        {"end\r\n", "end\n\n", "end\r\n"},
        {"", "", ""},
        {"no break; semicolon", "no break; semicolon", "no break; semicolon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EncodeLineBreaks(c.text), QString(c.stored));
        EXPECT_EQ(DecodeLineBreaks(EncodeLineBreaks(c.text)), QString(c.readBack));
    }
    // A lone LF, as another writer may have stored it, keeps the character after it.
    EXPECT_EQ(DecodeLineBreaks("a\nb"), "a\r\nb");
    // LFs are paired from the left: the first two make one break and the third, left alone, makes
    // another.
    EXPECT_EQ(DecodeLineBreaks("a\n\n\nb"), "a\r\n\r\nb");
}

TEST(Positions, HalvesRoundToEven) {
    struct Case {
        std::int32_t stored, zoom;
        double scale;
        std::int32_t opened;
    };
    // The opened position is stored times zoom / 100 times scale, rounded once at the end. 15 at
    // 50 % is 7.5 and gives 8, 25 at 50 % is 12.5 and gives 12, and 10 at 150 % with scale 1.25 is
    // 18.75 and gives 19.
    for (const Case& c :
         {Case{15, 50, 1.0, 8}, Case{25, 50, 1.0, 12}, Case{5, 10, 1.0, 0}, Case{24, 100, 1.0, 24},
          Case{10, 150, 1.25, 19}, Case{-15, 50, 1.0, -8}}) {
        EXPECT_EQ(OpenedPosition(c.stored, c.zoom, c.scale), c.opened)
            << c.stored << " at " << c.zoom;
    }
    // Storing divides by the scale with the same rounding: 25 / 2 is 12.5 and gives 12, 27 / 2 is
    // 13.5 and gives 14.
    EXPECT_EQ(StoredPosition(25, 2.0), 12);
    EXPECT_EQ(StoredPosition(27, 2.0), 14);
    // A scale of zero leaves the position as it is instead of dividing by it.
    EXPECT_EQ(StoredPosition(30, 0.0), 30);
}

TEST(Names, KeyFilesAndKeysByChannelAndAddress) {
    struct Case {
        int channel, address;
        const char* keyFile;
        const char* section;
    };
    // The number is (channel - 1) * 100 + address in three digits, so channel 3 with address 12
    // gives 212. Address 100 would run into the next channel's numbers, so addresses outside 1 to
    // 99 give an empty name. The section depends on the channel alone and stays valid in those
    // cases.
    for (const Case& c :
         {Case{1, 1, "Panel001.bin", "LAYOUT"}, Case{2, 3, "Panel103.bin", "LAYOUT1"},
          Case{3, 12, "Panel212.bin", "LAYOUT2"}, Case{4, 99, "Panel399.bin", "LAYOUT3"},
          Case{1, 100, "", "LAYOUT"}, Case{5, 1, "", ""}, Case{1, 0, "", "LAYOUT"}}) {
        EXPECT_EQ(KeyFileName(c.channel, c.address), QString(c.keyFile));
        EXPECT_EQ(LayoutSection(c.channel), QString(c.section));
    }
    EXPECT_EQ(PanelKey(2, 3), "PANEL103");
    EXPECT_EQ(StripKey(3), "STRIP003");
    // 1000 no longer fits the three digits of the key, so the result is empty.
    EXPECT_EQ(StripKey(1000), "");
}

} // namespace
} // namespace tav::project

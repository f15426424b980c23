// The shared routines: bit rules of the lock masks, LED names and the target system box.
#include "windowstestsupport.h"

#include <editorwindows/sharedroutines.h>
#include <element/helpscale.h>

#include <QComboBox>

#include <climits>
#include <optional>

namespace tav::editor::testing {
namespace {

// Pins down the shared helper functions with tables of inputs and expected results: the mask bits,
// the LED names, the DPI scale and the target system pictures. The last test joins several of them
// by filling a combo box from a copied installation, which shows how a system without a picture is
// reported and left out. Tests that need language strings, dialogs or an installation folder run
// on the shell fixture, the others stand alone.
TEST(SharedRoutines, BitRulesAt30_31And32) {
    struct Case {
        std::int32_t value;
        std::int32_t bit;
        std::int32_t setResult;
        std::int32_t afterSet;
        bool isSet;
        std::int32_t afterClear;
    };
    // SetBit returns 0 for bits 0 to 30 and 1 when it refuses, leaving the value as it was. Bit 31
    // is refused by SetBit alone: IsBitSet still sees it in -1, and ClearBit turns -1 into
    // INT_MAX. Bits -1 and 32 read as not set and clear nothing.
    const Case cases[] = {
        {0, 0, 0, 1, false, 0},
        {0, 30, 0, 0x40000000, false, 0},
        {0x40000001, 30, 0, 0x40000001, true, 1},
        {0, 31, 1, 0, false, 0},
        {-1, 31, 1, -1, true, INT_MAX},
        {INT_MIN, 31, 1, INT_MIN, true, 0},
        {-1, 32, 1, -1, false, -1},
        {5, -1, 1, 5, false, 5},
    };
    for (const Case& c : cases) {
        std::int32_t value = c.value;
        EXPECT_EQ(SetBit(value, c.bit), c.setResult) << c.value << " bit " << c.bit;
        EXPECT_EQ(value, c.afterSet) << c.value << " bit " << c.bit;
        EXPECT_EQ(IsBitSet(c.value, c.bit), c.isSet) << c.value << " bit " << c.bit;
        // SetBit may have changed the value; in the first case ClearBit would otherwise start from
        // 1 instead of 0.
        value = c.value;
        ClearBit(value, c.bit);
        EXPECT_EQ(value, c.afterClear) << c.value << " bit " << c.bit;
    }
}

class SharedRoutinesTest : public ShellTest {};

TEST_F(SharedRoutinesTest, LedNamesFromMinus1To15) {
    // The index is the LED type. The ids don't simply count up: types 0 and 1 are 10401 and 10400,
    // and type 14 jumps to 10961.
    const int ids[15] = {10401, 10400, 10402, 10403, 10404, 10405, 10406, 10407,
                         10408, 10409, 10410, 10411, 10412, 10413, 10961};
    const tav::model::clsLanguage language;
    EXPECT_EQ(LedType2DescrStr(-1), QString());
    EXPECT_EQ(LedType2DescrStr(15), QString());
    for (int type = 0; type <= 14; ++type) {
        EXPECT_EQ(LedType2DescrStr(type), language.LoadLanguageStringX(ids[type])) << type;
        // Without this check, two missing strings would compare equal and pass.
        EXPECT_FALSE(LedType2DescrStr(type).isEmpty()) << type;
    }
}

TEST_F(SharedRoutinesTest, DpiAndItsScale) {
    tav::element::OverrideScreenDpi(144);
    EXPECT_EQ(GetFontDPI(), 144);
    // The scale is relative to 96 DPI: 144 / 96 = 1.5.
    EXPECT_DOUBLE_EQ(GetFontDPIScaleFactor(), 1.5);
    tav::element::OverrideScreenDpi(96);
    EXPECT_DOUBLE_EQ(GetFontDPIScaleFactor(), 1.0);
    // Takes the override back, so that it does not stay in force after this test.
    tav::element::OverrideScreenDpi(std::nullopt);
}

TEST(SharedRoutines, PictureKeyByDeviceFamily) {
    const struct {
        std::int32_t family;
        const char* key;
    } cases[] = {{6, "VD30"},  {7, "TX14"},  {9, "BS1214"}, {10, "LM45"}, {12, "VD30"},
                 {16, "BS16"}, {21, "VD60"}, {25, "VD60"},  {26, "TX22"}, {8, ""},
                 {14, ""},     {27, ""},     {0, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(TargetSystemPictureKey(c.family), QLatin1String(c.key)) << c.family;
    }
    EXPECT_FALSE(TargetSystemPicture(QStringLiteral("VD60")).isNull());
    EXPECT_TRUE(TargetSystemPicture(QString()).isNull());
}

TEST_F(SharedRoutinesTest, TheTargetSystemBoxLeavesOutAFamilyItDoesNotOffer) {
    // The installation's systems and one of family 8.
    const fs::path root = home() / "install";
    // Works on a copy, so the added system file never reaches the source data.
    fs::copy(TAV_SOURCE_DATA_DIR, root, fs::copy_options::recursive);
    writeFile(root / "Tavora" / "Targetsystems" / "Family Eight.tsy",
              "[HEADER]\r\nDESCRIPTIONUK=Eight\r\n[CONFIG]\r\nDEVICEFAMILY=8\r\n");
    setInstallationRoot(root);
    QComboBox box;
    FillTargetSystemImageCombo(box);
    QStringList names;
    for (int i = 0; i < box.count(); ++i) {
        names << box.itemText(i);
        EXPECT_FALSE(box.itemIcon(i).isNull()) << i;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("BS1214 Operator Panel"),
                                  QStringLiteral("Lumo 45 Handheld"), QStringLiteral("Tolex 14"),
                                  QStringLiteral("VD30 Box PC")}));
    // The data counts every system of the installation, the left-out one too.
    EXPECT_EQ(box.itemData(0).toString(), QStringLiteral("TARGETSYSTEM1"));
    // Four rows, yet the last one carries number 5, so a row index can't be used to work out the
    // system's number.
    EXPECT_EQ(box.itemData(3).toString(), QStringLiteral("TARGETSYSTEM5"));
    EXPECT_EQ(box.currentIndex(), 0);
    // One message for the one system left out; the test stops otherwise, because entry 0 is read
    // next.
    ASSERT_EQ(dialogs().asked().size(), 1U);
    EXPECT_EQ(dialogs().asked()[0].text,
              tav::model::clsLanguage().LoadLanguageStringX(162) + QStringLiteral("Family Eight"));
    EXPECT_EQ(dialogs().asked()[0].icon, tav::dialogs::Icon::Information);
}

} // namespace
} // namespace tav::editor::testing

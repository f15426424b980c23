// The key file: bytes of two keys written out from the record table (30 records of 3000 bytes
// per key), read back into the same records, and files that end early.
#include "project/keyfile.h"

#include <gtest/gtest.h>

namespace tav::project {
namespace {

using element::udtZukBaseElement_ScanCodeInfo;

void putInt(QByteArray& b, int at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    }
}

void putText(QByteArray& b, int at, const QByteArray& text) {
    for (int i = 0; i < text.size(); ++i) {
        b[at + i] = text[i];
    }
}

// Two keys as the record table lays them out: integers little-endian at the record starts,
// code sequences of 89 bytes and a 32-bit NextValue, strings of 2000 blank-padded characters,
// zero filler.
QByteArray HandWrittenTwoKeys() {
    QByteArray b(180000, '\0');
    for (int key = 0; key < 2; ++key) {
        const int base = key * 90000;
        for (int record = 16; record <= 24; ++record) { // records 17-25: the nine strings
            for (int i = 0; i < 2000; ++i) {
                b[base + record * 3000 + i] = ' ';
            }
        }
    }
    // key 1
    putInt(b, 0, 3);             // record 1: wizard type (Windows shortcut)
    putInt(b, 3000, 0x01020304); // record 2: button hardware number
    putInt(b, 6000, 7);          // record 3: LED hardware number
    putInt(b, 9000, -1);         // record 4: key hardware number
    putInt(b, 12000, 12);        // record 5: LED type layer 1 (alarm)
    putInt(b, 21000, 13);        // record 8: LED type layer 4 (none)
    b[24000] = '\xFF';           // record 9: layer 1 press codes
    b[24001] = '\x1C';
    b[24002] = '\xFF';
    putInt(b, 24089, 2);        // its NextValue
    b[27000 + 1] = '\x9C';      // record 10: layer 1 release codes
    putInt(b, 27089, 88);       // NextValue at the last index
    putText(b, 48000, "Enter"); // record 17: layer 1 press string
    putText(b, 60000,
            "\x8B"
            "E"); // record 21: layer 1 release string, make mark in 1252
    putText(b, 72000, "Note; with semicolon");
    // key 2
    putInt(b, 90000 + 0, 0);
    putInt(b, 90000 + 3000, 17);
    putInt(b, 90000 + 12000, 0); // hard disk LED
    b[90000 + 24000] = '\xFF';
    putInt(b, 90000 + 24089, 0);
    putText(b, 90000 + 48000, QByteArray(2000, 'x')); // a full 2000 characters
    putText(b, 90000 + 72000, "\xE4\xF6\xFC");        // umlauts in 1252
    return b;
}

std::vector<udtZukBaseElement_ScanCodeInfo> TwoKeys() {
    udtZukBaseElement_ScanCodeInfo k1;
    k1.enumWizardButtonType = element::WindowsShortCut;
    k1.lngButtonHardwareNumber = 0x01020304;
    k1.lngLedHardwareNumber = 7;
    k1.lngKeyHardwareNumber = -1;
    k1.lngLEDTypeLayer1 = element::AlarmLed;
    k1.lngLEDTypeLayer4 = element::LedNotEnabled;
    k1.strLayer1PressScanCode.Value[0] = 0xFF;
    k1.strLayer1PressScanCode.Value[1] = 0x1C;
    k1.strLayer1PressScanCode.Value[2] = 0xFF;
    k1.strLayer1PressScanCode.NextValue = 2;
    k1.strLayer1ReleaseScanCode.Value[1] = 0x9C;
    k1.strLayer1ReleaseScanCode.NextValue = 88;
    k1.strLayer1PressString = "Enter";
    k1.strLayer1ReleaseString = QString::fromUtf8("\u2039E");
    k1.strBaseElementNotes = "Note; with semicolon";

    udtZukBaseElement_ScanCodeInfo k2;
    k2.lngButtonHardwareNumber = 17;
    k2.strLayer1PressScanCode.Value[0] = 0xFF;
    k2.strLayer1PressString = QString(2000, 'x');
    k2.strBaseElementNotes = QString::fromUtf8("\u00e4\u00f6\u00fc");
    return {k1, k2};
}

TEST(KeyFile, WritesTheRecordTableByteForByte) {
    const auto keys = TwoKeys();
    const QByteArray written = EncodeKey(keys[0]) + EncodeKey(keys[1]);
    const QByteArray expected = HandWrittenTwoKeys();
    ASSERT_EQ(written.size(), expected.size());
    for (int offset : {0, 3000, 12000, 24000, 24089, 48000, 72000, 75000}) {
        for (int key = 0; key < 2; ++key) {
            const int at = key * 90000 + offset;
            EXPECT_EQ(written.mid(at, 4).toHex(), expected.mid(at, 4).toHex()) << "offset " << at;
        }
    }
    EXPECT_TRUE(written == expected);
}

TEST(KeyFile, ReadsTheRecordTableBackIntoTheRecords) {
    const QByteArray file = HandWrittenTwoKeys();
    const auto keys = TwoKeys();
    for (int k = 1; k <= 2; ++k) {
        const auto read = DecodeKey(file, k);
        ASSERT_TRUE(read.has_value());
        EXPECT_TRUE(*read == keys[static_cast<std::size_t>(k - 1)]) << "key " << k;
    }
    EXPECT_FALSE(DecodeKey(file, 3).has_value());
    EXPECT_FALSE(DecodeKey(file, 0).has_value());
}

TEST(KeyFile, StringsAreCutToTwoThousandAndTrimmedOfBlanks) {
    udtZukBaseElement_ScanCodeInfo key;
    key.strLayer2PressString = QString(2001, 'a');
    key.strLayer3ReleaseString = "  padded  ";
    key.strLayer4PressString = QString::fromUtf8("\u4e2d");
    const auto read = DecodeKey(EncodeKey(key), 1);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->strLayer2PressString, QString(2000, 'a'));
    EXPECT_EQ(read->strLayer3ReleaseString, "padded");
    EXPECT_EQ(read->strLayer4PressString, "?");
}

TEST(KeyFile, AFileMayEndAfterTheLastUsedByteOfItsLastKey) {
    const QByteArray file = HandWrittenTwoKeys();
    struct Case {
        qsizetype size;
        bool secondKeyRead;
    };
    for (const Case& c : {Case{180000, true}, Case{90000 + 87004, true}, Case{90000 + 87003, false},
                          Case{90000, false}}) {
        SCOPED_TRACE(c.size);
        EXPECT_TRUE(DecodeKey(file.left(c.size), 1).has_value());
        EXPECT_EQ(DecodeKey(file.left(c.size), 2).has_value(), c.secondKeyRead);
    }
}

} // namespace
} // namespace tav::project

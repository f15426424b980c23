// Files as saved, byte for byte, against layouts written out from the format's tables.
#include "lytfixtures.h"

#include <ctime>
#include <functional>
#include <vector>

using namespace lyttest;

namespace {

// The local date as ten characters, such as 2000-01-01. strftime returns the length without the
// zero, which is the length the string needs.
std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    return std::string(buf, std::strftime(buf, sizeof buf, "%Y-%m-%d", &local));
}

class LytGolden : public LytTest {};

TEST_F(LytGolden, NewFilesOfOneAndSixteenPanels) {
    struct Case {
        int panels;
        std::size_t size;
        std::uint8_t checksum; // worked out by hand from the tables for the date 2000-01-01
    };
    // The sizes follow from 256 header bytes, 12544 per panel and 16 for the trailer: 256 + 12544
    // + 16 = 12816, and 256 + 16 * 12544 + 16 = 200976. Both rounds use the same path, so the
    // second creates over the file that the first saved and must find it emptied.
    for (const Case c : {Case{1, 12816, 0xA8}, Case{16, 200976, 0x99}}) {
        SCOPED_TRACE(c.panels);
        const std::string p = path("new.lyt");
        // Taken before the create, so that a run across midnight passes: the file's date may match
        // the day before or after the call.
        const std::string before = today();
        h = LytCreateFileA(p.c_str());
        ASSERT_NE(h, LYT_INVALID_HANDLE);
        EXPECT_NE(h, 0);
        // Nothing reaches the disk before the close.
        EXPECT_EQ(readFile(p), "");

        char date[32] = {};
        ASSERT_EQ(LytReadFileBuildDateA(h, date, sizeof date), 1);
        EXPECT_TRUE(date == before || date == today()) << date;
        // A created file has one panel without being asked. The expected bytes use the date just
        // read, whichever day it was.
        Golden created(1, date);
        // The round with one panel also saves the file as created, then reopens it, so the steps
        // below run on a reopened file here and on a new one in the other round.
        if (c.panels == 1) {
            ASSERT_EQ(LytCloseFile(h), 1);
            EXPECT_TRUE(sameBytes(created.sealed(), readFile(p)));
            h = LytOpenFileA(p.c_str());
            ASSERT_NE(h, LYT_INVALID_HANDLE);
        }

        ASSERT_EQ(LytWritePanelCount(h, static_cast<std::uint8_t>(c.panels)), 1);
        // A fixed date makes the bytes, and with them the checksum, the same on every day.
        ASSERT_EQ(LytWriteFileBuildDateA(h, "2000-01-01", 10), 1);
        ASSERT_EQ(LytCloseFile(h), 1);
        const std::string saved = readFile(p);
        EXPECT_EQ(saved.size(), c.size);
        EXPECT_TRUE(sameBytes(Golden(c.panels).sealed(), saved));
        // Checked against a constant as well, because the expected file takes its checksum from
        // the test's own helper, and an error shared by both would go unseen.
        EXPECT_EQ(static_cast<std::uint8_t>(saved.back()), c.checksum);
    }
}

// Every writer against the bytes the tables give it, in a file of three panels.
TEST_F(LytGolden, FieldWritesLandAtTheirBytes) {
    using Write = std::function<void(LytFileHandle)>;
    struct Patch {
        std::size_t at;
        std::string bytes;
    };
    struct Case {
        const char* what;
        Write write;
        std::vector<Patch> patches;
    };
    // A failed ASSERT leaves just this lambda, not the test, so the remaining steps of a case
    // still run.
    auto ok = [](std::int32_t r) { ASSERT_EQ(r, 1) << "error " << GetLastError(); };
    auto bytes = [](std::initializer_list<int> v) {
        std::string s;
        for (const int b : v) {
            s.push_back(static_cast<char>(b));
        }
        return s;
    };
    const std::int32_t pair[2] = {1, 1};
    std::int32_t bits15and8[16] = {};
    // Bits 15 and 8 make the mask 0x8100, which fills the high byte alone and so shows the byte
    // order.
    bits15and8[15] = bits15and8[8] = 1;
    const std::int32_t group[3] = {1, 0, 1};
    std::vector<Patch> ledPatches;
    for (int t = 0; t < 12; ++t) {
        // Each type gets its own value, 0x40 to 0x4B, so two types with swapped places would not
        // go unnoticed.
        ledPatches.push_back({layerAt(1, 2) + kLedByte[t], bytes({0x40 + t})});
    }
    std::string codes22;
    for (int i = 0; i < 22; ++i) {
        codes22.push_back(static_cast<char>(0xA1 + i));
    }
    const std::uint8_t five[5] = {1, 2, 3, 4, 5};

    // Offsets are absolute, and each patch lists just the bytes that differ from a blank file. The
    // count word of a key entry is press + 32 * release, low byte first: 3 and 2 give 0x43 0x00,
    // while 0 and 22 give 704 = 0x02C0, stored as 0xC0 0x02. The group {1, 0, 1} puts 0x0005 into
    // panels 0 and 2 and leaves the two bytes of panel 1 at zero.
    const std::vector<Case> cases = {
        {"user info", [&](auto f) { ok(LytWriteUserInfoA(f, "Panel A", 7)); }, {{39, "Panel A"}}},
        {"user info filling its field",
         [&](auto f) { ok(LytWriteUserInfoA(f, std::string(89, 'u').c_str(), 89)); },
         {{39, std::string(89, 'u')}}},
        {"user info, wide, Windows-1252",
         [&](auto f) { ok(LytWriteUserInfoW(f, u"Gr\u00FC\u00DFe \u20AC\u2030", 0)); },
         {{39, "Gr\xFC\xDF"
               "e \x80\x89"}}},
        {"version", [&](auto f) { ok(LytWriteFileVersionA(f, "02.07", 5)); }, {{8, "02.07"}}},
        {"version filling its field",
         [&](auto f) { ok(LytWriteFileVersionA(f, "123456", 6)); },
         {{8, "123456"}}},
        {"shorter version clears the rest",
         [&](auto f) {
             // Fills all six bytes first, so the five zeros expected after the 7 must come from
             // the second write.
             ok(LytWriteFileVersionA(f, "123456", 6));
             ok(LytWriteFileVersionA(f, "7", 1));
         },
         {{8, bytes({'7', 0, 0, 0, 0, 0})}}},
        {"version, wide",
         [&](auto f) { ok(LytWriteFileVersionW(f, u"03.10", 0)); },
         {{8, "03.10"}}},
        {"build date",
         [&](auto f) { ok(LytWriteFileBuildDateA(f, "2024-12-31", 10)); },
         {{19, "2024-12-31"}}},
        {"build date filling its field",
         [&](auto f) { ok(LytWriteFileBuildDateA(f, "ABCDEFGHIJK", 11)); },
         {{19, "ABCDEFGHIJK"}}},
        {"build date, wide",
         [&](auto f) { ok(LytWriteFileBuildDateW(f, u"1999-09-09", 0)); },
         {{19, "1999-09-09"}}},
        {"lock time, little-endian",
         [&](auto f) { ok(LytWritePanelLockTime(f, 0x1234)); },
         {{136, bytes({0x34, 0x12})}}},
        {"largest lock time",
         [&](auto f) { ok(LytWritePanelLockTime(f, 65535)); },
         {{136, bytes({0xFF, 0xFF})}}},
        {"key layer mode", [&](auto f) { ok(LytWriteKeyLayerMode(f, 2)); }, {{134, bytes({2})}}},
        {"lock masks, big-endian",
         [&](auto f) {
             // Each call sets the mask of one panel, so a pair of panels takes two calls.
             ok(LytWritePanelLockGroupEx(f, 0, pair, 2));
             ok(LytWritePanelLockGroupEx(f, 1, pair, 2));
         },
         {{144, bytes({0x00, 0x03, 0x00, 0x03})}}},
        {"lock mask high byte",
         [&](auto f) { ok(LytWritePanelLockGroupEx(f, 2, bits15and8, 16)); },
         {{148, bytes({0x81, 0x00})}}},
        {"lock group",
         [&](auto f) { ok(LytWritePanelLockGroup(f, group, 3)); },
         {{144, bytes({0x00, 0x05, 0x00, 0x00, 0x00, 0x05})}}},
        {"lock groups cleared",
         [&](auto f) {
             // Sets two masks so that there is something to clear. A null array with a count of 0
             // then zeroes them, and the saved file must equal a blank one.
             ok(LytWritePanelLockGroup(f, group, 3));
             ok(LytWritePanelLockGroup(f, nullptr, 0));
         },
         {}},
        {"LED number of every type",
         [&](auto f) {
             for (int t = 0; t < 12; ++t) {
                 ok(LytWriteSpecialLedNumber(f, 1, 2, t, static_cast<std::uint8_t>(0x40 + t)));
             }
         },
         ledPatches},
        {"panel locked LED, last panel and layer",
         [&](auto f) { ok(LytWriteSpecialLedNumber(f, 2, 3, 7, 0x11)); },
         {{layerAt(2, 3) + 3, bytes({0x11})}}},
        {"key switch numbers live in layer record 0",
         [&](auto f) {
             // Passed layer 3, the number still lands in record 0: index 8 is at 48 + 8 = 56.
             ok(LytWriteKeySwitchNumber(f, 1, 3, 8, 0x21));
             ok(LytWriteKeySwitchNumber(f, 1, 0, 0, 0x07));
         },
         {{layerAt(1, 0) + 56, bytes({0x21})}, {layerAt(1, 0) + 48, bytes({0x07})}}},
        {"key codes 3 and 2, last key",
         [&](auto f) { ok(LytWriteKeyScanCodes(f, 2, 3, 127, five, 3, 2)); },
         {{keyAt(2, 3, 127), bytes({0x43, 0x00, 1, 2, 3, 4, 5})}}},
        {"key codes 22 and 0",
         [&](auto f) {
             ok(LytWriteKeyScanCodes(f, 0, 0, 0,
                                     reinterpret_cast<const std::uint8_t*>(codes22.data()), 22, 0));
         },
         {{keyAt(0, 0, 0), bytes({0x16, 0x00}) + codes22}}},
        {"key codes 0 and 22",
         [&](auto f) {
             // Release codes alone start at the same place as press codes would, directly after
             // the count word.
             ok(LytWriteKeyScanCodes(f, 1, 1, 64,
                                     reinterpret_cast<const std::uint8_t*>(codes22.data()), 0, 22));
         },
         {{keyAt(1, 1, 64), bytes({0xC0, 0x02}) + codes22}}},
        {"rewritten key codes clear the tail",
         [&](auto f) {
             // 22 codes fill the entry, and the rewrite with two must leave the other 20 bytes
             // zero.
             ok(LytWriteKeyScanCodes(f, 0, 2, 5,
                                     reinterpret_cast<const std::uint8_t*>(codes22.data()), 22, 0));
             ok(LytWriteKeyScanCodes(f, 0, 2, 5, five, 1, 1));
         },
         {{keyAt(0, 2, 5), bytes({0x21, 0x00, 1, 2})}}},
    };

    // Every case starts from a new file of three panels and is compared whole, so a write that
    // also touches a byte outside its patches fails.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string p = path("fields.lyt");
        createWith(p, 3);
        c.write(h);
        ASSERT_EQ(LytCloseFile(h), 1);
        Golden expected(3);
        for (const Patch& patch : c.patches) {
            expected.put(patch.at, patch.bytes);
        }
        EXPECT_TRUE(sameBytes(expected.sealed(), readFile(p)));
    }
}

// A file of an older revision, opened for writing, is brought up to date.
TEST_F(LytGolden, RevisionUpgrade) {
    // One row per combination of the two header bytes at 128 and 129.
    struct Case {
        int flag, revision;
        bool readOnly;
        bool upgraded; // the undefined bytes become 0xFF, flag and revision 1 and 3
        int revisionInMemory;
    };
    // Flag 0 is upgraded whatever its revision, and flag 1 when the revision is below 2. Flag 1
    // with revision 2 needs no upgrade, but the revision becomes 3 in memory and reaches the disk
    // with the next save. Revision 4 is not lowered, flag 2 is left alone, and a read-only file is
    // not upgraded at all.
    const Case cases[] = {
        {0, 0, false, true, 3},  {0, 7, false, true, 3},  {1, 0, false, true, 3},
        {1, 1, false, true, 3},  {1, 2, false, false, 3}, {1, 3, false, false, 3},
        {1, 4, false, false, 4}, {2, 0, false, false, 0}, {0, 0, true, false, 0},
    };
    // Two counted panels whose undefined bytes hold 0, and a byte beside them that must stay.
    Golden old(2);
    old.put(128, {0, 0});
    for (int p = 0; p < 2; ++p) {
        for (int l = 0; l < 4; ++l) {
            old.put(layerAt(p, l) + 5, {0, 0, 0});
            // Four bytes are zeroed but three are undefined: byte 51 is the neighbour that has to
            // stay 0.
            old.put(layerAt(p, l) + 48, {0, 0, 0, 0});
        }
    }
    Golden upgraded = old;
    upgraded.put(128, {1, 3});
    for (int p = 0; p < 2; ++p) {
        for (int l = 0; l < 4; ++l) {
            upgraded.put(layerAt(p, l) + 5, {0xFF, 0xFF, 0xFF});
        }
        // Bytes 48 to 50 change in layer record 0 only; in the other three records they keep their
        // zeros. Bytes 5 to 7 change in all four.
        upgraded.put(layerAt(p, 0) + 48, {0xFF, 0xFF, 0xFF});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << c.flag << " revision " << c.revision
                                        << (c.readOnly ? " read-only" : ""));
        Golden input = old;
        input.put(128, {c.flag, c.revision});
        const std::string p = file("old.lyt", input.sealed());
        // Set in both cases, because the rounds share one file name.
        fs::permissions(p, c.readOnly ? fs::perms::owner_read : fs::perms::owner_all);

        // Opened and closed: only a real upgrade rewrites the file.
        open(p);
        std::int32_t modified = -1;
        ASSERT_EQ(LytFileIsModified(h, &modified), 1);
        EXPECT_EQ(modified, c.upgraded ? 1 : 0);
        ASSERT_EQ(LytCloseFile(h), 1);
        EXPECT_TRUE(sameBytes(c.upgraded ? upgraded.sealed() : input.sealed(), readFile(p)));
        // An upgraded file has already been saved with its new header, and a read-only one cannot
        // take the change that follows.
        if (c.upgraded || c.readOnly) {
            continue;
        }
        // Any change saves what the open made of the header in memory.
        open(p);
        // The lock time is 0 already, so this marks the file as modified without altering a field.
        ASSERT_EQ(LytWritePanelLockTime(h, 0), 1);
        ASSERT_EQ(LytCloseFile(h), 1);
        Golden saved = input;
        // The revision is the one byte that may differ: an input of 1 and 2 is saved as 1 and 3,
        // while 2 and 0 stays as it was.
        saved.put(129, {c.revisionInMemory});
        EXPECT_TRUE(sameBytes(saved.sealed(), readFile(p)));
    }
}

} // namespace

// Compiled files against bytes written out by hand from the file format and the encoding rules:
// a one-panel target, and a sixteen-panel target with units on three kinds of link channel. The
// build date is the only byte range the compiler does not choose; it is replaced by a fixed date
// and the checksum computed again here before the comparison.
#include "compilertestsupport.h"

#include <QDate>

#include <gtest/gtest.h>

namespace tav::compiler::test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using element::enumLedType;

constexpr std::size_t kHeader = 256;
constexpr std::size_t kBlock = 12544;
constexpr std::size_t kTrailer = 16;

// Writes text bytes at an offset.
void Put(Bytes& b, std::size_t at, std::string_view text) {
    for (char ch : text) {
        b.at(at++) = static_cast<std::uint8_t>(ch);
    }
}
void Put(Bytes& b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    for (std::uint8_t v : bytes) {
        b.at(at++) = v;
    }
}

std::uint8_t Checksum(const Bytes& b) {
    unsigned sum = 0;
    for (std::size_t i = 0; i + 1 < b.size(); ++i) {
        sum += b[i];
    }
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

// A file as a new one is: labels, revision, one blank block per panel, trailer.
Bytes NewFile(std::size_t panels, std::string_view date) {
    Bytes b(kHeader + panels * kBlock + kTrailer, 0);
    Put(b, 0, "Version:");
    Put(b, 8, "01.00");
    Put(b, 14, "Date:");
    Put(b, 19, date);
    Put(b, 30, "UserInfo:");
    b[128] = 1;
    b[129] = 3;
    b[130] = 1;
    for (std::size_t p = 0; p < panels; ++p) {
        std::fill_n(b.begin() + static_cast<long>(kHeader + p * kBlock), 256, 0xFF);
    }
    Put(b, kHeader + panels * kBlock, "ScanCodes..:  ");
    return b;
}

// The file's bytes with the build date replaced by `date` and the checksum made right again.
Bytes WithDate(QByteArray file, std::string_view date) {
    Bytes b(file.begin(), file.end());
    if (b.size() < 40) {
        return b;
    }
    std::fill_n(b.begin() + 19, 11, 0);
    Put(b, 19, date);
    b.back() = Checksum(b);
    return b;
}

// The offsets where two images differ, for a readable failure.
std::string Differences(const Bytes& actual, const Bytes& expected) {
    std::string out;
    if (actual.size() != expected.size()) {
        out += "size " + std::to_string(actual.size()) + " != " + std::to_string(expected.size());
    }
    int shown = 0;
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()) && shown < 20; ++i) {
        if (actual[i] != expected[i]) {
            char line[64];
            std::snprintf(line, sizeof line, "\n  @%zu: %02X != %02X", i, actual[i], expected[i]);
            out += line;
            ++shown;
        }
    }
    return out;
}

void ExpectFileIsValidAndDatedToday(const QByteArray& file) {
    ASSERT_GE(file.size(), 40);
    const Bytes b(file.begin(), file.end());
    EXPECT_EQ(b.back(), Checksum(b)) << "checksum";
    EXPECT_EQ(file.mid(19, 11),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1() + '\0');
}

constexpr std::string_view kDate = "2024-01-02";

// ---- One panel ----

class GoldenTest : public CompilerTest {
protected:
    // One unit on a panel monitor channel: a key, a key with LED whose codes do not release
    // every key they press, an LED and a key switch.
    void OnePanelProject() {
        SetProject(QStringLiteral("G1"), QStringLiteral("BS1214 Operator Panel"), 1);
        auto& settings = state.gudtProject.Settings;
        settings.strOutputFileMajorVersion = QStringLiteral("01");
        settings.strOutputFileMinorVersion = QStringLiteral("02");
        settings.strOutputFileUserInfo = QStringLiteral("Line A");
        settings.lngPanelLockTime = 5000;
        settings.lngLayerMode = 1;

        FakeUnit& unit = project.AddChannel(QStringLiteral("PANELMONITOR"))
                             .AddUnit(QStringLiteral("C:\\Tavora\\Hardware\\Tvd\\unit.tvd"), 65534);
        auto key = NewKey(element::Rect);
        key.lngButtonHardwareNumber = 5;
        key.strLayer1PressScanCode = Codes({0x1C});
        key.strLayer1ReleaseScanCode = Codes({0xF0, 0x1C});
        unit.keys.push_back(key);

        auto keyLed = NewKey(element::RectLed);
        keyLed.lngButtonHardwareNumber = 6;
        keyLed.lngLedHardwareNumber = 7;
        keyLed.strLayer1PressScanCode = Codes({0x12, 0x1C});
        keyLed.strLayer1ReleaseScanCode = Codes({0xF0, 0x1C});
        keyLed.lngLEDTypeLayer1 = element::CapsLockLed;
        keyLed.lngLEDTypeLayer2 = element::Layer2Led;
        unit.keys.push_back(keyLed);

        auto led = NewKey(element::Led);
        led.lngLedHardwareNumber = 11;
        led.lngLEDTypeLayer1 = element::PowerLed;
        unit.keys.push_back(led);

        auto keySwitch = NewKey(element::Key);
        keySwitch.lngKeyHardwareNumber = 20;
        keySwitch.lngKeyHardwareNumber1 = 21;
        unit.keys.push_back(keySwitch);
    }
};

TEST_F(GoldenTest, OnePanelFile) {
    OnePanelProject();
    ASSERT_EQ(Build(), 0);
    const QByteArray file = OutputBytes();
    ExpectFileIsValidAndDatedToday(file);

    Bytes expected = NewFile(1, kDate);
    Put(expected, 8, {'0', '1', '.', '0', '2', 0});
    Put(expected, 39, "Line A");
    expected[134] = 1;                // toggle
    Put(expected, 136, {0x88, 0x13}); // 5000 ms, little-endian
    Put(expected, 144, {0x00, 0x01}); // panel 0 locks only with itself, big-endian
    const std::size_t block = kHeader;
    expected[block + 1] = 6;      // layer 1, power LED (type 1): LED 11 / 2 = 5.5 -> 6
    expected[block + 13] = 4;     // layer 1, caps lock LED (type 9): 7 / 2 = 3.5 -> 4
    expected[block + 64 + 9] = 4; // layer 2, layer 2 LED (type 4)
    expected[block + 48] = 20;    // key switch numbers 0 and 1
    expected[block + 49] = 21;
    // Key entries of layer 1: count word (release << 5 | press), press then release bytes.
    Put(expected, block + 256 + 5 * 24, {0x41, 0x00, 0x1C, 0xF0, 0x1C});
    Put(expected, block + 256 + 6 * 24, {0x42, 0x00, 0x12, 0x1C, 0xF0, 0x1C});
    expected.back() = Checksum(expected);
    ASSERT_EQ(expected.size(), 12816u);
    EXPECT_EQ(expected.back(), 0xF8);

    const Bytes actual = WithDate(file, kDate);
    EXPECT_TRUE(actual == expected) << Differences(actual, expected);
    EXPECT_EQ(state.gudtProject.Data.blnCompiled, editor::kTrue);
    EXPECT_EQ(dialogs.readyWarnings, 1);
    EXPECT_EQ(warningCount, 1);
    // A successful build leaves the main window to the ready dialog.
    EXPECT_FALSE(mainWindow.enabled);
    EXPECT_EQ(dialogs.shown, 1);
    EXPECT_EQ(dialogs.unloaded, 1);
    EXPECT_EQ(dialogs.maximum, 512);
    EXPECT_EQ(dialogs.value, 512);
    EXPECT_EQ(FolderEntries(), QStringList{QStringLiteral("G1.lyt")});
}

TEST_F(GoldenTest, OnePanelListing) {
    OnePanelProject();
    ASSERT_EQ(Build(), 0);
    QStringList lines = {
        "<5600> G1",
        "",
        "\t<5511>" + OutputPath(),
        "",
        "\t<5611> Line A",
        "\t<5610> 01.02",
        "\t<5535> 5000ms",
        "\t<5537> 1",
        "\t<5536> <5403>",
        "",
        "\t<5538><10608>",
    };
    for (int layer = 1; layer <= 4; ++layer) {
        lines << ""
              << "\t\t<5604> " + QString::number(layer) << ""
              << "\t\t<5601> <5612>1, <5613>0, <5614>unit.tvd, "
                 "<10801>1/2/3/4/5/6/7/8/9/10/11/12/13/14/15"
              << ""
              << "\t\t<5608>"
              << "\t\t" + QString(81, u'-');
        if (layer == 1) {
            lines << "\t\t<5602> (001,005): 1C F0 1C"
                  << "\t\t<5602> (002,006): 12 1C F0 1C , LED=<10404>"
                  << "\t\t<5602> (003,011): LED=<10403>";
        } else {
            lines << "\t\t<5602> (001,005):"
                  << (layer == 2 ? QStringLiteral("\t\t<5602> (002,006): LED=<10407>")
                                 : QStringLiteral("\t\t<5602> (002,006):"))
                  << "\t\t<5602> (003,011):";
        }
        // Each layer counts its key switches on its own.
        lines << "\t\t<5602> (004,020): <2521> 1";
    }
    lines << ""
          << "1 <10764>"
          << ""
          << "\t<10763> <10608>, 1, 6, 1"
          << ""
          << "<5603>";
    ASSERT_EQ(lines.size(), 61);
    EXPECT_EQ(listing.text, "\r\n" + lines.join("\r\n"));
    EXPECT_EQ(listing.tabSelected, 1);
    // Header, each unit of each layer, and the end.
    EXPECT_EQ(listing.writes, 1 + 1 + 4 + 1);
}

// ---- Sixteen panels ----

TEST_F(GoldenTest, SixteenPanelFile) {
    SetProject(QStringLiteral("G2"), QStringLiteral("VD30 Box PC"), 3);
    // Each unit locks only with itself, as a new unit does: every bit but its own.
    const auto defaultMask = [](int p) { return 0xFFFF & ~(1 << p); };
    FakeChannel& monitors = project.AddChannel(QStringLiteral("PanelMonitor"));
    monitors.AddUnit(QStringLiteral("a.tvd"), defaultMask(0));
    FakeUnit& second = monitors.AddUnit(QStringLiteral("b.tvd"), defaultMask(1));
    auto enter = NewKey(element::Oval);
    enter.lngButtonHardwareNumber = 0;
    enter.strLayer3PressScanCode = Codes({0x5A});
    enter.strLayer3ReleaseScanCode = Codes({0xF0, 0x5A});
    second.keys.push_back(enter);

    FakeUnit& cv = project.AddChannel(QStringLiteral("CVLINK")).AddUnit("c.tvd", defaultMask(8));
    auto up = NewKey(element::OvalLed);
    up.lngButtonHardwareNumber = 127;
    up.lngLedHardwareNumber = 1;
    up.lngLEDTypeLayer4 = element::RunLed;
    up.strLayer4PressScanCode = Codes({0xE0, 0x75});
    up.strLayer4ReleaseScanCode = Codes({0xE0, 0xF0, 0x75});
    cv.keys.push_back(up);

    FakeUnit& intern =
        project.AddChannel(QStringLiteral("INTERN")).AddUnit("d.tvd", defaultMask(15));
    // The most one entry holds: 11 press and 11 release bytes.
    auto full = NewKey(element::Rect);
    full.lngButtonHardwareNumber = 64;
    full.strLayer1PressScanCode = ManyCodes(11);
    full.strLayer1ReleaseScanCode =
        Codes({0xF0, 0x1C, 0xF0, 0x1C, 0xF0, 0x1C, 0xF0, 0x1C, 0xF0, 0x1C, 0xF0});
    intern.keys.push_back(full);

    ASSERT_EQ(Build(), 0);
    const QByteArray file = OutputBytes();
    ExpectFileIsValidAndDatedToday(file);

    Bytes expected = NewFile(16, kDate);
    expected[130] = 16;
    Put(expected, 144 + 2 * 0, {0x00, 0x01});
    Put(expected, 144 + 2 * 1, {0x00, 0x02});
    Put(expected, 144 + 2 * 8, {0x01, 0x00});
    Put(expected, 144 + 2 * 15, {0x80, 0x00});
    const auto block = [](std::size_t p) { return kHeader + p * kBlock; };
    // Panel 1, layer 3 (index 2), key 0.
    Put(expected, block(1) + 256 + (128 * 2 + 0) * 24, {0x41, 0x00, 0x5A, 0xF0, 0x5A});
    // Panel 8: run LED (type 11, byte 15) of layer 4 is LED 1 / 2 = 0.5 -> 0; key 127.
    expected[block(8) + 3 * 64 + 15] = 0;
    Put(expected, block(8) + 256 + (128 * 3 + 127) * 24,
        {0x62, 0x00, 0xE0, 0x75, 0xE0, 0xF0, 0x75});
    // Panel 15, layer 1, key 64: 11 + 11 bytes.
    Bytes entry = {(11 << 5 | 11) & 0xFF, (11 << 5 | 11) >> 8};
    entry.insert(entry.end(), 11, 0x1C);
    for (std::uint8_t v : {0xF0, 0x1C, 0xF0, 0x1C, 0xF0, 0x1C, 0xF0, 0x1C, 0xF0, 0x1C, 0xF0}) {
        entry.push_back(v);
    }
    std::copy(entry.begin(), entry.end(),
              expected.begin() + static_cast<long>(block(15) + 256 + 64 * 24));
    expected.back() = Checksum(expected);
    ASSERT_EQ(expected.size(), 200976u);

    const Bytes actual = WithDate(file, kDate);
    EXPECT_TRUE(actual == expected) << Differences(actual, expected);
    // The full key is unbalanced (11 make codes, 6 break prefixes); nothing else warns.
    EXPECT_EQ(WarningLines(), QStringList{"\t<10763> <10610>, 1, 64, 1"});
    EXPECT_EQ(dialogs.maximum, 4 * 512);
}

TEST_F(GoldenTest, SixteenPanelListingNamesEachChannelAndPanelNumber) {
    SetProject(QStringLiteral("G2"), QStringLiteral("VD30 Box PC"), 3);
    project.AddChannel(QStringLiteral("PANELMONITOR")).AddUnit("a.tvd", 0xFFFE);
    project.AddChannel(QStringLiteral("CVLINK")).AddUnit("c.tvd", 0xFEFF);
    project.AddChannel(QStringLiteral("INTERN")).AddUnit("d.tvd", 0x7FFF);
    ASSERT_EQ(Build(), 0);
    const QStringList lines = listing.text.split("\r\n");
    QStringList channels;
    QStringList units;
    for (const QString& line : lines) {
        if (line.startsWith("\t<5538>")) {
            channels << line;
        }
        if (line.startsWith("\t\t<5601>") && !units.contains(line)) {
            units << line;
        }
    }
    EXPECT_EQ(channels, (QStringList{"\t<5538><10608>", "\t<5538><10609>", "\t<5538><10610>"}));
    EXPECT_EQ(units, (QStringList{
                         "\t\t<5601> <5612>1, <5613>0, <5614>a.tvd, "
                         "<10801>1/2/3/4/5/6/7/8/9/10/11/12/13/14/15",
                         "\t\t<5601> <5612>1, <5613>8, <5614>c.tvd, "
                         "<10801>0/1/2/3/4/5/6/7/9/10/11/12/13/14/15",
                         "\t\t<5601> <5612>1, <5613>15, <5614>d.tvd, "
                         "<10801>0/1/2/3/4/5/6/7/8/9/10/11/12/13/14",
                     }));
    EXPECT_EQ(lines.last(), "<5603>");
}

} // namespace
} // namespace tav::compiler::test

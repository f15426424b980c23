// The listing's cap: whole lines leave from the top, one per appended line, the first time only
// the leading line break.
#include "compiler/listingbuffer.h"

#include "compilertestsupport.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tav::compiler::test {
namespace {

TEST(ListingBufferTest, EveryLineFollowsALineBreak) {
    ListingBuffer buffer;
    buffer.Append("a");
    buffer.Append("");
    buffer.Append("bc");
    EXPECT_EQ(buffer.Text(), "\r\na\r\n\r\nbc");
    EXPECT_EQ(buffer.Length(), buffer.Text().size());
    buffer.Clear();
    EXPECT_EQ(buffer.Text(), "");
    buffer.Append("x\r\ny");
    EXPECT_EQ(buffer.Text(), "\r\nx\r\ny");
}

TEST(ListingBufferTest, CapDropsWholeLinesFromTheTop) {
    // Cap 10: "\r\n1111\r\n2222" is 12 characters.
    ListingBuffer buffer(10);
    buffer.Append("1111");
    buffer.Append("2222");
    EXPECT_EQ(buffer.Text(), "\r\n1111\r\n2222");
    buffer.Append("3333"); // the first trim takes only the leading break
    EXPECT_EQ(buffer.Text(), "1111\r\n2222\r\n3333");
    buffer.Append("4444");
    EXPECT_EQ(buffer.Text(), "2222\r\n3333\r\n4444");
    buffer.Append("5");
    EXPECT_EQ(buffer.Text(), "3333\r\n4444\r\n5");
    // 13 characters: above the cap, so the next line takes one more off.
    buffer.Append("6");
    EXPECT_EQ(buffer.Text(), "4444\r\n5\r\n6");
    buffer.Append("7"); // 10: at the cap, nothing goes
    EXPECT_EQ(buffer.Text(), "4444\r\n5\r\n6\r\n7");
    EXPECT_EQ(buffer.Length(), buffer.Text().size());
}

TEST_F(CompilerTest, LongListingKeepsItsNewestWholeLines) {
    SetProject(QStringLiteral("Big"), QStringLiteral("VD30 Box PC"), 1);
    FakeChannel& channel = project.AddChannel(QStringLiteral("PANELMONITOR"));
    auto key = NewKey(element::Rect);
    key.strLayer1PressScanCode = Codes({0x1C});
    key.strLayer1ReleaseScanCode = Codes({0xF0, 0x1C});
    for (int u = 0; u < 8; ++u) {
        FakeUnit& unit = channel.AddUnit("u.tvd", 0);
        for (int b = 0; b < 128; ++b) {
            key.lngButtonHardwareNumber = b;
            unit.keys.push_back(key);
        }
    }
    ASSERT_EQ(Build(), 0);
    EXPECT_LE(listing.text.size(), 62000 + 100);
    EXPECT_GT(listing.text.size(), 61000);
    EXPECT_TRUE(listing.text.endsWith("\r\n<5603>"));
    // The first line is whole: one of the listing's own lines.
    const QString first = listing.text.section("\r\n", 0, 0);
    static const QRegularExpression wholeLine(
        QStringLiteral(R"(^(\t\t<5602> \(\d{3},\d{3}\):( 1C F0 1C)?|\t\t<5601> .*, <10801><10802>|)"
                       R"(\t\t<5604> \d|\t\t<5608>|\t\t-{81}|)$)"));
    EXPECT_TRUE(wholeLine.match(first).hasMatch()) << first.toStdString();
    EXPECT_FALSE(listing.text.startsWith("\r\n"));
}

} // namespace
} // namespace tav::compiler::test

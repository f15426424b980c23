// The shared reading of target system and hardware description files against the INI reader
// itself: for every key, section and separator of a set of awkward files, and of files made at
// random from the pieces the reader's rules turn on, both give the same code and the same text.
// And a file changed between two calls is seen by the second, however it was changed.
#include "../src/inifilecache.h"

#include "common/inireader.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace fs = std::filesystem;
using tav::common::clsIniReader;
namespace detail = tav::model::detail;

namespace {

// Creates the folder under the build tree if it isn't there yet. Nothing clears it, so files from
// an earlier run stay until put() overwrites them.
fs::path folder() {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / "inifilecache";
    fs::create_directories(dir);
    return dir;
}

QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// next read sees all of it. Binary mode keeps lone CR and LF bytes as given. An existing file is
// rewritten in place and stays the same file to the system.
void put(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Every lookup both readers answer, compared.
void expectSameAnswers(const fs::path& file, const QStringList& sections, const QStringList& keys) {
    // Each file is read with both separators, so a line such as KEY001=a is also looked up where
    // '=' is no separator.
    for (const char separator : {':', '='}) {
        clsIniReader reader;
        reader.setSeparator(QString(QLatin1Char(separator)));
        for (const QString& section : sections) {
            for (const QString& key : keys) {
                // Both texts start from the same filled value, so a reader that empties the text
                // on a failed lookup differs from one that leaves it alone.
                QString expected = QStringLiteral("before");
                QString actual = QStringLiteral("before");
                const std::int32_t code = reader.ReadKey(q(file), section, key, expected, 1);
                EXPECT_EQ(detail::ReadKey(q(file), section, key, separator, actual), code)
                    << file << " [" << section.toStdString() << "] " << key.toStdString();
                EXPECT_EQ(actual, expected)
                    << file << " [" << section.toStdString() << "] " << key.toStdString();
            }
            EXPECT_EQ(detail::IsSectionAvailable(q(file), section),
                      reader.IsSectionAvailable(q(file), section))
                << file << " " << section.toStdString();
        }
    }
}

const QStringList kSections = {"",  "A",   "a",    "PANEL", "PANELKEYS", "ZUKWIN", " A ",
                               "B", "[A]", "NONE", "A]",    "x\u20ACy",  "Ü",      "DEVICES"};
// Several keys begin with another one: KEY001 and KEY0010, NAME and NAMEX. A lookup that compared
// only the beginning of a line would answer wrongly where the longer key stands first in the file.
const QStringList kKeys = {"",        "KEY",    "KEY001",   "key001", "KEY002",  "KEY0010",
                           "KEY1000", "KEY100", "PANEL",    "N",      "NAME",    "NAMEX",
                           "[B]",     "V",      "x\u20ACy", "É",      " KEY001", "DEVICEID001"};

TEST(IniFileCache, AwkwardFilesReadAsTheReaderReadsThem) {
    // The bytes are written as they stand: \x80 is the euro sign in Windows-1252 and \xC9 is É,
    // which the lists above ask for as Unicode text.
    const std::vector<std::string> files = {
        "",
        "\r\n",
        "[A]",
        "[A]\r\nKEY001:one\r\n",
        "; comment [A]\r\n[a]\r\nkey001 : \t one ; two \r\nKEY001:second\r\n[B]\r\nKEY001:b\r\n",
        "[A]\r\nKEY0010:ten\r\nKEY001:one\r\nKEY100:hundred\r\nKEY1000:thousand\r\n",
        "[A]\rKEY001=\"a;b\";c\rKEY002=\"\";x\rNAMEX=1\rNAME=2\r",
        "[A]\nKEY001:lone LF\nKEY002:same line\r\n",
        "[A]\r\nKEY001:\r\nKEY002:   \r\nKEY003: ; only comment\r\nKEY004:\"\"\r\n",
        "[A]\r\n[B]\r\nKEY001:b\r\n",
        "[A]\r\n[B]:x\r\nKEY001:after\r\n",
        "[PANELKEYS]\r\nKEY001:1\r\n[PANEL]\r\nBITMAP:x.bmp\r\n",
        "[A] trailing\r\n  KEY001:indented\r\nKEY001\r\nN\r\n",
        "[\xC9]\r\n\xC9:accent\r\n[x\x80y]\r\nx\x80y:euro\r\n",
        "[A]\r\nV:\"a\"\"b\";c\r\nKEY001:x\"y;z\r\nKEY002:\"open;still\r\n",
        "[A]\r\nKEY001:a\tb\t\r\nKEY002:\t\r\n[DEVICES]\r\nDEVICEID001=TX;note\r\n",
    };
    int n = 0;
    for (const std::string& content : files) {
        const fs::path file = folder() / ("awkward" + std::to_string(n++) + ".ini");
        put(file, content);
        expectSameAnswers(file, kSections, kKeys);
    }
}

TEST(IniFileCache, RandomFilesReadAsTheReaderReadsThem) {
    // The CR LF pair stands here three times among 31 pieces, so that line ends turn up more often
    // than other pieces.
    const std::vector<std::string> pieces = {
        "[A]",     "[a]",  "[B]",  "[PANEL]", "[PANELKEYS]", "KEY001", "KEY002", "key001",
        "KEY0010", "NAME", "N",    ":",       "=",           ";",      "\"",     " ",
        "\t",      "x",    "\r\n", "\r",      "\n",          "\r\n",   "\r\n",   ",",
        "\xC9",    "[",    "]",    "[B]:",    "V",           "1000",   "\x80"};
    // The fixed seed gives the same files on every run with the same standard library, so a
    // failure can be repeated.
    std::mt19937 random(20261226);
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 60);
    for (int i = 0; i < 150; ++i) {
        std::string content;
        for (int j = length(random); j > 0; --j)
            content += pieces[pick(random)];
        // One path serves all rounds, so a cached reading left over from the round before would
        // show as a difference too.
        const fs::path file = folder() / "random.ini";
        put(file, content);
        expectSameAnswers(file, kSections, kKeys);
        // EXPECT failures don't end the test. Stopping here prints the first failing content and
        // leaves it in random.ini.
        if (HasFailure()) {
            ADD_FAILURE() << "content: " << ::testing::PrintToString(content);
            break;
        }
    }
}

TEST(IniFileCache, MissingFoldersAndUnreadableFilesAnswerAsTheReader) {
    const fs::path dir = folder() / "kinds";
    fs::create_directories(dir / "folder.ini");
    expectSameAnswers(dir / "folder.ini", {"A"}, {"KEY001"});
    expectSameAnswers(dir / "missing.ini", {"A"}, {"KEY001"});
    expectSameAnswers(dir / "missing" / "below.ini", {"A"}, {"KEY001"});
}

TEST(IniFileCache, AChangedFileIsSeenByTheNextCall) {
    const fs::path file = folder() / "changing.ini";
    auto value = [&] {
        QString v;
        detail::ReadKey(q(file), QStringLiteral("A"), QStringLiteral("K"), ':', v);
        return v;
    };
    // Rewritten in place at once, with the same size and perhaps the same time stamp.
    put(file, "[A]\r\nK:1\r\n");
    EXPECT_EQ(value(), QStringLiteral("1"));
    // Both versions are 10 bytes long and the file is the same one, so neither size nor identity
    // gives the change away.
    put(file, "[A]\r\nK:2\r\n");
    EXPECT_EQ(value(), QStringLiteral("2"));

    // A file last changed long ago is kept across calls; any change of size, time or file is
    // seen.
    const utimbuf old{1000000000, 1000000000};
    ::utime(file.c_str(), &old);
    EXPECT_EQ(value(), QStringLiteral("2"));
    // The time stamp is put back to the old value, while the size grows from 10 to 11 bytes.
    put(file, "[A]\r\nK:33\r\n");
    ::utime(file.c_str(), &old);
    EXPECT_EQ(value(), QStringLiteral("33"));
    const fs::path other = folder() / "changing.new";
    // Same size and time stamp as the file it replaces; the rename puts a different file under the
    // old name.
    put(other, "[A]\r\nK:44\r\n");
    ::utime(other.c_str(), &old);
    fs::rename(other, file);
    EXPECT_EQ(value(), QStringLiteral("44"));
    fs::remove(file);
    // The lambda starts with a fresh string each time, so nothing of the earlier "44" can linger.
    EXPECT_EQ(value(), QString());

    // Inside one call the first reading serves.
    put(file, "[A]\r\nK:5\r\n");
    {
        const detail::ReadScope scope;
        EXPECT_EQ(value(), QStringLiteral("5"));
        put(file, "[A]\r\nK:6\r\n");
        EXPECT_EQ(value(), QStringLiteral("5"));
    }
    // The scope ended at the brace above, so this call has to look at the file again.
    EXPECT_EQ(value(), QStringLiteral("6"));
}

} // namespace

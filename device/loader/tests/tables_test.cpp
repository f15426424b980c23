// The loader's tables: the command line, the error texts, the time formats and the proposed save
// name.
#include "commandline.h"
#include "errortext.h"
#include "loaderdlg.h"
#include "loadertexts.h"
#include "transferdlg.h"

#include <gtest/gtest.h>

using namespace tav::loader;

namespace {

// Switches are read from the left, with blanks between them skipped. The first thing that is no
// known switch begins the path, and from there on the rest of the line is taken unchanged.
TEST(LoaderCommandLine, ScanTable) {
    struct Case {
        const char* line;
        bool usage, batch, cancelDisabled;
        const char* path;
    };
    // In "/batch" the scan takes /b and leaves "atch" as the path. Switches are case sensitive, so
    // "/B" already belongs to the path, and a /c behind a path is part of it too. A usage switch
    // clears what came before: "/b /?" reports no batch.
    const Case cases[] = {
        {"", false, false, false, ""},
        {"\\LYT.LYT", false, false, false, "\\LYT.LYT"},
        {"/b /c \\LYT.LYT", false, true, true, "\\LYT.LYT"},
        {"/b/c\\LYT.LYT", false, true, true, "\\LYT.LYT"},
        {"/c", false, false, true, ""},
        {"/c /b /c  ", false, true, true, ""},
        {"/x", false, false, false, "/x"},
        {"/B \\LYT.LYT", false, false, false, "/B \\LYT.LYT"},
        {"/b /?", true, false, false, ""},
        {"/c /h \\LYT.LYT", true, false, false, ""},
        {"/batch", false, true, false, "atch"},
        {"\"\\LYT.LYT\"", false, false, false, "\"\\LYT.LYT\""},
        {"/b   \t\\LYT.LYT", false, true, false, "\\LYT.LYT"},
        {"/b \\My File.lyt  ", false, true, false, "\\My File.lyt  "},
        {"\\a.lyt /c", false, false, false, "\\a.lyt /c"},
    };
    for (const Case& c : cases) {
        const CommandLine parsed = parseCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(parsed.usage, c.usage) << c.line;
        EXPECT_EQ(parsed.batch, c.batch) << c.line;
        EXPECT_EQ(parsed.cancelDisabled, c.cancelDisabled) << c.line;
        EXPECT_EQ(parsed.path.toStdString(), c.path) << c.line;
    }
}

// A single argument keeps its double and trailing blanks, which matter because blanks at the end
// belong to the path. Several arguments are joined with one blank each, and none at all gives an
// empty line.
TEST(LoaderCommandLine, OneArgumentArrivesUnchanged) {
    EXPECT_EQ(joinArguments({QStringLiteral("/b  \\LYT.LYT ")}), QStringLiteral("/b  \\LYT.LYT "));
    EXPECT_EQ(joinArguments({QStringLiteral("/b"), QStringLiteral("\\LYT.LYT")}),
              QStringLiteral("/b \\LYT.LYT"));
    EXPECT_EQ(joinArguments({}), QString());
}

TEST(LoaderErrorText, SystemFirstThenOwnTableThenNumber) {
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    const Case cases[] = {
        // 121 is read as 1460, which only the loader's table knows.
        {121, "This operation returned because the timeout period expired."},
        {1460, "This operation returned because the timeout period expired."},
        {1223, "The operation was canceled by the user."},
        {1306, "Two revision levels are incompatible."},
        {4319, "The device is not ready for use."},
        // Both know 8: the system's wording wins.
        {8, "Not enough memory resources are available to process this command."},
        {1167, "The device is not connected."},
        {7, "Error: 7"},
        {0, "Error: 0"},
        {4294967295u, "Error: 4294967295"},
    };
    for (const Case& c : cases) {
        // The code is printed as an unsigned number, so the highest value reads 4294967295 and not
        // -1. Code 0 gets no text of its own either.
        EXPECT_EQ(ErrorText(c.code).toStdString(), c.text) << c.code;
    }
}

TEST(LoaderTimeText, SplitsIntoHoursMinutesSeconds) {
    struct Case {
        std::int64_t seconds;
        const char* remaining;
        const char* required;
    };
    // Larger units appear only when needed, but then all smaller ones follow, even as 0: 3600
    // gives "1 hours 0 min. 0 sec.". 90061 is 86400 + 3600 + 60 + 1, and the day is dropped. 86400
    // has no hours left after the wrap and shows seconds only.
    const Case cases[] = {
        {0, "Remaining time: 0 sec.", "Required time: 0 sec."},
        {59, "Remaining time: 59 sec.", "Required time: 59 sec."},
        {60, "Remaining time: 1 min. 0 sec.", "Required time: 1 min. 0 sec."},
        {3599, "Remaining time: 59 min. 59 sec.", "Required time: 59 min. 59 sec."},
        {3600, "Remaining time: 1 hours 0 min. 0 sec.", "Required time: 1 hours 0 min. 0 sec."},
        // A day and more: the hours wrap at 24.
        {90061, "Remaining time: 1 hours 1 min. 1 sec.", "Required time: 1 hours 1 min. 1 sec."},
        {86400, "Remaining time: 0 sec.", "Required time: 0 sec."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(remainingTimeText(c.seconds).toStdString(), c.remaining) << c.seconds;
        EXPECT_EQ(requiredTimeText(c.seconds).toStdString(), c.required) << c.seconds;
    }
}

// The total is projected from the elapsed time and the percent in whole numbers, then the elapsed
// time is taken off and 1 added. Because of that 1 the estimate at 100 percent is 1 and not 0.
TEST(LoaderTimeText, RemainingEstimate) {
    EXPECT_EQ(remainingEstimate(2, 50), 3);   // 2 * 100 / 50 - 2 + 1
    EXPECT_EQ(remainingEstimate(3, 30), 8);   // 300 / 30 = 10, - 3 + 1
    EXPECT_EQ(remainingEstimate(10, 7), 133); // 1000 / 7 = 142 truncated
    EXPECT_EQ(remainingEstimate(5, 100), 1);
}

TEST(LoaderTexts, FormatAndTable) {
    // Numbers and texts come in two separate lists: %u takes from the first, %s from the second,
    // and %% gives a single percent sign.
    EXPECT_EQ(formatText(QStringLiteral("%u%% - %s"), {40}, {QStringLiteral("Download")}),
              QStringLiteral("40% - Download"));
    EXPECT_EQ(loaderText(1017),
              QStringLiteral("Key Configuration Files (*.lyt)|*.lyt|All Files (*.*)|*.*||"));
    // An unknown number gives an empty text and no error, so a missing entry would show only as a
    // blank in a dialog.
    EXPECT_TRUE(loaderText(4711).isEmpty());
    // Every text either Part uses is there.
    for (int n : {1016, 1017, 1052, 1063, 1088, 1089, 1090, 1091, 1092, 1098, 1099, 1100,
                  1113, 1114, 1115, 1123, 1124, 1125, 1126, 1127, 1128, 1130, 1135}) {
        // Not empty is therefore enough to prove that the entry exists; the wording is not checked
        // here.
        EXPECT_FALSE(loaderText(n).isEmpty()) << n;
    }
}

TEST(LoaderSaveName, DeviceTextCleanedForAFileName) {
    struct Case {
        const char16_t* info;
        const char* name;
    };
    // Path separators, the other characters Windows forbids in file names and control characters,
    // 0x7f among them, are dropped without a replacement. Dots stay, so the second case keeps four
    // of them in front of "etcpasswd". If nothing is left, the name is empty and gets no .lyt
    // either.
    const Case cases[] = {
        {u"Press 7", "Press 7.lyt"},
        {u"..\\..\\etc/passwd", "....etcpasswd.lyt"},
        {u"A:B*C?\"D\"<E>|F", "ABCDEF.lyt"},
        {u"Line\r\n2\t\x7f", "Line2.lyt"},
        {u"/\\", ""},
        {u"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(proposedSaveName(QString::fromUtf16(c.info)).toStdString(), c.name);
    }
}

} // namespace

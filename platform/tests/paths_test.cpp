/*
 * Takes file names apart and joins them, treating both slash and backslash as separators, and
 * finds folder entries without regard to case. Names that could lead out of a folder are turned
 * down.
 */
#include "platform/paths.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace tav::paths;

TEST(Paths, LastComponentAndBareNames) {
    EXPECT_EQ(lastComponent("C:\\a\\b.tvd"), "b.tvd");
    EXPECT_EQ(lastComponent("/x/y/b.tvd"), "b.tvd");
    EXPECT_EQ(lastComponent("a/b\\c"), "c");
    EXPECT_EQ(lastComponent("b.tvd"), "b.tvd");
    // A trailing separator leaves an empty last part, which is why safeName has no result for such
    // a path below.
    EXPECT_EQ(lastComponent("dir\\"), "");

    EXPECT_TRUE(isBareName("Unit 1.tvd"));
    for (std::string_view bad :
         {std::string_view(""), std::string_view("."), std::string_view(".."),
          std::string_view("a/b"), std::string_view("a\\b"), std::string_view("a\0b", 3)}) {
        EXPECT_FALSE(isBareName(bad)) << bad;
    }
    EXPECT_EQ(safeName("..\\..\\etc\\passwd"), "passwd");
    EXPECT_EQ(safeName("C:\\Bitmaps\\"), std::nullopt);
    EXPECT_EQ(safeName("x/.."), std::nullopt);
}

TEST(Paths, JoinAndTrailingSlash) {
    EXPECT_EQ(join("/data", "a.tsy"), "/data/a.tsy");
    EXPECT_EQ(join("/data/", "a.tsy"), "/data/a.tsy");
    EXPECT_EQ(join("/", "a"), "/a");
    EXPECT_EQ(withTrailingSlash("/data"), "/data/");
    EXPECT_EQ(withTrailingSlash("/data/"), "/data/");
    // An empty path stays empty, since adding a slash would turn it into the root folder.
    EXPECT_EQ(withTrailingSlash(""), "");
}

TEST(Paths, CaseInsensitiveSortedListingAndLookup) {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / "paths_lookup";
    fs::remove_all(dir);
    fs::create_directories(dir / "Sub");
    // The last two names differ just in case, so the test needs a case-sensitive file system.
    for (const char* n : {"b.tvd", "A.tvd", "c.TVD", "Panel.BMP", "panel.bmp"}) {
        std::ofstream(dir / n) << n;
    }
    EXPECT_EQ(listFolder(dir),
              (std::vector<std::string>{"A.tvd", "b.tvd", "c.TVD", "Panel.BMP", "panel.bmp"}));
    EXPECT_EQ(listFolder(dir, EntryKind::Folders), (std::vector<std::string>{"Sub"}));
    EXPECT_TRUE(listFolder(dir / "missing").empty());

    EXPECT_EQ(findInFolder(dir, "panel.bmp"), dir / "panel.bmp"); // exact wins
    EXPECT_EQ(findInFolder(dir, "PANEL.bmp"), dir / "Panel.BMP"); // first of the sorted listing
    EXPECT_EQ(findInFolder(dir, "C.tvd"), dir / "c.TVD");
    EXPECT_EQ(findInFolder(dir, "sub", EntryKind::Folders), dir / "Sub");
    EXPECT_EQ(findInFolder(dir, "sub", EntryKind::Files), std::nullopt);
    // Followed as a path this would reach A.tvd, but a lookup takes a bare name and nothing else.
    EXPECT_EQ(findInFolder(dir, "../paths_lookup/A.tvd"), std::nullopt);
    EXPECT_EQ(findInFolder(dir, "none"), std::nullopt);
}

// The add-hardware picture check and the copy into the library.
#include "library/addhardware.h"

#include "librarytestsupport.h"

#include "filesizelimit.h"

namespace tav::library::testing {
namespace {

// Low byte first, as BMP headers store numbers: 226 is 0xE2 and becomes E2 00 00 00.
std::string Le32(std::uint32_t v) {
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}
// High byte first, as PNG chunks store numbers: 226 becomes 00 00 00 E2.
std::string Be32(std::uint32_t v) {
    return {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
}
// The first bytes of a BMP and a PNG of that size, written out from the header layouts.
std::string Bmp(std::uint32_t w, std::uint32_t h) {
    // The written fields take 26 bytes and the zeros 28, together the 54 bytes of both headers.
    // Width starts at offset 18 and height at 22, so a cut at 20 bytes splits the width.
    return std::string("BM") + Le32(14 + 40) + Le32(0) + Le32(54) + Le32(40) + Le32(w) + Le32(h) +
           std::string(28, '\0');
}
std::string Png(std::uint32_t w, std::uint32_t h) {
    // The lengths 8 and 5 are given outright; without the 5 the text would end at its first zero
    // byte. Width starts at offset 16, so a cut at 18 bytes splits it.
    return std::string("\x89PNG\r\n\x1a\n", 8) + Be32(13) + "IHDR" + Be32(w) + Be32(h) +
           std::string("\x08\x02\x00\x00\x00", 5);
}

class AddHardwareTest : public LibraryTest {
protected:
    // Sources go to a folder outside the installation, so a file found in the library can only
    // have come from the copy.
    QString put(const std::string& name, const std::string& bytes) {
        writeFile(home() / "src" / name, bytes);
        return QString::fromStdString((home() / "src" / name).string());
    }
    fs::path library(const std::string& relative) const {
        return root() / "Tavora" / "Hardware" / relative;
    }
};

TEST_F(AddHardwareTest, SizeBMP) {
    // The extension, in either case, decides which format is expected: PNG bytes under a .bmp name
    // are no picture, while a header that ends too early is a read error. Size limits are not
    // judged here, as the 227 high picture is still read.
    const struct {
        const char* name;
        std::string bytes;
        std::int32_t result, width, height;
    } cases[] = {
        {"preview.bmp", Bmp(118, 226), kSizeRead, 118, 226},
        {"preview.png", Png(118, 226), kSizeRead, 118, 226},
        {"preview.PNG", Png(118, 226), kSizeRead, 118, 226},
        {"tall.bmp", Bmp(118, 227), kSizeRead, 118, 227},
        {"png-named.bmp", Png(118, 226), kNotAPicture, 0, 0},
        {"bmp-named.png", Bmp(118, 226), kNotAPicture, 0, 0},
        {"truncated.bmp", Bmp(118, 226).substr(0, 20), kReadError, 0, 0},
        {"truncated.png", Png(118, 226).substr(0, 18), kReadError, 0, 0},
        {"tiny.bmp", "BM", kReadError, 0, 0},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a call that leaves width and height untouched on a failure is
        // caught; they must become 0.
        std::int32_t w = -1, h = -1;
        EXPECT_EQ(SizeBMP(put(c.name, c.bytes), w, h), c.result) << c.name;
        EXPECT_EQ(w, c.width) << c.name;
        EXPECT_EQ(h, c.height) << c.name;
    }
    std::int32_t w = -1, h = -1;
    EXPECT_EQ(SizeBMP(QString::fromStdString((home() / "none.bmp").string()), w, h), kNoSuchFile);
}

// The picked pictures have other names than the description gives them, so the checks show which
// name wins. The description file itself keeps its own name.
TEST_F(AddHardwareTest, CopiesUnderTheDescriptionsNamesAndLeavesTheSourceAlone) {
    HardwareFiles files;
    files.tvd = put("MyUnit.tvd", "[DESCRIPTION]\r\n");
    files.preview = put("picked-preview.png", Png(118, 226));
    files.previewName = QStringLiteral("myunit.png");
    files.bitmap = put("picked.bmp", Bmp(300, 200));
    files.bitmapName = QStringLiteral("myunit.bmp");
    fs::permissions(home() / "src" / "picked.bmp", fs::perms::owner_read,
                    fs::perm_options::replace); // a source on a read-only medium
    const AddHardwareResult result = AddHardwareFiles(files);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(readFile(library("Tvd/MyUnit.tvd")), "[DESCRIPTION]\r\n");
    EXPECT_EQ(readFile(library("Preview/myunit.png")), Png(118, 226));
    EXPECT_EQ(readFile(library("Bitmap/myunit.bmp")), Bmp(300, 200));
    EXPECT_TRUE((fs::status(library("Bitmap/myunit.bmp")).permissions() & fs::perms::owner_write) !=
                fs::perms::none)
        << "the copy is writable";
    EXPECT_EQ(fs::status(home() / "src" / "picked.bmp").permissions() & fs::perms::all,
              fs::perms::owner_read)
        << "the source is unchanged";
}

TEST_F(AddHardwareTest, AFailedCopyLeavesNoNewDescriptionFile) {
    HardwareFiles files;
    files.tvd = put("Failing.tvd", "[DESCRIPTION]\r\n");
    // The bitmap has 54 + 4096 = 4150 bytes and breaks the 1024 limit, while the 15 bytes of the
    // description fit. The failure therefore comes from the picture, and the description must not
    // stay behind alone.
    files.bitmap = put("big.bmp", Bmp(300, 200) + std::string(4096, 'x'));
    files.bitmapName = QStringLiteral("big.bmp");
    AddHardwareResult result;
    {
        // The block ends the limit before the results are checked.
        const tav::testing::FileSizeLimit limit(1024);
        result = AddHardwareFiles(files);
    }
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(fs::exists(library("Tvd/Failing.tvd")));
    EXPECT_FALSE(fs::exists(library("Bitmap/big.bmp")));
}

TEST_F(AddHardwareTest, NamesThatAreNoPlainFileNamesAreRefusedBeforeAnyCopy) {
    // A parent path, the parent itself, a subfolder and an empty name. The backslash has to be
    // refused even on systems where it is an ordinary character in a file name.
    for (const char* name : {"../evil.bmp", "..", "sub\\evil.bmp", ""}) {
        HardwareFiles files;
        files.tvd = put("Evil.tvd", "[DESCRIPTION]\r\n");
        files.bitmap = put("b.bmp", Bmp(1, 1));
        files.bitmapName = QLatin1String(name);
        EXPECT_FALSE(AddHardwareFiles(files).ok) << name;
        // The description's own name is fine, so its absence shows that the bitmap name was
        // checked before the first copy.
        EXPECT_FALSE(fs::exists(library("Tvd/Evil.tvd"))) << name;
    }
}

} // namespace
} // namespace tav::library::testing

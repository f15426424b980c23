// Picture loading: each picture format, the empty picture, "no object" and the bitmap loader's
// error, by the name and size rules.
#include "model/clsgdiplus.h"

#include <QColor>
#include <QDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace tav::model;

namespace {

// The smallest GIF: one transparent pixel (Qt writes no GIF, so its bytes are given here).
const unsigned char OnePixelGif[] = {
    'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff,
    0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};

// GoogleTest builds a new fixture object for each test, so the files and the loader below are not
// shared between cases.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: CTest runs the cases of this program in parallel.
        folder = fs::path(TAV_TEST_BINARY_DIR) /
                 (std::string("pictures-") +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run left behind, so a file that must be missing really is
        // missing.
        fs::remove_all(folder);
        fs::create_directories(folder);
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(QColor(200, 30, 60));
        // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body instead of
        // running it on incomplete files.
        ASSERT_TRUE(image.save(path("panel.bmp"), "BMP"));
        ASSERT_TRUE(image.save(path("PANEL2.BMP"), "BMP"));
        ASSERT_TRUE(image.save(path("preview.png"), "PNG"));
        ASSERT_TRUE(image.save(path("photo.jpg"), "JPEG"));
        ASSERT_TRUE(image.save(path("bitmap-named.png"), "BMP")); // content decides, not the name
        bytes("dot.gif",
              std::string(reinterpret_cast<const char*>(OnePixelGif), sizeof OnePixelGif));
        // A PNG whose data stops after its signature and header start.
        static const char damagedPng[] = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x06";
        // The explicit length keeps the zero bytes inside the data and drops only the literal's
        // own terminator, which leaves 20 bytes ending after the width field.
        bytes("damaged.png", std::string(damagedPng, sizeof damagedPng - 1));
        bytes("damaged.bmp", "BM this is not a bitmap at all");
        bytes("nine.png", "123456789");
        bytes("ten.png", "1234567890");
        // A directory with a picture's name: the path exists but holds no image data.
        fs::create_directories(folder / "folder.png");
    }

    QString path(const char* name) const {
        return QString::fromStdString((folder / name).string());
    }
    // Binary mode keeps the line-end bytes of the PNG signature as given. The temporary stream
    // closes at the end of the statement, so the file is complete when the next line runs.
    void bytes(const char* name, const std::string& content) const {
        std::ofstream(folder / name, std::ios::binary) << content;
    }

    fs::path folder;
    clsGdiPlus gdi;
};

TEST_F(PictureTest, EachFormatLoadsWithItsSize) {
    struct Case {
        const char* name;
        bool bitmapLoader;
        QSize size;
    };
    const Case cases[] = {
        {"panel.bmp", true, {6, 4}},         {"panel.bmp", false, {6, 4}},
        {"PANEL2.BMP", true, {6, 4}},        {"PANEL2.BMP", false, {6, 4}},
        {"preview.png", false, {6, 4}},      {"preview.png", true, {6, 4}},
        {"photo.jpg", false, {6, 4}},        {"dot.gif", false, {1, 1}},
        {"bitmap-named.png", false, {6, 4}},
    };
    for (const Case& c : cases) {
        // The blanks around the path are deliberate: LoadPic has to ignore them on both sides.
        const auto picture = gdi.LoadPic("  " + path(c.name) + " ", c.bitmapLoader);
        ASSERT_TRUE(picture) << c.name;
        EXPECT_FALSE(picture->isNull()) << c.name;
        EXPECT_EQ(picture->size(), c.size) << c.name;
    }
    const auto png = gdi.LoadPic(path("preview.png"));
    ASSERT_TRUE(png);
    // Colour is checked on the PNG because that format is lossless; JPEG compression may shift the
    // values.
    EXPECT_EQ(png->pixelColor(2, 2), QColor(200, 30, 60));
}

TEST_F(PictureTest, FilesThatGiveNoPicture) {
    const char* names[] = {"damaged.png", "nine.png",    "ten.png",    "missing.png",
                           "folder.png",  "damaged.bmp", "missing.bmp"};
    // The call leaves the second argument out, so even damaged.bmp and missing.bmp give no picture
    // here. With true the same two names throw, as the next test shows.
    for (const char* name : names)
        EXPECT_EQ(gdi.LoadPic(path(name)), std::nullopt) << name;
}

TEST_F(PictureTest, TheBitmapLoaderFailsTheCall) {
    EXPECT_THROW(gdi.LoadPic(path("damaged.bmp"), true), PictureLoadError);
    EXPECT_THROW(gdi.LoadPic(path("missing.bmp"), true), PictureLoadError);
    // The upper-case ending must count as ".bmp" too.
    EXPECT_THROW(gdi.LoadPic(path("missing.BMP"), true), PictureLoadError);
    // Only names ending in ".bmp" take that path.
    EXPECT_EQ(gdi.LoadPic(path("missing.png"), true), std::nullopt);
}

TEST_F(PictureTest, EmptyNamesGiveTheEmptyPictureAndShortNamesNothing) {
    for (const QString& blank : {QString(), QString("   ")}) {
        const auto picture = gdi.LoadPic(blank);
        // An empty name gives an image object that is null, which differs from std::nullopt, the
        // answer for a file that gives no picture.
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->isNull());
    }
    // The short names work only as relative paths, so the test changes the working directory. That
    // directory belongs to the whole process and is put back at the end; the checks in between are
    // EXPECTs, which do not leave the test early.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(folder.string())));
    // The names have no extension to derive a format from, so it is passed explicitly.
    QImage(3, 3, QImage::Format_RGB32).save("abcd", "PNG");
    QImage(3, 3, QImage::Format_RGB32).save("abcde", "PNG");
    EXPECT_EQ(gdi.LoadPic("abcd"), std::nullopt); // four characters name no picture
    EXPECT_TRUE(gdi.LoadPic("abcde").has_value());
    QDir::setCurrent(previous);
}

} // namespace

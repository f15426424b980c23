/*
 * Opens web pages, help topics and documents through one opener, and checks which addresses reach
 * it. A RecordingLauncher stands in for that opener while it lives and collects the addresses, so
 * nothing starts on the desktop; the one test without it catches the address at QDesktopServices
 * instead. Each opening function returns whether it worked and fills an error text when it did
 * not.
 */
#include "platform/launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <gtest/gtest.h>

using namespace tav::launcher;

namespace {

// The macro is joined to the text next to it at compile time, so it has to be a string literal.
// The absolute path matters because the results are compared as whole file addresses.
QString freshDir(const QString& name) {
    QDir dir(QStringLiteral(TAV_TEST_BINARY_DIR "/launcher/") + name);
    dir.removeRecursively();
    dir.mkpath(QStringLiteral("."));
    return dir.absolutePath();
}

// ASSERT_TRUE needs a function returning void and leaves just this helper, so after a failure the
// calling test still runs on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<html></html>");
}

} // namespace

// Receives what QDesktopServices hands to the desktop for one scheme.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

TEST(Launcher, WebAddressesAreHttpOnlyAndDataIsEncoded) {
    // A segment is one piece of data: slash, question mark, hash and percent sign inside it are
    // encoded, so it cannot add a path level, a query or a fragment. An empty segment adds
    // nothing, not even a slash. The scheme is matched without regard to case, and both http and
    // https pass.
    const struct {
        const char* base;
        QStringList segments;
        const char* url; // "" when refused
    } cases[] = {
        {"https://www.example.com", {}, "https://www.example.com"},
        {"https://www.example.com",
         {"en", "product", "6AV 123-4"},
         "https://www.example.com/en/product/6AV%20123-4"},
        {"HTTP://www.example.com/base/",
         {"de", "a/../b?c=1#d%"},
         "http://www.example.com/base/de/a%2F..%2Fb%3Fc%3D1%23d%25"},
        {"https://www.example.com",
         {QString::fromUtf8("Grö\xc3\x9f"
                            "e"),
          ""},
         "https://www.example.com/Gr%C3%B6%C3%9Fe"},
        // A segment that is a dot segment would climb out of the base path once the address is
        // normalised: the address is refused. Dots inside a segment are data.
        {"https://www.example.com/en/product/", {".."}, ""},
        {"https://www.example.com/en/product/", {"..", ".."}, ""},
        {"https://www.example.com/en/product", {"."}, ""},
        {"https://www.example.com/en/", {"a", "..", "b"}, ""},
        {"https://www.example.com/en/", {"..."}, "https://www.example.com/en/..."},
        {"https://www.example.com/en/", {".x", "x."}, "https://www.example.com/en/.x/x."},
        {"file:///etc/passwd", {}, ""},
        {"javascript:alert(1)", {}, ""},
        {"JavaScript://www.example.com/%0Aalert(1)", {}, ""},
        {"ftp://www.example.com/", {}, ""},
        {"mailto:someone@example.com", {}, ""},
        {"//www.example.com/x", {}, ""},
        {"https://", {}, ""},
        {"www.example.com", {}, ""},
        {"", {}, ""},
    };
    RecordingLauncher recorder;
    std::vector<QUrl> expected;
    for (const auto& c : cases) {
        QString error;
        const bool opened = openWebPage(QString::fromUtf8(c.base), c.segments, &error);
        EXPECT_EQ(opened, *c.url != '\0') << c.base << " " << error.toStdString();
        if (*c.url != '\0') {
            EXPECT_EQ(
                webAddress(QString::fromUtf8(c.base), c.segments).toString(QUrl::FullyEncoded),
                QString::fromUtf8(c.url));
            // Only accepted addresses are gathered, in call order, for the comparison with the
            // recorder after the loop.
            expected.push_back(QUrl(QString::fromUtf8(c.url)));
        } else {
            EXPECT_FALSE(error.isEmpty()) << c.base;
        }
    }
    // Refused addresses never reach the opener.
    EXPECT_EQ(recorder.opened(), expected);
}

TEST(Launcher, DefaultOpenerHandsTheUrlToTheDesktopServices) {
    UrlCatcher catcher;
    // Qt looks the handler up by its name in text form when an address is opened, so open must
    // stay a slot of that name; a rename would still compile.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    EXPECT_TRUE(openWebPage(QStringLiteral("https://www.example.com"), {QStringLiteral("a b")}));
    // The registration is global and points at a local object, so it is removed before the ASSERT
    // below could end the test and destroy the catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(catcher.urls.size(), 1u);
    EXPECT_EQ(catcher.urls[0].toString(QUrl::FullyEncoded),
              QStringLiteral("https://www.example.com/a%20b"));
}

TEST(Launcher, HelpTopicsOpenTheirPage) {
    const QString help = freshDir(QStringLiteral("help")) + QStringLiteral("/Help");
    touch(help + QStringLiteral("/TavoraEnglish/index.html"));
    touch(help + QStringLiteral("/TavoraEnglish/2000.html"));
    touch(help + QStringLiteral("/Single.html"));
    const QString chm = help + QStringLiteral("/TavoraENGLISH.chm"); // the folder's case differs

    // The .chm name selects a folder of pages and the topic selects a page in it. Topic 2000 has
    // its own page, while 0 and 2602 have none and lead to index.html. A file that is itself a
    // page opens whatever the topic, and a help file without a folder is an error that names it.
    const struct {
        QString file;
        int topic;
        QString page; // "" when nothing opens
    } cases[] = {
        {chm, 2000, help + QStringLiteral("/TavoraEnglish/2000.html")},
        {chm, 0, help + QStringLiteral("/TavoraEnglish/index.html")},
        {chm, 2602, help + QStringLiteral("/TavoraEnglish/index.html")},
        {help + QStringLiteral("/Single.html"), 5000, help + QStringLiteral("/Single.html")},
        {help + QStringLiteral("/TavoraGERMAN.chm"), 2000, QString()},
    };
    RecordingLauncher recorder;
    std::size_t opened = 0;
    for (const auto& c : cases) {
        QString error;
        EXPECT_EQ(openHelp(c.file, c.topic, &error), !c.page.isEmpty()) << c.file.toStdString();
        if (c.page.isEmpty()) {
            EXPECT_TRUE(error.contains(c.file));
            continue;
        }
        // The count rises by one for each page that should open; the failing case has already gone
        // on to the next round. One call must therefore add exactly one address.
        ASSERT_EQ(recorder.opened().size(), ++opened);
        EXPECT_EQ(recorder.opened().back(), QUrl::fromLocalFile(c.page));
    }
}

TEST(Launcher, DocumentsOpenAsFileAddressesNeverAsCommands) {
    const QString dir = freshDir(QStringLiteral("docs"));
    // A shell would split this name at the semicolon and run its parts. As a file address it has
    // to come back from toLocalFile unchanged.
    const QString odd = dir + QStringLiteral("/a; rm -rf ~ $(id) `x` & b|c.txt");
    touch(odd);
    RecordingLauncher recorder;
    EXPECT_TRUE(openDocument(odd));
    ASSERT_EQ(recorder.opened().size(), 1u);
    EXPECT_EQ(recorder.opened()[0].scheme(), QStringLiteral("file"));
    EXPECT_EQ(recorder.opened()[0].toLocalFile(), odd);

    QString error;
    EXPECT_FALSE(openDocument(dir + QStringLiteral("/missing.pdf"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("missing.pdf")));
    // The missing document was turned down before the opener was asked, so the count stays at one.
    EXPECT_EQ(recorder.opened().size(), 1u);

    // A desktop that cannot open it is a failure, not a silent success.
    RecordingLauncher failing(false);
    EXPECT_FALSE(openDocument(odd, &error));
    EXPECT_FALSE(error.isEmpty());
}

#include "launcher_test.moc"

// The operating-system helpers: path parts with both separators, special and temporary folders,
// file counts, the folder browser and the openers through their seams, window order.
#include "common/file.h"
#include "common/forms.h"
#include "common/internet.h"
#include "common/system.h"
#include "qstring_print.h"

#include "platform/dialogs.h"
#include "platform/launcher.h"

#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "scopedenv.h"

namespace fs = std::filesystem;
using namespace tav::common;

// The numbers that cross the interface.
static_assert(emumNormal == 1 && enumMaximized == 3 && emumShowOnly == 5);
// The two sets of numbers are not interchangeable: maximized is 3 in both, but normal is 1 for a
// web page's window style and 4 for starting a program.
static_assert(START_HIDDEN == 0 && START_MINIMIZED == 2 && START_MAXIMIZED == 3 &&
              START_NORMAL == 4);

using tav::testing::ScopedEnv;

namespace {

// Each test works in an emptied folder of its own, so files of an earlier run cannot change counts
// or existence checks.
fs::path freshDir(const std::string& name) {
    const fs::path dir = fs::path(TAV_TEST_BINARY_DIR) / "osbasics" / name;
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    return dir;
}

QString q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

// The folder comes without its last separator, so "/top" gives "" just like a bare name. A name
// without an extension gives "" and not the unchanged path.
TEST(OsBasicsFile, PathPartsSplitAtBothSeparators) {
    struct Case {
        QString path, name, folder, withoutExtension;
    };
    // In "a.b/c\\d.e.f" the backslash is the last separator, which leaves the name d.e.f and the
    // folder a.b/c. The last dot then cuts off only ".f". The dot in a.b plays no part.
    const Case cases[] = {
        {"C:\\a\\b.tvd", "b.tvd", "C:\\a", "C:\\a\\b"},
        {"b.tvd", "b.tvd", "", "b"},
        {"a/b.tvd", "b.tvd", "a", "a/b"},
        {"file", "file", "", ""},
        {"dir\\", "", "dir", ""},
        {"dir/", "", "dir", ""},
        // Only a dot in the last component starts an extension.
        {"C:\\x.y\\file", "file", "C:\\x.y", ""},
        {"/home/u/.config/file", "file", "/home/u/.config", ""},
        {"/home/u/.local/f.lyt", "f.lyt", "/home/u/.local", "/home/u/.local/f"},
        {"a.b/c\\d.e.f", "d.e.f", "a.b/c", "a.b/c\\d.e"},
        {"/top", "top", "", ""},
        {"", "", "", ""},
    };
    File file;
    for (const Case& c : cases) {
        EXPECT_EQ(file.Path2Name(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(file.PathName(c.path), c.folder) << c.path.toStdString();
        EXPECT_EQ(file.FileNameWithoutExtension(c.path), c.withoutExtension)
            << c.path.toStdString();
    }
}

// Two variables point the folders 35 and 26 into the test folder, so their exact paths can be
// compared without depending on the machine.
TEST(OsBasicsFile, SpecialFoldersEndWithASlash) {
    const fs::path dir = freshDir("special");
    ScopedEnv root("TAVORA_ROOT", (dir / "install").string());
    ScopedEnv data("XDG_DATA_HOME", (dir / "data").string());
    File file;
    EXPECT_EQ(file.GetSpecialFolder(35), q(dir / "install") + "/");
    EXPECT_EQ(file.GetSpecialFolder(26), q(dir / "data" / "Tavora") + "/");
    // The test does not set this folder, so it checks only the closing slash and that the folder
    // exists.
    const QString system = file.GetSpecialFolder(37);
    EXPECT_TRUE(system.endsWith('/')) << system.toStdString();
    EXPECT_TRUE(fs::is_directory(system.toStdString()));
    // An unknown number must give an empty text and not a lone slash, which would name the root
    // folder.
    for (const int unknown : {0, -1, 5, 36, 99}) {
        EXPECT_EQ(file.GetSpecialFolder(unknown), "") << unknown;
    }

    // The system paths are that folder without its slash.
    System sys;
    EXPECT_EQ(sys.WindowsSystemPath() + "/", system);
    EXPECT_EQ(sys.WindowsPath(), sys.WindowsSystemPath());
}

// The folder is created below the runtime directory with access for the owner alone. The slash at
// the end lets callers append a file name directly.
TEST(OsBasicsFile, TempDirectoryIsPrivateOrEmpty) {
    const fs::path dir = freshDir("temp");
    ::chmod(dir.c_str(), 0700);
    File file;
    {
        // The variable is set only inside this block, so the second half starts with its own
        // runtime directory.
        ScopedEnv runtime("XDG_RUNTIME_DIR", dir.string());
        const QString temp = file.GetTempDirectory();
        ASSERT_EQ(temp, q(dir / "Tavora") + "/");
        struct stat st {};
        ASSERT_EQ(::lstat(temp.toStdString().c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(st.st_uid, ::getuid());
    }
    {
        // Someone planted a link where the folder should be: no folder rather than theirs.
        const fs::path planted = freshDir("temp_planted");
        ::chmod(planted.c_str(), 0700);
        fs::create_directory(planted / "elsewhere");
        // The link leads to a real folder of the same user, so a check that merely followed it
        // would find nothing wrong. The call has to give "" and leave the link in place.
        fs::create_directory_symlink(planted / "elsewhere", planted / "Tavora");
        ScopedEnv runtime("XDG_RUNTIME_DIR", planted.string());
        EXPECT_EQ(file.GetTempDirectory(), "");
        EXPECT_TRUE(fs::is_symlink(planted / "Tavora"));
    }
}

// A folder whose name fits the pattern is not counted, which is why folder.tvd adds nothing to the
// 2 of *.tvd.
TEST(OsBasicsFile, CountFilesMatchesRegularFilesWithoutRegardToCase) {
    const fs::path dir = freshDir("count");
    for (const char* name : {"a.tvd", "B.TVD", "c.tsy", "noext"}) {
        std::ofstream(dir / name) << "x";
    }
    fs::create_directory(dir / "folder.tvd");
    struct Case {
        QString pattern;
        int count;
    };
    // The pattern *.* also takes noext, which has no dot, and so gives 4. No match in an existing
    // folder is 0, while a folder that does not exist is -1.
    const Case cases[] = {
        {q(dir) + "/*.tvd", 2}, {q(dir) + "/*.*", 4},   {q(dir) + "/?.tsy", 1},
        {q(dir) + "/*.xyz", 0}, {q(dir) + "/b.tvd", 1}, {q(dir / "missing") + "/*.tvd", -1},
    };
    File file;
    for (const Case& c : cases) {
        EXPECT_EQ(file.Count_Files(c.pattern), c.count) << c.pattern.toStdString();
    }
}

// Both classes return an existing path unchanged, spaces included, and "" for a path that does not
// exist. Callers can therefore use the result as an existence test.
TEST(OsBasicsFile, ShortNamesAreThePathsThemselves) {
    const fs::path dir = freshDir("short");
    std::ofstream(dir / "Long File Name.tvd") << "x";
    File file;
    System sys;
    const QString existing = q(dir / "Long File Name.tvd");
    const QString missing = q(dir / "missing.tvd");
    EXPECT_EQ(file.Short_Name(existing), existing);
    EXPECT_EQ(sys.Long2ShortPath(existing), existing);
    EXPECT_EQ(file.Short_Name(missing), "");
    EXPECT_EQ(sys.Long2ShortPath(missing), "");
}

// The script must exist before the calls, since it supplies the answers in the order they were
// queued. An empty answer comes back as an empty text and does not fall back to the start folder.
TEST(OsBasicsFile, DirectoryBrowserAsksWithPromptAndStartFolder) {
    File file;
    tav::dialogs::ScriptedDialogs script;
    script.answerFolder("/projects/panel");
    script.answerFolder("");
    EXPECT_EQ(file.DirectoryBrowser(nullptr, "Project folder", "/projects"), "/projects/panel");
    EXPECT_EQ(file.DirectoryBrowser(nullptr, "Again", "/start"), "");
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].kind, tav::dialogs::Asked::Kind::Folder);
    EXPECT_EQ(script.asked()[0].title, "Project folder");
    EXPECT_EQ(script.asked()[0].text, "/projects");
    EXPECT_EQ(script.asked()[1].text, "/start");
}

// Six calls leave three records, because the file and javascript addresses and the empty text
// never reach the launcher. The window styles vary but have no effect, since OpenInternet ignores
// them.
TEST(OsBasicsInternet, OpensOnlyWebAddresses) {
    tav::launcher::RecordingLauncher recorder;
    Internet internet;
    internet.OpenInternet(nullptr, "https://example.com/en/product/AB-12", enumMaximized);
    internet.OpenInternet(nullptr, "http://example.com/de/", emumNormal);
    // No shell sees the address, so shell syntax is plain text of the path.
    internet.OpenInternet(nullptr, "https://example.com/product/$(id)", enumMaximized);
    internet.OpenInternet(nullptr, "file:///etc/passwd", enumMaximized);
    internet.OpenInternet(nullptr, "javascript:alert(1)", enumMaximized);
    internet.OpenInternet(nullptr, "", enumMaximized);
    // A wrong count has to stop the test here, or the indexing below would read past the end of
    // the list.
    ASSERT_EQ(recorder.opened().size(), 3u);
    EXPECT_EQ(recorder.opened()[0], QUrl("https://example.com/en/product/AB-12"));
    EXPECT_EQ(recorder.opened()[1], QUrl("http://example.com/de/"));
    EXPECT_EQ(recorder.opened()[2].scheme(), "https");
    EXPECT_EQ(recorder.opened()[2].path(), "/product/$(id)");
}

// The missing file is dropped without an error, as the call has no result to report it. The
// existing one is handed over as a file URL.
TEST(OsBasicsFile, OpenFileWithProgramOpensExistingFiles) {
    const fs::path dir = freshDir("open");
    std::ofstream(dir / "notes.txt") << "x";
    tav::launcher::RecordingLauncher recorder;
    File file;
    file.OpenFileWithProgram(q(dir / "notes.txt"), START_NORMAL);
    file.OpenFileWithProgram(q(dir / "missing.txt"), START_NORMAL);
    ASSERT_EQ(recorder.opened().size(), 1u);
    EXPECT_EQ(recorder.opened()[0], QUrl::fromLocalFile(q(dir / "notes.txt")));
}

// Qt hides a visible window when its flags change, so setting or clearing the stay-on-top flag
// needs the window shown again at its old place. The checks of visibility and geometry after each
// call guard that.
TEST(OsBasicsForms, WindowOrderKeepsWindowsWhereTheyAre) {
    QWidget window;
    window.setGeometry(40, 50, 300, 200);
    window.show();
    // The geometry is read back after show() because the window system may not grant exactly the
    // requested one.
    const QRect geometry = window.geometry();
    Forms forms;

    // Despite its name, HideWindow must leave the window visible.
    forms.HideWindow(&window);
    EXPECT_TRUE(window.isVisible());

    EXPECT_EQ(forms.Form_OnTop(&window), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), geometry);

    EXPECT_EQ(forms.Form_OnTopMost(&window), 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window.geometry(), geometry);

    // A null window is accepted by all three calls, and the two that return a code still give 0.
    EXPECT_EQ(forms.Form_OnTop(nullptr), 0);
    EXPECT_EQ(forms.Form_OnTopMost(nullptr), 0);
    forms.HideWindow(nullptr);
    EXPECT_GT(forms.HeightOfCaption(), 0);
}

} // namespace

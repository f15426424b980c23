/*
 * Checks how the user's settings are created, upgraded and repaired, and how the program start
 * reacts to them. The settings tests mostly run InitUserSettings once to fill the empty home,
 * change one value or file, and run it again to see what is replaced, kept or refused. The start
 * tests build on the same state: Startup::Main is called with a command line, and its return
 * value, the recorded dialogs, the splash and the main window tell how far it got. What Main puts
 * off happens only while the Qt event loop runs, so those tests wait with QTRY_VERIFY_WITH_TIMEOUT
 * or qWait.
 */
#include "shelltestsupport.h"

#include <editorshell/startup.h>
#include <editorshell/usersettings.h>
#include <model/clslanguage.h>
#include <model/clsregistry.h>

#include <QElapsedTimer>
#include <QSysInfo>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

namespace tav::editor {
namespace {

namespace fs = std::filesystem;
using testing::ShellTest;
constexpr const char* kParameters = "SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS";
constexpr const char* kOptions = "SOFTWARE\\ORVEL\\TAVORA\\OPTIONS";
constexpr const char* kPositions = "SOFTWARE\\ORVEL\\TAVORA\\WINDOWPOSITIONS";

TEST(UserSettingsVersion, ComparisonValues) {
    struct Case {
        const char* stored;
        std::optional<std::int32_t> value;
    };
    // The value is the number before the point times 100 plus the number after it: "4.20" gives
    // 420, but "4.2" gives 402 and so ranks below "4.10". Text without a point gives nullopt,
    // except the empty string, which counts as 0 and therefore as older than any real version.
    const Case cases[] = {
        {"4.20", 420},   {"4.10", 410}, {"4.2", 402},
        {" 4.20", 402}, // first four characters
        {"a.b", 0},      {"", 0},       {"420", std::nullopt},
        {"5.00.1", 500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UserSettingsVersionValue(QString::fromLatin1(c.stored)), c.value) << c.stored;
    }
    EXPECT_EQ(ProgramSettingsVersion(), QStringLiteral("4.20"));
    EXPECT_EQ(ProgramVersionValue(), 420);
}

// The empty subclass gives these tests their own suite name, which the fixture also uses in the
// name of the test's home folder.
class InitUserSettingsTest : public ShellTest {};

TEST_F(InitUserSettingsTest, FirstStartCopiesEverythingAndWritesTheVersion) {
    EXPECT_EQ(InitUserSettings(), 0);
    EXPECT_TRUE(dialogs().asked().empty());
    // The leading blank is part of the default. The comparison is on text, so "100" would not
    // match.
    EXPECT_EQ(userValue(kParameters, "Zoomfactor"), " 100");
    EXPECT_EQ(userValue(kOptions, "EditShowSplashScreen"), "1");
    EXPECT_EQ(userValue(kPositions, "frmMainState"), "2");
    EXPECT_EQ(userValue(kParameters, "UserSettingsVersion"), "4.20");
    EXPECT_EQ(readFile(userLayout()),
              readFile(fs::path(TAV_SOURCE_DATA_DIR) / "ORV.TAV.Layout.dsl"));
}

TEST_F(InitUserSettingsTest, SameVersionWithEverythingPresentChangesNothing) {
    ASSERT_EQ(InitUserSettings(), 0);
    ASSERT_TRUE(setUserValue(kParameters, "Zoomfactor", "150"));
    writeFile(userLayout(), "; the user's own layout\n");
    // The snapshot is taken after the user's edit, so the comparison covers both the kept value
    // and any other change to the file.
    const std::string hive = readFile(userHive());

    EXPECT_EQ(InitUserSettings(), 0);

    EXPECT_EQ(readFile(userHive()), hive) << "the hive is byte-identical";
    EXPECT_EQ(readFile(userLayout()), "; the user's own layout\n");
}

TEST_F(InitUserSettingsTest, AnOlderVersionIsReplacedOnce) {
    ASSERT_EQ(InitUserSettings(), 0);
    // 4.10 counts as 410 against the program's 420, which makes the stored settings older. The
    // values set next differ from the defaults, so finding the defaults again proves they were
    // overwritten.
    ASSERT_TRUE(setUserValue(kParameters, "UserSettingsVersion", "4.10"));
    ASSERT_TRUE(setUserValue(kParameters, "Zoomfactor", "150"));
    ASSERT_TRUE(setUserValue(kOptions, "Backup", "0"));
    writeFile(userLayout(), "; old layout\n");

    EXPECT_EQ(InitUserSettings(), 0);
    EXPECT_EQ(userValue(kParameters, "Zoomfactor"), " 100");
    EXPECT_EQ(userValue(kOptions, "Backup"), "1");
    EXPECT_EQ(userValue(kParameters, "UserSettingsVersion"), "4.20");
    EXPECT_NE(readFile(userLayout()), "; old layout\n");

    // Once upgraded, the user's changes stay.
    ASSERT_TRUE(setUserValue(kParameters, "Zoomfactor", "150"));
    // The first upgrade stored 4.20, so this call finds equal versions and has no reason to
    // replace anything.
    EXPECT_EQ(InitUserSettings(), 0);
    EXPECT_EQ(userValue(kParameters, "Zoomfactor"), "150");
}

TEST_F(InitUserSettingsTest, AVersionWithoutPointFails) {
    ASSERT_EQ(InitUserSettings(), 0);
    // Without a point the version has no comparison value, so it can be ranked neither older nor
    // equal. The call must fail with one message and leave the hive as it was.
    ASSERT_TRUE(setUserValue(kParameters, "UserSettingsVersion", "420"));
    const std::string hive = readFile(userHive());

    EXPECT_EQ(InitUserSettings(), 1);

    ASSERT_EQ(dialogs().asked().size(), 1u);
    EXPECT_EQ(dialogs().asked()[0].text,
              QStringLiteral("The registry value UserSettingsVersion does not contain an . as "
                             "digit grouping symbol."));
    EXPECT_EQ(dialogs().asked()[0].icon, tav::dialogs::Icon::Critical);
    EXPECT_EQ(readFile(userHive()), hive);
}

TEST_F(InitUserSettingsTest, AMissingValueIsAddedAlone) {
    ASSERT_EQ(InitUserSettings(), 0);
    ASSERT_TRUE(setUserValue(kParameters, "Zoomfactor", "150"));
    // The stored version is still 4.20, so the repair has to come from noticing the gap, not from
    // an upgrade. An upgrade would also reset Zoomfactor to " 100".
    ASSERT_TRUE(tav::registry::deleteValue(tav::registry::Hive::User, kParameters, "Tolerance"));

    EXPECT_EQ(InitUserSettings(), 0);

    EXPECT_EQ(userValue(kParameters, "Tolerance"), "15");
    EXPECT_EQ(userValue(kParameters, "Zoomfactor"), "150") << "the user's own value stays";
}

TEST_F(InitUserSettingsTest, AMissingUserLayoutIsCopied) {
    ASSERT_EQ(InitUserSettings(), 0);
    // Only the file goes; the registry values and the version stay current, so the layout has to
    // be checked independently of them.
    fs::remove(userLayout());
    EXPECT_EQ(InitUserSettings(), 0);
    EXPECT_TRUE(fs::exists(userLayout()));
}

TEST_F(InitUserSettingsTest, AMissingDefaultLayoutFails) {
    // An installation without the default layout file.
    const fs::path root = home() / "installation";
    fs::create_directories(root);
    // Registry and Language are copied so that the layout is the only thing the installation lacks
    // and the failure can be put down to it.
    fs::copy(fs::path(TAV_SOURCE_DATA_DIR) / "Registry", root / "Registry",
             fs::copy_options::recursive);
    fs::copy(fs::path(TAV_SOURCE_DATA_DIR) / "Language", root / "Language",
             fs::copy_options::recursive);
    // This has to come before InitUserSettings, as the fixture has already pointed the root at the
    // complete installation data.
    setInstallationRoot(root);

    EXPECT_EQ(InitUserSettings(), 1);
    ASSERT_EQ(dialogs().asked().size(), 1u);
    EXPECT_TRUE(dialogs().asked()[0].text.contains(QStringLiteral("ORV.TAV.Layout.dsl")));
    EXPECT_FALSE(fs::exists(userLayout()));
}

TEST_F(InitUserSettingsTest, IsAdminWithoutTheCheckAndForRoot) {
    ASSERT_EQ(InitUserSettings(), 0);
    ASSERT_TRUE(setUserValue(kOptions, "AdminCheck", "0"));
    EXPECT_TRUE(IsAdmin());
    ASSERT_TRUE(setUserValue(kOptions, "AdminCheck", "1"));
    // With the check switched on the answer depends on who runs the tests, so it is asserted for
    // root only.
    if (::geteuid() == 0) {
        EXPECT_TRUE(IsAdmin());
    }
}

class StartupTest : public ShellTest {};

TEST_F(StartupTest, AVersionWithoutPointEndsTheStartWithTwoMessages) {
    ASSERT_EQ(InitUserSettings(), 0);
    ASSERT_TRUE(setUserValue(kParameters, "UserSettingsVersion", "420"));
    Startup startup;
    EXPECT_FALSE(startup.Main(QString()));
    // InitUserSettings reports the missing point first, then Startup adds its own message about
    // the failed set-up, which is why index 1 is examined.
    ASSERT_EQ(dialogs().asked().size(), 2u);
    EXPECT_EQ(dialogs().asked()[1].text,
              QStringLiteral("Can not create user specific registry values under "
                             "HKEY_CURRENT_USER."));
    EXPECT_EQ(dialogs().asked()[1].title, QStringLiteral("Orvel Tavora"));
    EXPECT_EQ(startup.mainWindow(), nullptr);
}

TEST_F(StartupTest, ASecondInstanceIsRefused) {
    SingleInstance first;
    // The lock is taken in this same process, so the refusal must not depend on the holder being a
    // different process.
    ASSERT_EQ(first.acquire(), SingleInstance::Result::Acquired);
    Startup second;
    EXPECT_FALSE(second.Main(QString()));
    ASSERT_EQ(dialogs().asked().size(), 1u);
    EXPECT_EQ(dialogs().asked()[0].text, tav::model::clsLanguage().LoadLanguageStringX(5816));
    // Were string 5816 missing, both sides of the comparison above could be empty and still match.
    EXPECT_FALSE(dialogs().asked()[0].text.isEmpty());
    EXPECT_EQ(second.mainWindow(), nullptr);
}

TEST_F(StartupTest, AnInstanceInAnotherProcessIsSeen) {
    // The pipes put the two processes in step: ready carries the child's result to the parent,
    // release keeps the child alive until the parent has tried the lock. They are made before the
    // fork so that both sides inherit them.
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance other;
        const char answer = other.acquire() == SingleInstance::Result::Acquired ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        char done = 0;
        (void)!::read(release[0], &done, 1);
        ::_exit(0);
    }
    char answer = 0;
    // Blocks until the child has tried the lock; without this wait the parent could get there
    // first.
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    EXPECT_EQ(answer, 'y');
    SingleInstance second;
    EXPECT_EQ(second.acquire(), SingleInstance::Result::AlreadyRunning);
    (void)!::write(release[1], "x", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Once the other process has ended, its lock is free again.
    SingleInstance third;
    // The child left through _exit, which runs no destructors, so its SingleInstance never
    // released anything itself. The lock must still be obtainable once waitpid has confirmed the
    // end.
    EXPECT_EQ(third.acquire(), SingleInstance::Result::Acquired);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        ::close(fd);
    }
}

TEST_F(StartupTest, TheLockOfAnInstanceThatIsGoneIsTakenOver) {
    // A lock file naming a process that no longer runs, as a crashed editor leaves it.
    const QString path = SingleInstance::lockFilePath();
    ASSERT_FALSE(path.isEmpty());
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // The child must be reaped before its id is used: as a zombie it would still count as an
    // existing process.
    int status = 0;
    ::waitpid(child, &status, 0);
    // One line each for process id, program name and host name. The host is this machine's own, so
    // the id can be checked here.
    writeFile(QFile::encodeName(path).toStdString(),
              std::to_string(child) + "\n" + "editor_shell_tests\n" +
                  QSysInfo::machineHostName().toStdString() + "\n");
    SingleInstance instance;
    EXPECT_EQ(instance.acquire(), SingleInstance::Result::Acquired);
}

TEST_F(StartupTest, ARefusedPrivateFolderEndsTheStartWithItsReason) {
    // A private folder that others may write into is refused.
    fs::create_directories(home() / "runtime" / "Tavora");
    // Replacing the permissions sets exactly 0777 whatever the umask removed when the folder was
    // created.
    fs::permissions(home() / "runtime" / "Tavora", fs::perms::all, fs::perm_options::replace);
    Startup startup;
    EXPECT_FALSE(startup.Main(QString()));
    ASSERT_EQ(dialogs().asked().size(), 1u);
    EXPECT_TRUE(dialogs().asked()[0].text.startsWith(
        QStringLiteral("Can not start the program: the private temporary folder is refused.")));
}

TEST_F(StartupTest, ACommandLineProjectOpensASecondAfterTheMainWindow) {
    QStringList opened;
    MainWindowParts parts;
    // Recording the path instead of opening it means no project file has to exist. The list is
    // captured by reference, so it is declared before startup and outlives it.
    parts.openProject = [&](frmMain&, const QString& path) { opened.append(path); };
    Startup startup(parts);
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(startup.Main(QStringLiteral("\"/projects/My Plant.TVP\"")));
    EXPECT_EQ(startup.splash(), nullptr) << "a command line bypasses the splash";
    ASSERT_NE(startup.mainWindow(), nullptr);
    EXPECT_TRUE(startup.mainWindow()->isVisible());
    // Main has returned but no events have been processed since, so the delayed opening cannot
    // have happened yet.
    EXPECT_TRUE(opened.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!opened.isEmpty(), 5000);
    // The timer was started before Main, so the measured time includes the whole delay and the
    // lower bound holds on slow machines too.
    EXPECT_GE(timer.elapsed(), Startup::kOpenDelayMs);
    EXPECT_EQ(opened, QStringList{QStringLiteral("/projects/My Plant.TVP")});
}

TEST_F(StartupTest, AnotherFileOnTheCommandLineOnlyShowsTheMainWindow) {
    QStringList opened;
    MainWindowParts parts;
    parts.openProject = [&](frmMain&, const QString& path) { opened.append(path); };
    Startup startup(parts);
    ASSERT_TRUE(startup.Main(QStringLiteral("/projects/Plant.lyt")));
    ASSERT_NE(startup.mainWindow(), nullptr);
    // Waiting past the delay gives a wrongly scheduled opening time to fire; checking straight
    // after Main would prove nothing.
    QTest::qWait(Startup::kOpenDelayMs + 200);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(StartupTest, TheSplashHandsOverToTheMainWindow) {
    ASSERT_EQ(InitUserSettings(), 0);
    ASSERT_TRUE(setUserValue(kOptions, "EditShowSplashScreen", "1"));
    Startup startup;
    ASSERT_TRUE(startup.Main(QString()));
    ASSERT_NE(startup.splash(), nullptr);
    EXPECT_TRUE(startup.splash()->isVisible());
    // Until events run there is only the splash; the main window appears later and the splash is
    // then hidden.
    EXPECT_EQ(startup.mainWindow(), nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(startup.mainWindow() != nullptr, 5000);
    EXPECT_TRUE(startup.mainWindow()->isVisible());
    EXPECT_FALSE(startup.splash()->isVisible());
}

TEST_F(StartupTest, WithoutTheSplashOptionTheMainWindowComesAtOnce) {
    ASSERT_EQ(InitUserSettings(), 0);
    ASSERT_TRUE(setUserValue(kOptions, "EditShowSplashScreen", "0"));
    Startup startup;
    ASSERT_TRUE(startup.Main(QString()));
    EXPECT_EQ(startup.splash(), nullptr);
    ASSERT_NE(startup.mainWindow(), nullptr);
    EXPECT_TRUE(startup.mainWindow()->loaded());
}

TEST(CommandLine, OnlyAProjectFileIsOpened) {
    struct Case {
        const char* line;
        std::optional<QString> project;
    };
    // Surrounding blanks and quotes are removed and the extension matches in either case, while
    // the path keeps its own spelling. Other extensions and an empty line give nullopt.
    const Case cases[] = {
        {"\"/home/u/My Plant.tvp\"", QStringLiteral("/home/u/My Plant.tvp")},
        {"/home/u/Plant.tvp", QStringLiteral("/home/u/Plant.tvp")},
        {"  /home/u/PLANT.TVP  ", QStringLiteral("/home/u/PLANT.TVP")},
        {"/home/u/Plant.lyt", std::nullopt},
        {"\"/home/u/Plant.lyt\"", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLineProject(QString::fromUtf8(c.line)), c.project) << c.line;
    }
}

} // namespace
} // namespace tav::editor

// The three programs end to end: registering into a scratch data folder, what a fresh process
// then knows, each program's entry with the dialog seam answering, and unregistering.
#include "support.h"

#include "shellext/downloaddialog.h"
#include "shellext/lytfile.h"
#include "shellext/programs.h"
#include "shellext/propertiesdialog.h"
#include "shellext/propertypage.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "scopedenv.h"

namespace tav::shellext::test {
namespace {

using tav::dialogs::ScriptedDialogs;

// Runs the entry points of the three programs, partly as function calls inside the test process
// and partly as built programs started through QProcess. context() gives a call the scratch data
// folder and the fixture's two streams, so that printed() and errText hold what the program wrote,
// while run() hands the same folder to a child through XDG_DATA_HOME. Dialogs are answered by a
// ScriptedDialogs object set up before the entry is called. The end-to-end test is one chain, in
// which later steps use the registration and the files that earlier ones left behind.
class ProgramsTest : public ShellextTest {
protected:
    ProgramContext context(Component c, Language language = Language::English) {
        ProgramContext ctx;
        ctx.programFile = c == Component::Menu   ? SHELLEXT_LYTMENU
                          : c == Component::Prop ? SHELLEXT_LYTPROP
                                                 : SHELLEXT_LYTINFO;
        ctx.hpxLibrary = SHELLEXT_HPX;
        ctx.hpxStandardSearch = false;
        ctx.dataHome = dir.filePath("data");
        ctx.language = language;
        ctx.out = &out;
        ctx.err = &err;
        return ctx;
    }
    // Hands over the text printed since the last call and empties the buffer, so that a second run
    // in the same test can be compared with its own output alone.
    QString printed() {
        out.flush();
        return std::exchange(outText, QString());
    }
    // Runs a built program with the data folder and a locale; its standard output.
    QString run(const char* program, const QStringList& args, const char* locale) {
        // A child process cannot be given a ProgramContext, so the data folder and the language
        // reach it through its environment. LC_ALL outranks LANG and the single LC_ variables,
        // which keeps the locale of the machine out of the result.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
        env.insert("LC_ALL", locale);
        env.insert("LANG", locale);
        p.setProcessEnvironment(env);
        p.start(program, args);
        // The checks here are EXPECT because ASSERT returns without a value and so does not
        // compile in a function that returns a QString.
        EXPECT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The strings are declared before the streams that point at them: members are destroyed in
    // reverse order, so each stream goes before its string.
    QString outText, errText;
    QTextStream out{&outText};
    QTextStream err{&errText};
};

TEST_F(ProgramsTest, InfoPrintsTheTipInEitherLanguage) {
    makeLyt(path("a.lyt"), {"02.01", "2024-05-17", "Plant 7"});
    const QString english = "Type: Orvel Key Configuration\nVersion: 02.01\nBuilt at: 2024-05-17\n"
                            "User info: Plant 7\nFile size: 12816 bytes\n";
    const QString german = "Typ: Orvel Tastenkonfiguration\nVersion: 02.01\nErstellt am: "
                           "2024-05-17\nAnwenderinfo: Plant 7\nDateigröße: 12816 Bytes\n";
    ASSERT_EQ(lytInfoMain({path("a.lyt")}, context(Component::Info)), 0);
    EXPECT_EQ(printed(), english);
    ASSERT_EQ(lytInfoMain({path("a.lyt")}, context(Component::Info, Language::German)), 0);
    EXPECT_EQ(printed(), german);
    // The program itself picks the language from the system's locale.
    EXPECT_EQ(run(SHELLEXT_LYTINFO, {path("a.lyt")}, "de_AT.UTF-8"), german);
    EXPECT_EQ(run(SHELLEXT_LYTINFO, {path("a.lyt")}, "en_US.UTF-8"), english);
}

TEST_F(ProgramsTest, ProgramsRegisterThemselvesWithTheirOwnPaths) {
    for (const char* program : {SHELLEXT_LYTMENU, SHELLEXT_LYTPROP, SHELLEXT_LYTINFO}) {
        run(program, {"--register"}, "C.UTF-8");
    }
    // No path is handed over here, so each program has to find its own for the Exec line. The info
    // entry carries --dialog because a program started from the desktop has no terminal to print
    // the tip to.
    const QString menu = QString::fromUtf8(readBytes(serviceMenuFile(dir.filePath("data"))));
    EXPECT_TRUE(menu.contains("\nActions=download;properties;info;\n"));
    EXPECT_TRUE(menu.contains(QStringLiteral("\nExec=\"%1\" %F\n").arg(SHELLEXT_LYTMENU)));
    EXPECT_TRUE(menu.contains(QStringLiteral("\nExec=\"%1\" %F\n").arg(SHELLEXT_LYTPROP)));
    EXPECT_TRUE(menu.contains(QStringLiteral("\nExec=\"%1\" --dialog %F\n").arg(SHELLEXT_LYTINFO)));
    for (const char* program : {SHELLEXT_LYTMENU, SHELLEXT_LYTPROP, SHELLEXT_LYTINFO}) {
        run(program, {"--unregister"}, "C.UTF-8");
    }
    EXPECT_FALSE(QFile::exists(serviceMenuFile(dir.filePath("data"))));
    EXPECT_FALSE(QFile::exists(mimePackageFile(dir.filePath("data"))));
}

TEST_F(ProgramsTest, InfoDialogShowsTheTipOfTheFirstFile) {
    makeLyt(path("a.lyt"));
    makeLyt(path("b.lyt"));
    ScriptedDialogs script;
    // Two files are accepted together with --dialog and the tip is that of the first; the same two
    // names without it are a usage error in NoFileIsAUsageError.
    ASSERT_EQ(lytInfoMain({"--dialog", path("a.lyt"), path("b.lyt")}, context(Component::Info)), 0);
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].title, "a.lyt");
    EXPECT_TRUE(script.asked()[0].text.startsWith("Type: Orvel Key Configuration\nVersion: "));
}

TEST_F(ProgramsTest, NoFileIsAUsageError) {
    writeBytes(path("notes.txt"), "x");
    // The text file exists, so it is its name that makes it unusable, with the same result as
    // giving no file at all.
    EXPECT_EQ(lytPropMain({path("notes.txt")}, context(Component::Prop)), 87);
    EXPECT_EQ(lytPropMain({}, context(Component::Prop)), 87);
    EXPECT_EQ(lytInfoMain({}, context(Component::Info)), 87);
    EXPECT_EQ(lytInfoMain({path("a.lyt"), path("b.lyt")}, context(Component::Info)), 87);
    EXPECT_EQ(lytMenuMain({}, context(Component::Menu)), 87);
    EXPECT_TRUE(errText.contains("Usage: LytMenu"));
}

// The order of the steps matters: the download is compared with a.lyt before the properties dialog
// changes that file, and unregistering comes last because the probe needs the registered type.
TEST_F(ProgramsTest, EndToEnd) {
    const QString home = dir.filePath("data");
    for (const auto& [c, entry] :
         {std::pair{Component::Menu, &lytMenuMain}, std::pair{Component::Prop, &lytPropMain},
          std::pair{Component::Info, &lytInfoMain}}) {
        ASSERT_EQ(entry({"--register"}, context(c)), 0) << errText.toStdString();
    }
    EXPECT_TRUE(QString::fromUtf8(readBytes(serviceMenuFile(home)))
                    .contains("\nActions=download;properties;info;\n"));

    // A fresh process types the file by name and a copy without extension by content.
    makeLyt(path("a.lyt"), {"01.00", "2024-05-17", "Plant 7"});
    makeLyt(path("b.lyt"));
    // The copy has no extension to go by, so only the content rule of the registered type can
    // recognise it.
    QFile::copy(path("a.lyt"), path("copy"));
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home);
    probe.setProcessEnvironment(env);
    probe.start(SHELLEXT_MIMEPROBE, {path("a.lyt"), path("copy")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    // The probe ends each line with a line break, so two files give three parts, the last one
    // empty. Only the name before the tab is compared below, because the comment after it depends
    // on the inherited locale.
    const QStringList types = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    ASSERT_GE(types.size(), 2);
    EXPECT_TRUE(types[0].startsWith("application/x-orvel-lyt\t"));
    EXPECT_TRUE(types[1].startsWith("application/x-orvel-lyt\t"));

    ASSERT_EQ(lytInfoMain({path("a.lyt")}, context(Component::Info)), 0);
    EXPECT_EQ(printed(), "Type: Orvel Key Configuration\nVersion: 01.00\nBuilt at: 2024-05-17\n"
                         "User info: Plant 7\nFile size: 12816 bytes\n");

    // The download of the first of two files into the simulated controller.
    const QString device = dir.filePath("panel");
    ASSERT_TRUE(QDir().mkpath(device));
    writeBytes(device + "/device.ini", "[Device]\nType=9\n");
    tav::testing::ScopedEnv panel("TAVORA_PANEL_DEVICE", device);
    {
        ScriptedDialogs script;
        // The callback plays the user while the entry sits in its dialog. The cast to a reference
        // throws if some other kind of dialog appears.
        script.answerDialog([](QDialog& d) {
            auto& dialog = dynamic_cast<CDownloadDlg&>(d);
            // qWaitFor keeps the event loop running until the button reads Close, so the click
            // comes after the download and does not cut it short.
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.cmdCancel->text() == "Close"; }));
            dialog.cmdCancel->click();
        });
        EXPECT_EQ(lytMenuMain({path("a.lyt"), path("b.lyt")}, context(Component::Menu)), 0);
        EXPECT_EQ(script.asked().size(), 1u);
    }
    // Controller content equal to a.lyt, together with a single line in the call log, shows that
    // the second file was not sent.
    EXPECT_EQ(readBytes(device + "/controller.lyt"), readBytes(path("a.lyt")));
    EXPECT_EQ(readBytes(device + "/calls.log").count('\n'), 1);

    // The properties dialog changes version and lock time.
    {
        ScriptedDialogs script;
        script.answerDialog([](QDialog& d) {
            auto& dialog = dynamic_cast<LytPropertiesDialog&>(d);
            LytPropertyPage& page = *dialog.pages().front();
            page.edtVersionMajor->setText("02");
            page.edtVersionMinor->setText("01");
            page.edtLockTime->setText("500");
            dialog.cmdOk->click();
        });
        ASSERT_EQ(lytPropMain({path("a.lyt")}, context(Component::Prop)), 0);
    }
    {
        // This opens the file anew, so the values come from disk and not from the dialog. The
        // fallbacks differ from the expected values, so a missing value fails the comparison; the
        // block closes the file before the next step.
        LytFile file(path("a.lyt"));
        EXPECT_EQ(file.version().value_or("?"), "02.01");
        EXPECT_EQ(file.lockTime().value_or(0), 500u);
    }

    // Each unregistering removes its own files; the last one the type.
    ASSERT_EQ(lytInfoMain({"--unregister"}, context(Component::Info)), 0);
    EXPECT_FALSE(QFile::exists(applicationFile(home, Component::Info)));
    EXPECT_TRUE(QFile::exists(applicationFile(home, Component::Prop)));
    EXPECT_TRUE(QFile::exists(mimePackageFile(home)));
    ASSERT_EQ(lytMenuMain({"--unregister"}, context(Component::Menu)), 0);
    EXPECT_FALSE(QFile::exists(applicationFile(home, Component::Menu)));
    // With info and menu gone, the shared service menu is rewritten to list the one action left,
    // and the type stays because the properties program still needs it.
    EXPECT_TRUE(
        QString::fromUtf8(readBytes(serviceMenuFile(home))).contains("\nActions=properties;\n"));
    ASSERT_EQ(lytPropMain({"--unregister"}, context(Component::Prop)), 0);
    EXPECT_FALSE(QFile::exists(applicationFile(home, Component::Prop)));
    EXPECT_FALSE(QFile::exists(mimePackageFile(home)));
    EXPECT_FALSE(QFile::exists(serviceMenuFile(home)));
}

TEST_F(ProgramsTest, NonWritableDataFolderGivesExitFiveAndNoFile) {
    const QString home = dir.filePath("data");
    // The folder must exist beforehand, so that the refusal comes from its permissions. Root is
    // not bound by these bits, so the test needs an ordinary user.
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_TRUE(QFile::setPermissions(home, QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_EQ(lytPropMain({"--register"}, context(Component::Prop)), 5);
    EXPECT_TRUE(errText.contains("Access is denied."));
    QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // AllEntries counts folders too, so a refused registration may not even leave an empty
    // subfolder behind.
    EXPECT_TRUE(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
} // namespace tav::shellext::test

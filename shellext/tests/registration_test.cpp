// Registration with the desktop: the files each program writes, registering twice, unregistering
// one by one, and a folder that cannot be written.
#include "support.h"

#include "shellext/registration.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace tav::shellext::test {
namespace {

// Registers and unregisters the three components in a scratch data folder by calling the
// registration functions directly, then judges the result by the files found there. Each component
// has an application entry of its own, while the service menu and the MIME package are shared:
// registering adds to them, and they go only when no component needs them. reg() uses a made-up
// program path, so nothing at that path is ever started. ours() lists the files in question, so
// that whole states can be compared.
class RegistrationTest : public ShellextTest {
protected:
    QString home() const { return dir.filePath("data"); }
    // The path contains a space, so an Exec line without quotes would fall into two arguments. For
    // the menu component it becomes /opt/lyt tools/bin/LytMenu.
    RegistrationResult reg(Component c, bool withAction = true) {
        return registerComponent({c, "/opt/lyt tools/bin/Lyt" + name(c), home(), withAction});
    }
    static QString name(Component c) {
        return c == Component::Menu ? "Menu" : c == Component::Prop ? "Prop" : "Info";
    }
    QString read(const QString& file) const { return QString::fromUtf8(readBytes(file)); }
    // Every file below the data folder that registration wrote (the tools' output aside).
    QStringList ours() const {
        QStringList files;
        QDirIterator it(home(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // update-mime-database writes its own copy under mime/application/.
            if (f.contains("orvel-lyt") && !f.contains("/mime/application/")) {
                files << QDir(home()).relativeFilePath(f);
            }
        }
        // QDirIterator promises no order, so the list is sorted before it is compared.
        files.sort();
        return files;
    }
};

TEST_F(RegistrationTest, EachProgramWritesItsEntryActionAndTheType) {
    ASSERT_EQ(reg(Component::Menu).exitCode, 0);
    ASSERT_EQ(reg(Component::Prop).exitCode, 0);
    ASSERT_EQ(reg(Component::Info).exitCode, 0);
    // The list is in sorted order, so info comes before menu and prop although it was registered
    // last.
    EXPECT_EQ(ours().join(' ').toStdString(),
              "applications/orvel-lytinfo.desktop applications/orvel-lytmenu.desktop "
              "applications/orvel-lytprop.desktop kio/servicemenus/orvel-lyt.desktop "
              "mime/packages/orvel-lyt.xml");
    const QString menuEntry = read(applicationFile(home(), Component::Menu));
    EXPECT_TRUE(menuEntry.contains("\nName=Download to Hpx Device\n"));
    EXPECT_TRUE(menuEntry.contains("\nName[de]=Download auf Hpx Device\n"));
    EXPECT_TRUE(
        menuEntry.contains("\nComment=Downloads key configuration to the Orvel Hpx Device.\n"));
    EXPECT_TRUE(menuEntry.contains("\nMimeType=application/x-orvel-lyt;\n"));
    // NoDisplay keeps the entry out of the desktop's application menu, while the entry still
    // serves for opening files of its type.
    EXPECT_TRUE(menuEntry.contains("\nNoDisplay=true\n"));
    EXPECT_TRUE(menuEntry.contains("\nExec=\"/opt/lyt tools/bin/LytMenu\" %F\n"));
    EXPECT_TRUE(read(applicationFile(home(), Component::Info))
                    .contains("\nExec=\"/opt/lyt tools/bin/LytInfo\" --dialog %F\n"));

    const QString menu = read(serviceMenuFile(home()));
    EXPECT_TRUE(menu.contains("\nActions=download;properties;info;\n"));
    EXPECT_TRUE(menu.contains("[Desktop Action properties]\nName=Key Configuration\n"
                              "Name[de]=Tastenkonfiguration\n"));
    // KDE wants service menus in a user's own data folder to be executable before it offers their
    // actions.
    EXPECT_TRUE(QFileInfo(serviceMenuFile(home())).isExecutable());

    const QString type = read(mimePackageFile(home()));
    EXPECT_TRUE(type.contains("<mime-type type=\"application/x-orvel-lyt\">"));
    EXPECT_TRUE(type.contains("<comment>Orvel Key Configuration</comment>"));
    EXPECT_TRUE(type.contains("<comment xml:lang=\"de\">Orvel Tastenkonfiguration</comment>"));
    EXPECT_TRUE(type.contains("<glob pattern=\"*.lyt\"/>"));
    // These two strings at fixed offsets let the desktop recognise a key file whose name lacks the
    // .lyt ending.
    EXPECT_TRUE(type.contains("offset=\"0\" value=\"Version:\""));
    EXPECT_TRUE(type.contains("offset=\"14\" value=\"Date:\""));
}

TEST_F(RegistrationTest, RegisteringTwiceLeavesOneOfEach) {
    ASSERT_EQ(reg(Component::Prop).exitCode, 0);
    ASSERT_EQ(reg(Component::Menu).exitCode, 0);
    // The state after one round is kept, so that the second round can be compared with it file by
    // file and, for the menu, character by character.
    const QStringList once = ours();
    const QString menu = read(serviceMenuFile(home()));
    ASSERT_EQ(reg(Component::Prop).exitCode, 0);
    ASSERT_EQ(reg(Component::Menu).exitCode, 0);
    EXPECT_EQ(ours(), once);
    EXPECT_EQ(read(serviceMenuFile(home())), menu);
    // Two components give two action sections; a registration that merely appended would give
    // four.
    EXPECT_EQ(menu.count("[Desktop Action"), 2);
    // The menu lists its actions in one order whatever the order of registering.
    EXPECT_TRUE(menu.contains("\nActions=download;properties;\n"));
}

TEST_F(RegistrationTest, UnregisteringRemovesOwnFilesAndTheTypeGoesLast) {
    for (Component c : {Component::Menu, Component::Prop, Component::Info}) {
        ASSERT_EQ(reg(c).exitCode, 0);
    }
    ASSERT_EQ(unregisterComponent(Component::Prop, home()).exitCode, 0);
    EXPECT_FALSE(QFile::exists(applicationFile(home(), Component::Prop)));
    EXPECT_TRUE(read(serviceMenuFile(home())).contains("\nActions=download;info;\n"));
    // The action's own section must go too, not just its place in the Actions line.
    EXPECT_FALSE(read(serviceMenuFile(home())).contains("properties"));
    ASSERT_EQ(unregisterComponent(Component::Menu, home()).exitCode, 0);
    // One component is still registered at this point, so the shared type has to stay.
    EXPECT_TRUE(QFile::exists(mimePackageFile(home())));
    ASSERT_EQ(unregisterComponent(Component::Info, home()).exitCode, 0);
    EXPECT_TRUE(ours().isEmpty());
}

TEST_F(RegistrationTest, MenuWithoutItsActionStillRegistersItsEntry) {
    // Without its action the menu program leaves no service menu at all. When info registers
    // later, the menu it creates lists info alone, so the download action does not come back by
    // itself.
    ASSERT_EQ(reg(Component::Menu, false).exitCode, 0);
    EXPECT_TRUE(QFile::exists(applicationFile(home(), Component::Menu)));
    EXPECT_FALSE(QFile::exists(serviceMenuFile(home())));
    ASSERT_EQ(reg(Component::Info).exitCode, 0);
    EXPECT_TRUE(read(serviceMenuFile(home())).contains("\nActions=info;\n"));
}

TEST_F(RegistrationTest, FolderThatCannotBeWrittenGivesAccessDeniedAndNoFile) {
    ASSERT_TRUE(QDir().mkpath(home()));
    // The folder can be read and entered but not written to. Root would pass these bits, so the
    // test needs an ordinary user.
    ASSERT_TRUE(QFile::setPermissions(home(), QFile::ReadOwner | QFile::ExeOwner));
    const RegistrationResult r = reg(Component::Info);
    EXPECT_EQ(r.exitCode, 5);
    EXPECT_TRUE(r.error.contains("Access is denied."));
    ASSERT_TRUE(
        QFile::setPermissions(home(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Folders are counted as well, so not even an empty subfolder may remain from the refused
    // attempt.
    EXPECT_TRUE(QDir(home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(RegistrationTest, OneReadOnlyTargetStopsEveryWrite) {
    ASSERT_EQ(reg(Component::Info).exitCode, 0);
    const QString type = read(mimePackageFile(home()));
    // Registering info first created the service menu, which the menu component has to rewrite.
    // With that file read-only, its application entry must not appear either, although the folder
    // for it is writable: the targets are checked before the first write.
    ASSERT_TRUE(QFile::setPermissions(serviceMenuFile(home()), QFile::ReadOwner));
    EXPECT_EQ(reg(Component::Menu).exitCode, 5);
    EXPECT_FALSE(QFile::exists(applicationFile(home(), Component::Menu)));
}

TEST_F(RegistrationTest, ProgramPathIsQuotedForTheExecLine) {
    // The path holds each character that needs care. A quote, dollar sign or backtick ends up with
    // two backslashes in front, and the single backslash becomes four. The percent sign is
    // doubled, since a single one starts a field code such as %F.
    ASSERT_EQ(
        registerComponent({Component::Prop, "/x/a\"b$c`d\\e%f/LytProp", home(), true}).exitCode, 0);
    // Inside quotes " ` $ \ are escaped, then every backslash once more for the file format.
    EXPECT_TRUE(read(applicationFile(home(), Component::Prop))
                    .contains("\nExec=\"/x/a\\\\\"b\\\\$c\\\\`d\\\\\\\\e%%f/LytProp\" %F\n"));
    // A relative path would depend on the folder the desktop starts the program from, and a line
    // break would split the Exec line in two, so both are refused with a code of their own.
    EXPECT_EQ(registerComponent({Component::Prop, "relative/LytProp", home(), true}).exitCode, 123);
    EXPECT_EQ(registerComponent({Component::Prop, "/x/a\nb", home(), true}).exitCode, 123);
}

TEST_F(RegistrationTest, FreshProcessTypesFilesByNameAndByContent) {
    for (Component c : {Component::Menu, Component::Prop, Component::Info}) {
        ASSERT_EQ(reg(c).exitCode, 0);
    }
    makeLyt(path("x.lyt"));
    ASSERT_TRUE(QFile::copy(path("x.lyt"), path("noextension")));
    writeBytes(path("text.txt"), "plain words");
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", home());
    // The C locale makes the probe print the comment that has no language mark, so the whole line
    // can be compared below.
    env.insert("LC_ALL", "C");
    probe.setProcessEnvironment(env);
    probe.start(SHELLEXT_MIMEPROBE, {path("x.lyt"), path("noextension"), path("text.txt")});
    ASSERT_TRUE(probe.waitForFinished(30000));
    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "application/x-orvel-lyt\tOrvel Key Configuration");
    EXPECT_EQ(lines[1], "application/x-orvel-lyt\tOrvel Key Configuration");
    // The plain text file shows that the content rule does not claim files of other kinds.
    EXPECT_FALSE(lines[2].startsWith("application/x-orvel-lyt"));
}

} // namespace
} // namespace tav::shellext::test

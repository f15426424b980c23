// The properties page and dialog: what the fill shows, what Apply checks and writes, and which
// files get a tab.
#include "support.h"

#include "shellext/infotip.h"
#include "shellext/lytfile.h"
#include "shellext/propertiesdialog.h"
#include "shellext/propertypage.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tav::shellext::test {
namespace {

using tav::dialogs::Asked;
using tav::dialogs::ScriptedDialogs;

// Drives the properties page and its dialog without a user: a test makes a key file, lets the page
// fill itself from it, sets texts in the edits and calls apply() or clicks OK. What was written is
// then judged from the disk, through reread() or the raw bytes, and not from the page. Message
// boxes land in a ScriptedDialogs object, whose record tells whether a refusal was shown and with
// which text. The fixture holds one page at a time, so a reference from page() is good only until
// the next call.
class PropertyPageTest : public ShellextTest {
protected:
    // A filled page of `name`, created with `spec` when the file does not exist yet.
    LytPropertyPage& page(const QString& name, const LytSpec& spec = {}) {
        // An existing file is left as it is, so a test can prepare special bytes or permissions
        // first and then open the page on them; `spec` has no effect in that case.
        if (!QFile::exists(path(name))) {
            makeLyt(path(name), spec);
        }
        // Assigning the new page destroys the one before, and references to it or its widgets end
        // there.
        page_ = std::make_unique<LytPropertyPage>(path(name), QStringLiteral("Key Configuration"),
                                                  Language::English);
        page_->fill();
        return *page_;
    }

    // Values copied out of a key file, which stay usable after the file is closed.
    struct Stored {
        QByteArray version;
        QByteArray userInfo;
        std::uint32_t lockTime = 0;
    };
    // Opens the file afresh and closes it on return. The fallbacks cannot pass for real values:
    // the page accepts lock times up to 65535, far below 0xFFFFFFFF, and a version of two parts is
    // never a lone question mark.
    Stored reread(const QString& name) {
        LytFile file(path(name));
        EXPECT_TRUE(file.isOpen()) << file.openError();
        return {file.version().value_or("?"), file.userInfo().value_or("?"),
                file.lockTime().value_or(0xFFFFFFFF)};
    }

    // Owns the page that page() last handed out.
    std::unique_ptr<LytPropertyPage> page_;
};

TEST_F(PropertyPageTest, FillShowsEveryField) {
    // The values are version, build date, user info, key count, lock time and layer mode. The
    // version is split at its dot into two edits, the line break reads back from the edit as a
    // bare line feed, and mode 1 is shown as a word.
    LytPropertyPage& p = page("a.lyt", {"02.07", "2024-05-17", "First\r\nSecond", 16, 250, 1});
    EXPECT_EQ(p.edtVersionMajor->text(), "02");
    EXPECT_EQ(p.edtVersionMinor->text(), "07");
    EXPECT_EQ(p.txtBuildDate->text(), "2024-05-17");
    EXPECT_EQ(p.edtUserInfo->toPlainText(), "First\nSecond");
    EXPECT_EQ(p.txtCount->text(), "16");
    EXPECT_EQ(p.edtLockTime->text(), "250");
    EXPECT_EQ(p.txtLayerMode->text(), "Toggle");
    // Filling sets the same edits a user types into, yet must not count as a change; otherwise
    // Apply would be enabled as soon as a tab is shown.
    EXPECT_FALSE(p.isChanged());
    EXPECT_FALSE(p.edtLockTime->isReadOnly());
}

TEST_F(PropertyPageTest, LayerModeTexts) {
    const std::vector<std::pair<int, QString>> cases = {
        {0, "Shift"}, {1, "Toggle"}, {2, "One-shot"}, {7, "(unknown)"}};
    for (const auto& [mode, text] : cases) {
        const QString name = QStringLiteral("m%1.lyt").arg(mode);
        makeLyt(path(name));
        QByteArray bytes = readBytes(path(name));
        // Byte 134 is the one shown as layer mode. It is set directly in the finished file, whose
        // bytes then go through sealed() before being written back; a value without a name, such
        // as 7, must still give a text.
        bytes[134] = static_cast<char>(mode);
        writeBytes(path(name), sealed(bytes));
        EXPECT_EQ(page(name).txtLayerMode->text(), text) << mode;
    }
}

TEST_F(PropertyPageTest, VersionIsShownOnlyAsTwoPartsAroundADot) {
    // Each refused version breaks the pattern differently: 1.0.0 has a dot too many, 1.0 has parts
    // of one character, and 01-00 has the right lengths but no dot. Both edits then stay empty
    // instead of showing half a version.
    const std::vector<std::pair<QByteArray, QStringList>> cases = {
        {"01.00", {"01", "00"}}, {"1.0.0", {"", ""}}, {"1.0", {"", ""}}, {"01-00", {"", ""}}};
    for (const auto& [version, shown] : cases) {
        const QString name = QString::fromLatin1(version) + QLatin1String(".lyt");
        LytPropertyPage& p = page(name, {version});
        EXPECT_EQ(p.edtVersionMajor->text(), shown[0]) << version.constData();
        EXPECT_EQ(p.edtVersionMinor->text(), shown[1]) << version.constData();
    }
}

TEST_F(PropertyPageTest, VersionNotInTwoPartsMustBeGivenBeforeApply) {
    LytPropertyPage& p = page("v.lyt", {"1.0.0"});
    // Only the lock time is edited, and apply() still refuses, because the two empty version edits
    // are checked as well. Without some change apply() would have nothing to do and would succeed.
    p.edtLockTime->setText("5");
    {
        ScriptedDialogs script;
        EXPECT_FALSE(p.apply());
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].text, propTexts().text(2002, Language::English));
    }
    // After a refusal the page stays usable: completing the version lets the same page write both
    // it and the lock time typed earlier.
    p.edtVersionMajor->setText("01");
    p.edtVersionMinor->setText("00");
    ScriptedDialogs script;
    EXPECT_TRUE(p.apply());
    EXPECT_EQ(reread("v.lyt").version, "01.00");
    EXPECT_EQ(reread("v.lyt").lockTime, 5u);
}

TEST_F(PropertyPageTest, WhatsThisTexts) {
    LytPropertyPage& p = page("a.lyt");
    // Each widget is paired with the number of its help text; the two group boxes share one text.
    const std::vector<std::pair<QWidget*, int>> cases = {
        {p.grpCommon, 3007},       {p.grpPanel, 3007},     {p.edtVersionMajor, 3000},
        {p.edtVersionMinor, 3000}, {p.txtBuildDate, 3001}, {p.edtUserInfo, 3002},
        {p.txtCount, 3003},        {p.edtLockTime, 3004},  {p.txtLayerMode, 3005},
        {p.lblNote, 3006}};
    for (const auto& [widget, number] : cases) {
        EXPECT_EQ(widget->whatsThis(), propTexts().text(number, Language::English)) << number;
    }
}

// One row of the table: the four texts put into the page and the number of the message expected to
// refuse them.
struct ApplyCase {
    const char* what;
    QString major, minor, userInfo, lockTime;
    int message; // 0: applied
};

TEST_F(PropertyPageTest, ApplyChecksEachEdit) {
    const QString u88(88, u'u');
    const QString u89(89, u'u');
    // The rows sit on both sides of each limit: 88 and 89 characters of user info, 65535 and 65536
    // for the lock time. A line break is stored as two characters, so 87 letters and one break
    // make 89 and are refused. The huge number fits no integer type and must not wrap into range.
    // Omega has no place in Windows-1252, while the euro sign does, although Latin-1 lacks it; the
    // version with Omega has two characters and so passes the length check first.
    const std::vector<ApplyCase> cases = {
        {"two parts of two", "01", "00", "x", "0", 0},
        {"one character", "1", "00", "x", "0", 2002},
        {"three characters", "011", "00", "x", "0", 2002},
        {"empty part", "", "00", "x", "0", 2002},
        {"user info of 88", "01", "00", u88, "0", 0},
        {"user info of 89", "01", "00", u89, "0", 2005},
        {"line break counts two", "01", "00", QString(87, u'u') + u'\n', "0", 2005},
        {"lock time 65535", "01", "00", "x", "65535", 0},
        {"lock time 65536", "01", "00", "x", "65536", 2008},
        {"lock time empty", "01", "00", "x", "", 2008},
        {"lock time huge", "01", "00", "x", "99999999999999999999999", 2008},
        {"version outside Windows-1252", "0\u03A9", "00", "x", "0", 2010},
        {"user info outside Windows-1252", "01", "00", "\u03A9", "0", 2010},
        {"euro sign is Windows-1252", "01", "00", "\u20AC 5", "0", 0},
    };
    const QStringList messages = {"", "2002", "2005", "2008", "2010"};
    int i = 0;
    for (const ApplyCase& c : cases) {
        const QString name = QStringLiteral("c%1.lyt").arg(i++);
        // Every row gets its own file, and the starting values differ from those typed below, so
        // each edit is a real change.
        LytPropertyPage& p = page(name, {"03.04", "2000-01-01", "old", 1, 77});
        p.edtVersionMajor->setText(c.major);
        p.edtVersionMinor->setText(c.minor);
        p.edtUserInfo->setPlainText(c.userInfo);
        p.edtLockTime->setText(c.lockTime);
        ASSERT_TRUE(p.isChanged());
        ScriptedDialogs script;
        // Taken before apply(), to show that a refused edit leaves the whole file untouched,
        // including the fields that were in order.
        const QByteArray before = readBytes(path(name));
        const bool applied = p.apply();
        EXPECT_EQ(applied, c.message == 0) << c.what;
        if (c.message == 0) {
            EXPECT_TRUE(script.asked().empty()) << c.what;
            EXPECT_FALSE(p.isChanged()) << c.what;
            const Stored s = reread(name);
            // The two parts are joined again by a dot, so 01 and 00 are stored as 01.00. Latin-1
            // is enough here because the versions that are applied hold digits only.
            EXPECT_EQ(s.version, (c.major + u'.' + c.minor).toLatin1()) << c.what;
            EXPECT_EQ(s.lockTime, c.lockTime.toUInt()) << c.what;
        } else {
            ASSERT_EQ(script.asked().size(), 1u) << c.what;
            const Asked& box = script.asked()[0];
            EXPECT_EQ(box.icon, tav::dialogs::Icon::Critical);
            EXPECT_EQ(box.title, "Key Configuration");
            // The same argument serves all messages: both rows with message 2005 have a length of
            // 89.
            EXPECT_EQ(box.text, formatText(propTexts().text(c.message, Language::English), {"89"}))
                << c.what;
            // The page still counts as changed after a refusal, so the next apply() checks and
            // writes again.
            EXPECT_TRUE(p.isChanged()) << c.what;
            EXPECT_EQ(readBytes(path(name)), before) << c.what;
        }
    }
}

TEST_F(PropertyPageTest, ApplyWritesTheChangedFieldsOnly) {
    // The user info is in the edit as A and B with a bare line feed between them. Writing it back
    // merely because something else changed could alter the file, so apply() has to leave an
    // unedited field alone.
    LytPropertyPage& p = page("a.lyt", {"01.00", "2000-01-01", "A\r\nB", 1, 10});
    p.edtVersionMajor->setText("02");
    p.edtVersionMinor->setText("01");
    p.edtLockTime->setText("500");
    ScriptedDialogs script;
    ASSERT_TRUE(p.apply());
    const Stored s = reread("a.lyt");
    EXPECT_EQ(s.version, "02.01");
    EXPECT_EQ(s.lockTime, 500u);
    EXPECT_EQ(s.userInfo, "A\r\nB"); // line breaks kept as the file had them
}

TEST_F(PropertyPageTest, ApplyWithoutChangeLeavesBytesAndTime) {
    makeLyt(path("a.lyt"));
    QByteArray bytes = readBytes(path("a.lyt"));
    bytes[129] = 0; // an older revision, which a saving close would bring up to date
    writeBytes(path("a.lyt"), sealed(bytes));
    const QByteArray before = readBytes(path("a.lyt"));
    // The time is compared to the nanosecond, so even a rewrite with identical bytes would be
    // noticed.
    const qint64 time = mtimeNs(path("a.lyt"));
    LytPropertyPage& p = page("a.lyt");
    ScriptedDialogs script;
    EXPECT_TRUE(p.apply());
    // Typing and undoing is a change with nothing to write.
    p.edtLockTime->setText("1");
    p.edtLockTime->setText("0");
    EXPECT_TRUE(p.apply());
    EXPECT_TRUE(script.asked().empty());
    EXPECT_EQ(readBytes(path("a.lyt")), before);
    EXPECT_EQ(mtimeNs(path("a.lyt")), time);
}

TEST_F(PropertyPageTest, WriteThatFailsNamesItsField) {
    struct Case {
        const char* edit;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"version", "Cannot modify key configuration version.\nAccess is denied."},
        {"user info", "Cannot modify user info.\nAccess is denied."},
        {"lock time", "Cannot modify lock time.\nAccess is denied."},
    };
    int i = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("w%1.lyt").arg(i++);
        LytPropertyPage& p = page(name);
        // As a string_view the name is compared by its characters; comparing the plain pointers
        // with a literal would compare addresses.
        const std::string_view edit = c.edit;
        if (edit == "version") {
            // Only one field is edited per file, so the message can name no other field than the
            // one whose write was refused.
            p.edtVersionMinor->setText("09");
        } else if (edit == "user info") {
            p.edtUserInfo->setPlainText("new");
        } else {
            p.edtLockTime->setText("9");
        }
        // Made read-only after the page was filled: the library refuses the write.
        ASSERT_TRUE(QFile::setPermissions(path(name), QFile::ReadOwner));
        ScriptedDialogs script;
        // The box comes after the file is closed: meanwhile others of the process can read it.
        QString tipDuringBox;
        // The answer runs while the box is up and reads the file through infoTip(). If the page
        // still had the file open, the tip would lack the version line checked below.
        script.answerMessage([&](const tav::dialogs::MessageRequest&) {
            tipDuringBox = infoTip(path(name), Language::English);
            return tav::dialogs::Button::Ok;
        });
        EXPECT_FALSE(p.apply()) << c.edit;
        ASSERT_EQ(script.asked().size(), 1u) << c.edit;
        EXPECT_EQ(script.asked()[0].text, c.message);
        // The old version 01.00 is expected even in the row that typed 01.09, since the refused
        // write changed nothing.
        EXPECT_TRUE(tipDuringBox.contains("\nVersion: 01.00")) << tipDuringBox.toStdString();
    }
}

TEST_F(PropertyPageTest, ReadOnlyFileLocksEveryEdit) {
    makeLyt(path("a.lyt"), {"05.06"});
    ASSERT_TRUE(QFile::setPermissions(path("a.lyt"), QFile::ReadOwner | QFile::ReadGroup));
    LytPropertyPage& p = page("a.lyt");
    // A read-only file can still be opened for reading, so its values are shown and only the
    // editing is locked.
    EXPECT_EQ(p.edtVersionMajor->text(), "05");
    for (QWidget* w :
         std::initializer_list<QWidget*>{p.edtVersionMajor, p.edtVersionMinor, p.edtLockTime}) {
        // The cast is valid because the list holds line edits only. The user info is a plain text
        // edit with its own isReadOnly() and is checked apart.
        EXPECT_TRUE(static_cast<QLineEdit*>(w)->isReadOnly());
    }
    EXPECT_TRUE(p.edtUserInfo->isReadOnly());
}

TEST_F(PropertyPageTest, FileHeldByAnotherProgramShowsFailAndApplyReportsTheOpen) {
    makeLyt(path("a.lyt"));
    LytPropertyPage& ok = page("a.lyt");
    ok.edtLockTime->setText("9");
    std::optional<HeldByOtherProgram> held;
    // The page was filled before the file is taken, so its edits hold real values and the failure
    // first shows in apply(). The file stays held until the test ends.
    held.emplace(path("a.lyt"));

    ScriptedDialogs script;
    EXPECT_FALSE(ok.apply());
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text,
              "Open of " + path("a.lyt") +
                  " failed.\nThe process cannot access the file because it is being used by "
                  "another process.");

    // This page is filled while the file is held. It has no values to show, and its edits are
    // locked so that the word Fail cannot be changed and applied as if it were data.
    LytPropertyPage failed(path("a.lyt"), "t", Language::English);
    failed.fill();
    EXPECT_EQ(failed.txtBuildDate->text(), "Fail");
    EXPECT_EQ(failed.edtUserInfo->toPlainText(), "Fail");
    EXPECT_EQ(failed.txtCount->text(), "Fail");
    EXPECT_EQ(failed.edtLockTime->text(), "Fail");
    EXPECT_EQ(failed.txtLayerMode->text(), "Fail");
    EXPECT_EQ(failed.edtVersionMajor->text(), "");
    EXPECT_TRUE(failed.edtVersionMajor->isReadOnly());
    EXPECT_TRUE(failed.edtUserInfo->isReadOnly());
    EXPECT_TRUE(failed.edtLockTime->isReadOnly());
}

TEST_F(PropertyPageTest, FilesThatGetATab) {
    QStringList paths;
    for (int i = 0; i < 150; ++i) {
        // Endings alternate between lower and upper case, and both must count. These files are
        // never created, so a tab depends on the name here and not on the file being there.
        paths << path(QStringLiteral("f%1.%2").arg(i).arg(i % 2 ? "LYT" : "lyt"));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("x.lyt"));
    // The three entries in front are refused: a folder despite its ending, another file type, and
    // a name that is lyt without a dot. They must not use up any of the 100 places, so the result
    // runs from f0 to f99.
    const QStringList files =
        propertyFiles(QStringList{path("x.lyt"), path("notes.txt"), path("lyt")} + paths);
    ASSERT_EQ(files.size(), 100);
    EXPECT_EQ(files.front(), paths.front());
    EXPECT_EQ(files.back(), paths[99]);
    EXPECT_TRUE(propertyFiles({path("x.lyt")}).isEmpty());
}

TEST_F(PropertyPageTest, TabTitles) {
    EXPECT_EQ(pageTitle("/a/b/plant.lyt", false, Language::English), "Key Configuration");
    EXPECT_EQ(pageTitle("/a/b/plant.lyt", false, Language::German), "Tastenkonfiguration");
    // With several files the flag is true and the title is the file name without its last
    // extension, cut to 24 characters: the alphabet ends at x. A single file gets the fixed title
    // in the chosen language.
    EXPECT_EQ(pageTitle("/a/b/plant.v2.lyt", true, Language::English), "plant.v2");
    EXPECT_EQ(pageTitle("/a/abcdefghijklmnopqrstuvwxyz.lyt", true, Language::English),
              "abcdefghijklmnopqrstuvwx");
}

TEST_F(PropertyPageTest, DialogHasOneTabPerFileAndFillsWhenShown) {
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        files << path(QStringLiteral("p%1.lyt").arg(i));
        makeLyt(files.back(), {"01.0" + QByteArray::number(i)});
    }
    LytPropertiesDialog dialog(files, Language::English);
    ASSERT_EQ(dialog.tabs->count(), 3);
    EXPECT_EQ(dialog.tabs->tabText(1), "p1");
    // The first tab is current from the start and is filled at once; the others read their files
    // only when they are chosen.
    EXPECT_TRUE(dialog.pages()[0]->isFilled());
    EXPECT_FALSE(dialog.pages()[2]->isFilled());
    dialog.tabs->setCurrentIndex(2);
    EXPECT_EQ(dialog.pages()[2]->edtVersionMinor->text(), "02");
    EXPECT_FALSE(dialog.cmdApply->isEnabled());
    dialog.pages()[2]->edtLockTime->setText("12");
    EXPECT_TRUE(dialog.cmdApply->isEnabled());
}

TEST_F(PropertyPageTest, OkStaysOnTheFailingTabAndClosesOnceAllApply) {
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        files << path(QStringLiteral("p%1.lyt").arg(i));
        makeLyt(files.back());
    }
    LytPropertiesDialog dialog(files, Language::English);
    // Choosing a tab fills its page, so each one is chosen before its edit is set. The first tab
    // is current again at the end, so that the dialog has to move to the failing one by itself.
    dialog.tabs->setCurrentIndex(1);
    dialog.pages()[1]->edtLockTime->setText("70000");
    dialog.tabs->setCurrentIndex(0);
    dialog.pages()[0]->edtLockTime->setText("40");
    {
        ScriptedDialogs script;
        // Pages are applied in tab order: the first writes 40, then the second refuses 70000 as
        // above 65535 and the dialog stays open. What the first wrote is not taken back.
        dialog.cmdOk->click();
        ASSERT_EQ(script.asked().size(), 1u);
        EXPECT_EQ(script.asked()[0].title, "p1");
    }
    // Rejected is also the value a QDialog starts with, so this shows that OK has not accepted the
    // dialog.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.tabs->currentIndex(), 1);
    EXPECT_EQ(reread("p0.lyt").lockTime, 40u); // the first tab was applied
    dialog.pages()[1]->edtLockTime->setText("41");
    ScriptedDialogs script;
    // The first page has nothing left to write now; the corrected second page applies and the
    // dialog closes as accepted.
    dialog.cmdOk->click();
    EXPECT_TRUE(script.asked().empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(reread("p1.lyt").lockTime, 41u);
}

} // namespace
} // namespace tav::shellext::test

/*
 * Runs message boxes, modal dialogs and file pickers against a script instead of a user. A
 * ScriptedDialogs object takes answers in advance, the free functions such as question, execDialog
 * and pickFile use them up in order, and the object records each request for later checks. The
 * newest living script is the one that answers, and a request it has no answer for gets the
 * cancelling result. The last test needs no script and covers the rewriting of file filters.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tav::dialogs;

namespace {

// A small dialog of the kind the suite's forms are: a text box and OK/Cancel.
class NameDialog : public QDialog {
public:
    NameDialog() {
        setWindowTitle(QStringLiteral("Project name"));
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        // The button box emits these signals but does not close its window, so without the two
        // connections OK and Cancel would have no effect.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    // Belongs to the dialog through Qt's parent link, so it must not be deleted separately. It is
    // public so that a script can type into it.
    QLineEdit* edit;
};

} // namespace

TEST(ScriptedDialogs, MessageAnswersReachTheCallerWithoutAModalLoop) {
    ScriptedDialogs script;
    script.answerMessage(Button::No);
    bool modalSeen = false;
    // An answer can also be a function that sees the request and decides from its text. It runs
    // while the box would be on screen, which makes it the place to look for a modal window.
    script.answerMessage([&](const MessageRequest& r) {
        modalSeen = QApplication::activeModalWidget() != nullptr;
        return r.text.contains(QStringLiteral("overwrite")) ? Button::Yes : Button::Cancel;
    });

    EXPECT_EQ(question(nullptr, QStringLiteral("Tavora"), QStringLiteral("Save changes?"),
                       Buttons::YesNoCancel),
              Button::No);
    EXPECT_EQ(
        warning(nullptr, QStringLiteral("Tavora"), QStringLiteral("overwrite it?"), Buttons::YesNo),
        Button::Yes);
    EXPECT_FALSE(modalSeen);

    ASSERT_EQ(script.asked().size(), 2u);
    const Asked& first = script.asked()[0];
    EXPECT_EQ(first.kind, Asked::Kind::Message);
    EXPECT_EQ(first.title, QStringLiteral("Tavora"));
    EXPECT_EQ(first.text, QStringLiteral("Save changes?"));
    EXPECT_EQ(first.icon, Icon::Question);
    EXPECT_EQ(first.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(script.asked()[1].icon, Icon::Warning);
    // Two answers were queued and two questions asked, so nothing is left over on either side.
    EXPECT_TRUE(script.drained());
    EXPECT_EQ(script.unanswered(), 0);
}

TEST(ScriptedDialogs, UnansweredQuestionsGetTheEscapeAnswer) {
    // The escape answer is Cancel where the set has it; without Cancel it is Abort, No or the lone
    // Ok.
    const struct {
        Buttons set;
        std::vector<Button> shown;
        Button escape;
    } cases[] = {
        {Buttons::Ok, {Button::Ok}, Button::Ok},
        {Buttons::OkCancel, {Button::Ok, Button::Cancel}, Button::Cancel},
        {Buttons::AbortRetryIgnore, {Button::Abort, Button::Retry, Button::Ignore}, Button::Abort},
        {Buttons::YesNoCancel, {Button::Yes, Button::No, Button::Cancel}, Button::Cancel},
        {Buttons::YesNo, {Button::Yes, Button::No}, Button::No},
        {Buttons::RetryCancel, {Button::Retry, Button::Cancel}, Button::Cancel},
    };
    ScriptedDialogs script;
    for (const auto& c : cases) {
        EXPECT_EQ(buttonsOf(c.set), c.shown);
        MessageRequest r;
        r.buttons = c.set;
        EXPECT_EQ(messageBox(nullptr, r), c.escape);
    }
    // Each of the six button sets was shown once with no answer queued.
    EXPECT_EQ(script.unanswered(), 6);
    // The numbers callers compare with.
    EXPECT_EQ(static_cast<int>(Button::Ok), 1);
    EXPECT_EQ(static_cast<int>(Button::Cancel), 2);
    EXPECT_EQ(static_cast<int>(Button::Yes), 6);
    EXPECT_EQ(static_cast<int>(Button::No), 7);
}

TEST(ScriptedDialogs, ModalDialogsAreFilledInByTheScript) {
    ScriptedDialogs script;
    script.answerDialog([](QDialog& d) {
        // The script's function runs with the dialog already shown, yet no modal loop has been
        // entered.
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        // The cast holds because this test passes nothing but NameDialog objects to execDialog;
        // another dialog class here would make it undefined behaviour.
        static_cast<NameDialog&>(d).edit->setText(QStringLiteral("Line 3"));
        d.accept();
    });
    script.answerDialog([](QDialog&) {}); // leaves it open: counts as cancelled

    NameDialog accepted;
    EXPECT_EQ(execDialog(accepted), QDialog::Accepted);
    EXPECT_EQ(accepted.edit->text(), QStringLiteral("Line 3"));

    NameDialog leftOpen;
    EXPECT_EQ(execDialog(leftOpen), QDialog::Rejected);
    EXPECT_FALSE(leftOpen.isVisible());

    // Both queued answers are used up by now, so this dialog is rejected for want of one.
    NameDialog unanswered;
    EXPECT_EQ(execDialog(unanswered), QDialog::Rejected);
    EXPECT_FALSE(unanswered.isVisible());

    ASSERT_EQ(script.asked().size(), 3u);
    EXPECT_EQ(script.asked()[0].kind, Asked::Kind::Dialog);
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Project name"));
    // Leaving a dialog open still counts as an answer, so of the three dialogs just the last is
    // unanswered.
    EXPECT_EQ(script.unanswered(), 1);
}

TEST(ScriptedDialogs, PickersAnswerFromTheScriptAndScriptsNest) {
    ScriptedDialogs outer;
    outer.answerFile(QStringLiteral("/p/one.tvp"));
    FileRequest open;
    open.title = QStringLiteral("Open");
    open.folder = QStringLiteral("/p");
    open.filter = QStringLiteral("Projects|*.tvp");
    {
        ScriptedDialogs inner;
        inner.answerFolder(QStringLiteral("/projects/"));
        // The scripted folder ends in a slash and comes back without it.
        EXPECT_EQ(pickFolder(nullptr, QStringLiteral("Choose"), QStringLiteral("/start")),
                  QStringLiteral("/projects"));
        // The request stops at the inner script and yields an empty path. It must not fall through
        // to the outer script, whose queued file is still needed after this block.
        EXPECT_EQ(pickFile(nullptr, open), QString()); // inner has no file answer
        ASSERT_EQ(inner.asked().size(), 2u);
        EXPECT_EQ(inner.asked()[0].title, QStringLiteral("Choose"));
        EXPECT_EQ(inner.asked()[0].text, QStringLiteral("/start"));
        EXPECT_FALSE(inner.asked()[1].answered);
    }
    EXPECT_EQ(pickFile(nullptr, open), QStringLiteral("/p/one.tvp"));
    // The outer script has recorded one request, so the two made during the inner block did not
    // reach it.
    ASSERT_EQ(outer.asked().size(), 1u);
    EXPECT_EQ(outer.asked()[0].file.filter, QStringLiteral("Projects|*.tvp"));
    EXPECT_EQ(outer.asked()[0].file.mode, FileMode::Open);
}

TEST(FileFilters, CallersFormBecomesQtsForm) {
    // The input alternates labels and patterns between bars, with semicolons inside a pattern; Qt
    // wants the pattern in parentheses, split by spaces, and entries joined by two semicolons. A
    // label that already shows its pattern does not get it twice, closing bars add no entry, and a
    // blank before a pattern is dropped.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"Project files|*.tvp", "Project files (*.tvp)"},
        {"Key Configuration Files (*.lyt)|*.lyt|All Files (*.*)|*.*||",
         "Key Configuration Files (*.lyt);;All Files (*.*)"},
        {"Pictures|*.bmp;*.gif", "Pictures (*.bmp *.gif)"},
        {"Preview.bmp| Preview.bmp", "Preview.bmp (Preview.bmp)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toQtFilter(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

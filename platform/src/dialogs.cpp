/*
 * Asks the user through Qt's message boxes, file pickers and modal dialogs, or takes the answers
 * from a script instead. messageBox, execDialog, pickFile and pickFolder look at g_script first:
 * while a ScriptedDialogs object is alive the request goes to it, otherwise Qt asks. The script
 * keeps one queue of answers for each kind of question, uses them in the order they were added and
 * logs every question in asked_. A question that finds its queue empty gets the answer for closing
 * or cancelling, rather than waiting for a user.
 */
#include "platform/dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

namespace tav::dialogs {
namespace {

// The innermost living ScriptedDialogs, or null when Qt is to ask. It is not owned here: the
// constructor sets it and the destructor puts the previous one back.
ScriptedDialogs* g_script = nullptr;

QMessageBox::Icon qtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton qtButton(Button b) {
    switch (b) {
    case Button::Ok:
        return QMessageBox::Ok;
    case Button::Cancel:
        return QMessageBox::Cancel;
    case Button::Abort:
        return QMessageBox::Abort;
    case Button::Retry:
        return QMessageBox::Retry;
    case Button::Ignore:
        return QMessageBox::Ignore;
    case Button::Yes:
        return QMessageBox::Yes;
    case Button::No:
        return QMessageBox::No;
    case Button::None:
        break;
    }
    return QMessageBox::NoButton;
}

// Gives the answer that stands for closing the box without a choice. It has to be a member of the
// set, so sets without Cancel have their own case: YesNo gives No and AbortRetryIgnore gives
// Abort. A scripted message with no answer left gets the same value.
Button escapeButton(Buttons set) {
    switch (set) {
    case Buttons::Ok:
        return Button::Ok;
    case Buttons::YesNo:
        return Button::No;
    case Buttons::AbortRetryIgnore:
        return Button::Abort;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
    case Buttons::RetryCancel:
        break;
    }
    return Button::Cancel;
}

// Remembers each Qt button beside our Button, so that the click is turned back into an answer by
// comparing pointers. Help is left out of that list and therefore can't be returned.
Button showMessageBox(QWidget* parent, const MessageRequest& request) {
    QMessageBox box(qtIcon(request.icon), request.title, request.text, QMessageBox::NoButton,
                    parent);
    std::vector<std::pair<QAbstractButton*, Button>> shown;
    for (const Button b : buttonsOf(request.buttons)) {
        shown.emplace_back(box.addButton(qtButton(b)), b);
    }
    // With no default requested the first button of the set takes the role: Ok for OkCancel, Yes
    // for YesNoCancel. front() needs a non-empty list, which buttonsOf provides.
    const auto defaultButton =
        request.defaultButton != Button::None ? request.defaultButton : shown.front().second;
    box.setDefaultButton(qtButton(defaultButton));
    // Escape and closing the window then count as a click on this button. box.button can find it
    // because the loop above has already added it.
    box.setEscapeButton(box.button(qtButton(escapeButton(request.buttons))));
    QAbstractButton* help = request.help ? box.addButton(QMessageBox::Help) : nullptr;
    for (;;) {
        box.exec();
        // Help answers nothing: it opens the help and the question stands.
        if (help != nullptr && box.clickedButton() == help) {
            request.help();
            continue;
        }
        break;
    }
    for (const auto& [button, answer] : shown) {
        if (button == box.clickedButton()) {
            return answer;
        }
    }
    // Reached only when the clicked button is not one of the set; the caller still gets an answer
    // that belongs to its set.
    return escapeButton(request.buttons);
}

// Returns the chosen path, or an empty string when the user cancels.
QString showFilePicker(QWidget* parent, const FileRequest& request) {
    QFileDialog picker(parent, request.title, request.folder, toQtFilter(request.filter));
    if (request.mode == FileMode::Open) {
        picker.setAcceptMode(QFileDialog::AcceptOpen);
        picker.setFileMode(QFileDialog::ExistingFile);
    } else {
        picker.setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile lets the user name a file that does not exist yet, which saving needs.
        picker.setFileMode(QFileDialog::AnyFile);
        // Qt's option is worded the other way round, hence the negation: confirmOverwrite true
        // switches DontConfirmOverwrite off.
        picker.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    }
    if (!request.defaultSuffix.isEmpty()) {
        picker.setDefaultSuffix(request.defaultSuffix);
    }
    if (!request.fileName.isEmpty()) {
        picker.selectFile(request.fileName);
    }
    if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) {
        return {};
    }
    return picker.selectedFiles().constFirst();
}

// "/a/b//" becomes "/a/b", while "/" stays as it is because the last character is never removed.
// An empty string, meaning cancelled, stays empty.
QString withoutTrailingSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return folder;
}

} // namespace

// The order matters: showMessageBox adds the buttons in it and falls back to the first as default.
// The return after the switch keeps the list non-empty even for a value outside the enum.
std::vector<Button> buttonsOf(Buttons set) {
    switch (set) {
    case Buttons::Ok:
        return {Button::Ok};
    case Buttons::OkCancel:
        return {Button::Ok, Button::Cancel};
    case Buttons::AbortRetryIgnore:
        return {Button::Abort, Button::Retry, Button::Ignore};
    case Buttons::YesNoCancel:
        return {Button::Yes, Button::No, Button::Cancel};
    case Buttons::YesNo:
        return {Button::Yes, Button::No};
    case Buttons::RetryCancel:
        return {Button::Retry, Button::Cancel};
    }
    return {Button::Ok};
}

Button messageBox(QWidget* parent, const MessageRequest& request) {
    if (g_script != nullptr) {
        return g_script->message(request);
    }
    return showMessageBox(parent, request);
}

namespace {
// Leaves the other request fields as MessageRequest initialises them. Going through messageBox
// lets a script answer these calls too.
Button withIcon(QWidget* parent, Icon icon, const QString& title, const QString& text,
                Buttons buttons) {
    MessageRequest r;
    r.icon = icon;
    r.title = title;
    r.text = text;
    r.buttons = buttons;
    return messageBox(parent, r);
}
} // namespace

Button information(QWidget* parent, const QString& title, const QString& text, Buttons buttons) {
    return withIcon(parent, Icon::Information, title, text, buttons);
}

Button question(QWidget* parent, const QString& title, const QString& text, Buttons buttons) {
    return withIcon(parent, Icon::Question, title, text, buttons);
}

Button warning(QWidget* parent, const QString& title, const QString& text, Buttons buttons) {
    return withIcon(parent, Icon::Warning, title, text, buttons);
}

Button critical(QWidget* parent, const QString& title, const QString& text, Buttons buttons) {
    return withIcon(parent, Icon::Critical, title, text, buttons);
}

int execDialog(QDialog& dialog) {
    if (g_script != nullptr) {
        return g_script->dialog(dialog);
    }
    return dialog.exec();
}

QString pickFile(QWidget* parent, const FileRequest& request) {
    if (g_script != nullptr) {
        return g_script->file(request);
    }
    return showFilePicker(parent, request);
}

QString pickFolder(QWidget* parent, const QString& prompt, const QString& initialFolder) {
    if (g_script != nullptr) {
        return g_script->folder(prompt, initialFolder);
    }
    return withoutTrailingSlash(QFileDialog::getExistingDirectory(parent, prompt, initialFolder,
                                                                  QFileDialog::ShowDirsOnly));
}

// Turns "description|patterns" pairs into Qt's form. "Layouts|*.a;*.b|All|*|" becomes "Layouts
// (*.a *.b);;All (*)".
QString toQtFilter(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    // A closing "|" leaves an empty part at the end, which would otherwise shift or add to the
    // pairs.
    while (!parts.isEmpty() && parts.constLast().trimmed().isEmpty()) {
        parts.removeLast();
    }
    QStringList entries;
    // Testing i + 1 drops a last description that has no patterns after it.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            if (!p.trimmed().isEmpty()) {
                patterns << p.trimmed();
            }
        }
        const QString list = patterns.join(QLatin1Char(' '));
        // "Files (*.lyt)|*.lyt" already names its patterns; Qt reads them from the parentheses.
        const QString named = QStringLiteral("(%1)").arg(list);
        entries << (description.endsWith(named)
                        ? description
                        : QStringLiteral("%1 %2").arg(description, named).trimmed());
    }
    return entries.join(QStringLiteral(";;"));
}

// Scripts nest like a stack, so they must be destroyed in the reverse order of their creation;
// otherwise g_script would be set back to an object that is gone.
ScriptedDialogs::ScriptedDialogs() : previous_(g_script) {
    g_script = this;
}

ScriptedDialogs::~ScriptedDialogs() {
    g_script = previous_;
}

// Wrapped as a handler so that fixed answers and handlers share one queue and keep their order.
void ScriptedDialogs::answerMessage(Button button) {
    messages_.push_back([button](const MessageRequest&) { return button; });
}

void ScriptedDialogs::answerMessage(MessageHandler handler) {
    messages_.push_back(std::move(handler));
}

void ScriptedDialogs::answerDialog(DialogHandler handler) {
    dialogs_.push_back(std::move(handler));
}

// An empty path reads to the caller of pickFile as a cancelled picker.
void ScriptedDialogs::answerFile(const QString& path) {
    files_.push_back(path);
}

void ScriptedDialogs::answerFolder(const QString& folder) {
    folders_.push_back(folder);
}

// Counts questions that had no answer waiting; drained looks at the opposite, answers that no
// question has used up.
int ScriptedDialogs::unanswered() const {
    return static_cast<int>(
        std::count_if(asked_.begin(), asked_.end(), [](const Asked& a) { return !a.answered; }));
}

bool ScriptedDialogs::drained() const {
    return messages_.empty() && dialogs_.empty() && files_.empty() && folders_.empty();
}

Button ScriptedDialogs::message(const MessageRequest& request) {
    Asked a;
    a.kind = Asked::Kind::Message;
    a.title = request.title;
    a.text = request.text;
    a.icon = request.icon;
    a.buttons = request.buttons;
    a.answered = !messages_.empty();
    asked_.push_back(a);
    if (messages_.empty()) {
        return escapeButton(request.buttons);
    }
    // Taken off the queue before it runs, so a handler that brings up another message gets the
    // next answer and not itself again.
    const MessageHandler handler = std::move(messages_.front());
    messages_.pop_front();
    return handler(request);
}

int ScriptedDialogs::dialog(QDialog& dialog) {
    Asked a;
    a.kind = Asked::Kind::Dialog;
    a.title = dialog.windowTitle();
    a.text = QString::fromLatin1(dialog.metaObject()->className());
    a.answered = !dialogs_.empty();
    asked_.push_back(a);
    // Starts from Rejected, so a result left from an earlier run can't be mistaken for this one's
    // answer.
    dialog.setResult(QDialog::Rejected);
    if (dialogs_.empty()) {
        return QDialog::Rejected;
    }
    const DialogHandler handler = std::move(dialogs_.front());
    dialogs_.pop_front();
    // Shown as exec would show it, so that its show handling runs, but without a modal loop.
    dialog.show();
    handler(dialog);
    // A handler that neither accepts nor closes the dialog ends as a rejection. After accept() the
    // dialog is already hidden, so its result is kept.
    if (dialog.isVisible()) {
        dialog.reject();
    }
    return dialog.result();
}

QString ScriptedDialogs::file(const FileRequest& request) {
    Asked a;
    a.kind = Asked::Kind::File;
    a.title = request.title;
    a.text = request.folder;
    // The whole request is kept in the log, so filter, mode and suffix can be looked at
    // afterwards.
    a.file = request;
    a.answered = !files_.empty();
    asked_.push_back(a);
    if (files_.empty()) {
        return {};
    }
    QString path = files_.front();
    files_.pop_front();
    return path;
}

QString ScriptedDialogs::folder(const QString& prompt, const QString& initialFolder) {
    Asked a;
    a.kind = Asked::Kind::Folder;
    a.title = prompt;
    a.text = initialFolder;
    a.answered = !folders_.empty();
    asked_.push_back(a);
    if (folders_.empty()) {
        return {};
    }
    QString chosen = folders_.front();
    folders_.pop_front();
    // Trimmed as pickFolder trims Qt's answer, so callers see the same form from both.
    return withoutTrailingSlash(chosen);
}

} // namespace tav::dialogs

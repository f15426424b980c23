// The one way the suite asks the user: message boxes, modal dialogs, file pickers and the folder
// picker. By default each call shows the real Qt dialog; a test installs a ScriptedDialogs, which
// answers from its queues and records what was asked, so that no test enters a modal loop.
// User-interface thread only.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace tav::dialogs {

enum class Icon { None, Information, Question, Warning, Critical };

// The button that closed a message box (numbered as the message box results of the original
// forms run time).
enum class Button {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

// The buttons a message box offers.
enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The buttons of a set, in the order they are shown.
std::vector<Button> buttonsOf(Buttons set);

struct MessageRequest {
    Icon icon = Icon::None;
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    Button defaultButton = Button::None; // None: the first of the set
    // When set, the box also shows a Help button; pressing it calls this and asks again.
    std::function<void()> help;
};

// Shows the box and returns the button pressed. Closing the box without a button gives the set's
// escape answer: Cancel when it has one, else No (YesNo), Abort (AbortRetryIgnore) or Ok.
Button messageBox(QWidget* parent, const MessageRequest& request);

// Short forms with the icon of their name.
Button information(QWidget* parent, const QString& title, const QString& text,
                   Buttons buttons = Buttons::Ok);
Button question(QWidget* parent, const QString& title, const QString& text,
                Buttons buttons = Buttons::YesNo);
Button warning(QWidget* parent, const QString& title, const QString& text,
               Buttons buttons = Buttons::Ok);
Button critical(QWidget* parent, const QString& title, const QString& text,
                Buttons buttons = Buttons::Ok);

// Runs `dialog` modally; returns its result (QDialog::Accepted or QDialog::Rejected). The caller
// keeps ownership of the dialog.
int execDialog(QDialog& dialog);

enum class FileMode { Open, Save };

struct FileRequest {
    FileMode mode = FileMode::Open;
    QString title;
    QString folder;        // where the picker starts
    QString fileName;      // the name it proposes
    QString filter;        // "Text|*.a;*.b|Text|*.c" as the callers have it; "" lists every file
    QString defaultSuffix; // without the dot, added to a name typed without one
    bool confirmOverwrite = false; // Save: ask before choosing an existing file
};

// The chosen file's path; "" when cancelled. Open only offers existing files.
QString pickFile(QWidget* parent, const FileRequest& request);

// The chosen folder's path without a trailing '/' (except "/" itself); "" when cancelled.
QString pickFolder(QWidget* parent, const QString& prompt, const QString& initialFolder);

// A filter in the callers' "Description|patterns|..." form in the form Qt's file dialogs take.
QString toQtFilter(const QString& filter);

// What a script was asked, in order.
struct Asked {
    enum class Kind { Message, Dialog, File, Folder };
    Kind kind = Kind::Message;
    QString title; // box, dialog or picker title (prompt for the folder picker)
    QString text;  // message text; dialog class name; picker start folder
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    FileRequest file;      // Kind::File only
    bool answered = false; // false when the script had no answer queued
};

// While alive, answers every call above from its queues instead of showing anything. A call with
// no answer queued is recorded unanswered and gets the cancel answer (the escape button, "",
// Rejected). Scripts nest: the newest one answers.
class ScriptedDialogs {
public:
    using MessageHandler = std::function<Button(const MessageRequest&)>;
    // Receives the dialog shown (not modal, no event loop); it may fill the dialog in and
    // accept() or reject() it. A dialog still open afterwards is rejected.
    using DialogHandler = std::function<void(QDialog&)>;

    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void answerMessage(Button button);
    void answerMessage(MessageHandler handler);
    void answerDialog(DialogHandler handler);
    void answerFile(const QString& path);     // "" cancels
    void answerFolder(const QString& folder); // "" cancels

    const std::vector<Asked>& asked() const { return asked_; }
    int unanswered() const;
    // True when every queued answer was used.
    bool drained() const;

private:
    friend Button messageBox(QWidget*, const MessageRequest&);
    friend int execDialog(QDialog&);
    friend QString pickFile(QWidget*, const FileRequest&);
    friend QString pickFolder(QWidget*, const QString&, const QString&);

    Button message(const MessageRequest& request);
    int dialog(QDialog& dialog);
    QString file(const FileRequest& request);
    QString folder(const QString& prompt, const QString& initialFolder);

    std::deque<MessageHandler> messages_;
    std::deque<DialogHandler> dialogs_;
    std::deque<QString> files_;
    std::deque<QString> folders_;
    std::vector<Asked> asked_;
    ScriptedDialogs* previous_;
};

} // namespace tav::dialogs

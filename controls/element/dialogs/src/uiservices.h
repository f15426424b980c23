// The services the dialogs take from the rest of the suite, gathered in one place: language texts,
// form translation, help contexts for F1, modal windows and message boxes (both through the
// platform's scriptable dialog seam), and the twips the dialogs' stored sizes are kept in.
#pragma once

#include <QString>

#include <exception>

class QDialog;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace tav::element::ui {

// Twips per logical pixel, as the element's layout uses them (15 at 96 dots per inch).
double TwipsPerPixel();
// Whole pixels or twips; halves round to even, as every conversion of the suite does.
int TwipsToPixels(double twips);
int PixelsToTwips(int pixels);

// The language text with that number; "" when it is missing.
QString Text(int id);
// Replaces every "@<number>" caption of the form by its text.
void Translate(QWidget* form);

// The widget property that carries a help context.
inline constexpr const char* HelpContextProperty = "helpContext";
// Marks a widget with its help context, which F1 on it (or on a child without its own) opens.
void SetHelpContext(QWidget* widget, int topic);
// F1 on `focus`: opens the help context of the nearest widget that carries one, in the
// application's help file; nothing while that is empty (key capture runs) or no context is set.
void ShowContextHelp(const QWidget* focus);

// Shows `dialog` modally (or hands it to a test's script); the dialog's result.
int ExecModal(QDialog& dialog);

// The OK, Cancel and Help buttons of a small dialog, right-aligned in one row, with their texts.
// Cancel rejects the dialog, Help opens `helpTopic`; OK is left to the caller. With `okIsDefault`
// Enter presses OK; otherwise no button takes Enter. The buttons belong to `dialog`.
struct OkCancelHelp {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
    QHBoxLayout* row;
};
OkCancelHelp MakeOkCancelHelp(QDialog* dialog, int helpTopic, bool okIsDefault);

// A message box with an OK button and the critical-stop icon.
void CriticalMessage(QWidget* owner, const QString& title, const QString& text);
// A message box with an OK button and no icon.
void Message(QWidget* owner, const QString& title, const QString& text);

// A failure as a message shows it: its number, a comma and its description. The number is the
// error a call that fails this way gives: 5 (invalid procedure call) for a missing setting, 13
// (type mismatch) for a value that is not a number, a system error's own number, and 440 (an
// automation error) for a failure inside another component.
QString FailureText(const std::exception& failure);
// The same for a failure that carries nothing: "440, Automation error".
QString UnknownFailureText();

} // namespace tav::element::ui

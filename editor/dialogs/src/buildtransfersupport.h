// What the build and transfer dialogs share: the fixed single border without maximize and
// minimize buttons, translation of their "@<number>" captions, the top of the window order, and
// the owner relation of the progress and result dialogs.
//
// The progress and result dialogs are owned by the main window without being its children: the
// build disables the main window, and a child would be disabled with it, Cancel included. They
// stay above it (transient for it), open centred on it and have no close button and no task bar
// entry.
#pragma once

#include <QPointer>
#include <QString>

class QDialog;
class QLabel;
class QWidget;

namespace tav::editordialogs {

// Pixels of a length in twips (15 twips per pixel at 96 dots per inch), halves to even.
int TwipsToPixels(int twips);

enum class DialogKind {
    Owned,    // progress and result dialogs: no control box, not in the task bar, on the owner
    Question, // the connected-system question: a title bar with its close button, on the screen
};

// Sets the window flags of the kind and a fixed size.
void SetUpDialog(QDialog& dialog, DialogKind kind, int width, int height);

// The form's load: translates its captions and brings it to the top of the window order.
void LoadDialog(QDialog& dialog);

// Shows the dialog modeless over `owner` (transient for it, centred on it; on the screen
// without an owner).
void ShowOwned(QDialog& dialog, QWidget* owner);

// Centres the dialog on the screen it is on.
void CentreOnScreen(QDialog& dialog);

// A label with a caption (usually "@<number>") at a place in pixels.
QLabel* AddLabel(QWidget* parent, const QString& caption, int x, int y, int width, int height,
                 bool bold = false);

// The owner's top-level window enabled again.
void EnableOwner(const QPointer<QWidget>& owner);

} // namespace tav::editordialogs

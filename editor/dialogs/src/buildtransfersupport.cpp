/*
 * Sets up, places and shows the build and transfer dialogs. SetUpDialog comes first, since
 * changing window flags hides a visible window and the fixed size is what the centring uses.
 * ShowOwned then ties the dialog to its owner, places it, shows it and runs LoadDialog last.
 */
#include "buildtransfersupport.h"

#include "common/forms.h"
#include "model/clslanguage.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWindow>

#include <cmath>

namespace tav::editordialogs {

// Rounds to the nearest pixel instead of cutting off: 100 twips are 6.67 pixels and give 7.
int TwipsToPixels(int twips) {
    return static_cast<int>(std::nearbyint(twips / 15.0));
}

void SetUpDialog(QDialog& dialog, DialogKind kind, int width, int height) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (kind == DialogKind::Owned) {
        // A tool window has no task bar entry; without the system menu hint there is no close
        // button, so the dialog ends only through its own buttons.
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    } else {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    dialog.setWindowFlags(flags);
    dialog.setFixedSize(width, height);
}

void LoadDialog(QDialog& dialog) {
    model::clsLanguage().TranslateAllTexts(&dialog, QStringLiteral("@"));
    common::Forms().Form_OnTop(&dialog);
}

void ShowOwned(QDialog& dialog, QWidget* owner) {
    QWidget* window = owner != nullptr ? owner->window() : nullptr;
    // Forces the native window into being; before that windowHandle() is null and no transient
    // parent could be set.
    dialog.winId();
    if (window != nullptr && window->windowHandle() != nullptr &&
        dialog.windowHandle() != nullptr) {
        dialog.windowHandle()->setTransientParent(window->windowHandle());
    }
    if (window != nullptr && window->isVisible()) {
        const QRect frame = window->frameGeometry();
        // With the owner's centre at (960, 540), a dialog of 400 by 200 goes to (760, 440).
        dialog.move(frame.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    } else {
        CentreOnScreen(dialog);
    }
    dialog.show();
    LoadDialog(dialog);
}

void CentreOnScreen(QDialog& dialog) {
    const QScreen* screen =
        dialog.screen() != nullptr ? dialog.screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // The available area leaves out task bars and docks; without a screen the dialog stays
        // where it is.
        const QRect area = screen->availableGeometry();
        dialog.move(area.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
}

QLabel* AddLabel(QWidget* parent, const QString& caption, int x, int y, int width, int height,
                 bool bold) {
    auto* label = new QLabel(caption, parent);
    label->setGeometry(x, y, width, height);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Does nothing once the owner has been destroyed, as the QPointer is then null.
void EnableOwner(const QPointer<QWidget>& owner) {
    if (owner) {
        owner->window()->setEnabled(true);
    }
}

} // namespace tav::editordialogs

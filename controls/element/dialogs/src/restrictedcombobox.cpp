#include "dialogs/restrictedcombobox.h"

#include <QKeyEvent>

namespace tav::element {

RestrictedComboBox::RestrictedComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
}

void RestrictedComboBox::addEntry(const QString& text, const QVariant& data) {
    int at = count();
    if (m_sorted) {
        const QString folded = text.toCaseFolded();
        for (int i = 0; i < count(); ++i) {
            if (QString::localeAwareCompare(folded, itemText(i).toCaseFolded()) < 0) {
                at = i;
                break;
            }
        }
    }
    // Inserting must not change what is shown: a list that shows a text outside its entries
    // keeps showing it.
    const QString shown = shownText();
    const bool noneCurrent = currentIndex() < 0;
    insertItem(at, text, data);
    if (noneCurrent)
        setShownText(shown);
}

QString RestrictedComboBox::shownText() const {
    return currentIndex() >= 0 ? itemText(currentIndex()) : placeholderText();
}

void RestrictedComboBox::setShownText(const QString& text) {
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setPlaceholderText(index >= 0 ? QString() : text);
    setCurrentIndex(index);
}

bool RestrictedComboBox::isAcceptedKey(int qtKey) {
    return qtKey == Qt::Key_Up || qtKey == Qt::Key_Down || qtKey == Qt::Key_Return ||
           qtKey == Qt::Key_Enter;
}

void RestrictedComboBox::keyPressEvent(QKeyEvent* event) {
    // Esc and F1 stay the window's (its cancel button and help).
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F1) {
        event->ignore();
        return;
    }
    if (!isAcceptedKey(event->key())) {
        event->accept();
        return;
    }
    // Enter is left to the window (its default button), as a list does not use it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void RestrictedComboBox::keyReleaseEvent(QKeyEvent* event) {
    if (!isAcceptedKey(event->key())) {
        event->accept();
        return;
    }
    QComboBox::keyReleaseEvent(event);
}

void RestrictedComboBox::inputMethodEvent(QInputMethodEvent* event) {
    event->accept();
}

} // namespace tav::element

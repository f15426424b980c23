// The drop-down list the key element's dialogs use wherever the user may only pick an entry: every
// key but Up, Down and Enter is swallowed, no typed character reaches it, and the program can show
// a text that is not one of its entries (for example the name of "no LED function").
#pragma once

#include <QComboBox>

namespace tav::element {

class RestrictedComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit RestrictedComboBox(QWidget* parent = nullptr);

    // Keep the entries in alphabetical order (without regard to case) as they are added.
    void setSorted(bool sorted) { m_sorted = sorted; }
    bool isSorted() const { return m_sorted; }

    // Adds an entry, at its sorted place when the list is sorted.
    void addEntry(const QString& text, const QVariant& data = {});

    // The shown text: the current entry's text, or the text set by setShownText when no entry is
    // current.
    QString shownText() const;
    // Shows `text`: the first entry equal to it becomes current; when there is none, no entry is
    // current and the text is shown as it is.
    void setShownText(const QString& text);

    // True for the keys that reach the list: Up, Down, Enter.
    static bool isAcceptedKey(int qtKey);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool m_sorted = false;
};

} // namespace tav::element

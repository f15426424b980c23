// The one way the suite shows a context menu. By default the real menu opens at the point and
// the call returns when the user has chosen or dismissed it; a test installs a ScriptedMenus,
// which answers from its queue and records what was offered, so that no test enters the menu's
// modal loop. User-interface thread only.
#pragma once

#include <QPoint>
#include <QString>

#include <deque>
#include <vector>

class QAction;
class QMenu;

namespace tav::menus {

// One item as it was offered.
struct OfferedItem {
    QString name; // the action's objectName
    QString text;
    bool enabled = true;
    bool separator = false;
    bool isDefault = false;
};

// What a script was asked, in order.
struct Offered {
    QString menu; // the menu's objectName
    QPoint globalPos;
    std::vector<OfferedItem> items;
    QString chosen;        // name of the item chosen; "" when dismissed
    bool answered = false; // false when the script had no answer queued
};

// Shows `menu` at `globalPos` with `defaultAction` (may be nullptr) as its default item and
// returns the action chosen, or nullptr when the menu was dismissed. The chosen action is also
// triggered, as a real menu does. The caller keeps ownership of the menu.
QAction* popup(QMenu& menu, const QPoint& globalPos, QAction* defaultAction = nullptr);

// While alive, answers every popup from its queue instead of showing anything. A popup with no
// answer queued is recorded unanswered and dismissed. Choosing an item that is disabled, missing
// or a separator dismisses the menu (a user cannot choose it). Scripts nest: the newest answers.
class ScriptedMenus {
public:
    ScriptedMenus();
    ~ScriptedMenus();
    ScriptedMenus(const ScriptedMenus&) = delete;
    ScriptedMenus& operator=(const ScriptedMenus&) = delete;

    // Chooses the item with this objectName at the next popup.
    void choose(const QString& itemName);
    // Dismisses the next popup.
    void dismiss();

    const std::vector<Offered>& offered() const { return offered_; }
    bool drained() const { return answers_.empty(); }

private:
    friend QAction* popup(QMenu&, const QPoint&, QAction*);
    QAction* answer(QMenu& menu, const QPoint& globalPos, QAction* defaultAction);

    std::deque<QString> answers_;
    std::vector<Offered> offered_;
    ScriptedMenus* previous_;
};

} // namespace tav::menus

/*
 * Shows a context menu and returns the chosen action, or lets a ScriptedMenus object choose in the
 * user's place. While one is alive, popup passes it the menu; it takes the next queued name, logs
 * the offer and triggers the match.
 */
#include "platform/menus.h"

#include <QAction>
#include <QMenu>

namespace tav::menus {
namespace {

ScriptedMenus* g_script = nullptr;

} // namespace

QAction* popup(QMenu& menu, const QPoint& globalPos, QAction* defaultAction) {
    if (g_script != nullptr) {
        return g_script->answer(menu, globalPos, defaultAction);
    }
    menu.setDefaultAction(defaultAction);
    return menu.exec(globalPos); // exec triggers the chosen action itself
}

// Scripts nest, so destroy them in reverse order of creation.
ScriptedMenus::ScriptedMenus() : previous_(g_script) {
    g_script = this;
}

ScriptedMenus::~ScriptedMenus() {
    g_script = previous_;
}

void ScriptedMenus::choose(const QString& itemName) {
    answers_.push_back(itemName);
}

// An empty name stands for closing the menu without a choice.
void ScriptedMenus::dismiss() {
    answers_.push_back(QString());
}

QAction* ScriptedMenus::answer(QMenu& menu, const QPoint& globalPos, QAction* defaultAction) {
    Offered offer;
    offer.menu = menu.objectName();
    offer.globalPos = globalPos;
    const auto actions = menu.actions();
    for (QAction* action : actions) {
        offer.items.push_back({action->objectName(), action->text(), action->isEnabled(),
                               action->isSeparator(), action == defaultAction});
    }
    offer.answered = !answers_.empty();
    QString wanted;
    if (!answers_.empty()) {
        wanted = answers_.front();
        answers_.pop_front();
    }
    QAction* chosen = nullptr;
    if (!wanted.isEmpty()) {
        for (QAction* action : actions) {
            // Disabled items and separators can't be chosen, just as for a user.
            if (action->objectName() == wanted && action->isEnabled() && !action->isSeparator()) {
                chosen = action;
                break;
            }
        }
    }
    offer.chosen = chosen != nullptr ? chosen->objectName() : QString();
    offered_.push_back(offer);
    // Triggered last, so the offer is already logged if the action opens another menu.
    if (chosen != nullptr) {
        chosen->trigger();
    }
    return chosen;
}

} // namespace tav::menus

/*
 * Answers popup menus from a script by the object name of the wanted item. Choices queued in a
 * ScriptedMenus object are used up one for each popup call, which triggers the item, returns it
 * and records what was offered; a choice that cannot be made returns null and triggers nothing.
 */
#include "platform/menus.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

using namespace tav::menus;

namespace {

// Every entry has an object name because scripts choose by it; the separator has one too, so that
// a test can try to choose it.
struct TwoItemMenu {
    TwoItemMenu() {
        menu.setObjectName(QStringLiteral("MNU_TEST"));
        insert = menu.addAction(QStringLiteral("Insert"));
        insert->setObjectName(QStringLiteral("MNU_INSERT"));
        menu.addSeparator()->setObjectName(QStringLiteral("SEP"));
        paste = menu.addAction(QStringLiteral("Paste"));
        paste->setObjectName(QStringLiteral("MNU_PASTE"));
    }
    QMenu menu;
    QAction* insert;
    QAction* paste;
};

} // namespace

TEST(ScriptedMenus, ChosenItemIsTriggeredAndReturned) {
    ScriptedMenus script;
    script.choose(QStringLiteral("MNU_PASTE"));
    TwoItemMenu m;
    int pasted = 0;
    QObject::connect(m.paste, &QAction::triggered, [&] { ++pasted; });
    // The action has fired by the time popup returns, so callers may use either the signal or the
    // result. The third argument marks the default item.
    EXPECT_EQ(popup(m.menu, QPoint(10, 20), m.insert), m.paste);
    EXPECT_EQ(pasted, 1);
    ASSERT_EQ(script.offered().size(), 1u);
    const Offered& offer = script.offered().front();
    EXPECT_EQ(offer.menu, QStringLiteral("MNU_TEST"));
    EXPECT_EQ(offer.globalPos, QPoint(10, 20));
    ASSERT_EQ(offer.items.size(), 3u);
    EXPECT_TRUE(offer.items[0].isDefault);
    EXPECT_TRUE(offer.items[1].separator);
    EXPECT_EQ(offer.items[2].text, QStringLiteral("Paste"));
    EXPECT_EQ(offer.chosen, QStringLiteral("MNU_PASTE"));
    EXPECT_TRUE(script.drained());
}

TEST(ScriptedMenus, DisabledMissingAndUnscriptedChoicesDismiss) {
    ScriptedMenus script;
    TwoItemMenu m;
    m.paste->setEnabled(false);
    int triggered = 0;
    QObject::connect(&m.menu, &QMenu::triggered, [&] { ++triggered; });
    script.choose(QStringLiteral("MNU_PASTE"));
    script.choose(QStringLiteral("SEP"));
    script.choose(QStringLiteral("NO_SUCH_ITEM"));
    script.dismiss();
    // Four answers meet five calls: a disabled item, a separator, an unknown name, a dismissal,
    // and finally nothing queued.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(popup(m.menu, QPoint()), nullptr) << i;
    }
    EXPECT_EQ(triggered, 0);
    ASSERT_EQ(script.offered().size(), 5u);
    EXPECT_FALSE(script.offered()[0].items[2].enabled);
    // Both calls returned null, and this flag tells a scripted dismissal from a popup the script
    // did not foresee.
    EXPECT_TRUE(script.offered()[3].answered);
    EXPECT_FALSE(script.offered()[4].answered);
}

TEST(ScriptedMenus, NewestScriptAnswers) {
    ScriptedMenus outer;
    outer.choose(QStringLiteral("MNU_INSERT"));
    TwoItemMenu m;
    {
        ScriptedMenus inner;
        inner.choose(QStringLiteral("MNU_PASTE"));
        EXPECT_EQ(popup(m.menu, QPoint()), m.paste);
    }
    // The outer choice was not used up while the inner script was answering.
    EXPECT_EQ(popup(m.menu, QPoint()), m.insert);
}

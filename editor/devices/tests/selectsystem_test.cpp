// The connected-system choice: captions, the default, what OK writes, no way out without a
// choice; and its screenshot.
#include "devices/frmselectconnectedtargetsystem.h"

#include "platform/dialogs.h"
#include "screenshots.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tav::editor;

namespace {

// Start record of nearly every test here: both targets found, each with its name. blnLocalSystem
// and strLocalSystem keep their defaults, so a case about the local system must set them itself.
udtConnectionInfo bothFound() {
    udtConnectionInfo c;
    c.blnHPXConnection = kTrue;
    c.strHPXSystem = QStringLiteral("VD30 Box PC");
    c.blnCEConnection = kTrue;
    c.strCESystem = QStringLiteral("BS1214 Operator Panel");
    return c;
}

TEST(SelectSystem, OffersTheCePanelFirstAndSelected) {
    udtConnectionInfo connection = bothFound();
    frmSelectConnectedTargetSystem dialog(connection);
    EXPECT_EQ(dialog.optCESystem()->text(), QStringLiteral("BS1214 Operator Panel"));
    EXPECT_EQ(dialog.optLocalSystem()->text(), QStringLiteral("VD30 Box PC"));
    EXPECT_TRUE(dialog.optCESystem()->isChecked());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Orvel Tavora"));
    // Without the close button hint the title bar offers no way round OK.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    const auto* frame = dialog.findChild<QGroupBox*>(QStringLiteral("fraTargetSystems"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->title().startsWith(QLatin1Char('@')));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(),
              QStringLiteral("OK"));
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 1) << "OK only, no Cancel";
}

// The second option takes strLocalSystem before strHPXSystem: with both filled, "Local one" is
// expected. The fallback text needs both to be empty, which is why the second half clears the two
// names and builds a new dialog.
TEST(SelectSystem, CaptionsFallBackToNoTargetSystem) {
    udtConnectionInfo connection;
    connection.strLocalSystem = QStringLiteral("Local one");
    connection.strHPXSystem = QStringLiteral("HPX one");
    frmSelectConnectedTargetSystem first(connection);
    EXPECT_EQ(first.optCESystem()->text(), QStringLiteral("No target system"));
    EXPECT_EQ(first.optLocalSystem()->text(), QStringLiteral("Local one"));
    connection.strLocalSystem.clear();
    connection.strHPXSystem.clear();
    frmSelectConnectedTargetSystem second(connection);
    EXPECT_EQ(second.optLocalSystem()->text(), QStringLiteral("No target system"));
}

TEST(SelectSystem, WhatOkWrites) {
    struct Case {
        const char* name;
        bool chooseLocal;
        // The two Before flags are the record on entry; ce, hpx and local are what it must hold
        // after OK.
        Flag hpxBefore;
        Flag localBefore;
        Flag ce, hpx, local;
    };
    // The second option serves two kinds of target, and the flags on entry decide which one it
    // means. In the last row HPX is kFalse and local kTrue, so choosing it drops CE from kTrue to
    // kFalse and leaves local as the one flag set. In the first row choosing CE clears HPX
    // instead.
    const Case cases[] = {
        {"CE panel", false, kTrue, kFalse, kTrue, kFalse, kFalse},
        {"local device interface", true, kTrue, kFalse, kFalse, kTrue, kFalse},
        {"local system", true, kFalse, kTrue, kFalse, kFalse, kTrue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        udtConnectionInfo connection = bothFound();
        connection.blnHPXConnection = c.hpxBefore;
        connection.blnLocalSystem = c.localBefore;
        frmSelectConnectedTargetSystem dialog(connection);
        (c.chooseLocal ? dialog.optLocalSystem() : dialog.optCESystem())->setChecked(true);
        // OK writes into the caller's record, so the record is declared before the dialog and
        // outlives it.
        dialog.accept();
        EXPECT_EQ(connection.blnCEConnection, c.ce);
        EXPECT_EQ(connection.blnHPXConnection, c.hpx);
        EXPECT_EQ(connection.blnLocalSystem, c.local);
    }
}

TEST(SelectSystem, EscapeDoesNotCloseIt) {
    udtConnectionInfo connection = bothFound();
    frmSelectConnectedTargetSystem dialog(connection);
    dialog.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers at once, so the key has been handled before the direct reject() below
    // tries the same way out.
    QApplication::sendEvent(&dialog, &escape);
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(connection.blnCEConnection, kTrue);
}

TEST(SelectSystem, ShownThroughTheDialogSeam) {
    udtConnectionInfo connection = bothFound();
    tav::dialogs::ScriptedDialogs script;
    // The answer is queued before the call that shows the dialog. The cast to a reference throws
    // if a dialog of another type turns up.
    script.answerDialog([](QDialog& shown) {
        auto& dialog = dynamic_cast<frmSelectConnectedTargetSystem&>(shown);
        dialog.optLocalSystem()->setChecked(true);
        dialog.accept();
    });
    ChooseConnectedTargetSystem(connection, nullptr);
    EXPECT_TRUE(script.drained());
    // HPX was already kTrue on entry, so the cleared CE flag is what proves the choice was
    // written.
    EXPECT_EQ(connection.blnCEConnection, kFalse);
    EXPECT_EQ(connection.blnHPXConnection, kTrue);
}

TEST(SelectSystemScreenshot, BothTargetsFound) {
    udtConnectionInfo connection = bothFound();
    frmSelectConnectedTargetSystem dialog(connection);
    dialog.show();
    // Lets pending layout and paint events run before the picture is taken.
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    const QString path = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR)) +
                         QStringLiteral("/select-connected-target-system.png");
    ASSERT_TRUE(shot.save(path));
    const auto* note = dialog.findChild<QLabel*>(QStringLiteral("lblNote"));
    ASSERT_NE(note, nullptr);
    // A label taller than one line of its font has wrapped its text.
    EXPECT_GT(note->height(), note->fontMetrics().height()) << "the note wraps, it is not cut";
}

} // namespace

// Pictures of a build as the user sees it: the progress dialog over a plain main window whose
// output box fills with the listing, and the ready dialog after a build with warnings. Saved in
// the build folder for review.
#include "editordialogs/builddialogs.h"
#include "editordialogs/frmbuild.h"
#include "editordialogs/frmbuildready.h"

#include "compiler/compiler.h"
#include "compilertestsupport.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include "screenshots.h"

namespace tav::editordialogs::test {
namespace {

using namespace tav::compiler;
using namespace tav::compiler::test;

// A plain main window with an output box, standing in for the editor's.
class MainWindowStandIn : public QMainWindow, public CompilerMainWindow, public CompilerListing {
public:
    // The output box must exist before any listing text arrives, so it is built here.
    // setCentralWidget hands it to the window, which deletes it; the member is a plain pointer to
    // it.
    MainWindowStandIn() {
        setWindowTitle(QStringLiteral("Orvel Tavora - Demo"));
        menuBar()->addMenu(QStringLiteral("&File"));
        menuBar()->addMenu(QStringLiteral("&Project"));
        menuBar()->addMenu(QStringLiteral("&Help"));
        output = new QPlainTextEdit(this);
        output->setReadOnly(true);
        output->setLineWrapMode(QPlainTextEdit::NoWrap);
        QFont mono(QStringLiteral("DejaVu Sans Mono"));
        mono.setPointSize(8);
        output->setFont(mono);
        setCentralWidget(output);
        statusBar()->showMessage(QStringLiteral("Ready"));
        resize(900, 560);
    }
    QWidget* Window() override { return this; }
    // Passed on for real, unlike the empty overrides around it, because the test checks that the
    // window is disabled during the build and enabled again after OK.
    void SetEnabled(bool on) override { setEnabled(on); }
    void SetHourglass(bool) override {}
    std::int32_t SaveProject() override { return 1; }
    void SelectListingTab() override {}
    // The text replaces the whole listing. Moving the cursor to the end scrolls the box, so a
    // picture shows the newest lines instead of the first ones.
    void SetListingText(const QString& text) override {
        output->setPlainText(text);
        output->moveCursor(QTextCursor::End);
    }
    QPlainTextEdit* output = nullptr;
};

// The main window with the dialog painted where it stands over it, under a plain title bar with
// its caption (the test's X server has no window manager to draw one).
QImage Composite(QWidget& main, QWidget& dialog) {
    QImage picture = main.grab().toImage();
    QPainter painter(&picture);
    // Both geometries are in screen coordinates, so their difference is the dialog's place inside
    // the grabbed picture. With the main window at (100, 80) and the dialog at (400, 280), it is
    // painted at (300, 200) and its title bar starts at (300, 176).
    const QPoint at = dialog.geometry().topLeft() - main.geometry().topLeft();
    constexpr int kTitleHeight = 24;
    const QRect title(at - QPoint(0, kTitleHeight), QSize(dialog.width(), kTitleHeight));
    painter.fillRect(title, QColor(0x3c, 0x5a, 0x82));
    painter.setPen(Qt::white);
    painter.drawText(title.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     dialog.windowTitle());
    painter.drawPixmap(at, dialog.grab());
    painter.setPen(Qt::darkGray);
    // A one pixel pen draws the right and bottom edges of a QRect one pixel outside it, so the
    // rectangle is shrunk by one to keep the frame on the dialog's own edge.
    painter.drawRect(QRect(title.topLeft(), QSize(dialog.width(), dialog.height() + kTitleHeight))
                         .adjusted(0, 0, -1, -1));
    return picture;
}

void Save(const QImage& picture, const QString& name) {
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));
    // A failed save marks the test as failed but lets it go on, so the remaining pictures are
    // still written.
    EXPECT_TRUE(picture.save(folder + u'/' + name, "PNG")) << name.toStdString();
}

class BuildScreenshotTest : public ::testing::Test, public CompilerRun {
protected:
    void Project() {
        SetProject(QStringLiteral("Demo"), QStringLiteral("VD30 Box PC"), 1);
        FakeChannel& channel = project.AddChannel(QStringLiteral("PANELMONITOR"));
        for (int u = 0; u < 3; ++u) {
            // The mask is sixteen set bits without the unit's own: 0xFFFE, 0xFFFD and 0xFFFB for
            // the three units.
            FakeUnit& unit = channel.AddUnit(QStringLiteral("CV5-150-20K.tvd"), 0xFFFF & ~(1 << u));
            for (int b = 0; b < 12; ++b) {
                auto key = NewKey(element::RectLed);
                key.lngButtonHardwareNumber = b;
                key.lngLedHardwareNumber = b;
                key.strLayer1PressScanCode = Codes({static_cast<std::uint8_t>(0x15 + b)});
                // Every fourth key forgets its release code: a warning.
                if (b % 4 != 0) {
                    // Keys 0, 4 and 8 are left out, three in each of three units, which gives the
                    // 9 warnings the test expects. Changing either loop count or the divisor
                    // changes that number.
                    key.strLayer1ReleaseScanCode =
                        Codes({0xF0, static_cast<std::uint8_t>(0x15 + b)});
                }
                unit.keys.push_back(key);
            }
        }
    }
};

TEST_F(BuildScreenshotTest, ProgressOverTheMainWindowAndReadyWithWarnings) {
    Project();
    // The ready dialog enables its transfer button only with a detected connection and a transfer
    // function to run. This flag and the empty function given to BuildDialogs supply the two.
    state.gudtProject.Connection.blnHPXConnection = editor::kTrue;
    MainWindowStandIn main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    BuildDialogs buildDialogs(
        &main, [] {}, state);
    QImage during;
    // Both flags start at the opposite of what is expected, so a callback that never runs cannot
    // pass for a correct build.
    bool cancelEnabled = false;
    bool mainEnabled = true;
    // CompileOutputFile does not return until the build is over, so the progress dialog has to be
    // caught from inside it. The callback takes its picture at address 3 and the isNull test keeps
    // it from taking a second one. It refers to locals of this test, which outlive the compile
    // call.
    project.channels[0]->onUnitRead = [&](std::int32_t address) {
        if (address == 3 && during.isNull() && buildDialogs.Build() != nullptr) {
            frmBuild& build = *buildDialogs.Build();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&build));
            QCoreApplication::processEvents();
            // Read here and checked after the build, when the progress dialog may be gone and the
            // main window has a different state.
            cancelEnabled = build.cmdCancel->isEnabled();
            mainEnabled = main.isEnabled();
            during = Composite(main, build);
        }
    };
    clsCompiler compiler({project, main, main, buildDialogs, OrvLytBinding::Shared(), state, {}});
    editor::Flag waitForUser = editor::kTrue;
    ASSERT_EQ(compiler.CompileOutputFile(waitForUser), 0);
    ASSERT_FALSE(during.isNull());
    EXPECT_TRUE(cancelEnabled);
    EXPECT_FALSE(mainEnabled);
    Save(during, QStringLiteral("build-progress.png"));

    frmBuildReady* ready = buildDialogs.Ready();
    ASSERT_NE(ready, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ready));
    EXPECT_EQ(ready->m_Warnings, 9);
    EXPECT_TRUE(ready->imgBuildError->isVisible());
    EXPECT_TRUE(ready->cmdTransfer->isEnabled());
    // The listing and the ready dialog must agree on the number of warnings.
    EXPECT_TRUE(main.output->toPlainText().contains(QStringLiteral("9 warnings:")));
    Save(Composite(main, *ready), QStringLiteral("build-ready-warnings.png"));
    Save(ready->grab().toImage(), QStringLiteral("build-ready-warnings-dialog.png"));
    ready->cmdOK->click();
    EXPECT_TRUE(main.isEnabled());
}

} // namespace
} // namespace tav::editordialogs::test

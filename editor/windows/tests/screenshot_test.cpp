// Screenshots of the editor's windows: the main window with lines in its output window.
#include "windowstestsupport.h"

#include "screenshots.h"

#include <QApplication>
#include <QDockWidget>
#include <QPlainTextEdit>

namespace tav::editor::testing {
namespace {

// Builds a main window with one unit on channel 1, sends six lines to the output window through
// DebugOutput and saves a grab of the whole window as a PNG. The window is shown before anything
// is added, because the visibility checks and the picture both depend on it.
class WindowsScreenshot : public WindowsTest {};

TEST_F(WindowsScreenshot, MainWindowWithOutputLines) {
    frmMain& m = makeMain();
    m.setWindowState(Qt::WindowNoState);
    m.resize(1180, 800);
    m.show();
    addUnit(control(1), sampleTvd("CV5-150-20K.tvd"));
    frmOutputWindow* output = OutputWindow(m);
    // Stops the test here when there is no output window, since the pointer is used from the next
    // line on.
    ASSERT_NE(output, nullptr);
    output->SelectTab(1);
    const QString lines[] = {
        QStringLiteral("Project: Press line 3"),
        text(5538) + QStringLiteral("CVLINK"),
        text(5601) + QStringLiteral(" 1  CV5-150-20K"),
        text(5604) + QStringLiteral(" 1  KEY001  press 1C  release F0 1C"),
        text(5604) + QStringLiteral(" 1  KEY002  press 32  release F0 32"),
        text(5604) + QStringLiteral(" 2  KEY001  press 12 1C  release F0 1C F0 12"),
    };
    for (const QString& line : lines) {
        DebugOutput(m, line);
    }
    // Handling one event can post others, such as layout and paint requests, so the queue is run
    // five times before checking.
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
    }
    EXPECT_TRUE(m.gobjDockWindowDebug()->isVisible());
    EXPECT_TRUE(output->txtDebugWindow()->isVisible());
    // Holds only if the text ends with the last line itself, with no line break after it.
    EXPECT_TRUE(output->txtDebugWindow()->toPlainText().endsWith(lines[5]));
    const QString folder = tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR));
    EXPECT_TRUE(m.grab().save(folder + QStringLiteral("/editor-output-window.png")));
}

} // namespace
} // namespace tav::editor::testing

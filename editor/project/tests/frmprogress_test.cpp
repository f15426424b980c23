// The progress windows of opening and saving: translated captions, the shortened name, and a
// screenshot of each as the user sees it while a project opens or packs.
#include "project/frmprogress.h"

#include "projecttestsupport.h"

#include <model/clslanguage.h>
#include <screenshots.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace tav::project::test {
namespace {

// Looks the caption up by id in the language table, so the title checks hold in whichever language
// is loaded.
QString T(int id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

// Twenty characters is the longest name shown here to pass whole; the 25-character one keeps its
// first 20 and gains three dots, 23 in all. The ampersand comes back single, not doubled.
TEST(ProgressForm, LabelTextCutsLongNames) {
    EXPECT_EQ(ProjectProgressForm::LabelText("R&D.tvp"), "R&D.tvp");
    EXPECT_EQ(ProjectProgressForm::LabelText("A name of 25 characters.t"),
              "A name of 25 charact...");
    EXPECT_EQ(ProjectProgressForm::LabelText("exactly twenty chars"), "exactly twenty chars");
}

class ProgressScreenshot : public ProjectTest {};

TEST_F(ProgressScreenshot, OpenAndSaveWindows) {
    // Declared before both dialogs, so it is destroyed after them.
    QWidget owner;
    owner.resize(640, 400);
    owner.show();
    const QString folder =
        tav::testing::screenshotFolder(QStringLiteral(TAV_TEST_BINARY_DIR "/screenshots"));

    frmOpen open(&owner);
    // 27 characters, cut to "Packaging line R&D 2..."; the endsWith check below relies on a name
    // this long.
    open.labNameOftheProject->setText(
        ProjectProgressForm::LabelText("Packaging line R&D 2024.tvp"));
    open.labActualPanel->setText("4/7");
    open.prbProgressBar->setValue(60);
    open.ShowModeless();
    // Lets pending show and paint events run before the window is checked and grabbed.
    QApplication::processEvents();
    EXPECT_EQ(open.windowTitle(), T(5700));
    EXPECT_FALSE(open.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(open.labNameOftheProject->text().endsWith("..."));
    ASSERT_TRUE(open.grab().save(folder + "/project_frmopen.png"));

    frmSaveProject save(&owner);
    save.labNameOftheProject->setText(ProjectProgressForm::LabelText("Golden.tvp"));
    save.labActualPanel->setText(T(10743));
    // With the maximum raised to 150, the value 80 fills about 53 percent of the bar.
    save.prbProgressBar->setMaximum(150);
    save.prbProgressBar->setValue(80);
    save.ShowModeless();
    QApplication::processEvents();
    EXPECT_EQ(save.windowTitle(), T(5707));
    ASSERT_TRUE(save.grab().save(folder + "/project_frmsaveproject.png"));
}

} // namespace
} // namespace tav::project::test

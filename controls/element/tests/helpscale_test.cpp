// Help topics of the dialogs and the display's scale factor.
#include "element/helpscale.h"

#include "elementtestsupport.h"

#include "platform/launcher.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tav::element::test {
namespace {

class Help : public ElementTest {
protected:
    // An installation whose GENERAL key holds this language and setup path.
    void install(const std::string& language, const std::string& setupPath) {
        useMachineHive("[SOFTWARE\\ORVEL\\TAVORA\\GENERAL]\r\n\"Language\"=\"" + language +
                       "\"\r\n\"SetupPath\"=\"" + setupPath + "\"\r\n");
    }
};

TEST_F(Help, TheHelpFileLiesInTheSetupFolderWithTheLanguageInItsName) {
    const std::string prog = (home / "Prog").string();
    for (const std::string& setup : {prog, prog + "/"}) {
        SCOPED_TRACE(setup);
        install("GERMAN", setup);
        EXPECT_EQ(HelpFilePath(), QString::fromStdString(prog + "/Help/TavoraGERMAN.chm"));
    }
    // A language word that is no plain name never becomes part of the path.
    install("../../etc", prog);
    EXPECT_EQ(HelpFilePath(), std::nullopt);
    useMachineHive("[SOFTWARE\\ORVEL\\TAVORA\\GENERAL]\r\n\"Language\"=\"GERMAN\"\r\n");
    EXPECT_EQ(HelpFilePath(), std::nullopt);
}

TEST_F(Help, ShowHelpTopicOpensTheTopicsPage) {
    const auto prog = home / "Prog";
    std::filesystem::create_directories(prog / "Help" / "TavoraENGLISH");
    std::ofstream(prog / "Help" / "TavoraENGLISH" / "2000.html") << "<html></html>";
    std::ofstream(prog / "Help" / "TavoraENGLISH" / "index.html") << "<html></html>";
    install("ENGLISH", prog.string());
    launcher::RecordingLauncher launched;
    ShowHelpTopic(2000);
    ShowHelpTopic(2602); // no page of its own: the help's first page
    ASSERT_EQ(launched.opened().size(), 2u);
    EXPECT_EQ(launched.opened()[0], QUrl::fromLocalFile(QString::fromStdString(
                                        (prog / "Help" / "TavoraENGLISH" / "2000.html").string())));
    EXPECT_EQ(launched.opened()[1],
              QUrl::fromLocalFile(QString::fromStdString(
                  (prog / "Help" / "TavoraENGLISH" / "index.html").string())));

    // Without a setup path nothing opens and nothing fails.
    useMachineHive("");
    ShowHelpTopic(2000);
    EXPECT_EQ(launched.opened().size(), 2u);
}

TEST_F(Help, TheScaleFactorIsTheDpiAgainst96) {
    const std::vector<std::tuple<int, double, double>> cases = {
        {96, 1.0, 15.0}, {120, 1.25, 12.0}, {144, 1.5, 10.0}, {72, 0.75, 20.0}};
    for (const auto& [dpi, factor, twips] : cases) {
        OverrideScreenDpi(dpi);
        EXPECT_EQ(GetScreenDpi(), dpi);
        EXPECT_EQ(GetDpiScaleFactor(), factor) << dpi;
        EXPECT_EQ(TwipsPerPixelX(), twips) << dpi;
        EXPECT_EQ(TwipsPerPixelY(), twips) << dpi;
    }
    OverrideScreenDpi(std::nullopt);
    EXPECT_GT(GetScreenDpi(), 0);
}

} // namespace
} // namespace tav::element::test

/*
 * Builds the surroundings each panel view test runs in and puts them back afterwards. SetUp fills
 * `home`, and the helpers that write files or folders into it rely on that having happened first.
 * Editing state, dialog hooks and screen dpi live in the element layer, outside the fixture, so
 * SetUp sets them and TearDown undoes them.
 */
#include "panelviewtestsupport.h"

#include "controlstesthome.h"
#include "element/helpscale.h"
#include "model/clsregistry.h"
#include "platform/registry.h"

#include <QFile>
#include <QImage>

#include <cstdlib>
#include <fstream>

namespace tav::panelview::test {

namespace fs = std::filesystem;

void PanelViewTest::SetUp() {
    // A fatal assertion returns only from the function it stands in; the wrapper makes SetUp stop
    // as well instead of going on without a prepared folder.
    ASSERT_NO_FATAL_FAILURE(element::test::PrepareTestHome("panelview-home", home));
    element::ResetEditingState();
    savedHooks = element::SetElementDialogHooks({});
    element::OverrideScreenDpi(96);
}

void PanelViewTest::TearDown() {
    element::ResetEditingState();
    element::SetElementDialogHooks(savedHooks);
    element::OverrideScreenDpi(std::nullopt);
}

void PanelViewTest::setUserOption(const std::string& name, const std::string& value) {
    element::test::SetUserOption(name, value);
}

void PanelViewTest::setUserParameter(const std::string& name, const std::string& value) {
    element::test::SetUserParameter(name, value);
}

QString PanelViewTest::writeTvd(const std::string& name, const std::string& body) const {
    return element::test::WriteCrLfFile(home / name, body);
}

void PanelViewTest::writeBitmap(const fs::path& path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QFile::decodeName(path.c_str()), "BMP"));
}

fs::path PanelViewTest::tavoraTemp() const {
    const fs::path folder = home / "runtime" / "Tavora" / "TavoraTemp";
    fs::create_directories(folder);
    // Sets owner-only access on Tavora, the parent, not on TavoraTemp, whatever mode the umask
    // gave it.
    fs::permissions(home / "runtime" / "Tavora", fs::perms::owner_all, fs::perm_options::replace);
    return folder;
}

fs::path PanelViewTest::useOwnInstallation() {
    const fs::path root = home / "install";
    fs::create_directories(root / "Tavora");
    // The copy creates only the last folder of its target, so root/Tavora has to exist already.
    fs::copy(fs::path(TAV_SOURCE_DATA_DIR) / "Tavora" / "Hardware", root / "Tavora" / "Hardware",
             fs::copy_options::recursive);
    fs::copy(fs::path(TAV_SOURCE_DATA_DIR) / "Registry", root / "Registry",
             fs::copy_options::recursive);
    setenv("TAVORA_ROOT", root.c_str(), 1);
    return root;
}

QString PanelViewTest::sampleTvd(const char* name) {
    return QStringLiteral(TAV_SOURCE_DATA_DIR "/Tavora/Hardware/Tvd/") + QString::fromLatin1(name);
}

} // namespace tav::panelview::test

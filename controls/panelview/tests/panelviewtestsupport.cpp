#include "panelviewtestsupport.h"

#include "element/helpscale.h"
#include "model/clsregistry.h"
#include "platform/registry.h"

#include <QFile>
#include <QImage>

#include <cstdlib>
#include <fstream>

namespace tav::panelview::test {

namespace fs = std::filesystem;
namespace reg = tav::registry;

namespace {
const std::string kOptions = "SOFTWARE\\ORVEL\\TAVORA\\OPTIONS";
const std::string kParameters = "SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS";
} // namespace

void PanelViewTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& ch : name) {
        if (ch == '/') {
            ch = '_';
        }
    }
    const char* base = std::getenv("TAV_TEST_HOME");
    home = fs::path(base != nullptr ? base : TAV_TEST_BINARY_DIR) / "panelview-home" / name;
    fs::remove_all(home);
    fs::create_directories(home / "config");
    fs::create_directories(home / "runtime");
    fs::permissions(home / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    setenv("TAVORA_ROOT", TAV_SOURCE_DATA_DIR, 1);
    const model::clsRegistry registry;
    for (const auto& key : {kOptions, kParameters}) {
        ASSERT_EQ(registry.CopyRegTree(model::HKEY_LOCAL_MACHINE, QString::fromStdString(key),
                                       model::HKEY_CURRENT_USER, QString::fromStdString(key)),
                  0);
    }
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
    ASSERT_TRUE(reg::writeValue(reg::Hive::User, kOptions, name, value));
}

void PanelViewTest::setUserParameter(const std::string& name, const std::string& value) {
    ASSERT_TRUE(reg::writeValue(reg::Hive::User, kParameters, name, value));
}

QString PanelViewTest::writeTvd(const std::string& name, const std::string& body) const {
    const fs::path path = home / name;
    std::string text;
    for (const char ch : body) {
        if (ch == '\n') {
            text += "\r\n";
        } else {
            text += ch;
        }
    }
    std::ofstream(path, std::ios::binary) << text;
    return QFile::decodeName(path.c_str());
}

void PanelViewTest::writeBitmap(const fs::path& path, int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QFile::decodeName(path.c_str()), "BMP"));
}

fs::path PanelViewTest::tavoraTemp() const {
    const fs::path folder = home / "runtime" / "Tavora" / "TavoraTemp";
    fs::create_directories(folder);
    fs::permissions(home / "runtime" / "Tavora", fs::perms::owner_all, fs::perm_options::replace);
    return folder;
}

fs::path PanelViewTest::useOwnInstallation() {
    const fs::path root = home / "install";
    fs::create_directories(root / "Tavora");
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

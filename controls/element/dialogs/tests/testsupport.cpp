/*
 * Builds a private installation under a scratch folder named after the process id, and gives tests
 * the helpers that change it. The registered environment fills that folder before the first test,
 * points TAVORA_ROOT and XDG_CONFIG_HOME into it and deletes it after the last one. Files and
 * settings are shared by the tests of one process, so a change stays until it is overwritten or a
 * reset helper runs. MakeElement supplies the key element that the dialogs work on.
 */
#include "testsupport.h"

#include "dialogs/configurationdialog.h"
#include "element/modconstants.h"
#include "model/clsregistry.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cstdlib>

namespace dialogs_test {

namespace {

// One set of folders per test process, so that test processes can run side by side.
const QString kScratch =
    QStringLiteral(TAV_TEST_BINARY_DIR "/scratch-%1").arg(QCoreApplication::applicationPid());
// Both paths derive from kScratch, so they must stay below it: constants of one source file are
// initialised in order.
const QString kRoot = kScratch + QStringLiteral("/install");
const QString kConfig = kScratch + QStringLiteral("/config");

// QFile::copy refuses to overwrite, hence the removal first. A failed assertion leaves only this
// helper; the caller carries on with the failure recorded.
void copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    ASSERT_TRUE(QFile::copy(from, to)) << from.toStdString();
}

// Each line gets its own CR LF, the last one included: {"A=1", "B=0"} gives 10 bytes. Without the
// Text flag the line ends are written unchanged.
void writeLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    for (const QString& line : lines)
        file.write(line.toLatin1() + "\r\n");
}

// Built once for the whole program, before the first test.
class Installation : public ::testing::Environment {
public:
    void SetUp() override {
        // A killed run skips TearDown, and its process id can come round again, so leftovers are
        // cleared first.
        QDir(kScratch).removeRecursively();
        const QString data = QStringLiteral(TAV_SOURCE_DATA_DIR);
        for (const char* folder :
             {"Registry", "Language", "Tavora/Targetsystems", "Help/TavoraENGLISH"})
            QDir().mkpath(kRoot + u'/' + QLatin1String(folder));
        copyFile(data + QStringLiteral("/Registry/HKLM.reg"),
                 kRoot + QStringLiteral("/Registry/HKLM.reg"));
        // Takes only the files directly in the folder; subfolders are not copied.
        for (const QString& name : QDir(data + QStringLiteral("/Language")).entryList(QDir::Files))
            copyFile(data + QStringLiteral("/Language/") + name,
                     kRoot + QStringLiteral("/Language/") + name);
        RestoreNonStandardFile();
        // Each page's body is its own name, which lets a test tell which page was loaded.
        for (const char* page : {"index", "2000", "2600", "2601", "2602", "2604"})
            writeLines(kRoot + QStringLiteral("/Help/TavoraENGLISH/") + QLatin1String(page) +
                           QStringLiteral(".html"),
                       {QStringLiteral("<html><body>%1</body></html>").arg(QLatin1String(page))});
        // Every LED and function offered; only the user, hard disk and power LEDs; flags that
        // are not numbers.
        WriteTargetSystem(
            QStringLiteral("All"),
            {"[SPECIALLEDS]",     "ALARMLED=1",       "SCROLLLOCKLED=1",  "PANELLOCKLED=1",
             "LAYER4LED=1",       "LAYER3LED=1",      "LAYER2LED=1",      "LAYER1LED=1",
             "RUNLED=1",          "NUMLOCKLED=1",     "CAPSLOCKLED=1",    "POWERLED=1",
             "TEMPERATURELED=1",  "HDDLED=1",         "USERLED=1",        "[SPECIALFUNCTIONKEYS]",
             "BRIGHTNESSMINUS=1", "BRIGHTNESSPLUS=1", "CONTRASTMINUS=1",  "CONTRASTPLUS=1",
             "SWITCHTOLAYER4=1",  "SWITCHTOLAYER3=1", "SWITCHTOLAYER2=1", "SWITCHTOLAYER1=1",
             "SYSTEMRESET=1"});
        // Covers a flag listed as 0 (TEMPERATURELED) as well as flags left out altogether, such as
        // RUNLED; there is no function section.
        WriteTargetSystem(QStringLiteral("Few"),
                          {"[SPECIALLEDS]", "USERLED=1", "HDDLED=1", "POWERLED=1",
                           "TEMPERATURELED=0", "CAPSLOCKLED=1"});
        WriteTargetSystem(QStringLiteral("Broken"),
                          {"[SPECIALLEDS]", "HDDLED=yes", "POWERLED=1", "USERLED=on",
                           "[SPECIALFUNCTIONKEYS]", "SYSTEMRESET=1", "SWITCHTOLAYER1=x",
                           "CONTRASTPLUS=1"});
        // Both variables must be set before ResetUserSettings, the first step here that uses the
        // registry.
        setenv("TAVORA_ROOT", kRoot.toLocal8Bit().constData(), 1);
        setenv("XDG_CONFIG_HOME", kConfig.toLocal8Bit().constData(), 1);
        ResetUserSettings();
        // The element's own configuration dialog, whatever else an earlier test installed.
        tav::element::ElementDialogHooks hooks = tav::element::CurrentElementDialogHooks();
        // Only this hook is replaced; the others go back as they were found.
        hooks.ConfigurationDialog = tav::element::DefaultElementDialogHooks().ConfigurationDialog;
        tav::element::SetElementDialogHooks(std::move(hooks));
    }
    void TearDown() override { QDir(kScratch).removeRecursively(); }
};

// Runs during static initialisation, ahead of RUN_ALL_TESTS. GoogleTest takes ownership of the
// object, so it must not be deleted here.
const auto* const installation = ::testing::AddGlobalTestEnvironment(new Installation);

QString userKey(const QString& key) {
    return QStringLiteral("SOFTWARE\\ORVEL\\TAVORA\\") + key;
}

} // namespace

QString InstallationRoot() {
    return kRoot;
}

// An existing folder is returned with its contents, so tests that pass the same name share files.
// "install" and "config" would give the installation's own folders.
QString ScratchFolder(const QString& name) {
    const QString folder = kScratch + u'/' + name;
    QDir().mkpath(folder);
    return folder;
}

void WriteTargetSystem(const QString& name, const QStringList& lines) {
    writeLines(kRoot + QStringLiteral("/Tavora/Targetsystems/") + name + QStringLiteral(".tsy"),
               lines);
}

void WriteNonStandardFile(const QStringList& lines) {
    const QString path = kRoot + QStringLiteral("/NonStandardScancodes.cfg");
    // Removing first makes an empty list leave no file at all, rather than an empty one.
    QFile::remove(path);
    if (!lines.isEmpty())
        writeLines(path, lines);
}

void RestoreNonStandardFile() {
    copyFile(QStringLiteral(TAV_SOURCE_DATA_DIR "/NonStandardScancodes.cfg"),
             kRoot + QStringLiteral("/NonStandardScancodes.cfg"));
}

void ResetUserSettings() {
    // Dropping the whole folder also discards values that tests added, which copying the defaults
    // over them would leave behind.
    QDir(kConfig).removeRecursively();
    QDir().mkpath(kConfig + QStringLiteral("/Tavora"));
    const tav::model::clsRegistry registry;
    for (const char* key : {"OPTIONS", "PARAMETERS", "WINDOWPOSITIONS"})
        ASSERT_EQ(registry.CopyRegTree(tav::model::HKEY_LOCAL_MACHINE, userKey(QLatin1String(key)),
                                       tav::model::HKEY_CURRENT_USER, userKey(QLatin1String(key))),
                  0);
}

void SetUserValue(const QString& key, const QString& name, const QString& value) {
    ASSERT_TRUE(tav::model::clsRegistry().WriteValue(tav::model::HKEY_CURRENT_USER, userKey(key),
                                                     name, value));
}

void RemoveUserValue(const QString& key, const QString& name) {
    ASSERT_TRUE(tav::registry::deleteValue(tav::registry::Hive::User, userKey(key).toStdString(),
                                           name.toStdString()));
}

QString UserValue(const QString& key, const QString& name) {
    // The marker keeps an absent value apart from one that is present but empty.
    return tav::model::clsRegistry()
        .ReadValue(tav::model::HKEY_CURRENT_USER, userKey(key), name)
        .value_or(QStringLiteral("<missing>"));
}

Element MakeElement(int type, bool hpx, const QString& targetSystem) {
    Element e;
    e.panel = std::make_unique<FakePanelView>();
    // The panel is the Qt parent and deletes the element, so the raw pointer is valid only while
    // the returned panel lives. Moving the struct is harmless, as the panel stays at its heap
    // address.
    e.element = new tav::element::ctlTAVBaseElement(e.panel.get());
    e.element->InitProperties();
    e.element->setElementType(type);
    e.element->setHPXEnabled(hpx);
    e.element->setTargetSystem(targetSystem);
    e.element->setWizardOn(false);
    e.element->setWizardOptions(tav::element::ManuallyDefined);
    e.element->setFocusVisible(true);
    return e;
}

} // namespace dialogs_test

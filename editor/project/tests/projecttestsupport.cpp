/*
 * Builds the golden project and gives each test a private installation to open it in. SetUp copies
 * the data folder, points the environment at the copy, fills the user settings and only then
 * creates the ProjectFiles under test; TearDown takes the objects down again and resets the editor
 * state, which the whole process shares. An archive is put together from the description,
 * generated key files and library files of the copy, then zipped into the projects folder and
 * opened through files. Tests judge the outcome by the shared project state and by the messages
 * the scripted dialogs recorded.
 */
#include "projecttestsupport.h"

#include "project/keyfile.h"

#include <editorstate/projectstate.h>
#include <element/helpscale.h>
#include <model/clshwcfileparser.h>
#include <model/clsregistry.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tav::project::test {

// The golden description: the two-channel project as the writer leaves it (see
// projectformat_test.cpp for how each line follows from the format).
const QByteArray GoldenDescription =
    "[INFO]\r\n"
    "PROJECTNAME=Golden.tvp\r\n"
    "FILEVERSION=18\r\n"
    "\r\n"
    "[PROJECTSETTINGS]\r\n"
    "LAYERMODE=1\r\n"
    "PROJECTNOTES=a\n\nb\r\n"
    "TARGETSYSTEM=VD30 Box PC\r\n"
    "PANELLOCKTIME=500\r\n"
    "HPXENABLED=1\r\n"
    "DEVICEID=VD30\r\n"
    "LINKINTERFACE1=DVI\r\n"
    "LINKINTERFACE2=HLX\r\n"
    "LINKINTERFACE3=\r\n"
    "LINKINTERFACE4=\r\n"
    "CPUBOARDID=\r\n"
    "OUTPUTFILEMAJORVERSION=01\r\n"
    "OUTPUTFILEMINORVERSION=02\r\n"
    "OUTPUTFILEUSERINFO=line 1; with \xE4\n\nline 2\r\n"
    "LINKCONNECTORS=2\r\n"
    "\r\n"
    "[LAYOUT]\r\n"
    "PANEL001=CV4-121-32K.tvd,24,12,0,1,65534,0,0,0,0,\r\n"
    "\r\n"
    "[LEGENDSTRIPS]\r\n"
    "STRIP001=cv4-121-32k-legend.png\r\n"
    "STRIP002=cv5-150-20k-legend.png\r\n"
    "STRIP003=eu-16k-l-legend.png\r\n"
    "STRIP004=tx14-150-int-legend.png\r\n"
    "\r\n"
    "[LAYOUT1]\r\n"
    "PANEL101=CV5-150-20K.tvd,0,0,1,1,65533,0,2,0,0,\r\n"
    "PANEL102=EU-16K-L.tvd,600,0,0,2,65531,0,0,0,1,\r\n"
    "PANEL103=TX14-150-INT.tvd,10,400,0,3,65535,0,0,0,0,EO-4K-KS.tvd\r\n";

// The key number goes into the code and both texts, so a key that lands in the wrong place can be
// recognised. Key 1 gets the bytes FF 11 FF. The middle byte would wrap for k above 239.
void MarkKey(udtZukBaseElement_ScanCodeInfo& key, int channel, int address, int k) {
    key.enumWizardButtonType = element::ManuallyDefined;
    key.strLayer1PressScanCode.Value = {0xFF, static_cast<std::uint8_t>(0x10 + k), 0xFF};
    key.strLayer1PressScanCode.NextValue = 2;
    key.strLayer1PressString = QStringLiteral("K%1").arg(k);
    key.strBaseElementNotes =
        QStringLiteral("channel %1 unit %2 key %3").arg(channel).arg(address).arg(k);
}

QByteArray GoldenKeyFile(int channel, int address, int keys) {
    QByteArray bytes;
    for (int k = 1; k <= keys; ++k) {
        udtZukBaseElement_ScanCodeInfo key;
        // Channel 2, unit 3, key 1 gives 231. The numbers stay distinct only while units and keys
        // are single digits: unit 1 with key 11 would equal unit 2 with key 1.
        key.lngButtonHardwareNumber = channel * 100 + address * 10 + k;
        key.lngLEDTypeLayer2 = element::UserLed;
        MarkKey(key, channel, address, k);
        // Encoded keys follow one another with no header or separator.
        bytes += EncodeKey(key);
    }
    return bytes;
}

ProjectTest::ProjectTest() = default;

QString ProjectTest::Temp() const {
    return Root() + "/run/Tavora/TavoraTemp";
}

// The order matters: the files must be in place and the environment set before the registry is
// read, and the registry must be filled before ProjectFiles exists.
void ProjectTest::SetUp() {
    ASSERT_TRUE(m_dir.isValid());
    const QString data = QStringLiteral(TAV_SOURCE_DATA_DIR);
    QDirIterator it(data, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = Install() + "/" + QDir(data).relativeFilePath(from);
        // QFile::copy doesn't create folders, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(to).absolutePath());
        ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(Projects()));
    // The XDG rules want the runtime folder open to its owner only, and mkpath alone leaves the
    // mode to the umask.
    ASSERT_TRUE(QDir().mkpath(Root() + "/run"));
    ::chmod(QFile::encodeName(Root() + "/run").constData(), 0700);
    // The three overrides are held in members, so they are still in force while TearDown runs.
    m_root.emplace("TAVORA_ROOT", Install());
    m_runtime.emplace("XDG_RUNTIME_DIR", Root() + "/run");
    m_config.emplace("XDG_CONFIG_HOME", Root() + "/config");
    const model::clsRegistry registry;
    for (const char* key : {model::clsRegistry::KeyOptions, model::clsRegistry::KeyParameters}) {
        ASSERT_EQ(
            registry.CopyRegTree(model::HKEY_LOCAL_MACHINE, key, model::HKEY_CURRENT_USER, key), 0);
    }
    // Has to follow the copy of the machine settings above, which could otherwise replace the
    // value.
    SetUserOption("Backup", "0");
    editor::editorState().reset();
    editor::editorState().gintZoomFactor = 100;
    // A fixed 96 DPI keeps positions and sizes independent of the screen the tests run on.
    element::OverrideScreenDpi(96);
    script = std::make_unique<dialogs::ScriptedDialogs>();
    files = std::make_unique<ProjectFiles>(host);
}

void ProjectTest::TearDown() {
    // ProjectFiles goes before the scripted dialogs, the reverse of how they were made, so it
    // never outlives them.
    files.reset();
    script.reset();
    element::OverrideScreenDpi(std::nullopt);
    editor::editorState().reset();
}

// A failed assertion here leaves only this function; the caller goes on with the failure recorded.
void ProjectTest::SetUserOption(const char* name, const char* value) {
    ASSERT_TRUE(model::clsRegistry().WriteValue(model::HKEY_CURRENT_USER,
                                                model::clsRegistry::KeyOptions, name, value));
}

// The entries stand in the order of the units: key file, legend strip, bitmap, hardware file. The
// option of the last unit adds its own bitmap and hardware file after that unit's, and the
// description and target system close the list.
std::vector<RawEntry> ProjectTest::GoldenEntries(const QByteArray& description) const {
    // The entry is named by the bare file name, without the library folder.
    auto lib = [&](const QString& relative) {
        return RawEntry(QFileInfo(relative).fileName().toUtf8(), ReadFile(Library(relative)), true);
    };
    std::vector<RawEntry> e;
    e.emplace_back("Panel001.bin", GoldenKeyFile(1, 1), true);
    e.push_back(lib("Hardware/LegendStrips/cv4-121-32k-legend.png"));
    e.push_back(lib("Hardware/Bitmap/cv4-121-32k.bmp"));
    e.push_back(lib("Hardware/Tvd/CV4-121-32K.tvd"));
    e.emplace_back("Panel101.bin", GoldenKeyFile(2, 1), true);
    e.push_back(lib("Hardware/LegendStrips/cv5-150-20k-legend.png"));
    e.push_back(lib("Hardware/Bitmap/cv5-150-20k.bmp"));
    e.push_back(lib("Hardware/Tvd/CV5-150-20K.tvd"));
    e.emplace_back("Panel102.bin", GoldenKeyFile(2, 2), true);
    e.push_back(lib("Hardware/LegendStrips/eu-16k-l-legend.png"));
    e.push_back(lib("Hardware/Bitmap/eu-16k-l.bmp"));
    e.push_back(lib("Hardware/Tvd/EU-16K-L.tvd"));
    e.emplace_back("Panel103.bin", GoldenKeyFile(2, 3), true);
    e.push_back(lib("Hardware/LegendStrips/tx14-150-int-legend.png"));
    e.push_back(lib("Hardware/Bitmap/tx14-150-int.bmp"));
    e.push_back(lib("Hardware/Tvd/TX14-150-INT.tvd"));
    e.push_back(lib("Hardware/Bitmap/eo-4k-ks.bmp"));
    e.push_back(lib("Hardware/Tvd/EO-4K-KS.tvd"));
    e.emplace_back("Description.txt", description, true);
    e.push_back(lib("Targetsystems/VD30 Box PC.tsy"));
    return e;
}

QString ProjectTest::WriteProject(const QString& name, const std::vector<RawEntry>& entries) const {
    const QString path = Projects() + "/" + name;
    EXPECT_TRUE(WriteFile(path, BuildZip(entries)));
    return path;
}

bool ProjectTest::OpenGolden(const QString& name) {
    QByteArray description = GoldenDescription;
    // The stored project name has to match the file the project is written to. The change is made
    // on a copy, so the shared golden bytes stay intact.
    description.replace("PROJECTNAME=Golden.tvp", "PROJECTNAME=" + name.toUtf8());
    files->OpenProject(WriteProject(name, GoldenEntries(description)));
    return editor::gudtProject().Data.blnProjectOpen == editor::kTrue;
}

// Other kinds of dialog in the script's record are left out.
QStringList ProjectTest::Messages() const {
    QStringList texts;
    for (const auto& a : script->asked()) {
        if (a.kind == dialogs::Asked::Kind::Message) {
            texts << a.text;
        }
    }
    return texts;
}

} // namespace tav::project::test

/*
 * Gives each test a private installation folder and user settings, and replaces the process-wide
 * parts the wizard depends on. SetUp writes the files first, then points the environment variables
 * at them, and only then uses the registry and installs the hooks, the scripted dialogs and the
 * recording launcher. Tests create elements on the fake panel, which owns them and answers their
 * LED question, while their signals are collected in a shared event list. TearDown destroys the
 * panel before the script, the launcher and the hooks go.
 */
#include "wizardtestsupport.h"

#include "wizard/buttonwizard.h"

#include "element/helpscale.h"
#include "element/scancodebuffers.h"

#include "model/clsregistry.h"
#include "platform/registry.h"

#include <cstdlib>
#include <fstream>

namespace tav::element::test {

namespace fs = std::filesystem;

namespace {

const std::string kParameters = "SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS";

// Target system files as the installation writes them (INI style, CR LF line ends).
struct TargetFile {
    // Serves both as the file name, to which SetUp adds ".tsy", and as the text an element gets as
    // its target system.
    QString name;
    // Held without line ends; SetUp appends CR LF to each line.
    std::vector<std::string> lines;
};

std::vector<TargetFile> targetFiles() {
    const std::vector<std::string> allFunctions = {
        "[SPECIALFUNCTIONKEYS]", "BRIGHTNESSMINUS=1", "BRIGHTNESSPLUS=1", "CONTRASTMINUS=1",
        "CONTRASTPLUS=1",        "SWITCHTOLAYER4=1",  "SWITCHTOLAYER3=1", "SWITCHTOLAYER2=1",
        "SWITCHTOLAYER1=1",      "SYSTEMRESET=1"};
    std::vector<std::string> all = allFunctions;
    for (const char* led : {"ALARMLED", "SCROLLLOCKLED", "PANELLOCKLED", "LAYER4LED", "LAYER3LED",
                            "LAYER2LED", "LAYER1LED", "RUNLED", "NUMLOCKLED", "CAPSLOCKLED",
                            "POWERLED", "TEMPERATURELED", "HDDLED", "USERLED"}) {
        // True only for the first LED, while the list still equals the ten function lines. Adding
        // the section header makes it longer, so the header is written once, ahead of every LED
        // flag.
        if (all.size() == allFunctions.size()) {
            all.emplace_back("[SPECIALLEDS]");
        }
        all.push_back(std::string(led) + "=1");
    }
    return {
        {AllSpecials, all},
        {NoSpecials, {"[HEADER]", "VERSION=1.0"}},
        {HddAndPower,
         {"[SPECIALFUNCTIONKEYS]", "SYSTEMRESET=0", "[SPECIALLEDS]", "HDDLED=1", "POWERLED=1",
          "CAPSLOCKLED=0", "NUMLOCKLED=0", "USERLED=0", "TEMPERATURELED=0", "RUNLED=0"}},
        // A flag that is not a number ends a list where it stands.
        {BrokenFlags,
         {"[SPECIALFUNCTIONKEYS]", "SYSTEMRESET=1", "CONTRASTPLUS=1", "CONTRASTMINUS=yes",
          "BRIGHTNESSPLUS=1", "BRIGHTNESSMINUS=1", "[SPECIALLEDS]", "HDDLED=1", "POWERLED=1",
          "CAPSLOCKLED=on", "NUMLOCKLED=1", "RUNLED=1"}},
    };
}

void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    // Binary mode keeps the CR LF pairs exactly as given. The temporary stream is flushed and
    // closed at the end of this statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace

// Looks at the listed outside uses first, then at the current LED function of each element below
// this panel, whatever its kind. Nothing is cached, so a changed or deleted element counts at
// once.
bool FakePanel::CheckIfLedIsAlreadyDefined(int LedType, int Layer) {
    if (usedElsewhere.count({LedType, Layer}) != 0) {
        return true;
    }
    for (const ctlTAVBaseElement* element : findChildren<ctlTAVBaseElement*>()) {
        if (element->LEDTypeLayer(Layer) == LedType) {
            return true;
        }
    }
    return false;
}

// The flag passed to the hook is true for a release. {CtrlLeft, KeyC} therefore sends Ctrl down, C
// down, C up, Ctrl up, as a user would type it.
void Combination(std::initializer_list<PcKey> keys) {
    for (const PcKey& key : keys) {
        KeyboardHookProc(key, false);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        KeyboardHookProc(*key, true);
    }
}

udtZukBaseElement_ZUK_SCANCODE Sequence(std::initializer_list<int> bytes, int nextValue, int fill) {
    udtZukBaseElement_ZUK_SCANCODE sequence;
    // The fill covers the whole array and must come first, since the given bytes then overwrite
    // its start. The list may hold no more items than Value has.
    sequence.Value.fill(static_cast<std::uint8_t>(fill));
    std::size_t i = 0;
    for (const int byte : bytes) {
        sequence.Value[i++] = static_cast<std::uint8_t>(byte);
    }
    sequence.NextValue = nextValue;
    return sequence;
}

// The make mark comes before the break mark when both are set, so the expected text has one fixed
// order.
QString Entry(const QString& name, bool make, bool brk) {
    QString entry = u'[' + name;
    if (make) {
        entry += QChar(MakeMark);
    }
    if (brk) {
        entry += QChar(BreakMark);
    }
    return entry + u']';
}

void WizardTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        // Names of parameterised tests contain slashes, which would create nested folders:
        // "Pages/Wizard.Opens/0" becomes "Pages_Wizard.Opens_0".
        if (c == '/') {
            c = '_';
        }
    }
    // Under the test program's own home: the same case may run at the same time offscreen and
    // under Xvfb.
    const char* testHome = std::getenv("TAV_TEST_HOME");
    home = fs::path(testHome != nullptr ? testHome : TAV_TEST_BINARY_DIR) / "wizard-home" / name;
    // Removes what an earlier run left, because copy_file fails when its target already exists.
    // TearDown leaves the folder in place.
    fs::remove_all(home);
    const fs::path install = home / "install";
    const fs::path data = TAV_SOURCE_DATA_DIR;
    fs::create_directories(install / "Registry");
    fs::copy_file(data / "Registry" / "HKLM.reg", install / "Registry" / "HKLM.reg");
    fs::create_directories(install / "Language");
    for (const char* catalogue : {"ORV.TAV.ENGLISH.lng", "ORV.TAV.GERMAN.lng"}) {
        fs::copy_file(data / "Language" / catalogue, install / "Language" / catalogue);
    }
    for (const TargetFile& target : targetFiles()) {
        std::string content;
        for (const std::string& line : target.lines) {
            content += line + "\r\n";
        }
        writeFile(install / "Tavora" / "Targetsystems" / (target.name.toStdString() + ".tsy"),
                  content);
    }
    for (const char* topic : {"1002", "2001", "2002", "2003"}) {
        writeFile(install / "Help" / "TavoraENGLISH" / (std::string(topic) + ".html"),
                  "<html><body>help</body></html>");
    }
    fs::create_directories(home / "config");
    // Has to happen before the registry is used below, so that settings are looked up in this
    // test's folders. The final 1 overwrites the values left by the previous test.
    setenv("TAVORA_ROOT", install.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    const model::clsRegistry registry;
    for (const char* key : {model::clsRegistry::KeyOptions, model::clsRegistry::KeyParameters}) {
        // Fills the new user hive from the installation's settings. A failed copy is fatal here,
        // so the test body does not run on incomplete settings.
        ASSERT_EQ(registry.CopyRegTree(model::HKEY_LOCAL_MACHINE, QLatin1String(key),
                                       model::HKEY_CURRENT_USER, QLatin1String(key)),
                  0);
    }

    ResetEditingState();
    // The element's own wizard and properties box; no configuration dialog.
    ElementDialogHooks hooks = DefaultElementDialogHooks();
    hooks.ConfigurationDialog = {};
    // Installing the hooks returns the ones in force until now, which TearDown needs to put back.
    savedHooks = SetElementDialogHooks(std::move(hooks));
    // Fixes values that would otherwise depend on the machine or on an earlier test, before any
    // element exists.
    OverrideScreenDpi(96);
    SetApplicationHelpFile(QString());
    SetCaptureKeyboardLayout(CaptureKeyboardLayout::US);
    panel = std::make_unique<FakePanel>();
    script = std::make_unique<dialogs::ScriptedDialogs>();
    launched = std::make_unique<launcher::RecordingLauncher>();
}

void WizardTest::TearDown() {
    // Goes first, so the elements are destroyed while the hooks, the script and the launcher they
    // may use are still in place.
    panel.reset();
    ResetEditingState();
    script.reset();
    launched.reset();
    SetElementDialogHooks(savedHooks);
    OverrideScreenDpi(std::nullopt);
    SetApplicationHelpFile(QString());
}

// References returned by NewElement become invalid here, and the new panel starts with an empty
// usedElsewhere. Recorded events are kept.
void WizardTest::ClearPanel() {
    panel = std::make_unique<FakePanel>();
}

ctlTAVBaseElement& WizardTest::NewElement(std::int32_t type, bool hpx,
                                          const QString& targetSystem) {
    // Owned by the panel, as the panel view owns its elements.
    auto* element = new ctlTAVBaseElement(panel.get());
    // Comes before the setters, which would otherwise be at risk of being overwritten by the
    // initial values.
    element->InitProperties();
    element->setElementType(type);
    element->setWizardOptions(ManuallyDefined);
    element->setWizardOn(true);
    element->setShowDefined(true);
    element->setHPXEnabled(hpx);
    element->setTargetSystem(targetSystem);
    element->setHardwareNumberButton(12);
    element->setHardwareNumberLed(6);
    // Connected only after the setters have run, so nothing raised while preparing the element
    // ends up in the event list.
    QObject::connect(element, &ctlTAVBaseElement::ProjectModified,
                     [this] { events.emplace_back("ProjectModified"); });
    QObject::connect(element, &ctlTAVBaseElement::SendKeyDefinition,
                     [this] { events.emplace_back("SendKeyDefinition"); });
    return *element;
}

// Queue the pages with OnPage beforehand, as the script answers them during this call.
void WizardTest::OpenWizard(ctlTAVBaseElement& element) {
    element.OpenConfigurationDialog();
}

// An absent value gives nullopt, which keeps it distinct from a value stored as empty text.
std::optional<QString> WizardTest::UserParameter(const std::string& name) {
    const auto value = registry::readValue(registry::Hive::User, kParameters, name);
    if (!value) {
        return std::nullopt;
    }
    return QString::fromStdString(*value);
}

void WizardTest::SetUserParameter(const std::string& name, const std::string& value) {
    // A failed write marks the test as failed but returns only from this helper; the calling test
    // carries on.
    ASSERT_TRUE(registry::writeValue(registry::Hive::User, kParameters, name, value));
}

} // namespace tav::element::test

// Settings over the two hives: the start-up copy of the installation's defaults, every value name
// the enumerations index, the readers' parsing rules and the writers' limits.
#include "model/clsregistry.h"

#include "platform/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "filesizelimit.h"

namespace fs = std::filesystem;
namespace reg = tav::registry;
using namespace tav::model;

namespace {

const std::string Options = "SOFTWARE\\ORVEL\\TAVORA\\OPTIONS";
const std::string Parameters = "SOFTWARE\\ORVEL\\TAVORA\\PARAMETERS";
const std::string Windows = "SOFTWARE\\ORVEL\\TAVORA\\WINDOWPOSITIONS";
const std::string General = "SOFTWARE\\ORVEL\\TAVORA\\GENERAL";

// The value names as the settings have always been stored, written out here rather than taken
// from the code under test.
const std::vector<std::string> OptionNames = {"AutoComplete",
                                              "SyntaxCheck",
                                              "ButtonWizard",
                                              "ShowXLabel",
                                              "ShowXLabelPermanent",
                                              "ShowButtonDefined",
                                              "UseProjectWizard",
                                              "EditShowSplashScreen",
                                              "Conv2HwcShowSplashScreen",
                                              "DisableLowLevelKeys",
                                              "AutoConfigureTargetSystem",
                                              "OnLineModeQuestion",
                                              "Backup",
                                              "CheckResolution",
                                              "TreatExtUnitAsStandaloneDevice",
                                              "WindowsCESupport",
                                              "ImportDefaultKeyConfiguration",
                                              "ShowPanelsWithNoKeys",
                                              "FixProjectFolder",
                                              "AdminCheck",
                                              "ShowCV5ifCV4Exists",
                                              "ManualDeviceAddressConfig"};
// The position in this list is the enumeration's value, so the order matters. With 14 names the
// valid values are 0 to 13, and the tests use 14 as the first one outside.
const std::vector<std::string> ParameterNames = {
    "SizeOfXElement",      "FocusWidth",      "FocusColor",       "DirectInputFocusColor",
    "WorkSpaceColor",      "KeyDefinedColor", "Zoomfactor",       "Conv2HwcSetFilesPath",
    "DefaultProjectPath",  "VZPath",          "VZHtmlHelpGerman", "VZHtmlHelpEnglish",
    "UserSettingsVersion", "Tolerance"};
// Five names for the values 0 to 4. They are stored under the Parameters key, not under Windows.
const std::vector<std::string> PositionNames = {
    "ConfigDialogTop", "ConfigDialogLeft", "ConfigDialogMsFlexGridRow0Width",
    "ConfigDialogMsFlexGridRow1Width", "ConfigDialogMsFlexGridRow2Width"};

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// Every test starts with an empty user hive of its own and the repository's installation.
class RegistryTest : public ::testing::Test {
protected:
    // Both hives are located through environment variables, so setting these two is enough to
    // redirect every later registry call of the test.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together make the folder unique, so tests running as parallel
        // processes do not share a hive.
        home = fs::path(TAV_TEST_BINARY_DIR) / "registry-home" /
               (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(home);
        fs::create_directories(home / "config");
        // The final 1 makes setenv replace a value that is already set; without it the developer's
        // own configuration folder would stay in force.
        setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
        // Set again for every test because the environment outlives the fixture: a test that
        // called useMachineHive earlier in the same process would otherwise leave its installation
        // behind.
        setenv("TAVORA_ROOT", TAV_SOURCE_DATA_DIR, 1);
    }

    // Points the installation at a machine hive of the test's own.
    void useMachineHive(const std::string& body) {
        const fs::path root = home / "install";
        fs::create_directories(root / "Registry");
        // Opening the stream truncates the file, so a second call in one test replaces the whole
        // machine hive. The body brings its own key lines and line ends.
        std::ofstream(root / "Registry" / "HKLM.reg", std::ios::binary) << "REGEDIT4\r\n" << body;
        // setenv copies the text, so the local path may go out of scope afterwards.
        setenv("TAVORA_ROOT", root.c_str(), 1);
    }

    // ASSERT needs a function returning void, and a failure returns only from this helper: it is
    // recorded, but the calling test goes on.
    static void userKey(const std::string& key) {
        ASSERT_TRUE(reg::createKey(reg::Hive::User, key));
    }
    // Writes through the platform layer and not through clsRegistry, so the stored data does not
    // depend on the class being tested. The key must exist already; see userKey.
    static void userValue(const std::string& key, const std::string& name,
                          const std::string& data) {
        ASSERT_TRUE(reg::writeValue(reg::Hive::User, key, name, data));
    }
    // Returns std::nullopt for a missing value and an empty string for a value stored empty.
    // Several tests rely on that difference.
    static std::optional<std::string> userRead(const std::string& key, const std::string& name) {
        return reg::readValue(reg::Hive::User, key, name);
    }

    fs::path home;
    clsRegistry registry;
};

// Runs the start-up sequence for three keys: check, copy, check again. Then it compares the two
// hives value by value.
TEST_F(RegistryTest, FirstStartCopiesEveryDefaultOfTheInstallation) {
    for (const auto& key : {Windows, Parameters, Options}) {
        SCOPED_TRACE(key);
        // The user hive is still empty here, so the check must fail before the copy and succeed
        // after it.
        EXPECT_FALSE(
            registry.RegistryKeysAvailable(HKEY_LOCAL_MACHINE, q(key), HKEY_CURRENT_USER, q(key)));
        EXPECT_EQ(registry.CopyRegTree(HKEY_LOCAL_MACHINE, q(key), HKEY_CURRENT_USER, q(key)), 0);
        EXPECT_TRUE(
            registry.RegistryKeysAvailable(HKEY_LOCAL_MACHINE, q(key), HKEY_CURRENT_USER, q(key)));
        const auto machine = reg::values(reg::Hive::Machine, key);
        const auto user = reg::values(reg::Hive::User, key);
        // Both optionals must hold a list before they are dereferenced, and the equal sizes
        // asserted next keep the index loop inside both lists.
        ASSERT_TRUE(machine && user);
        ASSERT_EQ(user->size(), machine->size()); // exactly the source's values, no default value
        // Comparing by index also requires the copy to keep the order of the source.
        for (std::size_t i = 0; i < machine->size(); ++i) {
            EXPECT_EQ((*user)[i].name, (*machine)[i].name);
            EXPECT_EQ((*user)[i].data, (*machine)[i].data);
            EXPECT_FALSE((*user)[i].name.empty());
        }
    }
    // The installation's defaults cover every name the enumerations index and those read by name.
    for (const auto& name : OptionNames)
        EXPECT_TRUE(userRead(Options, name)) << name;
    // This option is read by name only and has no place in the enumeration's list.
    EXPECT_TRUE(userRead(Options, "UseThemeColors"));
    for (const auto& name : ParameterNames)
        EXPECT_TRUE(userRead(Parameters, name)) << name;
    // Looked up under Parameters, where the dialog positions live.
    for (const auto& name : PositionNames)
        EXPECT_TRUE(userRead(Parameters, name)) << name;
    for (const auto& name : {"ToolbarStyle", "DockWindowStyle"})
        EXPECT_TRUE(userRead(Parameters, name)) << name;
    for (const auto& suffix : {"Left", "Top", "Width", "Height", "State", "Position"})
        EXPECT_TRUE(userRead(Windows, std::string("frmMain") + suffix)) << suffix;

    // Blanks and empty texts survive the copy as they are.
    EXPECT_EQ(userRead(Parameters, "Zoomfactor"), " 100");
    EXPECT_EQ(userRead(Parameters, "DefaultProjectPath"), "");
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(enumUserSettingsVersion), "4.20");
    // The copied position reads as a maximised window.
    std::int32_t l = -1, t = -1, w = -1, h = -1, s = -1, p = -1;
    // The outputs start at -1, a value that is not expected in any of them, so one that was left
    // unset would show up.
    registry.ReadWindowPosition("frmMain", l, t, w, h, s, p);
    EXPECT_EQ(std::vector<std::int32_t>({l, t, w, h, s, p}),
              std::vector<std::int32_t>({0, 0, 0, 0, 2, 0}));
}

TEST_F(RegistryTest, EveryMemberUsesItsOwnValueName) {
    userKey(Options);
    userKey(Parameters);
    // Each round switches exactly one option on and reads all 22. In round 3 only "ShowXLabel" is
    // "1", so only option 3 may read as true; two members sharing a name, or swapped names, would
    // fail.
    for (std::size_t i = 0; i < OptionNames.size(); ++i) {
        for (const auto& name : OptionNames)
            userValue(Options, name, "0");
        userValue(Options, OptionNames[i], "1");
        for (std::size_t j = 0; j < OptionNames.size(); ++j)
            EXPECT_EQ(registry.LoadTavoraUserSpecificOption(static_cast<enumZukOption>(j)), i == j)
                << OptionNames[i] << " set, option " << j << " read";
    }
    // Every value gets a text with its own index, for example "parameter 6" for Zoomfactor, so a
    // reader using a wrong name returns a visibly wrong number. Parameters and positions share one
    // key but no names, so neither loop overwrites the other.
    for (std::size_t i = 0; i < ParameterNames.size(); ++i)
        userValue(Parameters, ParameterNames[i], "parameter " + std::to_string(i));
    for (std::size_t i = 0; i < PositionNames.size(); ++i)
        userValue(Parameters, PositionNames[i], "position " + std::to_string(i));
    for (std::size_t i = 0; i < ParameterNames.size(); ++i)
        EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(static_cast<enumZukParameters>(i)),
                  q("parameter " + std::to_string(i)));
    for (std::size_t i = 0; i < PositionNames.size(); ++i)
        EXPECT_EQ(registry.ZukWinPositions(static_cast<enumZukPosition>(i)),
                  q("position " + std::to_string(i)));
    // Value names are found under any letter case.
    userValue(Options, "showxlabel", "1");
    // The last round above left ShowXLabel at "0", so true can only come from the lower-case
    // write.
    EXPECT_TRUE(registry.LoadTavoraUserSpecificOption(enumShowX));
}

TEST_F(RegistryTest, OptionIsOnOnlyForTheNumberOne) {
    // An empty optional stands for a value that is not stored at all, as opposed to one stored as
    // an empty text.
    struct Case {
        std::optional<std::string> stored;
        bool expected;
    };
    // The explicit length 3 keeps the zero byte in the string. The reader stops at that byte, so
    // the data counts as "1"; blanks around the number are ignored as well.
    const Case cases[] = {{"1", true},          {" 1 ", true},  {std::string("1\0x", 3), true},
                          {"0", false},         {"yes", false}, {"-1", false},
                          {"", false},          {"1.5", false}, {"2", false},
                          {std::nullopt, false}};
    userKey(Options);
    for (const Case& c : cases) {
        // Removes the previous case's data; otherwise the missing-value case would read what the
        // case before it stored.
        reg::deleteValue(reg::Hive::User, Options, "Backup");
        if (c.stored)
            userValue(Options, "Backup", *c.stored);
        EXPECT_EQ(registry.LoadTavoraUserSpecificOption(enumBackup), c.expected)
            << (c.stored ? *c.stored : "<missing>");
    }
    userValue(Options, "Backup", "1");
    // The valid values are 0 to 21. One step outside at either end reads as off and does not
    // throw.
    EXPECT_FALSE(registry.LoadTavoraUserSpecificOption(static_cast<enumZukOption>(22)));
    EXPECT_FALSE(registry.LoadTavoraUserSpecificOption(static_cast<enumZukOption>(-1)));
}

// Covers the state before the first copy, when no user key exists. Options read as off and
// parameters as empty, while a dialog position throws.
TEST_F(RegistryTest, WithoutUserKeysEveryOptionIsOffAndNothingIsWritten) {
    for (int i = 0; i < 22; ++i)
        EXPECT_FALSE(registry.LoadTavoraUserSpecificOption(static_cast<enumZukOption>(i)));
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(enumTolerance), "");
    EXPECT_THROW(registry.ZukWinPositions(ConfigDialogTop), RegistryError);

    // This writer returns nothing, so its effect is checked through the key test at the end.
    registry.SaveZukWinOption(enumShowXPermanent, 1);
    // A return of 1 means failure. The second call fails as well because the key is missing; once
    // the key exists, the same call returns 0.
    EXPECT_EQ(registry.SaveTavoraUserSpecificParameters(enumUserSettingsVersion, "4.20"), 1);
    EXPECT_EQ(registry.SaveTavoraUserSpecificParameters(enumConv2HwcSetFilePath, "x"), 1);
    EXPECT_FALSE(registry.SaveWindowPosition("frmMain", 1, 2, 3, 4, 0, 1));
    EXPECT_FALSE(registry.WriteValue(HKEY_CURRENT_USER, q(Parameters), "ConfigDialogTop", "10"));
    // The writers open keys, they never create them.
    for (const auto& key : {Options, Parameters, Windows})
        EXPECT_FALSE(reg::keyExists(reg::Hive::User, key)) << key;
}

TEST_F(RegistryTest, ParametersReadAsStoredWithTheirRangeRules) {
    userKey(Parameters);
    userValue(Parameters, "Zoomfactor", " 100");
    userValue(Parameters, "FocusWidth", "");
    // The length 11 covers "123", the zero byte and the seven letters after it. Reading must end
    // at the zero byte and give "123".
    userValue(Parameters, "WorkSpaceColor", std::string("123\0garbage", 11));
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(enumZoomFactor), " 100");
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(enumFocusWidth), "");
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(enumWorkSpaceColor), "123");
    // Three outcomes to keep apart: a missing value reads as an empty text, a value outside the
    // enumeration as "0", and a dialog position throws in both situations.
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(enumTolerance), "");
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(static_cast<enumZukParameters>(14)), "0");
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(static_cast<enumZukParameters>(-1)), "0");
    EXPECT_THROW(registry.ZukWinPositions(static_cast<enumZukPosition>(5)), RegistryError);
    // The key exists here but the value does not, so it is the missing value that raises the
    // error.
    EXPECT_THROW(registry.ZukWinPositions(ConfigDialogLeft), RegistryError);
}

TEST_F(RegistryTest, WritersStoreOnlyWhatTheyOwn) {
    userKey(Options);
    userKey(Parameters);
    // An empty optional in stored means that the writer must leave the value unwritten.
    struct OptionCase {
        enumZukOption option;
        std::int16_t value;
        std::optional<std::string> stored;
    };
    // ShowXLabelPermanent is the option the writer owns; a write to ShowXLabel is ignored without
    // an error.
    const OptionCase options[] = {{enumShowXPermanent, 1, "1"},
                                  {enumShowXPermanent, -1, "1"}, // a True must read back as on
                                  {enumShowXPermanent, 0, "0"},
                                  {enumShowX, 1, std::nullopt}};
    for (const OptionCase& c : options) {
        // Starts each case without the value, so the last case can prove that nothing was written.
        reg::deleteValue(reg::Hive::User, Options, OptionNames[c.option]);
        registry.SaveZukWinOption(c.option, c.value);
        EXPECT_EQ(userRead(Options, OptionNames[c.option]), c.stored) << c.option << " " << c.value;
    }
    // The third case left this option at "0", and the fourth touched another name, so it reads as
    // off.
    EXPECT_TRUE(registry.LoadTavoraUserSpecificOption(enumShowXPermanent) == false);
    // The value -1 has to be stored as "1": an option stored as "-1" reads as off.
    registry.SaveZukWinOption(enumShowXPermanent, -1);
    EXPECT_TRUE(registry.LoadTavoraUserSpecificOption(enumShowXPermanent));

    // A path longer than 255 characters is kept whole.
    const std::string longPath = "/home/user/" + std::string(300, 'p') + "/Projects";
    // The path has 11 + 300 + 9 = 320 characters, and the same text has to come back through the
    // reader.
    EXPECT_EQ(registry.SaveTavoraUserSpecificParameters(enumZukWinEditProjectFolder, q(longPath)),
              0);
    EXPECT_EQ(registry.LoadTavoraUserSpecificParameters(enumZukWinEditProjectFolder), q(longPath));
    EXPECT_EQ(registry.SaveTavoraUserSpecificParameters(enumUserSettingsVersion, "4.20"), 0);
    EXPECT_EQ(userRead(Parameters, "UserSettingsVersion"), "4.20");
    // Returns 0 although nothing is stored, as the next line checks. The result therefore tells
    // whether the call failed, not whether a value was written.
    EXPECT_EQ(registry.SaveTavoraUserSpecificParameters(enumConv2HwcSetFilePath, "x"), 0);
    EXPECT_FALSE(userRead(Parameters, "Conv2HwcSetFilesPath"));
    // Windows-1252 text goes in and out unchanged; a character it cannot hold is refused rather
    // than stored as a replacement.
    EXPECT_EQ(registry.SaveTavoraUserSpecificParameters(enumZukWinEditProjectFolder,
                                                        QStringLiteral("/home/jürgen/€")),
              0);
    // In Windows-1252 the u with umlaut is the single byte FC and the euro sign is 80; the hive
    // holds those bytes, not UTF-8.
    EXPECT_EQ(userRead(Parameters, "DefaultProjectPath"), "/home/j\xfcrgen/\x80");
    EXPECT_EQ(registry.SaveTavoraUserSpecificParameters(enumZukWinEditProjectFolder,
                                                        QStringLiteral("/home/\u4e00")),
              1);
    // The refused write must leave the previous path in place.
    EXPECT_EQ(userRead(Parameters, "DefaultProjectPath"), "/home/j\xfcrgen/\x80");
}

TEST_F(RegistryTest, WindowPositionReadsInItsOrderAndStopsAtATextThatIsNoNumber) {
    userKey(Windows);
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> stored;
        std::vector<std::int32_t> expected; // Left, Top, Width, Height, State, Position
    };
    // This value appears in no stored text, so finding it in the result proves that the output was
    // not touched.
    const std::int32_t k = -7; // what the caller put in
    // Reading goes Left, Top, Height, Width, State, Position. A missing or blank value gives 0, or
    // 2 for State, and reading goes on; a text that is no number ends it, and the outputs not yet
    // read keep the caller's value. With Height 3 and Width "x", Left and Top become 0 and Height
    // 3, while Width, State and Position stay at -7. The number 2147483648 is one above the 32-bit
    // maximum and ends the reading at once.
    const Case cases[] = {
        {"nothing stored", {}, {0, 0, 0, 0, 2, 0}},
        {"only Left", {{"Left", "120"}}, {120, 0, 0, 0, 2, 0}},
        {"blanks count as missing", {{"Top", "   "}, {"State", ""}}, {0, 0, 0, 0, 2, 0}},
        {"Top not a number", {{"Left", "5"}, {"Top", "abc"}, {"Width", "9"}}, {5, k, k, k, k, k}},
        // Height is read before Width.
        {"Height not a number",
         {{"Left", "1"}, {"Top", "2"}, {"Height", "x"}, {"Width", "4"}},
         {1, 2, k, k, k, k}},
        {"Width not a number", {{"Height", "3"}, {"Width", "x"}}, {0, 0, k, 3, k, k}},
        {"fractions round half to even",
         {{"Left", "12.5"}, {"Top", "13.5"}, {"Width", " -2 "}, {"Height", "+4"}},
         {12, 14, -2, 4, 2, 0}},
        {"too large for 32 bits", {{"Left", "2147483648"}}, {k, k, k, k, k, k}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Deletes the whole key, so no suffix stored by the previous case remains.
        reg::deleteKey(reg::Hive::User, Windows);
        userKey(Windows);
        for (const auto& [suffix, data] : c.stored)
            userValue(Windows, "frmTest" + suffix, data);
        std::int32_t l = k, t = k, w = k, h = k, s = k, p = k;
        registry.ReadWindowPosition("frmTest", l, t, w, h, s, p);
        EXPECT_EQ(std::vector<std::int32_t>({l, t, w, h, s, p}), c.expected);
    }
}

TEST_F(RegistryTest, WindowPositionIsWrittenInItsOrderAndReadsBack) {
    userKey(Windows);
    ASSERT_TRUE(registry.SaveWindowPosition("frmMain", 10, -20, 800, 600, 0, 3));
    // Reads the raw list to check names, texts and order together. The order written has Width
    // before Height, unlike the order in which the reader takes them.
    const auto values = reg::values(reg::Hive::User, Windows);
    ASSERT_TRUE(values);
    std::vector<std::pair<std::string, std::string>> stored;
    for (const auto& v : *values)
        stored.emplace_back(v.name, v.data);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"frmMainLeft", "10"},    {"frmMainTop", "-20"}, {"frmMainWidth", "800"},
        {"frmMainHeight", "600"}, {"frmMainState", "0"}, {"frmMainPosition", "3"}};
    EXPECT_EQ(stored, expected);
    std::int32_t l, t, w, h, s, p;
    // All six values are stored as numbers, so the reader fills every output and the variables
    // need no starting value.
    registry.ReadWindowPosition("frmMain", l, t, w, h, s, p);
    EXPECT_EQ(std::vector<std::int32_t>({l, t, w, h, s, p}),
              std::vector<std::int32_t>({10, -20, 800, 600, 0, 3}));
}

// Reads the installation's paths and language through a machine hive that the test rewrites
// several times; the same registry object has to see each new content.
TEST_F(RegistryTest, InstallationValuesComeFromTheMachineHiveOnly) {
    struct Case {
        const char* stored;
        const char* expected;
    };
    const Case cases[] = {{"C:\\\\Prog\\\\", "C:\\Prog"},
                          {"C:\\\\Prog", "C:\\Prog"},
                          {"/opt/tavora/", "/opt/tavora"},
                          {"/opt/tavora//", "/opt/tavora/"}};
    for (const Case& c : cases) {
        // The two paths come from different keys: SetupPath from General, OrvDevoraPath from its
        // grandparent key SOFTWARE\ORVEL.
        useMachineHive("[" + General + "]\r\n\"SetupPath\"=\"" + c.stored +
                       "\"\r\n\"Language\"=\"GERMAN\"\r\n[SOFTWARE\\ORVEL]\r\n"
                       "\"OrvDevoraPath\"=\"" +
                       c.stored + "\"\r\n");
        EXPECT_EQ(registry.TavoraSetupPath(), QString::fromLatin1(c.expected)) << c.stored;
        EXPECT_EQ(registry.DevoraPath(), QString::fromLatin1(c.expected)) << c.stored;
    }
    // The hive written by the last round is still in force here.
    EXPECT_EQ(registry.GetTavoraLanguage(), "GERMAN");
    EXPECT_EQ(registry.LoadTavoraGeneralSettings(enumLanguage), "GERMAN");
    // The body above stores no AppVersion, and a missing general setting reads as an empty text.
    EXPECT_EQ(registry.LoadTavoraGeneralSettings(enumAppVersion), "");
    EXPECT_EQ(registry.LoadTavoraGeneralSettings(static_cast<enumGeneralSettings>(3)), "");

    // A user hive holding the same values changes nothing: there is no overlay.
    userKey(General);
    // The name is missing in the machine hive, so a fallback to the user hive would show up as
    // "9.99".
    userValue(General, "AppVersion", "9.99");
    EXPECT_EQ(registry.LoadTavoraGeneralSettings(enumAppVersion), "");
    // The machine hive is never written.
    EXPECT_FALSE(registry.WriteValue(HKEY_LOCAL_MACHINE, q(General), "Language", "ENGLISH"));
    EXPECT_EQ(registry.GetTavoraLanguage(), "GERMAN");

    // The General key now exists without values. A missing path raises an error, whereas a missing
    // language is just empty.
    useMachineHive("[" + General + "]\r\n");
    EXPECT_THROW(registry.TavoraSetupPath(), RegistryError);
    EXPECT_THROW(registry.DevoraPath(), RegistryError);
    EXPECT_EQ(registry.GetTavoraLanguage(), "");
}

TEST_F(RegistryTest, TheInstallationsSetupPathIsItsRoot) {
    // Both sides are made canonical, so symbolic links or relative parts in the configured folder
    // do not make equal paths look different.
    const fs::path root = fs::weakly_canonical(TAV_SOURCE_DATA_DIR);
    EXPECT_EQ(fs::weakly_canonical(registry.TavoraSetupPath().toStdString()), root);
    EXPECT_FALSE(registry.TavoraSetupPath().endsWith('/'));
    EXPECT_FALSE(registry.GetTavoraLanguage().isEmpty());
}

TEST_F(RegistryTest, KeysAvailableComparesNamesOnly) {
    useMachineHive("[" + Options + "]\r\n\"Backup\"=\"1\"\r\n\"SyntaxCheck\"=\"0\"\r\n");
    // A lambda, so that each check below runs again on the current state of the user hive.
    const auto available = [&] {
        return registry.RegistryKeysAvailable(HKEY_LOCAL_MACHINE, q(Options), HKEY_CURRENT_USER,
                                              q(Options));
    };
    EXPECT_FALSE(available()); // no user key
    userKey(Options);
    userValue(Options, "BACKUP", "0");
    EXPECT_FALSE(available()); // SyntaxCheck missing
    userValue(Options, "syntaxcheck", "");
    userValue(Options, "Extra", "1");
    EXPECT_TRUE(available()); // other case, other data and extra values do not matter
    // A source key that does not exist counts as not available, even though no name could be
    // missing from the target.
    EXPECT_FALSE(registry.RegistryKeysAvailable(HKEY_LOCAL_MACHINE, "SOFTWARE\\NONE",
                                                HKEY_CURRENT_USER, q(Options)));
    // A root number that names neither hive gives false and does not throw.
    EXPECT_FALSE(registry.RegistryKeysAvailable(12345, q(Options), HKEY_CURRENT_USER, q(Options)));
}

// The target holds data before the copy, which shows what is replaced, what stays and how names
// and data are carried over.
TEST_F(RegistryTest, CopyOverwritesKeepsExtrasAndCopiesWhole) {
    const std::string longValue(400, 'v');
    useMachineHive("[" + Parameters + "]\r\n\"Zoomfactor\"=\" 100\"\r\n\" Padded \"=\"x\"\r\n" +
                   "\"DefaultProjectPath\"=\"" + longValue +
                   "\"\r\n\"VZPath\"=\"%INSTALLROOT%/vz\"\r\n");
    userKey(Parameters);
    // The name differs from the source only in letter case, so the copy has to replace this "50"
    // and not treat it as another value.
    userValue(Parameters, "ZOOMFACTOR", "50");
    userValue(Parameters, "Mine", "kept");
    EXPECT_EQ(
        registry.CopyRegTree(HKEY_LOCAL_MACHINE, q(Parameters), HKEY_CURRENT_USER, q(Parameters)),
        0);
    EXPECT_EQ(userRead(Parameters, "Zoomfactor"), " 100");
    EXPECT_EQ(userRead(Parameters, "Mine"), "kept");
    EXPECT_EQ(userRead(Parameters, "Padded"), "x"); // the name is trimmed
    EXPECT_EQ(userRead(Parameters, "DefaultProjectPath"), longValue);
    // %INSTALLROOT% is stored expanded, as the path of the installation folder in use.
    EXPECT_EQ(userRead(Parameters, "VZPath"), (home / "install").string() + "/vz");

    // A source that cannot be read copies nothing and creates nothing.
    EXPECT_EQ(
        registry.CopyRegTree(HKEY_LOCAL_MACHINE, "SOFTWARE\\NONE", HKEY_CURRENT_USER, q(Options)),
        1);
    // The target key is not created when the source is missing; this test has not touched Options
    // before.
    EXPECT_FALSE(reg::keyExists(reg::Hive::User, Options));
    // Nothing is ever copied into the installation.
    EXPECT_EQ(
        registry.CopyRegTree(HKEY_CURRENT_USER, q(Parameters), HKEY_LOCAL_MACHINE, q(Parameters)),
        1);
    EXPECT_FALSE(reg::readValue(reg::Hive::Machine, Parameters, "Mine"));
}

// The copy is one write of the user hive: when that write fails part-way (here the disk fills
// up), the target key is neither created nor half filled, and the user hive keeps its bytes.
TEST_F(RegistryTest, CopyThatCannotBeWrittenLeavesTheTargetAsItWas) {
    std::string values;
    // The data alone comes to 40 x 40 = 1600 bytes, far beyond the 400 extra bytes allowed below,
    // so the write must run into the limit.
    for (int i = 0; i < 40; ++i)
        values += "\"Value" + std::to_string(i) + "\"=\"" + std::string(40, 'd') + "\"\r\n";
    useMachineHive("[" + Parameters + "]\r\n" + values);
    // Gives the user hive some content first, so there is a file whose size and bytes can be
    // compared afterwards.
    userKey(Options);
    userValue(Options, "AutoComplete", "1");
    const fs::path hive = reg::hiveFile(reg::Hive::User);
    const auto before = fs::file_size(hive);
    std::ifstream in(hive, std::ios::binary);
    // Reads the file directly and not through the registry layer, so any changed byte counts, not
    // just changed values.
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // Declared outside the block so that the limit ends with the block and the checks run without
    // it.
    std::int32_t result = 0;
    {
        // Room for the key and a few of its values, not for all of them.
        const tav::testing::FileSizeLimit limit(before + 400);
        result = registry.CopyRegTree(HKEY_LOCAL_MACHINE, q(Parameters), HKEY_CURRENT_USER,
                                      q(Parameters));
    }
    EXPECT_EQ(result, 1);
    std::ifstream after(hive, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
    EXPECT_FALSE(reg::keyExists(reg::Hive::User, Parameters));

    // The same copy succeeds once the limit is gone, so the failed attempt left nothing that
    // blocks a retry.
    EXPECT_EQ(
        registry.CopyRegTree(HKEY_LOCAL_MACHINE, q(Parameters), HKEY_CURRENT_USER, q(Parameters)),
        0);
    EXPECT_EQ(userRead(Parameters, "Value39"), std::string(40, 'd'));
}

TEST_F(RegistryTest, ValuesOutsideTheEnumerationsByName) {
    // The user hive is empty, so neither key exists there, while the installation does have the
    // Options key.
    EXPECT_FALSE(registry.KeyExists(HKEY_CURRENT_USER, q(Options)));
    EXPECT_FALSE(registry.KeyExists(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows CE Services"));
    EXPECT_TRUE(registry.KeyExists(HKEY_LOCAL_MACHINE, q(Options)));
    userKey(Parameters);
    EXPECT_TRUE(registry.WriteValue(HKEY_CURRENT_USER, q(Parameters), "ConfigDialogTop", "1234.5"));
    EXPECT_TRUE(registry.WriteValue(HKEY_CURRENT_USER, q(Parameters), "DockWindowStyle",
                                    "Microsoft Visual Basic 6"));
    // The text comes back as stored, without the rounding that window positions get.
    EXPECT_EQ(registry.ZukWinPositions(ConfigDialogTop), "1234.5");
    EXPECT_EQ(registry.ReadValue(HKEY_CURRENT_USER, q(Parameters), "dockwindowstyle"),
              QString("Microsoft Visual Basic 6"));
    // A missing value gives std::nullopt here, where the enumeration's parameter reader gives an
    // empty text.
    EXPECT_EQ(registry.ReadValue(HKEY_CURRENT_USER, q(Parameters), "ToolbarStyle"), std::nullopt);
    // Only the Parameters key was created in this test, so writing under Options fails.
    EXPECT_FALSE(registry.WriteValue(HKEY_CURRENT_USER, q(Options), "UseThemeColors", "1"));
    // The stored name is spelled differently from the enumerator, so one cannot be derived from
    // the other.
    EXPECT_EQ(clsRegistry::OptionValueName(enumTreatExtUnitsAsStandAloneDevice),
              "TreatExtUnitAsStandaloneDevice");
    // Outside the enumeration the name is empty, although reading the same value gives "0".
    EXPECT_EQ(clsRegistry::ParameterValueName(static_cast<enumZukParameters>(14)), "");
}

} // namespace

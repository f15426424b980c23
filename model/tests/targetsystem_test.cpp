// Target system files: the questions the editor and the controls ask of the sample installation,
// the corner cases of the format, and missing or refused target systems.
#include "model/clstargetsystem.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "scopedenv.h"

using tav::model::clsTargetSystem;
using tav::model::ParseDataNumber;
using tav::model::TypeMismatchError;

using tav::testing::ScopedEnv;

namespace {

// The macro must expand to a string literal, as it becomes the argument of QStringLiteral. The
// value is an installation root: the tests look for the Tavora/Targetsystems folder below it.
const QString kSampleRoot = QStringLiteral(TAV_SOURCE_DATA_DIR);
// Adjacent string literals are joined before QStringLiteral sees them, so the macro has to be a
// plain literal without a slash at its end.
const QString kQuirksRoot = QStringLiteral(TAV_TEST_SOURCE_DIR "/tests/data/targetsystems");

// A target system file written with CR LF line ends into a scratch installation.
void writeTargetSystem(const QTemporaryDir& root, const QString& name,
                       const std::vector<std::string>& lines) {
    // Same layout below the root as the sample installation, so the scratch folder can stand in
    // for it once TAVORA_ROOT points there.
    const QString folder = root.path() + QStringLiteral("/Tavora/Targetsystems");
    // ASSERT_TRUE leaves only the current function, which must return void. A failure here marks
    // the test as failed, but the caller carries on after the call.
    ASSERT_TRUE(QDir().mkpath(folder));
    // The target system's name is the file name without .tsy. WriteOnly empties an existing file,
    // so a second call with the same name replaces the earlier content.
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".tsy"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const std::string& line : lines) {
        // The file is opened without the Text flag, so CR LF reaches the disk exactly as written.
        // The data is flushed when the local QFile is destroyed on return, before the caller reads
        // it.
        file.write(QByteArray::fromStdString(line + "\r\n"));
    }
}

// Covers the number parser by itself, away from any file. Text that is not wholly a decimal number
// gives nullopt and not a partial value, so "12abc" is not read as 12.
TEST(ParseDataNumber, AcceptsDecimalsWithSignAndBlanksAndRoundsHalvesToEven) {
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. The limits are
    // those of a 32-bit signed integer: 2147483647 is accepted and 2147483648 is not. The smallest
    // value is spelled -2147483647 - 1 because the literal 2147483648 does not fit in a 32-bit
    // int.
    const struct {
        const char* text;
        std::optional<std::int32_t> expected;
    } cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"+3", 3},
        {"-7", -7},
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"0.5", 0},
        {"1.49", 1},
        {"1.51", 2},
        {".5", 0},
        {"7.", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"12abc", std::nullopt},
        {"1,5", std::nullopt},
        {"1 2", std::nullopt},
        {"yes", std::nullopt},
    };
    for (const auto& c : cases) {
        // The text is printed between quotes so that blanks, as in " 12 ", and the empty text stay
        // visible in a failure message.
        EXPECT_EQ(ParseDataNumber(QString::fromLatin1(c.text)), c.expected) << '"' << c.text << '"';
    }
}

// --- The sample installation -----------------------------------------------------------------

class SampleTargetSystems : public ::testing::Test {
protected:
    // Declared before ts, so it is constructed first and destroyed last: ts lives wholly within
    // the changed environment. GoogleTest builds a new fixture for each test, so nothing carries
    // over from one test to the next.
    ScopedEnv m_root{"TAVORA_ROOT", kSampleRoot};
    clsTargetSystem ts;
};

// The list is filled from element 1, and element 0 belongs to the caller. The return value is the
// number of names and not the size of the list.
TEST_F(SampleTargetSystems, ListsEveryKindOfTargetSortedAndLeavesLaterElements) {
    // Seven elements for four answers: elements 1 to 4 are replaced, while 0 and those from 5 on
    // must keep their text.
    QStringList names(7, QStringLiteral("kept"));
    EXPECT_EQ(ts.EnumTargetSystems(names), 4);
    EXPECT_EQ(names.mid(1, 4), (QStringList{"BS1214 Operator Panel", "Lumo 45 Handheld", "Tolex 14",
                                            "VD30 Box PC"}));
    EXPECT_EQ(names[0], QStringLiteral("kept"));
    EXPECT_EQ(names[5], QStringLiteral("kept"));

    QStringList empty;
    // A list that is too short grows to the last name only: element 0 plus four names makes 5.
    // Unlike the board lists further down, no empty text is added at the end.
    EXPECT_EQ(ts.EnumTargetSystems(empty), 4);
    EXPECT_EQ(empty.size(), 5);
}

TEST_F(SampleTargetSystems, AnswersTheConfiguration) {
    // One row for each sample system. Major and minor version are held as text because Version
    // returns them as strings.
    const struct {
        const char* name;
        std::int32_t family, multiPanel, hpxSupport, hpxDevice, hlx, reboot, qnt;
        const char *major, *minor, *uk, *gr;
    } rows[] = {
        {"Tolex 14", 7, 16, 2, 14, 0, 1, 3, "2", "4",
         "Tolex 14 industrial PC with built-in display",
         "Industrie-PC Tolex 14 mit eingebautem Bildschirm"},
        {"VD30 Box PC", 6, 16, 3, 6, 1, 0, 2, "1", "7", "VD30 box PC with attached display units",
         "Box-PC VD30 mit abgesetzten Anzeigeeinheiten"},
        {"BS1214 Operator Panel", 9, 0, 2, 9, 0, 0, 1, "3", "2", "BS1214 operator panel",
         "Bedienpanel BS1214"},
        {"Lumo 45 Handheld", 10, 16, 2, 10, 0, 1, 4, "1", "0", "Lumo 45 hand-held panel",
         "Handbedienger\u00e4t Lumo 45"},
    };
    for (const auto& r : rows) {
        const QString name = QString::fromUtf8(r.name);
        // The trace adds the system's name to each failure in the loop body, whose line numbers
        // are the same for all rows.
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ts.DeviceFamilySupport(name), r.family);
        EXPECT_EQ(ts.MultiPanelSupport(name), r.multiPanel);
        EXPECT_EQ(ts.HPXSupport(name), r.hpxSupport);
        EXPECT_EQ(ts.HPXDeviceID(name), r.hpxDevice);
        EXPECT_EQ(ts.HLXIF(name), r.hlx);
        EXPECT_EQ(ts.RebootAfterDownload(name), r.reboot);
        EXPECT_EQ(ts.QNTDeviceID(name), r.qnt);
        QString major, minor;
        // A result of 0 means that both parts were written. The other results are covered by the
        // tests with scratch files.
        EXPECT_EQ(ts.Version(name, major, minor), 0);
        EXPECT_EQ(major, QString::fromLatin1(r.major));
        EXPECT_EQ(minor, QString::fromLatin1(r.minor));
        EXPECT_EQ(ts.DescriptionUk(name), QString::fromUtf8(r.uk));
        // The German texts hold a non-ASCII letter, which takes two bytes in a UTF-8 literal.
        // Reading it with fromLatin1 would turn the one letter into two characters and fail the
        // comparison.
        EXPECT_EQ(ts.DescriptionGr(name), QString::fromUtf8(r.gr));
    }
}

TEST_F(SampleTargetSystems, AnswersDevicesWithOrderNumbersBuiltInDisplaysAndBoards) {
    // What is expected of one device. Empty fixedLink and fixedFile stand for a device that
    // reports no built-in display, and an empty boards list for one that names no CPU boards.
    struct Device {
        const char *id, *order, *uk, *fixedLink, *fixedFile, *picture;
        QStringList boards;
    };
    const struct {
        const char* name;
        std::vector<Device> devices;
    } rows[] = {
        {"Tolex 14",
         {{"TX14-121",
           "TX14-121-00",
           "Tolex 14, 12.1 inch display, 800 x 600",
           "INTERN",
           "TX14-121-INT.tvd",
           "tx14-121.png",
           {"*"}},
          {"TX14-150",
           "TX14-150-00",
           "Tolex 14, 15 inch display, 1024 x 768",
           "INTERN",
           "TX14-150-INT.tvd",
           "tx14-150.png",
           {"TX14-CPU-C2D"}}}},
        {"VD30 Box PC",
         {{"VD30-BOX2",
           "VD30-200-00",
           "Box PC VD30, 2 channels",
           "",
           "",
           "vd30-box2.png",
           {"VD30-CPU-E", "VD30-CPU-P"}},
          {"VD30-BOX3",
           "VD30-300-00",
           "Box PC VD30, 3 channels, HLX link",
           "",
           "",
           "vd30-box3.png",
           {"VD30-CPU-P"}}}},
        {"BS1214 Operator Panel",
         {{"BS1214-104",
           "BS1214-104-CE",
           "Operator panel 10.4 inch, Windows CE",
           "",
           "",
           "bs1214-104.png",
           {}}}},
        {"Lumo 45 Handheld",
         {{"LM45-STD", "LM45-000-CE", "Lumo 45, standard version", "", "", "lm45-std.png", {}}}},
    };
    for (const auto& r : rows) {
        const QString name = QString::fromUtf8(r.name);
        SCOPED_TRACE(r.name);
        // An assertion and not an expectation: with a wrong count the device loop below would only
        // add follow-on failures.
        ASSERT_EQ(ts.CountDevices(name), static_cast<std::int32_t>(r.devices.size()));
        for (std::size_t i = 0; i < r.devices.size(); ++i) {
            const Device& d = r.devices[i];
            // Device numbers start at 1, so vector index 0 asks for number 1. The ID returned here
            // is the key for the remaining device questions, which take no number.
            const QString id = ts.DeviceID(name, static_cast<std::int32_t>(i + 1));
            EXPECT_EQ(id, QString::fromLatin1(d.id));
            EXPECT_EQ(ts.DeviceOrderNumber(name, id), QString::fromLatin1(d.order));
            EXPECT_EQ(ts.DeviceDescriptionUk(name, id), QString::fromLatin1(d.uk));
            // Only the presence of a German text is checked here; its exact content is checked for
            // the Quirks system.
            EXPECT_FALSE(ts.DeviceDescriptionGr(name, id).isEmpty());
            EXPECT_EQ(ts.DeviceFixedPanelLinkConnecto(name, id), QString::fromLatin1(d.fixedLink));
            EXPECT_EQ(ts.DeviceFixedPanelHWCFile(name, id), QString::fromLatin1(d.fixedFile));
            // The start value differs from any expected file name, so a call that returns 0
            // without writing would be noticed. The -1 for count below serves the same end.
            QString picture = QStringLiteral("unset");
            EXPECT_EQ(ts.DevicePreviewPicture(name, id, picture), 0);
            EXPECT_EQ(picture, QString::fromLatin1(d.picture));
            // Ties the answer to the disk: the returned name has no folder, and the picture has to
            // lie in the Preview folder of the sample installation.
            EXPECT_TRUE(QFile::exists(kSampleRoot + "/Tavora/Targetsystems/Preview/" + picture));
            QStringList boards;
            std::int32_t count = -1;
            EXPECT_EQ(ts.DeviceSupportedCPUBoards(name, id, count, boards), 0);
            EXPECT_EQ(count, d.boards.size());
            // Boards take elements 1 to count. For VD30-BOX2 count is 2 and the list has 4
            // elements: the unused first one, the two boards and the empty text. For BS1214-104
            // count is 0 and the list has 2.
            EXPECT_EQ(boards.mid(1, count), d.boards);
            ASSERT_EQ(boards.size(), count + 2); // the empty text that ends the list
            EXPECT_TRUE(boards[count + 1].isEmpty());
        }
        // One past the last device gives an empty ID and no error, so a caller can also stop at
        // the first empty answer.
        EXPECT_TRUE(ts.DeviceID(name, static_cast<std::int32_t>(r.devices.size() + 1)).isEmpty());
    }
}

// Boards are numbered from 1 like devices, and their texts are then asked for by ID.
TEST_F(SampleTargetSystems, AnswersCpuBoards) {
    const QString tolex = QStringLiteral("Tolex 14");
    ASSERT_EQ(ts.CountCPUBoards(tolex), 2);
    EXPECT_EQ(ts.CPUBoardID(tolex, 1), QStringLiteral("TX14-CPU-C2D"));
    EXPECT_EQ(ts.CPUBoardID(tolex, 2), QStringLiteral("TX14-CPU-ATOM"));
    EXPECT_EQ(ts.CPUBoardOrdernumber(tolex, QStringLiteral("TX14-CPU-C2D")),
              QStringLiteral("TX14-C2D-2G"));
    // Quoted, so the commas stay in value 1.
    EXPECT_EQ(ts.CPUBoardDescriptionUk(tolex, QStringLiteral("TX14-CPU-C2D")),
              QStringLiteral("CPU board Core 2 Duo, 2 GB, with CV link"));
    EXPECT_EQ(ts.CPUBoardDescriptionGr(tolex, QStringLiteral("TX14-CPU-ATOM")),
              QStringLiteral("CPU-Karte Atom, 1 GB"));

    QStringList boards;
    std::int32_t count = 0;
    EXPECT_EQ(ts.TargetSystemSupportedCPUBoards(tolex, count, boards), 0);
    EXPECT_EQ(count, 2);
    // From element 1 on, the list holds the two boards and the closing empty text, in the same
    // order as CPUBoardID numbers them.
    EXPECT_EQ(boards.mid(1), (QStringList{"TX14-CPU-C2D", "TX14-CPU-ATOM", ""}));
    // The same count and list are passed again on purpose: the answer of the second system has to
    // replace the two boards left by the first.
    EXPECT_EQ(ts.TargetSystemSupportedCPUBoards(QStringLiteral("VD30 Box PC"), count, boards), 0);
    EXPECT_EQ(count, 1);
    // The star is handed through as it stands in the file; it is not expanded into the system's
    // board IDs.
    EXPECT_EQ(boards[1], QStringLiteral("*"));
    // A system without boards is a normal case and answers 0.
    EXPECT_EQ(ts.CountCPUBoards(QStringLiteral("BS1214 Operator Panel")), 0);
}

TEST_F(SampleTargetSystems, ResolvesLinkConnectorsWithInterfacesAndLimits) {
    // Expected answer for one connector number. Result 0 means that the connector was found, and 1
    // that the number is valid but nothing is defined for it.
    struct Connector {
        std::int32_t result;
        const char* type;
        QStringList interfaces;
    };
    // The same system can give different connectors for different device and board pairs: Tolex 14
    // has three with TX14-CPU-C2D and two with TX14-CPU-ATOM. An empty device or board means that
    // none is chosen.
    const struct {
        const char *name, *device, *board;
        std::int32_t count;
        std::vector<Connector> connectors; // 1 to 4
    } rows[] = {
        {"Tolex 14",
         "TX14-121",
         "TX14-CPU-C2D",
         3,
         {{0, "INTERN", {"LVDS"}},
          {0, "PANELMONITOR", {"ORV50DL", "DVI"}},
          {0, "CVLINK", {"ZUK", "ORV50DL"}},
          {1, "", {}}}},
        {"Tolex 14",
         "TX14-150",
         "TX14-CPU-ATOM",
         2,
         {{0, "INTERN", {"LVDS"}},
          {0, "PANELMONITOR", {"ORV50DL", "DVI"}},
          {1, "", {}},
          {1, "", {}}}},
        {"VD30 Box PC",
         "VD30-BOX3",
         "VD30-CPU-P",
         3,
         {{0, "PANELMONITOR", {"ORV50DL", "DVI", "RGB"}},
          {0, "CVLINK", {"ZUK", "ORV50DL"}},
          {0, "HLXLINK", {"HLX", "PRX"}},
          {1, "", {}}}},
        {"VD30 Box PC",
         "VD30-BOX2",
         "VD30-CPU-E",
         2,
         {{0, "PANELMONITOR", {"ORV50DL", "DVI", "RGB"}},
          {0, "CVLINK", {"ZUK"}},
          {1, "", {}},
          {1, "", {}}}},
        {"BS1214 Operator Panel",
         "BS1214-104",
         "",
         1,
         {{0, "BSLINK", {"ZUK"}}, {1, "", {}}, {1, "", {}}, {1, "", {}}}},
        {"Lumo 45 Handheld",
         "",
         "",
         1,
         {{0, "INTERN", {"ZUK"}}, {1, "", {}}, {1, "", {}}, {1, "", {}}}},
    };
    for (const auto& r : rows) {
        const QString name = QString::fromUtf8(r.name);
        const QString device = QString::fromLatin1(r.device);
        const QString board = QString::fromLatin1(r.board);
        SCOPED_TRACE(std::string(r.name) + " " + r.device + " " + r.board);
        // In each row the count equals the highest connector number with result 0, for example 3
        // when connectors 1 to 3 are found and 4 is not.
        EXPECT_EQ(ts.CountLinkConnectors(name, device, board), r.count);
        for (std::int32_t n = 1; n <= 4; ++n) {
            // Connector numbers run from 1 to 4, so each row must supply exactly four entries; a
            // shorter row would be read past its end.
            const Connector& c = r.connectors[static_cast<std::size_t>(n - 1)];
            QString type = QStringLiteral("unset");
            std::int32_t count = -1;
            QStringList interfaces;
            EXPECT_EQ(ts.LinkConnectorInfo_Generic(name, device, board, n, type, count, interfaces),
                      c.result)
                << "connector " << n;
            // Checked for both results: an undefined connector still overwrites "unset" with an
            // empty type.
            EXPECT_EQ(type, QString::fromLatin1(c.type));
            // Count and interfaces are compared only when the connector was found, because an
            // undefined one need not write a count.
            if (c.result == 0) {
                EXPECT_EQ(count, c.interfaces.size());
                EXPECT_EQ(interfaces.mid(1, count), c.interfaces);
            }
            // The editor's channel lookup goes the same way, value by value.
            QString description;
            std::int32_t protocols = -1;
            QStringList list;
            // The four channel members share one signature, which lets std::array deduce its
            // element type and lets n - 1 pick the member for connector n.
            const auto channel = std::array{&clsTargetSystem::KeyAndGraphicChannel1,
                                            &clsTargetSystem::KeyAndGraphicChannel2,
                                            &clsTargetSystem::KeyAndGraphicChannel3,
                                            &clsTargetSystem::KeyAndGraphicChannel4}[n - 1];
            EXPECT_EQ((ts.*channel)(name, device, board, description, protocols, list),
                      c.result == 0 ? 0 : 1);
            // The channel's description is the connector type, and it is empty when the channel is
            // not defined, just as with the generic lookup.
            EXPECT_EQ(description, QString::fromLatin1(c.type));
        }
    }

    // The type is matched without regard to letter case: "panelmonitor" finds the limit of 4. A
    // type without a rule, such as HLXLINK on Tolex 14, gives 0, and so does an empty type.
    const struct {
        const char *name, *type;
        std::int32_t maximum;
    } limits[] = {
        {"Tolex 14", "INTERN", 1},         {"Tolex 14", "panelmonitor", 4},
        {"Tolex 14", "CVLINK", 8},         {"Tolex 14", "HLXLINK", 0},
        {"VD30 Box PC", "HLXLINK", 4},     {"BS1214 Operator Panel", "BSLINK", 1},
        {"Lumo 45 Handheld", "INTERN", 1}, {"Lumo 45 Handheld", "", 0},
    };
    for (const auto& l : limits) {
        EXPECT_EQ(ts.GetMaxDevicesForLinkConnector(QString::fromUtf8(l.name),
                                                   QString::fromLatin1(l.type)),
                  l.maximum)
            << l.name << " " << l.type;
    }
    // Counts the limit rules of the system. Tolex 14 has three, for INTERN, PANELMONITOR and
    // CVLINK.
    EXPECT_EQ(ts.CountLinkConnectorsMaxDevices(QStringLiteral("Tolex 14")), 3);
}

TEST_F(SampleTargetSystems, AnswersHardwareLibrarySpecialFunctionsAndSpecialLeds) {
    using Member = std::int32_t (clsTargetSystem::*)(const QString&) const;
    // The order is tied to the expected columns below; moving a name means moving its column in
    // every row.
    const QString names[] = {"Tolex 14", "VD30 Box PC", "BS1214 Operator Panel",
                             "Lumo 45 Handheld"};
    const struct {
        const char* member;
        Member read;
        std::array<std::int32_t, 4> expected; // in the order of `names`
    } rows[] = {
        {"HardwareLib_CV5x1", &clsTargetSystem::HardwareLib_CV5x1, {1, 0, 0, 0}},
        {"HardwareLib_CV5xK", &clsTargetSystem::HardwareLib_CV5xK, {1, 0, 0, 0}},
        {"HardwareLib_Corvexs", &clsTargetSystem::HardwareLib_Corvexs, {1, 1, 0, 0}},
        {"HardwareLib_TX12", &clsTargetSystem::HardwareLib_TX12, {0, 1, 0, 0}},
        {"HardwareLib_BS1214", &clsTargetSystem::HardwareLib_BS1214, {0, 0, 1, 0}},
        {"HardwareLib_BS16", &clsTargetSystem::HardwareLib_BS16, {0, 0, 0, 0}},
        {"HardwareLib_TX18", &clsTargetSystem::HardwareLib_TX18, {0, 0, 0, 0}},
        {"HardwareLib_TX22", &clsTargetSystem::HardwareLib_TX22, {0, 0, 0, 0}},
        {"HardwareLib_TX32", &clsTargetSystem::HardwareLib_TX32, {0, 0, 0, 0}},
        {"HardwareLib_TX24", &clsTargetSystem::HardwareLib_TX24, {0, 0, 0, 0}},
        {"HardwareLib_LM45", &clsTargetSystem::HardwareLib_LM45, {0, 0, 0, 1}},
        {"BrightnessMinus", &clsTargetSystem::BrightnessMinusFuncSupport, {1, 1, 1, 0}},
        {"BrightnessPlus", &clsTargetSystem::BrightnessPlusFuncSupport, {1, 1, 1, 0}},
        {"ContrastMinus", &clsTargetSystem::ContrastMinusFuncSupport, {0, 1, 0, 0}},
        {"ContrastPlus", &clsTargetSystem::ContrastPlusFuncSupport, {0, 1, 0, 0}},
        {"SwitchToLayer4", &clsTargetSystem::SwitchToLayer4FuncSupport, {1, 0, 0, 0}},
        {"SwitchToLayer3", &clsTargetSystem::SwitchToLayer3FuncSupport, {1, 0, 0, 0}},
        {"SwitchToLayer2", &clsTargetSystem::SwitchToLayer2FuncSupport, {1, 1, 1, 1}},
        {"SwitchToLayer1", &clsTargetSystem::SwitchToLayer1FuncSupport, {1, 1, 1, 1}},
        {"SystemReset", &clsTargetSystem::SystemResetFuncSupport, {1, 0, 0, 0}},
        {"AlarmLED", &clsTargetSystem::AlarmLEDSupport, {1, 1, 0, 0}},
        {"ScrollLockLED", &clsTargetSystem::ScrollLockLEDSupport, {0, 1, 0, 0}},
        {"PanelLockLED", &clsTargetSystem::PanelLockLEDSupport, {0, 1, 0, 0}},
        {"Layer4LED", &clsTargetSystem::Layer4LEDSupport, {1, 0, 0, 0}},
        {"Layer3LED", &clsTargetSystem::Layer3LEDSupport, {1, 0, 0, 0}},
        {"Layer2LED", &clsTargetSystem::Layer2LEDSupport, {1, 1, 1, 0}},
        {"Layer1LED", &clsTargetSystem::Layer1LEDSupport, {1, 1, 1, 0}},
        {"RunLED", &clsTargetSystem::RunLEDSupport, {1, 1, 1, 1}},
        {"NumLockLED", &clsTargetSystem::NumLockLEDSupport, {1, 1, 0, 0}},
        {"CapsLockLED", &clsTargetSystem::CapsLockLEDSupport, {1, 1, 0, 0}},
        {"PowerLED", &clsTargetSystem::PowerLEDSupport, {1, 1, 1, 1}},
        {"TEMPLED", &clsTargetSystem::TEMPLEDSupport, {1, 0, 0, 0}},
        {"HDDLED", &clsTargetSystem::HDDLEDSupport, {1, 0, 0, 0}},
        {"UserLED", &clsTargetSystem::UserLEDSupport, {1, 1, 1, 0}},
    };
    for (const auto& r : rows) {
        for (std::size_t i = 0; i < 4; ++i) {
            // The parentheses around ts.*r.read are required, since a function call binds tighter
            // than the .* operator. The message names member and system because one source line
            // serves the whole table.
            EXPECT_EQ((ts.*r.read)(names[i]), r.expected[i])
                << r.member << " of " << names[i].toStdString();
        }
    }
}

// --- Corner cases of the format ---------------------------------------------------------------

class TargetSystemQuirks : public ::testing::Test {
protected:
    // Points at the test data with deliberately odd files and not at the sample installation. The
    // order before ts matters here as well.
    ScopedEnv m_root{"TAVORA_ROOT", kQuirksRoot};
    clsTargetSystem ts;
    const QString quirks = QStringLiteral("Quirks");
};

// The variant for a single section looks only at the section asked for, without falling back to
// another one.
TEST_F(TargetSystemQuirks, ReadsAConnectorOfOneSectionWithItsEndingEmptyElement) {
    QString type;
    std::int32_t count = -1;
    QStringList interfaces;
    EXPECT_EQ(ts.LinkConnectorInfo_TargetSystem(quirks, 2, type, count, interfaces), 0);
    EXPECT_EQ(type, QStringLiteral("PANELMONITOR"));
    EXPECT_EQ(count, 2);
    // Element 0 is unused, DVI and RGB are elements 1 and 2 as count says, and an empty text
    // closes the list, which makes four elements for a count of 2.
    EXPECT_EQ(interfaces, (QStringList{"", "DVI", "RGB", ""}));

    // Out of range: nothing is written.
    type = QStringLiteral("before");
    count = 99;
    interfaces = QStringList{"a", "b"};
    // Connector numbers are valid from 1 to 4. Numbers outside give 3, which keeps a wrong call
    // apart from result 1 for a valid number without a definition.
    for (const std::int32_t number : {0, 5, -1}) {
        EXPECT_EQ(ts.LinkConnectorInfo_TargetSystem(quirks, number, type, count, interfaces), 3);
        EXPECT_EQ(ts.LinkConnectorInfo_Generic(quirks, "DEV-A", "BOARD-1", number, type, count,
                                               interfaces),
                  3);
    }
    // The marker values survive six calls, two for each of the three numbers, which shows that the
    // range is checked before any output is touched.
    EXPECT_EQ(type, QStringLiteral("before"));
    EXPECT_EQ(count, 99);
    EXPECT_EQ(interfaces, (QStringList{"a", "b"}));

    // A connector given by its type alone, and one not defined at all.
    EXPECT_EQ(ts.LinkConnectorInfo_Device(quirks, "DEV-A", 1, type, count, interfaces), 0);
    EXPECT_EQ(type, QStringLiteral("HLXLINK"));
    // A type alone is enough for result 0. With no interfaces, count is 0 and element 1 is already
    // the closing empty text.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(interfaces[1].isEmpty());
    // For an undefined connector the type is cleared but the count stays as the caller left it, so
    // the result has to be tested before count is used.
    count = 42;
    EXPECT_EQ(ts.LinkConnectorInfo_Device(quirks, "DEV-A", 2, type, count, interfaces), 1);
    EXPECT_TRUE(type.isEmpty());
    EXPECT_EQ(count, 42);
}

// The first section that gives a type answers for the whole connector, interfaces included. The
// order is board, device, target system.
TEST_F(TargetSystemQuirks, ResolvesConnectorsBoardFirstThenDeviceThenTargetSystem) {
    // Connector 1 shows the order: with BOARD-1 the type is PANELMONITOR, without a board it is
    // HLXLINK. Connector 4 is defined at no level and gives 1 with an empty type.
    const struct {
        std::int32_t number;
        const char* board;
        std::int32_t result;
        const char* type;
        QStringList interfaces;
    } cases[] = {
        {1, "BOARD-1", 0, "PANELMONITOR", {}}, // the board wins over the device's HLXLINK
        {1, "", 0, "HLXLINK", {}},             // without a board, the device
        {2, "BOARD-1", 0, "PANELMONITOR", {"DVI", "RGB"}}, // neither: the target system
        {3, "BOARD-1", 0, "CVLINK", {"ZUK"}}, // the board's type is empty: not defined there
        {4, "BOARD-1", 1, "", {}},
    };
    for (const auto& c : cases) {
        QString type;
        std::int32_t count = -1;
        QStringList interfaces;
        EXPECT_EQ(ts.LinkConnectorInfo_Generic(quirks, "DEV-A", c.board, c.number, type, count,
                                               interfaces),
                  c.result)
            << c.number << " " << c.board;
        EXPECT_EQ(type, QString::fromLatin1(c.type));
        if (c.result == 0) {
            // Connectors known by type alone have count 0, so mid gives an empty list that equals
            // the empty braces in the table.
            EXPECT_EQ(interfaces.mid(1, count), c.interfaces);
        }
    }
    // Connectors 1 to 3 are found at different levels and still counted together, so the count
    // uses the same fallback as the lookup.
    EXPECT_EQ(ts.CountLinkConnectors(quirks, "DEV-A", "BOARD-1"), 3);
    // With device and board empty, only the target system's own connectors can answer.
    EXPECT_EQ(ts.CountLinkConnectors(QStringLiteral("Only Connector 3"), "", ""), 3);
}

// Channels fall back value by value, unlike the generic lookup. For the same connector 3 the
// generic lookup gives ZUK alone, while the channel joins three protocols from two sections.
TEST_F(TargetSystemQuirks, TakesAChannelsTypeAndProtocolsFromDifferentSections) {
    QString description;
    std::int32_t count = -1;
    QStringList protocols;
    EXPECT_EQ(ts.KeyAndGraphicChannel3(quirks, "DEV-A", "BOARD-1", description, count, protocols),
              0);
    // Type and protocol 1 from the device, protocols 2 and 3 from the board.
    EXPECT_EQ(description, QStringLiteral("CVLINK"));
    EXPECT_EQ(count, 3);
    // The order follows the protocol number and not the section: number 1 comes from the device, 2
    // and 3 from the board, and the empty text closes the list.
    EXPECT_EQ(protocols.mid(1), (QStringList{"ZUK", "ORV50DL", "PRX", ""}));
    // No section gives channel 4 a type, so the result is 1 and the CVLINK left from the call
    // before is cleared.
    EXPECT_EQ(ts.KeyAndGraphicChannel4(quirks, "DEV-A", "BOARD-1", description, count, protocols),
              1);
    EXPECT_TRUE(description.isEmpty());
}

TEST_F(TargetSystemQuirks, CountsNumberedKeysUpToTheFirstGapAndMatchesRulesByType) {
    // Counting stops at the first missing number. Device 3 exists but number 2 does not, so the
    // count is 1, and a loop up to the count never reaches DEV-C.
    EXPECT_EQ(ts.CountDevices(quirks), 1);
    EXPECT_EQ(ts.DeviceID(quirks, 3), QStringLiteral("DEV-C")); // seen only when asked for
    EXPECT_EQ(ts.CountLinkConnectorsMaxDevices(quirks), 3);
    // Rule 001 matches without regard to case but gives no number: rule 002 answers.
    EXPECT_EQ(ts.GetMaxDevicesForLinkConnector(quirks, "PanelMonitor"), 4);
    EXPECT_EQ(ts.GetMaxDevicesForLinkConnector(quirks, "CVLINK"), 8);
    // With no rule for the type the answer is 0, the same as for a system without rules.
    EXPECT_EQ(ts.GetMaxDevicesForLinkConnector(quirks, "BSLINK"), 0);
}

TEST_F(TargetSystemQuirks, ReadsTextsWithAndWithoutTheirCommas) {
    EXPECT_EQ(ts.DescriptionGr(quirks), QStringLiteral("Erste Beschreibung"));
    EXPECT_EQ(ts.DeviceDescriptionGr(quirks, "DEV-A"), QStringLiteral("Ger\u00e4t A, mit Komma"));
    EXPECT_EQ(ts.DeviceDescriptionUk(quirks, "DEV-A"), QStringLiteral("Device A, with comma"));
    // A missing text gives an empty string. QString treats null and empty as equal, so the
    // comparison does not tell the two apart.
    EXPECT_EQ(ts.DeviceDescriptionUk(quirks, "DEV-C"), QString());
    QString major, minor;
    EXPECT_EQ(ts.Version(quirks, major, minor), 0);
    EXPECT_EQ(major, QStringLiteral("1"));
    // The minor part stays the text "10"; read as a decimal number, 1.10 would shrink to 1.1.
    EXPECT_EQ(minor, QStringLiteral("10"));
}

// The answers hold a bare file name without any folder, so the caller adds the folder itself.
TEST_F(TargetSystemQuirks, CutsFileNamesFromTheFileToAPlainName) {
    QString picture;
    EXPECT_EQ(ts.DevicePreviewPicture(quirks, "DEV-A", picture), 0);
    EXPECT_EQ(picture, QStringLiteral("dev-a.png"));
    // A device without a picture still returns 0. The variable holds dev-a.png from the call
    // before, so the empty result shows that it was overwritten.
    EXPECT_EQ(ts.DevicePreviewPicture(quirks, "DEV-C", picture), 0);
    EXPECT_EQ(picture, QString());
    EXPECT_EQ(ts.DeviceFixedPanelHWCFile(quirks, "DEV-A"), QStringLiteral("Inner.tvd"));
    EXPECT_EQ(ts.DeviceFixedPanelLinkConnecto(quirks, "DEV-A"), QStringLiteral("INTERN"));
}

// The members do not share one rule for bad text: some throw TypeMismatchError, others return a
// fixed value. A caller has to know which group a member belongs to.
TEST_F(TargetSystemQuirks, GivesEachNumericGroupItsAnswerForTextThatIsNotANumber) {
    EXPECT_EQ(ts.DeviceFamilySupport(quirks), 7);
    EXPECT_THROW(ts.MultiPanelSupport(quirks), TypeMismatchError);
    // 2 is the answer for text that is not a number, and it differs from the 1 given when the key
    // is missing.
    EXPECT_EQ(ts.RebootAfterDownload(quirks), 2);
    // -1 is also the answer for a missing system, so a caller cannot tell the two cases apart.
    EXPECT_EQ(ts.QNTDeviceID(quirks), -1);
    EXPECT_EQ(ts.HardwareLib_TX12(quirks), 0);
    EXPECT_THROW(ts.HardwareLib_CV5x1(quirks), TypeMismatchError);
    EXPECT_THROW(ts.HDDLEDSupport(quirks), TypeMismatchError);
    EXPECT_EQ(ts.HardwareLib_BS1214(quirks), 1);
    EXPECT_EQ(ts.HardwareLib_TX18(quirks), 0);
    // A flag of 2 is read as 2: only callers decide that just 1 counts as offered.
    EXPECT_EQ(ts.HardwareLib_CV5xK(quirks), 2);
    EXPECT_EQ(ts.UserLEDSupport(quirks), 2);
    EXPECT_EQ(ts.AlarmLEDSupport(quirks), 1);
    EXPECT_EQ(ts.PowerLEDSupport(quirks), 0);
}

TEST(TargetSystemValues, SplitsVersionsAndReadsTheRestartFlag) {
    // The split is at the first dot: 2.0.1 gives "2" and "0.1". Without a dot, both parts get the
    // whole text, so 7 gives "7" and "7". Without the key the result is 1 and both variables keep
    // their content.
    const struct {
        const char* line; // "" for a file without the key
        std::int32_t result;
        const char *major, *minor;
    } versions[] = {
        {"VERSION=1.10", 0, "1", "10"}, {"VERSION=12.3", 0, "12", "3"},
        {"VERSION=7", 0, "7", "7"},     {"VERSION=2.0.1", 0, "2", "0.1"},
        {"", 1, "kept", "kept"},
    };
    // A missing key counts as 1, a number is returned as it is, even 3, and other text gives 2.
    const struct {
        const char* line;
        std::int32_t expected;
    } reboots[] = {{"", 1},
                   {"REBOOTAFTERDOWNLOAD=0", 0},
                   {"REBOOTAFTERDOWNLOAD=1", 1},
                   {"REBOOTAFTERDOWNLOAD=3", 3},
                   {"REBOOTAFTERDOWNLOAD=never", 2}};
    // Declared first so that it is destroyed last: the environment is put back before the scratch
    // folder is deleted.
    QTemporaryDir root;
    ScopedEnv installation("TAVORA_ROOT", root.path());
    // One object serves the whole test while its files are rewritten between calls, so each answer
    // has to come from the present content of the file and not from an earlier read.
    const clsTargetSystem ts;
    for (const auto& v : versions) {
        // An empty line entry writes a blank line below the section header, so the section exists
        // but the key does not.
        writeTargetSystem(root, "V", {"[HEADER]", v.line});
        // Set anew in each round, so that "kept" can only survive if this very call wrote nothing.
        QString major = QStringLiteral("kept"), minor = QStringLiteral("kept");
        EXPECT_EQ(ts.Version("V", major, minor), v.result) << v.line;
        EXPECT_EQ(major, QString::fromLatin1(v.major)) << v.line;
        EXPECT_EQ(minor, QString::fromLatin1(v.minor)) << v.line;
    }
    for (const auto& r : reboots) {
        // The restart flag is read from the CONFIG section, whereas the version above comes from
        // HEADER.
        writeTargetSystem(root, "R", {"[CONFIG]", r.line});
        EXPECT_EQ(ts.RebootAfterDownload("R"), r.expected) << r.line;
    }
}

// --- Missing and refused target systems -------------------------------------------------------

// Every member's answer for a target system that has no readable file.
void expectMissingTargetSystem(const QString& name) {
    // Created here and not passed in, so the caller must have set TAVORA_ROOT before calling.
    const clsTargetSystem ts;
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(ts.DescriptionUk(name), QString());
    EXPECT_EQ(ts.DescriptionGr(name), QString());
    EXPECT_EQ(ts.DeviceID(name, 1), QString());
    EXPECT_EQ(ts.DeviceOrderNumber(name, "TX14-121"), QString());
    EXPECT_EQ(ts.DeviceDescriptionUk(name, "TX14-121"), QString());
    EXPECT_EQ(ts.DeviceFixedPanelHWCFile(name, "TX14-121"), QString());
    EXPECT_EQ(ts.CPUBoardID(name, 1), QString());
    EXPECT_EQ(ts.CPUBoardDescriptionUk(name, "TX14-CPU-C2D"), QString());
    EXPECT_EQ(ts.CountDevices(name), 0);
    EXPECT_EQ(ts.CountCPUBoards(name), 0);
    EXPECT_EQ(ts.CountLinkConnectors(name, "", ""), 0);
    EXPECT_EQ(ts.CountLinkConnectorsMaxDevices(name), 0);
    EXPECT_EQ(ts.GetMaxDevicesForLinkConnector(name, "INTERN"), 0);
    EXPECT_EQ(ts.DeviceFamilySupport(name), 0);
    // A missing value gives 0 without an exception. The same member throws for text that is
    // present but not a number.
    EXPECT_EQ(ts.MultiPanelSupport(name), 0);
    EXPECT_EQ(ts.HPXSupport(name), 0);
    EXPECT_EQ(ts.HardwareLib_CV5x1(name), 0);
    EXPECT_EQ(ts.UserLEDSupport(name), 0);
    // The restart flag and the QNT device ID below are the numeric answers here whose default is
    // not 0.
    EXPECT_EQ(ts.RebootAfterDownload(name), 1);
    EXPECT_EQ(ts.QNTDeviceID(name), -1);
    QString major, minor, type;
    std::int32_t count = 0;
    QStringList list;
    EXPECT_EQ(ts.Version(name, major, minor), 1);
    // Connector number 1 is in range, so the result is 1 for not defined and not 3 for a wrong
    // number.
    EXPECT_EQ(ts.LinkConnectorInfo_TargetSystem(name, 1, type, count, list), 1);
    EXPECT_EQ(ts.LinkConnectorInfo_Generic(name, "TX14-121", "TX14-CPU-C2D", 1, type, count, list),
              1);
    EXPECT_EQ(ts.KeyAndGraphicChannel1(name, "TX14-121", "", type, count, list), 1);
    // Unlike Version and the connector lookups, the board list reports 0 for a missing system;
    // only the count of 0 shows that there is nothing.
    EXPECT_EQ(ts.TargetSystemSupportedCPUBoards(name, count, list), 0);
    EXPECT_EQ(count, 0);
}

TEST(TargetSystemFiles, AnswersAsForAMissingFileWhenNoFileIsThereOrTheNameIsRefused) {
    ScopedEnv root("TAVORA_ROOT", kQuirksRoot);
    // An unknown name, an empty one and names with path parts must be indistinguishable to the
    // caller, so they share one set of expectations.
    for (const char* name :
         {"No Such System", "", "../Outside", "..", "Targetsystems/../Outside", "..\\Outside"}) {
        expectMissingTargetSystem(QString::fromLatin1(name));
    }
    // A refused name yields an empty path, so the refusal happens before any file is opened. From
    // the Targetsystems folder, "../Outside" would lead to Tavora/Outside.tsy.
    EXPECT_TRUE(clsTargetSystem::TargetSystemFile("../Outside").isEmpty());
    // The file outside the folder is really there: only the refusal keeps it out.
    EXPECT_TRUE(QFile::exists(kQuirksRoot + "/Tavora/Outside.tsy"));
}

TEST(TargetSystemFiles, FindsANameWithOtherLetterCaseAndReadsAnLfOnlyFileAsEmpty) {
    ScopedEnv root("TAVORA_ROOT", kQuirksRoot);
    const clsTargetSystem ts;
    // The file is known as "Quirks" elsewhere in these tests. The lower-case name has to find it
    // on file systems that tell letter case apart, too.
    EXPECT_EQ(ts.DescriptionUk("quirks"), QStringLiteral("Description"));
    // A lone LF does not end a line: the file is one line with no section.
    expectMissingTargetSystem(QStringLiteral("LF Only"));
}

TEST(TargetSystemFiles, ListsNothingWithoutATargetSystemsFolder) {
    QTemporaryDir root;
    // The scratch root is left empty, so there is no Tavora folder in it, let alone one for target
    // systems.
    ScopedEnv installation("TAVORA_ROOT", root.path());
    QStringList names{"kept"};
    EXPECT_EQ(clsTargetSystem().EnumTargetSystems(names), 0);
    // With no names to write, the list is neither cleared nor extended; the return value of 0
    // alone says that nothing was found.
    EXPECT_EQ(names, QStringList{"kept"});
}

} // namespace

// The default key configuration a hardware description file proposes, applied while loading.
// Expected bytes are written out from the set-2 code table: F5 makes 03 and breaks F0 03, Cursor
// Up makes E0 75 and breaks E0 F0 75, Caps Lock makes 58 and breaks F0 58, Pause makes
// E1 14 77 E1 F0 14 F0 77 and has no break.
#include "panelview/ctltavpanelviewer.h"

#include "panelviewtestsupport.h"

#include "element/ctltavbaseelement.h"
#include "platform/cp1252.h"

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <vector>

namespace tav::panelview {
namespace {

using element::udtZukBaseElement_ScanCodeInfo;
using element::udtZukBaseElement_ZUK_SCANCODE;
using test::PanelViewTest;

// A sequence as stored by the default configuration: Value(0) 0, the code bytes from Value(1),
// then 0xFF, zeros after it; NextValue at the 0xFF.
udtZukBaseElement_ZUK_SCANCODE codes(std::initializer_list<int> bytes) {
    udtZukBaseElement_ZUK_SCANCODE sequence;
    int i = 1;
    for (const int byte : bytes) {
        sequence.Value[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(byte);
    }
    sequence.Value[static_cast<std::size_t>(i)] = 0xFF;
    sequence.NextValue = i;
    return sequence;
}

const udtZukBaseElement_ZUK_SCANCODE kNoCodes{}; // a record never filled: all zero
const auto kF5Press = codes({0x03});
const auto kF5Release = codes({0xF0, 0x03});

struct Expected {
    udtZukBaseElement_ZUK_SCANCODE press;
    udtZukBaseElement_ZUK_SCANCODE release;
    QString pressText;
    QString releaseText;
    element::enumLedType led;
    element::enumWizardOptions wizard;
};

QString press(const char* name) {
    return QStringLiteral("[") + QString::fromLatin1(name) + QChar(0x2039) + u']';
}
QString release(const char* name) {
    return QStringLiteral("[") + QString::fromLatin1(name) + QChar(0x203A) + u']';
}

void expectDefinition(udtZukBaseElement_ScanCodeInfo record, const Expected& e) {
    for (int layer = 1; layer <= 4; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(*record.PressScanCode(layer), e.press);
        EXPECT_EQ(*record.ReleaseScanCode(layer), e.release);
        EXPECT_EQ(*record.PressString(layer), e.pressText);
        EXPECT_EQ(*record.ReleaseString(layer), e.releaseText);
        EXPECT_EQ(*record.LEDTypeLayer(layer), e.led);
    }
    EXPECT_EQ(record.enumWizardButtonType, e.wizard);
}

class PanelViewDefaults : public PanelViewTest {
protected:
    // One key of the given form and kind with the given [KEYDEFAULTCONFIG] line ("" none),
    // loaded with the default configuration; the element's definition.
    udtZukBaseElement_ScanCodeInfo load(const std::string& kind, const std::string& entry,
                                        const QString& targetSystem = QString()) {
        writeBitmap(home / "unit.bmp", 100, 100, Qt::white);
        std::string body =
            "[PANEL]\nBITMAP:unit.bmp\nBMPSIZE:100,100\n[PANELKEYS]\nkey001:10,10," + kind + "\n";
        if (!entry.empty()) {
            body += "[KEYDEFAULTCONFIG]\nkey001:" + entry + "\n";
        }
        const QString file = writeTvd("unit" + std::to_string(++files) + ".tvd", body);
        ctlTAVPanelViewer view;
        view.setTargetSystem(targetSystem);
        EXPECT_EQ(view.OpenTVDFile(file, 100, 1), 0);
        EXPECT_EQ(view.nButtonsOnPanel(), 1);
        wizardOptions = view.BaseElement(1)->WizardOptions();
        return view.GetZukBaseElementDefinition(1);
    }
    int files = 0;
    std::int32_t wizardOptions = -1;
};

struct TableCase {
    const char* kind;  // the key definition's shape and kind tokens
    const char* entry; // the [KEYDEFAULTCONFIG] value; nullptr: no entry
    bool codes;        // F5's codes applied
    element::enumLedType led;
    bool applied;
};

// Element types x item 1 (known, marker, unknown or empty) x item 2 (known LED, marker, unknown).
TEST_F(PanelViewDefaults, AppliesByElementTypeAndNames) {
    using element::LedNotEnabled;
    using element::RunLed;
    const TableCase cases[] = {
        // A key with LED: codes from item 1, LED from item 2.
        {"FORM=RECT,LED,LPOS=0.0,KPOS=1.0", "F5,LEDRUN", true, RunLed, true},
        {"FORM=RECT,LED,LPOS=0.0,KPOS=1.0", "F5", true, LedNotEnabled, true},
        {"FORM=RECT,LED,LPOS=0.0,KPOS=1.0", "F5,LED RUN", true, LedNotEnabled, true},
        {"FORM=CIRC,LED,LPOS=0.0,KPOS=1.0", "F5,ledRun", true, RunLed, true},
        {"FORM=CIRC,LED,LPOS=0.0,KPOS=1.0", ",LEDRUN", false, RunLed, true},
        {"FORM=CIRC,LED,LPOS=0.0,KPOS=1.0", "F 5,LEDRUN", false, RunLed, true},
        {"FORM=CIRC,LED,LPOS=0.0,KPOS=1.0", "F 5", false, LedNotEnabled, false},
        {"FORM=CIRC,LED,LPOS=0.0,KPOS=1.0", "NODEFAULTCONFIGURATION", false, LedNotEnabled, false},
        {"FORM=CIRC,LED,LPOS=0.0,KPOS=1.0", nullptr, false, LedNotEnabled, false},
        // A plain key: item 1 only.
        {"FORM=RECT,KPOS=1.0", "F5,LEDRUN", true, LedNotEnabled, true},
        {"FORM=RECT,KPOS=1.0", "KEY49", false, LedNotEnabled, false},
        {"FORM=RECT,KPOS=1.0", ",LEDRUN", false, LedNotEnabled, false},
        {"FORM=RECT,KPOS=1.0", nullptr, false, LedNotEnabled, false},
        {"FORM=CIRC,KEYSWITCH,KPOS=1.0", "F5", true, LedNotEnabled, true},
        // An LED without key: item 1 names the LED function.
        {"LEDONLY,LPOS=0.1", "LEDRUN", false, RunLed, true},
        {"LEDONLY,LPOS=0.1", "LED RUN", false, LedNotEnabled, true},
        {"LEDONLY,LPOS=0.1", "F5,LEDRUN", false, LedNotEnabled, true},
        {"LEDONLY,LPOS=0.1", "NODEFAULTCONFIGURATION", false, LedNotEnabled, true},
        {"LEDONLY,LPOS=0.1", nullptr, false, LedNotEnabled, false},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + (c.entry ? c.entry : "(no entry)"));
        auto record = load(c.kind, c.entry ? c.entry : "");
        Expected e{kNoCodes, kNoCodes, {},
                   {},       c.led,    c.applied ? element::TipKey : element::ManuallyDefined};
        if (c.codes) {
            e.press = kF5Press;
            e.release = kF5Release;
            e.pressText = press("F5");
            e.releaseText = release("F5");
        }
        if (!c.applied) {
            // The element as loading left it: its new-element sequences, no texts, no LED.
            for (int layer = 1; layer <= 4; ++layer) {
                EXPECT_EQ(*record.PressScanCode(layer),
                          udtZukBaseElement_ZUK_SCANCODE::NewElementSequence());
                EXPECT_TRUE(record.PressString(layer)->isEmpty());
                EXPECT_EQ(*record.LEDTypeLayer(layer), element::LedNotEnabled);
            }
            EXPECT_EQ(wizardOptions, element::ManuallyDefined);
            continue;
        }
        expectDefinition(record, e);
        EXPECT_EQ(wizardOptions, element::TipKey);
    }
}

TEST_F(PanelViewDefaults, KeepsTheHardwareNumbers) {
    const auto record = load("FORM=RECT,LED,LPOS=2.1,KPOS=3.4", "F5,LEDRUN");
    EXPECT_EQ(record.lngButtonHardwareNumber, 28);
    EXPECT_EQ(record.lngLedHardwareNumber, 17);
    EXPECT_EQ(record.lngKeyHardwareNumber, -1);
    EXPECT_EQ(record.enumBaseElementType, element::RectLed);
    EXPECT_TRUE(record.strBaseElementNotes.isEmpty());
}

TEST_F(PanelViewDefaults, WritesTheWorkedExampleAndPause) {
    expectDefinition(load("KPOS=1.0", "CURSORUP"),
                     {codes({0xE0, 0x75}), codes({0xE0, 0xF0, 0x75}), press("Cursor Up"),
                      release("Cursor Up"), element::LedNotEnabled, element::TipKey});
    // Value 00 E0 75 FF, NextValue 3, written out byte by byte.
    const auto up = load("KPOS=1.0", "CURSORUP").strLayer3PressScanCode;
    EXPECT_EQ(up.Value[0], 0x00);
    EXPECT_EQ(up.Value[1], 0xE0);
    EXPECT_EQ(up.Value[2], 0x75);
    EXPECT_EQ(up.Value[3], 0xFF);
    EXPECT_EQ(up.Value[4], 0x00);
    EXPECT_EQ(up.NextValue, 3);
    // Pause: eight make bytes and no break, so the release is only its closing 0xFF.
    const auto pause = load("KPOS=1.0", "PAUSE");
    for (int layer = 1; layer <= 4; ++layer) {
        EXPECT_EQ(*pause.PressScanCode(layer),
                  codes({0xE1, 0x14, 0x77, 0xE1, 0xF0, 0x14, 0xF0, 0x77}));
        const udtZukBaseElement_ZUK_SCANCODE& r = *pause.ReleaseScanCode(layer);
        EXPECT_EQ(r.Value[0], 0x00);
        EXPECT_EQ(r.Value[1], 0xFF);
        EXPECT_EQ(r.NextValue, 1);
    }
}

// KEY48 has a set-1 code (2B) but no virtual key: it stays a known name and gets its codes.
TEST_F(PanelViewDefaults, KnowsTheKeyWithoutVirtualKey) {
    const auto record = load("KPOS=1.0", "KEY48");
    EXPECT_EQ(record.strLayer1PressScanCode, codes({0x5D}));
    EXPECT_EQ(record.strLayer4ReleaseScanCode, codes({0xF0, 0x5D}));
    EXPECT_EQ(record.enumWizardButtonType, element::TipKey);
}

TEST_F(PanelViewDefaults, DropsAnLedTheTargetSystemLacks) {
    const std::string rectLed = "FORM=RECT,LED,LPOS=0.0,KPOS=1.0";
    const Expected capsLock{codes({0x58}),        codes({0xF0, 0x58}),  press("Caps Lock"),
                            release("Caps Lock"), element::CapsLockLed, element::TipKey};
    expectDefinition(load(rectLed, "CAPSLOCK,LEDCAPSLOCK", QStringLiteral("VD30 Box PC")),
                     capsLock);
    Expected without = capsLock;
    without.led = element::LedNotEnabled;
    expectDefinition(load(rectLed, "CAPSLOCK,LEDCAPSLOCK", QStringLiteral("BS1214 Operator Panel")),
                     without);
    // A target system that cannot be read has every LED.
    expectDefinition(load(rectLed, "CAPSLOCK,LEDCAPSLOCK", QStringLiteral("No Such System")),
                     capsLock);
    expectDefinition(load(rectLed, "CAPSLOCK,LEDCAPSLOCK"), capsLock);
    // LEDPOWER alone on an LED: the function in all four layers, no codes.
    expectDefinition(load("LEDONLY,LPOS=0.1", "LEDPOWER", QStringLiteral("VD30 Box PC")),
                     {kNoCodes, kNoCodes, {}, {}, element::PowerLed, element::TipKey});
}

// Each LED name reaches the target system's value of its own LED: a target system that lacks
// exactly that one LED drops it, one that has every LED keeps it.
TEST_F(PanelViewDefaults, AsksTheTargetSystemForTheLedsOwnValue) {
    struct Led {
        const char* name;
        const char* key;
        element::enumLedType type;
    };
    const Led leds[] = {
        {"LEDHARDDISK", "HDDLED", element::HarddiskLed},
        {"LEDUSERLED", "USERLED", element::UserLed},
        {"LEDTEMPERATURE", "TEMPERATURELED", element::TemperatureLed},
        {"LEDPOWER", "POWERLED", element::PowerLed},
        {"LEDCAPSLOCK", "CAPSLOCKLED", element::CapsLockLed},
        {"LEDNUMLOCK", "NUMLOCKLED", element::NumLockLed},
        {"LEDLAYER1", "LAYER1LED", element::Layer1Led},
        {"LEDLAYER2", "LAYER2LED", element::Layer2Led},
        {"LEDLAYER3", "LAYER3LED", element::Layer3Led},
        {"LEDLAYER4", "LAYER4LED", element::Layer4Led},
        {"LEDPANELLOCK", "PANELLOCKLED", element::PanelLockedLed},
        {"LEDSCROLLLOCK", "SCROLLLOCKLED", element::ScrollLockLed},
        {"LEDALARM", "ALARMLED", element::AlarmLed},
        {"LEDRUN", "RUNLED", element::RunLed},
    };
    const std::filesystem::path folder = useOwnInstallation() / "Tavora" / "Targetsystems";
    std::filesystem::create_directories(folder);
    const auto writeSystem = [&](const std::string& name, const char* zeroKey, const char* value) {
        std::string body = "[SPECIALLEDS]\r\n";
        for (const Led& led : leds) {
            body += std::string(led.key) + "=" + (led.key == zeroKey ? value : "1") + "\r\n";
        }
        std::ofstream(folder / (name + ".tsy"), std::ios::binary) << body;
    };
    writeSystem("All", nullptr, "1");
    for (const Led& led : leds) {
        SCOPED_TRACE(led.name);
        writeSystem("Without", led.key, "0");
        writeSystem("Broken", led.key, "yes");
        EXPECT_EQ(load("LEDONLY,LPOS=0.1", led.name, QStringLiteral("All")).lngLEDTypeLayer2,
                  led.type);
        EXPECT_EQ(load("LEDONLY,LPOS=0.1", led.name, QStringLiteral("Without")).lngLEDTypeLayer2,
                  element::LedNotEnabled);
        // A value that is not a number cannot be read: the LED counts as supported.
        EXPECT_EQ(load("LEDONLY,LPOS=0.1", led.name, QStringLiteral("Broken")).lngLEDTypeLayer2,
                  led.type);
    }
}

TEST_F(PanelViewDefaults, TextsCloseWithTheAnsiAngleQuotes) {
    const auto record = load("KPOS=1.0", "F5");
    const QString pressText = record.strLayer1PressString;
    const QString releaseText = record.strLayer1ReleaseString;
    ASSERT_GE(pressText.size(), 2);
    EXPECT_EQ(pressText.at(pressText.size() - 2), QChar(0x2039));
    EXPECT_EQ(releaseText.at(releaseText.size() - 2), QChar(0x203A));
    EXPECT_EQ(cp1252::fromUnicode(pressText.at(pressText.size() - 2).unicode()), 0x8B);
    EXPECT_EQ(cp1252::fromUnicode(releaseText.at(releaseText.size() - 2).unicode()), 0x9B);
}

// The codes are those of a keyboard with nothing held, whatever the user holds while loading.
TEST_F(PanelViewDefaults, AHeldShiftChangesNoByte) {
    const auto plain = load("KPOS=1.0", "CURSORUP");
    QWindow window;
    window.show();
    QTest::keyPress(&window, Qt::Key_Shift, Qt::ShiftModifier);
    ASSERT_TRUE(QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    const auto held = load("KPOS=1.0", "CURSORUP");
    QTest::keyRelease(&window, Qt::Key_Shift, Qt::NoModifier);
    EXPECT_EQ(held, plain);
}

TEST_F(PanelViewDefaults, NothingWithoutTheRequest) {
    writeBitmap(home / "unit.bmp", 100, 100, Qt::white);
    const QString file = writeTvd("plain.tvd", "[PANEL]\nBITMAP:unit.bmp\nBMPSIZE:100,100\n"
                                               "[PANELKEYS]\nkey001:1,1\n[KEYDEFAULTCONFIG]\n"
                                               "key001:F5\n");
    for (const std::int32_t request : {0, 2, -1}) {
        ctlTAVPanelViewer view;
        ASSERT_EQ(view.OpenTVDFile(file, 100, request), 0);
        EXPECT_EQ(view.BaseElement(1)->WizardOptions(), element::ManuallyDefined) << request;
        EXPECT_TRUE(view.BaseElement(1)->PressKeyDefLayer1().isEmpty()) << request;
    }
}

// The sample unit's own defaults, continued into its option.
TEST_F(PanelViewDefaults, SampleUnitWithOption) {
    ctlTAVPanelViewer view;
    view.setTargetSystem(QStringLiteral("VD30 Box PC"));
    ASSERT_EQ(view.OpenTVDFile(sampleTvd("CV4-121-32K.tvd"), 100, 1, sampleTvd("EO-4K-KS.tvd")), 0);
    const auto f1 = view.GetZukBaseElementDefinition(1);
    EXPECT_EQ(f1.strLayer1PressScanCode, codes({0x05}));
    EXPECT_EQ(f1.lngLEDTypeLayer1, element::Layer1Led);
    // LEDTEMPERATURE on a target system without temperature LED.
    EXPECT_EQ(view.GetZukBaseElementDefinition(36).lngLEDTypeLayer1, element::LedNotEnabled);
    EXPECT_EQ(view.GetZukBaseElementDefinition(33).lngLEDTypeLayer1, element::PowerLed);
    // The option's keys: F9 with the user LED.
    const auto f9 = view.GetZukBaseElementDefinition(37);
    EXPECT_EQ(f9.strLayer1PressScanCode, codes({0x01}));
    EXPECT_EQ(f9.lngLEDTypeLayer4, element::UserLed);
    EXPECT_EQ(view.BaseElement(41)->WizardOptions(), element::ManuallyDefined);
}

} // namespace
} // namespace tav::panelview

// Online mode over the simulated local panel (libOrvHpx.so over TAVORA_PANEL_DEVICE): the key
// matrix a test writes opens the keys found down; the controller's answers come from its
// descriptor.
#include "devices/onlinemode.h"
#include "hpx/binding.h"
#include "platform/dialogs.h"
#include "scopedenv.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace tav::editor {
namespace {

namespace fs = std::filesystem;

// Replaces the language lookup, so a dialog text shows the number it was asked with: 7603 becomes
// "<7603>".
QString NumberText(std::int32_t id) {
    return QStringLiteral("<%1>").arg(id);
}

// Gives an empty string for a file that does not exist, so a search in it simply finds nothing.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A channel whose panel count and link keyword a test sets directly. It keeps the last mode and
// window state it was given, and passes each opened button to the callback.
class FakeChannel : public OnlineModeChannel {
public:
    FakeChannel(std::int32_t panels, QString keyword, std::function<void(std::int16_t)> opened)
        : panels(panels), keyword(std::move(keyword)), opened(std::move(opened)) {}
    std::int32_t Panels() override { return panels; }
    QString LinkConnector() override { return keyword; }
    void SetOnLineMode(bool on) override { onLineMode = on; }
    std::int32_t OpenConfiguration(std::int16_t button) override {
        opened(button);
        return 0;
    }
    void SetWindowEnabled(bool enabled) override { windowEnabled = enabled; }

    std::int32_t panels;
    QString keyword;
    std::function<void(std::int16_t)> opened;
    bool onLineMode = false;
    bool windowEnabled = true;
};

class FakeHost : public OnlineModeHost {
public:
    OnlineModeChannel* Channel(int n) override {
        // Channels count from 1 and the array from 0. Other numbers give null, which the code
        // under test takes as no channel.
        return n >= 1 && n <= 3 ? channels[static_cast<std::size_t>(n - 1)].get() : nullptr;
    }
    QWidget* Window() override { return nullptr; }
    void SetGUIState(std::int32_t bEnable, std::int32_t, std::int32_t) override {
        // Only the first of the three values is recorded: 0 when the mode goes on, -1 when it goes
        // off or fails to start.
        guiStates.push_back(bEnable);
    }
    void SetOnlineCommand(bool enabled, bool isChecked) override {
        commandEnabled = enabled;
        checked = isChecked;
    }
    void SetEnabled(bool on) override { enabled = on; }
    void Build() override { ++builds; }
    bool OnLineModeQuestion() override { return question; }
    void DebugOutput(const QString& line) override { output.push_back(line); }

    std::array<std::unique_ptr<FakeChannel>, 3> channels;
    std::vector<std::int32_t> guiStates;
    bool commandEnabled = false;
    bool checked = false;
    bool enabled = false;
    int builds = 0;
    bool question = false;
    std::vector<QString> output;
};

// The member order matters: the panel path needs dir, and mode keeps references to host, library,
// timer and state, so they are built before it and destroyed after it.
class OnlineModeTest : public ::testing::Test {
protected:
    OnlineModeTest()
        : panel(fs::path(dir.path().toStdString()) / "Panel"), env("TAVORA_PANEL_DEVICE", panel) {
        fs::create_directories(panel);
        Descriptor("");
        // Without a local connection flag, ViewOnlineMode_Click returns before doing anything.
        state.gudtProject.Connection.blnHPXConnection = kTrue;
        for (auto& channel : host.channels) {
            // All channels begin with no panels, so a test has to add a unit before the mode can
            // start.
            channel = std::make_unique<FakeChannel>(0, QStringLiteral("PANELMONITOR"),
                                                    [this](std::int16_t b) { Opened(b); });
        }
    }

    void Descriptor(const std::string& behaviour) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library reads it. The text lands in the Behaviour section unless it opens a section
        // of its own.
        std::ofstream(panel / "device.ini") << "[Device]\nType=7\n[Behaviour]\n" << behaviour;
    }
    // Writes the 16 bytes that the next read returns. Entries missing from a shorter initializer
    // are zero, so Matrix({1}) sets just bit 0 of byte 0.
    void Matrix(const std::array<std::uint8_t, 16>& bytes) {
        std::ofstream(panel / "keymatrix.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), 16);
    }
    void Opened(std::int16_t button) {
        opened.push_back(button);
        // Holds because the tick stops the timer before it reads the matrix and starts it again
        // only after the last key.
        EXPECT_FALSE(timer.isActive()) << "the timer runs while a key dialog is open";
    }
    // Switches the mode on with one unit on channel n.
    void On(int n = 1) {
        host.channels[static_cast<std::size_t>(n - 1)]->panels = 1;
        mode.ViewOnlineMode_Click();
        ASSERT_EQ(state.gudtProject.Data.blnOnLineMode, kTrue);
    }

    QTemporaryDir dir;
    fs::path panel;
    testing::ScopedEnv env;
    EditorState state;
    FakeHost host;
    QTimer timer;
    hpx::HpxLibrary library{hpx::programLibraryPath()};
    clsOnlineMode mode{host, library, timer, state, NumberText};
    std::vector<std::int16_t> opened;
    dialogs::ScriptedDialogs script;
};

TEST_F(OnlineModeTest, OnAndOffWithOneUnit) {
    On();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_EQ(host.guiStates, std::vector<std::int32_t>{0});
    EXPECT_TRUE(host.commandEnabled && host.checked);
    EXPECT_TRUE(host.enabled);
    // The mode applies to every channel and not only to the one with the unit, so all three are
    // checked.
    for (const auto& channel : host.channels) {
        EXPECT_TRUE(channel->onLineMode);
        EXPECT_FALSE(channel->windowEnabled);
    }
    // The keyword is not INTERN, so panel number 0 is chosen.
    EXPECT_NE(ReadFile(panel / "calls.log").find("HpxSetPanelNumber 0"), std::string::npos);

    mode.ViewOnlineMode_Click();
    EXPECT_EQ(state.gudtProject.Data.blnOnLineMode, kFalse);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(host.guiStates, (std::vector<std::int32_t>{0, -1}));
    EXPECT_FALSE(host.checked);
    for (const auto& channel : host.channels) {
        EXPECT_FALSE(channel->onLineMode);
        EXPECT_TRUE(channel->windowEnabled);
    }
    // The question option is off: no build is offered.
    EXPECT_TRUE(script.asked().empty());
    EXPECT_EQ(host.builds, 0);
}

TEST_F(OnlineModeTest, PressedKeysOpenInAscendingButtonNumber) {
    // In the first row 0x05 in byte 2 has bits 0 and 2 set, giving 2 * 8 + 0 = 16 and 2 * 8 + 2 =
    // 18. In the last, bit 7 of byte 0 is button 7 and bit 0 of byte 15 is button 120.
    const struct {
        std::array<std::uint8_t, 16> matrix;
        std::vector<std::int16_t> opened;
    } cases[] = {
        {{0, 0, 0x05}, {16, 18}},
        {{}, {}},
        {{0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01}, {7, 120}},
    };
    On();
    for (const auto& c : cases) {
        opened.clear();
        Matrix(c.matrix);
        // The tick is called directly, so the test needs neither an event loop nor a wait of one
        // second.
        mode.timOnlineMode_Timer();
        EXPECT_EQ(opened, c.opened);
        EXPECT_TRUE(timer.isActive());
        EXPECT_EQ(timer.interval(), 1000);
    }
    std::array<std::uint8_t, 16> all{};
    all.fill(0xFF);
    Matrix(all);
    opened.clear();
    mode.timOnlineMode_Timer();
    // 16 bytes of 8 bits give the buttons 0 to 127, each opened once and in order.
    ASSERT_EQ(opened.size(), 128u);
    for (int i = 0; i < 128; ++i) {
        EXPECT_EQ(opened[static_cast<std::size_t>(i)], i);
    }
}

TEST_F(OnlineModeTest, WatchesTheChannelOfTheUnit) {
    // The lower case spelling shows that the keyword is compared without regard to case. It
    // selects panel number 15.
    host.channels[1]->keyword = QStringLiteral("intern");
    On(2);
    EXPECT_EQ(mode.WatchedChannel(), 2);
    EXPECT_NE(ReadFile(panel / "calls.log").find("HpxSetPanelNumber 15"), std::string::npos);
    Matrix({1});
    mode.timOnlineMode_Timer();
    EXPECT_EQ(opened, std::vector<std::int16_t>{0});
}

TEST_F(OnlineModeTest, NothingWithoutALocalPanel) {
    state.gudtProject.Connection.blnHPXConnection = kFalse;
    // A CE connection alone is not enough, even with exactly one unit in place.
    state.gudtProject.Connection.blnCEConnection = kTrue;
    host.channels[0]->panels = 1;
    mode.ViewOnlineMode_Click();
    EXPECT_TRUE(script.asked().empty());
    EXPECT_EQ(state.gudtProject.Data.blnOnLineMode, kFalse);
    // The log is written by the device library, so its absence shows that no call reached the
    // panel.
    EXPECT_FALSE(fs::exists(panel / "calls.log"));
}

TEST_F(OnlineModeTest, NeedsExactlyOneUnit) {
    script.answerMessage(dialogs::Button::Ok);
    // No channel has a panel yet, so this click reports 7603. The next one finds two units on
    // different channels and reports 7606.
    mode.ViewOnlineMode_Click();
    host.channels[0]->panels = 1;
    host.channels[2]->panels = 1;
    script.answerMessage(dialogs::Button::Ok);
    mode.ViewOnlineMode_Click();
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_EQ(script.asked()[0].text, "<7603>");
    EXPECT_EQ(script.asked()[1].text, "<7606>");
    EXPECT_EQ(script.asked()[1].title, "<6002>");
    EXPECT_EQ(state.gudtProject.Data.blnOnLineMode, kFalse);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(OnlineModeTest, ControllerThatCannotStartLeavesTheModeOff) {
    // Makes EnableKeys return 1, its failure result, so the switch ends before the timer is
    // started.
    Descriptor("EnableKeysResult=1\n");
    host.channels[0]->panels = 1;
    script.answerMessage(dialogs::Button::Ok);
    mode.ViewOnlineMode_Click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].text, "<10663>");
    EXPECT_EQ(script.asked()[0].title, "<6001>");
    EXPECT_EQ(state.gudtProject.Data.blnOnLineMode, kFalse);
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(host.guiStates, std::vector<std::int32_t>{-1});
    // The host is enabled again after a failed start as well as after a successful one.
    EXPECT_TRUE(host.enabled);
}

TEST_F(OnlineModeTest, QuestionsAskedWhenTheOptionIsOn) {
    host.question = true;
    host.channels[0]->panels = 1;
    // Answers are used in the order they are queued: No refuses 7604, and Ok closes the 10663
    // notice that follows the refusal.
    script.answerMessage(dialogs::Button::No);
    script.answerMessage(dialogs::Button::Ok);
    mode.ViewOnlineMode_Click();
    EXPECT_EQ(state.gudtProject.Data.blnOnLineMode, kFalse); // declined: 10663 follows
    script.answerMessage(dialogs::Button::Yes);
    mode.ViewOnlineMode_Click();
    ASSERT_EQ(state.gudtProject.Data.blnOnLineMode, kTrue);
    script.answerMessage(dialogs::Button::Yes);
    mode.ViewOnlineMode_Click();
    // The four dialogs are the refused question and its notice, the accepted question, and the
    // build question on switching off. Yes to that last one causes the single build.
    ASSERT_EQ(script.asked().size(), 4u);
    EXPECT_EQ(script.asked()[0].text, "<7604>");
    EXPECT_EQ(script.asked()[1].text, "<10663>");
    EXPECT_EQ(script.asked()[3].text, "<7605>");
    EXPECT_EQ(host.builds, 1);
}

TEST_F(OnlineModeTest, FailingReadOpensNothingAndRearms) {
    On();
    // The descriptor text opens a section of its own, in which the matrix read is told to fail.
    Descriptor("[Failures]\nHpxGetKeyMatrix=31\n");
    Matrix({0xFF});
    mode.timOnlineMode_Timer();
    mode.timOnlineMode_Timer();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(timer.isActive());
    // Two failing ticks give one line, because m_failing stays set until a read succeeds.
    EXPECT_EQ(host.output.size(), 1u);
    Descriptor("");
    mode.timOnlineMode_Timer();
    // The matrix file still holds 0xFF in byte 0, so the first read that works opens the buttons 0
    // to 7.
    EXPECT_EQ(opened.size(), 8u);
    // A missing library fails the same way.
    hpx::HpxLibrary missing(panel / "libOrvHpx.so");
    clsOnlineMode other(host, missing, timer, state, NumberText);
    host.channels[0]->panels = 1;
    // The mode is still on from the start of the test. Without this reset the click would switch
    // it off instead of trying to start.
    state.gudtProject.Data.blnOnLineMode = kFalse;
    script.answerMessage(dialogs::Button::Ok);
    script.answerMessage(dialogs::Button::Ok);
    other.ViewOnlineMode_Click();
    // The exception from the library call is caught in SwitchOnLineMode, which shows 7602 with its
    // text. The returned 1 then makes the click handler show 10663.
    ASSERT_EQ(script.asked().size(), 2u);
    EXPECT_TRUE(script.asked()[0].text.startsWith("<7602>\nFile not found"));
    EXPECT_EQ(script.asked()[1].text, "<10663>");
}

} // namespace
} // namespace tav::editor

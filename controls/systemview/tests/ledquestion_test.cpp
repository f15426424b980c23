// The LED question on its whole road: a key element asks its panel view, which answers itself in
// device interface mode and otherwise asks its system view, which asks its channel window, which
// asks the system view of every channel.
#include "systemviewtestsupport.h"

#include "element/ctltavbaseelement.h"
#include "panelview/ctltavpanelviewer.h"

#include <QWidget>

#include <array>

namespace tav::systemview::test {
namespace {

using panelview::ctlTAVPanelViewer;
using Probe = SystemCreatorTestProbe;

// Shaped like the editor's channel window: it asks every channel of the project.
class ChannelHost : public QWidget {
    Q_OBJECT
public:
    ChannelHost() {
        for (auto& channel : channels) {
            channel = new ctlTAVSystemCreator(this);
        }
    }
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LedType, int Layer) {
        ++asked;
        bool used = false;
        for (ctlTAVSystemCreator* channel : channels) {
            used = channel->CheckIfLEDIsAlreadyDefinedInSystemCreator(LedType, Layer) || used;
        }
        return used;
    }
    std::array<ctlTAVSystemCreator*, 3> channels{};
    int asked = 0;
};

// The first element of the unit that can carry an LED function.
element::ctlTAVBaseElement* FirstLedElement(const ctlTAVPanelViewer& unit) {
    for (int i = 1; i <= unit.nButtonsOnPanel(); ++i) {
        element::ctlTAVBaseElement* e = unit.BaseElement(i);
        const auto type = e->ElementType();
        if (type == element::Led || type == element::OvalLed || type == element::RectLed) {
            return e;
        }
    }
    return nullptr;
}

class LedQuestionTest : public SystemViewTest {};

TEST_F(LedQuestionTest, AcrossChannelsUnlessInDeviceInterfaceMode) {
    ChannelHost host;
    auto* asking = Probe::Load(*host.channels[0], sampleTvd("LM45-HH16.tvd"));
    auto* using2 = Probe::Load(*host.channels[1], sampleTvd("LM45-HH16.tvd"));
    element::ctlTAVBaseElement* led = FirstLedElement(*using2);
    ASSERT_NE(led, nullptr);
    led->setLEDTypeLayer(2, element::CapsLockLed);
    element::ctlTAVBaseElement* key = asking->BaseElement(1);

    EXPECT_TRUE(key->CheckIfLedIsAlreadyDefined(element::CapsLockLed, 2));
    EXPECT_EQ(host.asked, 1);
    EXPECT_FALSE(key->CheckIfLedIsAlreadyDefined(element::CapsLockLed, 1)) << "another layer";
    EXPECT_FALSE(key->CheckIfLedIsAlreadyDefined(element::NumLockLed, 2));

    host.channels[0]->setHPXEnabled(true); // only the asking unit counts
    EXPECT_FALSE(key->CheckIfLedIsAlreadyDefined(element::CapsLockLed, 2));
    EXPECT_EQ(host.asked, 3);
}

TEST_F(LedQuestionTest, WithoutAHostTheAnswerIsFalse) {
    ctlTAVSystemCreator alone;
    auto* unit = Probe::Load(alone, sampleTvd("LM45-HH16.tvd"));
    element::ctlTAVBaseElement* led = FirstLedElement(*unit);
    ASSERT_NE(led, nullptr);
    led->setLEDTypeLayer(1, element::PowerLed);
    EXPECT_FALSE(alone.CheckIfLedIsAlreadyDefined(element::PowerLed, 1));
    EXPECT_TRUE(alone.CheckIfLEDIsAlreadyDefinedInSystemCreator(element::PowerLed, 1));
}

TEST_F(LedQuestionTest, OnOneUnitByAddress) {
    ctlTAVSystemCreator c;
    auto* a = Probe::Load(c, sampleTvd("LM45-HH16.tvd"));
    auto* b = Probe::Load(c, sampleTvd("LM45-HH16.tvd"), 4500, 0);
    a->setPanelNumber(1);
    b->setPanelNumber(2);
    FirstLedElement(*b)->setLEDTypeLayer(3, element::AlarmLed);
    EXPECT_FALSE(c.CheckIfLEDIsAlreadyDefinedOnPanel(element::AlarmLed, 1, 3));
    EXPECT_TRUE(c.CheckIfLEDIsAlreadyDefinedOnPanel(element::AlarmLed, 2, 3));
    EXPECT_TRUE(c.CheckIfLEDIsAlreadyDefinedOnPanel(element::AlarmLed, 7, 3)) << "unknown address";
    EXPECT_TRUE(c.CheckIfLEDIsAlreadyDefinedOnPanel(element::AlarmLed, 0, 3)) << "the template's";
    EXPECT_TRUE(c.CheckIfLEDIsAlreadyDefinedInSystemCreator(element::AlarmLed, 3));
    EXPECT_FALSE(c.CheckIfLEDIsAlreadyDefinedInSystemCreator(element::AlarmLed, 4));
}

} // namespace
} // namespace tav::systemview::test

#include "ledquestion_test.moc"

// Key definitions by element number, Refresh, and the panel view's hop of the LED question.
#include "panelview/ctltavpanelviewer.h"

#include "panelviewtestsupport.h"

#include "element/ctltavbaseelement.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace tav::panelview {

// A host that answers the LED question and records what it was asked.
class RecordingHost : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE makes the method callable by name through the meta-object, so the panel view can
    // be given a plain QWidget parent. A parent without the method leads to the answer false.
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LedType, int Layer) {
        asked.emplace_back(LedType, Layer);
        return answer;
    }
    std::vector<std::pair<int, int>> asked;
    bool answer = true;
};

namespace {

using element::udtZukBaseElement_ScanCodeInfo;
using test::PanelViewTest;

// The panel holds seven elements, one of each kind. They are numbered from 1 in file order; number
// 0 is the template, which is not among the seven that nButtonsOnPanel() reports.
class PanelViewKeyAccess : public PanelViewTest {
protected:
    void SetUp() override {
        PanelViewTest::SetUp();
        writeBitmap(home / "unit.bmp", 100, 100, Qt::white);
        // The tests rely on this order: key003 is element 3, its LPOS=0.2 is read back as LED
        // hardware number 2, and keys 4 to 7 carry no LED. BMPSIZE matches the bitmap written
        // above.
        const QString file =
            writeTvd("unit.tvd", "[PANEL]\nBITMAP:unit.bmp\nBMPSIZE:100,100\n[PANELKEYS]\n"
                                 "key001:0,0,LEDONLY,LPOS=0.0\n"                // Led
                                 "key002:0,0,FORM=CIRC,LED,LPOS=0.1,KPOS=0.0\n" // OvalLed
                                 "key003:0,0,FORM=RECT,LED,LPOS=0.2,KPOS=0.1\n" // RectLed
                                 "key004:0,0,FORM=CIRC,KPOS=0.2\n"              // Oval
                                 "key005:0,0,FORM=RECT,KPOS=0.3\n"              // Rect
                                 "key006:0,0,FORM=RECT,KEYSWITCH,KPOS=1.0\n"    // Key
                                 "key007:0,0,FORM=CIRC,KEYSWITCH,KPOS=1.1\n");  // OvalKeySwitch
        host = std::make_unique<RecordingHost>();
        view = new ctlTAVPanelViewer(host.get());
        ASSERT_EQ(view->OpenTVDFile(file, 100, 0), 0);
        ASSERT_EQ(view->nButtonsOnPanel(), 7);
    }
    void TearDown() override {
        host.reset();
        PanelViewTest::TearDown();
    }
    std::unique_ptr<RecordingHost> host;
    ctlTAVPanelViewer* view = nullptr;
};

TEST_F(PanelViewKeyAccess, ReadsAndWritesDefinitionsByNumber) {
    // The record is a copy: edits reach the element when it is written back, and the second read
    // shows that they arrived.
    udtZukBaseElement_ScanCodeInfo record = view->GetZukBaseElementDefinition(3);
    EXPECT_EQ(record.enumBaseElementType, element::RectLed);
    EXPECT_EQ(record.lngLedHardwareNumber, 2);
    record.strLayer2PressString = QStringLiteral("[A]");
    record.lngLEDTypeLayer3 = element::AlarmLed;
    record.strBaseElementNotes = QStringLiteral("note");
    view->SetZukBaseElementDefinition(3, record);
    const udtZukBaseElement_ScanCodeInfo back = view->GetZukBaseElementDefinition(3);
    EXPECT_EQ(back.strLayer2PressString, QStringLiteral("[A]"));
    EXPECT_EQ(back.lngLEDTypeLayer3, element::AlarmLed);
    EXPECT_EQ(back.strBaseElementNotes, QStringLiteral("note"));
    // The template's own definition.
    view->BaseElement(0)->setButtonNotes(QStringLiteral("template"));
    EXPECT_EQ(view->GetZukBaseElementDefinition(0).strBaseElementNotes, QStringLiteral("template"));
    EXPECT_EQ(view->GetZukBaseElementDefinition(0).lngLEDTypeLayer1, element::LedNotEnabled);
}

TEST_F(PanelViewKeyAccess, ANumberWithoutElementGivesTheEmptyRecord) {
    const udtZukBaseElement_ScanCodeInfo empty{};
    // 8 is one past the last element and -1 lies below the first. 65536 + 3 would turn into
    // element 3 if the number were cut to 16 bits, which is why the notes of element 3 are checked
    // at the end.
    for (const std::int32_t number : {8, -1, 65536 + 3, 1000000}) {
        SCOPED_TRACE(number);
        const udtZukBaseElement_ScanCodeInfo record = view->GetZukBaseElementDefinition(number);
        EXPECT_EQ(record, empty);
        EXPECT_EQ(record.lngLEDTypeLayer1, 0);
        EXPECT_EQ(record.strLayer1PressScanCode.NextValue, 0);
        udtZukBaseElement_ScanCodeInfo change = view->GetZukBaseElementDefinition(3);
        change.strBaseElementNotes = QStringLiteral("x");
        view->SetZukBaseElementDefinition(number, change); // nothing happens
        // 1 reports that no element has this number; for an existing element the call returns 0,
        // even when nothing opens.
        EXPECT_EQ(view->OpenConfigurationDialog(number), 1);
    }
    EXPECT_TRUE(view->GetZukBaseElementDefinition(3).strBaseElementNotes.isEmpty());
}

TEST_F(PanelViewKeyAccess, OpensTheElementsDialog) {
    int opened = 0;
    element::ElementDialogHooks hooks;
    // Both hooks count, so either dialog satisfies the test, and the address check ties the call
    // to element 5.
    hooks.ConfigurationDialog = [&](element::ctlTAVBaseElement& e, QWidget*) {
        EXPECT_EQ(&e, view->BaseElement(5));
        ++opened;
        return true;
    };
    hooks.ButtonWizard = [&](element::ctlTAVBaseElement& e, QWidget*, int) {
        EXPECT_EQ(&e, view->BaseElement(5));
        ++opened;
        return true;
    };
    element::SetElementDialogHooks(hooks);
    EXPECT_EQ(view->OpenConfigurationDialog(5), 0);
    EXPECT_EQ(opened, 1);
    // Key switches open nothing.
    EXPECT_EQ(view->OpenConfigurationDialog(6), 0);
    EXPECT_EQ(opened, 1);
}

struct LedCase {
    std::int32_t type;
    std::int32_t layer;
    bool expected;
};

TEST_F(PanelViewKeyAccess, AnswersTheLedQuestionFromItsElements) {
    // Elements 1-3 carry an LED, 4-7 do not; every one holds AlarmLed in layer 2, the kinds
    // with LED also UserLed in layer 4 (elements 1 and 3: two matches).
    for (int i = 1; i <= 7; ++i) {
        view->BaseElement(i)->setLEDTypeLayer2(element::AlarmLed);
        view->BaseElement(i)->setLEDTypeLayer1(element::RunLed);
    }
    view->BaseElement(1)->setLEDTypeLayer4(element::UserLed);
    view->BaseElement(3)->setLEDTypeLayer4(element::UserLed);
    // PowerLed sits in layer 3 of elements without an LED, and the question about it is answered
    // with false: a stored type does not count where the element has no LED.
    for (int i = 4; i <= 7; ++i) {
        view->BaseElement(i)->setLEDTypeLayer3(element::PowerLed);
    }
    // The template is not part of the panel, so a type set on it must not be found.
    view->BaseElement(0)->setLEDTypeLayer3(element::HarddiskLed);
    // The layer has to match: AlarmLed is held in layer 2 and gives false for layer 1, and 0 and 5
    // match no layer. LedNotEnabled gives false in both layers asked.
    const LedCase cases[] = {
        {element::AlarmLed, 2, true},       {element::UserLed, 4, true},
        {element::RunLed, 1, true},         {element::PowerLed, 3, false},
        {element::HarddiskLed, 3, false},   {element::LedNotEnabled, 3, false},
        {element::LedNotEnabled, 4, false}, {element::AlarmLed, 0, false},
        {element::AlarmLed, 5, false},      {element::AlarmLed, 1, false},
    };
    // In this mode the panel view searches its own elements, so both calls below must agree and
    // the host is not asked.
    view->setHPXEnabled(true);
    for (const LedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " in " + std::to_string(c.layer));
        EXPECT_EQ(view->CheckIfLedIsAlreadyDefinedOnPanel(c.type, c.layer), c.expected);
        EXPECT_EQ(view->CheckIfLedIsAlreadyDefined(c.type, c.layer), c.expected);
    }
    EXPECT_TRUE(host->asked.empty());
}

TEST_F(PanelViewKeyAccess, WithoutDeviceInterfaceModeTheHostAnswers) {
    view->BaseElement(1)->setLEDTypeLayer2(element::AlarmLed);
    view->setHPXEnabled(false);
    // The host's answer stands whatever the elements hold: element 1 has AlarmLed in layer 2, yet
    // the result is false, and PowerLed was given to no element, yet the result is true.
    host->answer = false;
    EXPECT_FALSE(view->CheckIfLedIsAlreadyDefined(element::AlarmLed, 2));
    host->answer = true;
    EXPECT_TRUE(view->CheckIfLedIsAlreadyDefined(element::PowerLed, 3));
    ASSERT_EQ(host->asked.size(), 2u);
    EXPECT_EQ(host->asked[1], (std::pair<int, int>{element::PowerLed, 3}));
    // An element's own question reaches the panel view and through it the host.
    EXPECT_TRUE(view->BaseElement(2)->CheckIfLedIsAlreadyDefined(element::RunLed, 4));
    EXPECT_EQ(host->asked.size(), 3u);
    // The host would still answer true here, so the false for RunLed in layer 4 must come from the
    // elements. The count of questions stays at 3.
    view->setHPXEnabled(true);
    EXPECT_TRUE(view->BaseElement(2)->CheckIfLedIsAlreadyDefined(element::AlarmLed, 2));
    EXPECT_FALSE(view->BaseElement(2)->CheckIfLedIsAlreadyDefined(element::RunLed, 4));
    EXPECT_EQ(host->asked.size(), 3u);
}

TEST_F(PanelViewKeyAccess, WithoutAHostTheAnswerIsFalse) {
    ctlTAVPanelViewer alone;
    // The first view has no parent at all; the second has a parent that lacks the method.
    QWidget plainParent;
    auto* child = new ctlTAVPanelViewer(&plainParent);
    for (ctlTAVPanelViewer* v : {&alone, child}) {
        v->setHPXEnabled(false);
        EXPECT_FALSE(v->CheckIfLedIsAlreadyDefined(element::AlarmLed, 2));
    }
}

TEST_F(PanelViewKeyAccess, RefreshReappliesTheUsersSettings) {
    // SetUp() built the view before these settings were written, so Refresh() has to bring them
    // in.
    setUserParameter("FocusColor", "4660");
    setUserOption("ShowXLabel", "1");
    setUserOption("ShowXLabelPermanent", "1");
    setUserParameter("KeyDefinedColor", "99");
    QWidget window;
    view->setParentWindow(&window);
    view->setLinkConnector(QStringLiteral("CVLINK"));
    view->setPanelNumber(2);
    view->setShowPortNumber(true);
    // The badge shows the panel number and, in brackets, the number derived from connector and
    // address: 9 for CVLINK with 2, and 15 for INTERN with 5 further down.
    ASSERT_EQ(view->Badge().Text, QStringLiteral("2 (9)"));
    view->setPanelNumber(5);
    view->setLinkConnector(QStringLiteral("INTERN"));
    view->Refresh();
    EXPECT_EQ(view->FocusColor(), 4660);
    EXPECT_TRUE(view->ShowLabX());
    EXPECT_TRUE(view->ShowLabXPermanent());
    EXPECT_EQ(view->Badge().Text, QStringLiteral("5 (15)"));
    // Counting from 0 covers the template as well as the panel's elements.
    for (int i = 0; i < view->BaseElementCount(); ++i) {
        EXPECT_EQ(view->BaseElement(i)->ParentWindow(), &window) << i;
        EXPECT_EQ(view->BaseElement(i)->KeyDefinedColor(), 99) << i;
    }
    // Outside port-number mode the badge is left alone.
    view->setShowPortNumber(false);
    view->setPanelNumber(7);
    view->Refresh();
    EXPECT_EQ(view->Badge().Text, QStringLiteral("5 (15)"));
}

TEST_F(PanelViewKeyAccess, RefreshStopsAtAColourThatDoesNotConvert) {
    // "blue" does not convert to a number. Refresh() stops there, so the focus colour keeps its
    // 17, and neither the label option nor the key colour is applied, although both settings are
    // valid.
    setUserParameter("FocusColor", "blue");
    setUserOption("ShowXLabel", "1");
    setUserParameter("KeyDefinedColor", "99");
    view->setFocusColor(17);
    view->Refresh();
    EXPECT_EQ(view->FocusColor(), 17);
    EXPECT_FALSE(view->ShowLabX());
    EXPECT_NE(view->BaseElement(1)->KeyDefinedColor(), 99);
}

} // namespace
} // namespace tav::panelview

#include "keyaccess_test.moc"

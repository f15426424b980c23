// Pages 2 and 3 of the button wizard and the flow between the pages: the LED functions offered,
// what Next on page 2 writes, where each button leads, the page positions and the help.
#include "wizardtestsupport.h"

#include "wizard/buttonwizardpage1.h"
#include "wizard/buttonwizardpage2.h"
#include "wizard/buttonwizardpage3.h"

#include "dialogs/restrictedcombobox.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <array>
#include <functional>

namespace tav::element::test {
namespace {

using Page1 = frmButtonWizardPage1;
using Page2 = frmButtonWizardPage2;
using Page3 = frmButtonWizardPage3;
using Layers = std::array<int, 4>;

// Indexed from 0, while the element's layers count from 1; SetLayers and LayersOf translate
// between the two.
constexpr Layers NoLed = {LedNotEnabled, LedNotEnabled, LedNotEnabled, LedNotEnabled};
const QString NoLedName = QStringLiteral("(no LED function)");

void SetLayers(ctlTAVBaseElement& element, const Layers& layers) {
    for (int layer = 1; layer <= 4; ++layer) {
        element.setLEDTypeLayer(layer, layers[layer - 1]);
    }
}

Layers LayersOf(const ctlTAVBaseElement& element) {
    return {element.LEDTypeLayer(1), element.LEDTypeLayer(2), element.LEDTypeLayer(3),
            element.LEDTypeLayer(4)};
}

QStringList entriesOf(const QComboBox& list) {
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        entries << list.itemText(i);
    }
    return entries;
}

void Choose(QComboBox& list, const QString& entry) {
    const int index = list.findText(entry);
    // Ends the helper before an unknown entry can clear the selection through index -1.
    ASSERT_GE(index, 0) << entry.toStdString();
    list.setCurrentIndex(index);
}

// Page 1's part of a flow: a normal key "a", then Next.
void NormalKeyA(Page1& page) {
    page.optKeyType[NormalKey]->click();
    // Return starts the capture that records the following combination; without it the key press
    // would not become a definition.
    QTest::keyClick(page.txtScanCodes, Qt::Key_Return);
    Combination({KeyA});
    // The click returns when the flow comes back to page 1 or the wizard ends, not when the next
    // page opens. Code placed after a call of NormalKeyA therefore runs after the later pages.
    page.cmdForward->click();
}

// What showing a page modally does: it becomes the active window, the page below does not.
void Activate(QWidget& page) {
    QApplication::setActiveWindow(&page);
    ASSERT_EQ(QApplication::activeWindow(), &page);
}

using WizardPages23Test = WizardTest;

// Compares the list on page 2 with the functions expected for a target system, the key's own
// layers and the functions taken elsewhere. A function is dropped when another key uses it in even
// one layer. In device interface mode the target's flags decide; without it the same four
// functions are offered although the target drives others.
TEST_F(WizardPages23Test, OffersTheDrivenFunctionsThatAreFreeInEveryLayer) {
    struct Case {
        const char* name;
        bool hpx;
        QString target;
        Layers own;
        std::set<std::pair<int, int>> usedElsewhere;
        QStringList offered;
        bool warning;
        QString shown;
    };
    const Case cases[] = {
        {"device interface mode, HDD and power driven",
         true,
         HddAndPower,
         NoLed,
         {},
         {"Hard disk LED", "Power LED"},
         false,
         NoLedName},
        {"power used by another key in layer 1",
         true,
         HddAndPower,
         NoLed,
         {{PowerLed, 1}},
         {"Hard disk LED"},
         false,
         NoLedName},
        {"power used by another key in layer 3 only",
         true,
         HddAndPower,
         NoLed,
         {{PowerLed, 3}},
         {"Hard disk LED"},
         false,
         NoLedName},
        {"the key's own function is offered",
         true,
         HddAndPower,
         {PowerLed, PowerLed, PowerLed, PowerLed},
         {},
         {"Hard disk LED", "Power LED"},
         false,
         "Power LED"},
        {"every special LED driven: sorted by name",
         true,
         AllSpecials,
         NoLed,
         {},
         {"Alarm LED", "Caps Lock LED", "Hard disk LED", "Num Lock LED", "Panel locked LED",
          "Power LED", "Run LED", "Scroll Lock LED"},
         false,
         NoLedName},
        {"without device interface mode",
         false,
         AllSpecials,
         NoLed,
         {},
         {"Hard disk LED", "Power LED", "Temperature LED", "User LED"},
         false,
         NoLedName},
        {"nothing to offer, no function set: the warning",
         true,
         NoSpecials,
         NoLed,
         {},
         {},
         true,
         NoLedName},
        {"nothing to offer, a function set: the list shows it",
         true,
         NoSpecials,
         {PowerLed, PowerLed, PowerLed, PowerLed},
         {},
         {},
         false,
         "Power LED"},
        {"a flag that is not a number ends the list",
         true,
         BrokenFlags,
         NoLed,
         {},
         {"Hard disk LED", "Power LED"},
         false,
         NoLedName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel is cleared before the element is made and the used functions are set
        // afterwards, so a case does not inherit those of the one before.
        ClearPanel();
        ctlTAVBaseElement& element = NewElement(RectLed, c.hpx, c.target);
        SetLayers(element, c.own);
        // Pairs of LED function and layer: {PowerLed, 3} means that another key has the power LED
        // in layer 3.
        panel->usedElsewhere = c.usedElsewhere;
        EditingState().gctlActualBaseElement = &element;
        const Page2 page;
        EXPECT_EQ(entriesOf(*page.cmbLEDTypes), c.offered);
        // The text shown is separate from the entries: with an empty list the key's own "Power
        // LED" still appears, although it cannot be chosen.
        EXPECT_EQ(page.cmbLEDTypes->shownText(), c.shown);
        // The page is never shown, so isVisible() would be false for its children in both states.
        // isHidden() tells whether a control was hidden on purpose. The warning picture and its
        // label take the place of the list, its label and the delete button.
        EXPECT_EQ(page.imgAttention->isHidden(), !c.warning);
        EXPECT_EQ(page.labAllLedsAlreadyDefined->isHidden(), !c.warning);
        EXPECT_EQ(page.cmbLEDTypes->isHidden(), c.warning);
        EXPECT_EQ(page.cmdDeleteLED->isHidden(), c.warning);
        EXPECT_EQ(page.labAllavailableLEDFunctions->isHidden(), c.warning);
    }
}

// Presses Next on page 2 and looks at the element from page 3, then comes back. One function goes
// to all four layers, even where they differed before, and the mark stays as long as the key has
// an LED function or codes.
TEST_F(WizardPages23Test, NextWritesTheShownFunctionIntoAllFourLayers) {
    struct Case {
        const char* name;
        Layers before;
        QString pressString;
        std::function<void(Page2&)> choose;
        Layers after;
        bool definedMark;
    };
    // Touches nothing, so Next writes the function the page opened with, that of layer 1: power in
    // layer 1 and Num Lock in the others become power in all four.
    const auto keep = [](Page2&) {};
    const auto deleteLed = [](Page2& page) { page.cmdDeleteLED->click(); };
    const Case cases[] = {
        {"layers set apart: the layer-1 function goes to all four",
         {PowerLed, NumLockLed, NumLockLed, NumLockLed},
         QString(),
         keep,
         {PowerLed, PowerLed, PowerLed, PowerLed},
         true},
        {"a chosen function",
         NoLed,
         QString(),
         [](Page2& page) { Choose(*page.cmbLEDTypes, QStringLiteral("Hard disk LED")); },
         {HarddiskLed, HarddiskLed, HarddiskLed, HarddiskLed},
         true},
        {"deleted on a key without codes: the mark goes",
         {PowerLed, PowerLed, PowerLed, PowerLed},
         QString(),
         deleteLed,
         NoLed,
         false},
        {"deleted on a key with codes: the mark stays",
         {PowerLed, PowerLed, PowerLed, PowerLed},
         Entry("a", true, true),
         deleteLed,
         NoLed,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPanel();
        ctlTAVBaseElement& element = NewElement(RectLed, true, AllSpecials);
        udtZukBaseElement_ScanCodeInfo record = element.ZukBaseElementScanCodeBuffer();
        // A press string in layer 1 is enough for the key to count as having codes, which keeps
        // its mark after the LED function is deleted.
        record.strLayer1PressString = c.pressString;
        element.SetZukBaseElementDefinition(record);
        SetLayers(element, c.before);
        // Switches the mark on beforehand, so that the case expecting it gone shows that Next took
        // it off.
        element.ShowDefinedObject(true);
        Page2 page;
        c.choose(page);
        Layers onPage3{};
        bool markOnPage3 = false;
        OnPage<Page3>([&](Page3& page3) {
            // Read while page 3 is open, because the point is that page 2 has written its choice
            // before page 3 appears, not when OK is pressed.
            onPage3 = LayersOf(element);
            markOnPage3 = element.Parts().linOK;
            page3.cmdBack->click();
        });
        // Opens page 3, whose handler had to be queued before this. The click returns after Back
        // on page 3, so the results can be checked directly below.
        page.cmdForward->click();
        EXPECT_EQ(onPage3, c.after);
        EXPECT_EQ(markOnPage3, c.definedMark);
        // After Back the page must be usable again: Next is enabled and the flag that signalled
        // the step back is cleared.
        EXPECT_TRUE(page.cmdForward->isEnabled());
        EXPECT_FALSE(EditingState().gblnButtonWizardBack);
    }
}

// Each case queues a path through the pages and names the events it must cause. Handlers of one
// page nest inside those of the page before, since a click on Next returns when the later page is
// left. Cancelled paths must restore the element, confirmed ones must leave the key "a", the power
// LED or both.
TEST_F(WizardPages23Test, EachButtonLeadsWhereTheFlowSays) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::function<void(WizardTest&)> script;
        bool restored; // else: the normal key "a" with the power LED (where the type has one)
        std::vector<std::string> events;
    };
    const std::vector<std::string> cancelled = {"SendKeyDefinition"};
    const std::vector<std::string> confirmed = {"ProjectModified", "SendKeyDefinition"};
    const auto powerThenNext = [](Page2& page) {
        Choose(*page.cmbLEDTypes, QStringLiteral("Power LED"));
        page.cmdForward->click();
    };
    const Case cases[] = {
        {"key with LED: Cancel on page 3 after pages 1 and 2 stored", RectLed,
         [&](WizardTest& t) {
             t.OnPage<Page1>(NormalKeyA);
             t.OnPage<Page2>(powerThenNext);
             t.OnPage<Page3>([](Page3& p) { p.cmdCancel->click(); });
         },
         true, cancelled},
        {"key with LED: Back on page 3, then Cancel on page 2", RectLed,
         [&](WizardTest& t) {
             t.OnPage<Page1>(NormalKeyA);
             t.OnPage<Page2>([&](Page2& p) {
                 powerThenNext(p);
                 EXPECT_TRUE(p.isVisible());
                 p.cmdCancel->click();
             });
             // Queued last but run in the middle: it answers while powerThenNext on page 2 is
             // still waiting, and its Back lets the page 2 handler go on to Cancel.
             t.OnPage<Page3>([](Page3& p) { p.cmdBack->click(); });
         },
         true, cancelled},
        {"key with LED: Back on page 2, Next again goes on without rewriting, OK", RectLed,
         [&](WizardTest& t) {
             t.OnPage<Page1>([](Page1& p) {
                 NormalKeyA(p);
                 EXPECT_TRUE(p.isVisible());
                 // Next has stored the definition, so the page counts as unchanged after Back. The
                 // second Next then goes on without building the codes again.
                 EXPECT_FALSE(p.KeyDefinitionChanged());
                 p.cmdForward->click();
             });
             // Page 2 comes up twice on this path. The first handler goes back to page 1, the
             // second answers after page 1's second Next.
             t.OnPage<Page2>([](Page2& p) { p.cmdBack->click(); });
             t.OnPage<Page2>(powerThenNext);
             t.OnPage<Page3>([](Page3& p) { p.cmdOK->click(); });
         },
         false, confirmed},
        {"LED: Back on page 3, then Back on the first page ends the wizard as Cancel", Led,
         [&](WizardTest& t) {
             t.OnPage<Page2>([&](Page2& p) {
                 powerThenNext(p);
                 // For an LED page 2 is the first page, so Back has nowhere to go and ends the
                 // wizard with the same result as Cancel.
                 p.cmdBack->click();
             });
             t.OnPage<Page3>([](Page3& p) { p.cmdBack->click(); });
         },
         true, cancelled},
        {"LED: OK keeps the function", Led,
         [&](WizardTest& t) {
             t.OnPage<Page2>(powerThenNext);
             t.OnPage<Page3>([](Page3& p) { p.cmdOK->click(); });
         },
         false, confirmed},
        {"key without LED: Back on page 3, then Cancel on page 1", Rect,
         [&](WizardTest& t) {
             t.OnPage<Page1>([](Page1& p) {
                 NormalKeyA(p);
                 p.cmdCancel->click();
             });
             t.OnPage<Page3>([](Page3& p) { p.cmdBack->click(); });
         },
         true, cancelled},
        {"key without LED: OK", Rect,
         [&](WizardTest& t) {
             t.OnPage<Page1>(NormalKeyA);
             t.OnPage<Page3>([](Page3& p) { p.cmdOK->click(); });
         },
         false, confirmed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        ClearPanel();
        ctlTAVBaseElement& element = NewElement(c.type);
        const udtZukBaseElement_ScanCodeInfo before = element.ZukBaseElementScanCodeBuffer();
        // Just queues the handlers; the pages appear in OpenWizard on the next line.
        c.script(*this);
        OpenWizard(element);

        EXPECT_TRUE(script->drained());
        EXPECT_EQ(script->unanswered(), 0);
        EXPECT_EQ(events, c.events);
        EXPECT_FALSE(EditingState().gblnButtonWizardBack);
        if (c.restored) {
            EXPECT_EQ(element.ZukBaseElementScanCodeBuffer(), before);
            // The element was new and undefined, so restoring it also means that it carries no
            // mark.
            EXPECT_FALSE(element.Parts().linOK);
            continue;
        }
        // Led has no key codes, so its press string must stay empty. Led and RectLed are the types
        // used here that carry an LED function.
        const bool hasKey = c.type != Led;
        const bool hasLed = c.type == Led || c.type == RectLed;
        EXPECT_EQ(element.PressKeyDefLayer4(), hasKey ? Entry("a", true, true) : QString());
        const Layers power = {PowerLed, PowerLed, PowerLed, PowerLed};
        EXPECT_EQ(LayersOf(element), hasLed ? power : NoLed);
        EXPECT_TRUE(element.Parts().linOK);
    }
}

// Follows the window position through three runs: stored and moved, stored off the screen, and an
// LED with a fresh editing state.
TEST_F(WizardPages23Test, PagesOpenWhereTheWizardIsAndTheLastPositionIsKept) {
    // Stored at 15 units per pixel: top 1500 and left 3000 put page 1 at (200, 100).
    SetUserParameter("ConfigDialogTop", "1500");
    SetUserParameter("ConfigDialogLeft", "3000");
    ctlTAVBaseElement& element = NewElement(RectLed);
    QPoint page1At, page2At, page3At;
    OnPage<Page1>([&](Page1& p) {
        page1At = p.pos();
        // Pages 2 and 3 must open at this new place, and it is stored at the end as 120 * 15 =
        // 1800 for the top and 150 * 15 = 2250 for the left.
        p.move(150, 120);
        p.cmdForward->click();
    });
    OnPage<Page2>([&](Page2& p) {
        page2At = p.pos();
        p.cmdForward->click();
    });
    OnPage<Page3>([&](Page3& p) {
        page3At = p.pos();
        p.cmdOK->click();
    });
    OpenWizard(element);
    EXPECT_EQ(page1At, QPoint(200, 100));
    EXPECT_EQ(page2At, QPoint(150, 120));
    EXPECT_EQ(page3At, QPoint(150, 120));
    EXPECT_EQ(UserParameter("ConfigDialogTop"), QStringLiteral("1800"));
    EXPECT_EQ(UserParameter("ConfigDialogLeft"), QStringLiteral("2250"));

    // A place stored for a screen that is gone is brought back onto the screen.
    SetUserParameter("ConfigDialogTop", "999999");
    SetUserParameter("ConfigDialogLeft", "-999999");
    OnPage<Page1>([&](Page1& p) {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The whole page has to fit on the screen, not just its corner.
        EXPECT_TRUE(screen.contains(QRect(p.pos(), p.size()))) << p.pos().x() << "," << p.pos().y();
        p.cmdCancel->click();
    });
    OpenWizard(element);

    // An LED starts on page 2 where the wizard was last in this process: nowhere yet, so at the
    // screen's corner.
    ResetEditingState();
    ctlTAVBaseElement& led = NewElement(Led);
    OnPage<Page2>([&](Page2& p) {
        page2At = p.pos();
        p.cmdCancel->click();
    });
    OpenWizard(led);
    EXPECT_EQ(page2At, QPoint(0, 0));
    EXPECT_TRUE(script->drained());
}

// Collects the help file opened last after each request: F1 on the three pages and a click on the
// limitations label of page 1. Each page has a topic of its own.
TEST_F(WizardPages23Test, HelpOpensThePagesTopics) {
    ctlTAVBaseElement& element = NewElement(RectLed);
    const auto lastTopic = [&]() -> QString {
        return launched->opened().empty() ? QString() : launched->opened().back().fileName();
    };
    std::vector<QString> topics;
    std::size_t openedWhileCapturing = 0;
    OnPage<Page1>([&](Page1& p) {
        Activate(p);
        QTest::keyClick(&p, Qt::Key_F1);
        topics.push_back(lastTopic());
        QTest::mouseClick(p.labLimitations, Qt::LeftButton);
        topics.push_back(lastTopic());
        // From here F1 belongs to the capture and must not open the help.
        QTest::keyClick(p.txtScanCodes, Qt::Key_Return);
        const std::size_t before = launched->opened().size();
        QTest::keyClick(&p, Qt::Key_F1);
        // Counted rather than read from lastTopic, which would give the earlier topic again
        // whether or not the help had opened.
        openedWhileCapturing = launched->opened().size() - before;
        p.cmdForward->click();
    });
    OnPage<Page2>([&](Page2& p) {
        Activate(p);
        QTest::keyClick(&p, Qt::Key_F1);
        topics.push_back(lastTopic());
        p.cmdForward->click();
    });
    OnPage<Page3>([&](Page3& p) {
        Activate(p);
        // Here F1 goes to the focused OK button instead of the page itself, so the help must also
        // answer when a control of the page has the focus.
        p.cmdOK->setFocus();
        QTest::keyClick(p.cmdOK, Qt::Key_F1);
        topics.push_back(lastTopic());
        p.cmdOK->click();
    });
    OpenWizard(element);
    EXPECT_EQ(topics, (std::vector<QString>{"2001.html", "1002.html", "2002.html", "2003.html"}));
    EXPECT_EQ(openedWhileCapturing, 0u);
}

} // namespace
} // namespace tav::element::test

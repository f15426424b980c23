// The element properties box: the image, title and number lines of each element kind.
#include "wizardtestsupport.h"

#include "wizard/propertiesbutton.h"

#include <QLabel>
#include <QTabWidget>

#include <functional>

namespace tav::element::test {
namespace {

using Line = std::pair<QString, QString>;

// Reads a line as shown from isHidden, which reports only the widget's own hide state, so the
// result does not depend on whether the box itself is on screen. The checks inside are non-fatal:
// a mismatch is reported with its line index and the remaining lines are still collected.
std::vector<Line> shownLines(const frmPropertiesButton& box) {
    std::vector<Line> lines;
    for (int i = 0; i < frmPropertiesButton::LineCount; ++i) {
        const bool shown = !box.labNumberDescription[i]->isHidden();
        EXPECT_EQ(shown, !box.labHardwareNumber[i]->isHidden()) << "line " << i;
        if (shown) {
            // Lines fill from the top without gaps.
            EXPECT_EQ(static_cast<int>(lines.size()), i);
            lines.emplace_back(box.labNumberDescription[i]->text(),
                               box.labHardwareNumber[i]->text());
        }
    }
    return lines;
}

using PropertiesBoxTest = WizardTest;

// Runs one table of cases through the real dialog: each case makes a fresh element, stores its
// numbers, opens the box and compares everything it displays.
TEST_F(PropertiesBoxTest, ShowsTheHardwareNumbersOfEachKind) {
    struct Case {
        const char* name;
        std::int32_t type;
        std::function<void(ctlTAVBaseElement&)> numbers;
        QString image, title;
        std::vector<Line> lines;
    };
    // Both lambdas return a setter that runs later, inside the loop, so the numbers are captured
    // by copy; references to these parameters would dangle by then.
    const auto buttonAndLed = [](std::int32_t button, std::int32_t led) {
        return [=](ctlTAVBaseElement& e) {
            e.setHardwareNumberButton(button);
            e.setHardwareNumberLed(led);
        };
    };
    // LED numbers are stored doubled compared with what the box shows: 6 gives 3, 7 gives 3.5 and
    // so 4, 5 gives 2.5 and so 2, and -1 gives -0.5 and so 0. The button number is shown
    // unchanged, and a plain LED or plain key ignores the number of the other part.
    const Case cases[] = {
        {"key with LED: the LED number halved",
         OvalLed,
         buttonAndLed(12, 6),
         "BUTTON",
         "Key with LED",
         {{"Key number:", "12"}, {"LED number:", "3"}}},
        {"LED: a half goes to the even neighbour (up)",
         Led,
         buttonAndLed(1, 7),
         "LED",
         "LED",
         {{"Number:", "4"}}},
        {"LED: a half goes to the even neighbour (down)",
         Led,
         buttonAndLed(1, 5),
         "LED",
         "LED",
         {{"Number:", "2"}}},
        {"LED without a number", Led, buttonAndLed(1, -1), "LED", "LED", {{"Number:", "0"}}},
        {"key without LED", Rect, buttonAndLed(5, 8), "BUTTON", "Key", {{"Number:", "5"}}},
        {"key switch: positions without a key number leave no gap",
         Key,
         [](ctlTAVBaseElement& e) {
             e.setHardwareNumberKey(40);
             e.setHardwareNumberKey2(41);
         },
         "KEYSWITCH",
         "Key switch",
         {{"Switch position 1:", "40"}, {"Switch position 3:", "41"}}},
        {"oval key switch with all eight positions",
         OvalKeySwitch,
         [](ctlTAVBaseElement& e) {
             e.setHardwareNumberKey(10);
             // The index is one behind the caption: n = 1 stores 11 and appears as "Switch
             // position 2", n = 7 stores 17 and appears as "Switch position 8".
             for (int n = 1; n <= 7; ++n) {
                 e.setHardwareNumberKeyN(n, 10 + n);
             }
         },
         "KEYSWITCH",
         "Key switch",
         {{"Switch position 1:", "10"},
          {"Switch position 2:", "11"},
          {"Switch position 3:", "12"},
          {"Switch position 4:", "13"},
          {"Switch position 5:", "14"},
          {"Switch position 6:", "15"},
          {"Switch position 7:", "16"},
          {"Switch position 8:", "17"}}},
        {"an element without a kind", 0, buttonAndLed(3, 4), "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctlTAVBaseElement& element = NewElement(c.type);
        c.numbers(element);
        // Copied after the numbers are set and compared once the box has closed, which proves that
        // showing the properties changes nothing in the element.
        const udtZukBaseElement_ScanCodeInfo before = element.ZukBaseElementScanCodeBuffer();
        // The expectations sit in an action that runs only when the box appears, so without this
        // flag a box that never opened would pass unnoticed.
        bool seen = false;
        OnPage<frmPropertiesButton>([&](frmPropertiesButton& box) {
            seen = true;
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Properties of the element"));
            EXPECT_EQ(box.SSTab1->tabText(0), QStringLiteral("Hardware numbers"));
            EXPECT_EQ(box.ImageKey(), c.image);
            EXPECT_EQ(box.imgProperty->pixmap().isNull(), c.image.isEmpty());
            EXPECT_EQ(box.labTitel->text(), c.title);
            EXPECT_EQ(shownLines(box), c.lines);
            box.close();
        });
        element.OpenPropertiesDialog();
        EXPECT_TRUE(seen);
        EXPECT_EQ(element.ZukBaseElementScanCodeBuffer(), before);
    }
}

TEST_F(PropertiesBoxTest, LedNumbersAreHalvedWithHalvesToEven) {
    // Negative and extreme values round the same way: -3 gives -1.5 and so -2, -4 gives exactly
    // -2, and 2147483647 gives 1073741823.5, whose even neighbour is 1073741824.
    const std::pair<int, int> cases[] = {{0, 0},  {6, 3},   {7, 4},   {5, 2},
                                         {-1, 0}, {-3, -2}, {-4, -2}, {2147483647, 1073741824}};
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(frmPropertiesButton::ShownLedNumber(stored), shown) << stored;
    }
}

} // namespace
} // namespace tav::element::test

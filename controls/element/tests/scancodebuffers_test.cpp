// Code sequences and display strings: the byte rules of a sequence, appending and removing
// groups, the per-layer budget, the display-string entries, and the operations that work on the
// open dialog's current cell or the wizard page. Expected bytes are written out as the byte
// examples and tables of the sequences' rules give them.
#include "element/ctltavbaseelement.h"
#include "element/scancodebuffers.h"

#include "elementtestsupport.h"

#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace tav::element::test {
namespace {

// In the expected texts, code type 0 puts both marks on an entry, type 1 only M and type 2 only B.
const QString M = QStringLiteral("\u2039"); // make mark, character 139
const QString B = QStringLiteral("\u203A"); // break mark, character 155

// Widens the bytes to int so that they compare with the expected lists and print as plain numbers
// in a failure.
std::vector<int> codeBytes(const udtZukBaseElement_ZUK_SCANCODE& s) {
    std::vector<int> bytes;
    for (const auto b : s.CodeBytes()) {
        bytes.push_back(b);
    }
    return bytes;
}

// Index 0 is a leading byte and is not counted as a code, whatever it holds: {0x00, 0x14, 0x21,
// 0xFF} with NextValue 3 gives 0x14 and 0x21. From index 1 on, only 0xFF is left out, so several
// groups come back as one run of codes without their borders.
TEST(CodeSequence, CodeBytesAreTheNonSeparatorsBeforeNextValue) {
    struct Case {
        const char* what;
        udtZukBaseElement_ZUK_SCANCODE sequence;
        std::vector<int> expected;
    };
    // Indices 1 to 88 are 88 places. The first holds 0x1C and the other 87 hold the fill byte
    // 0x00, which counts as a code because only 0xFF separates.
    std::vector<int> pastEnd(88, 0x00);
    pastEnd[0] = 0x1C;
    const std::vector<Case> cases = {
        {"empty, whatever the bytes hold", Sequence({0xFF, 0x12, 0x34, 0xFF}, 0), {}},
        {"one group", Sequence({0xFF, 0x12, 0xFF}, 2), {0x12}},
        {"two groups",
         Sequence({0xFF, 0x12, 0x34, 0xFF, 0xF0, 0x12, 0xFF}, 6),
         {0x12, 0x34, 0xF0, 0x12}},
        {"wizard shape (leading 0x00)", Sequence({0x00, 0x14, 0x21, 0xFF}, 3, 0), {0x14, 0x21}},
        {"only separators", Sequence({0xFF, 0xFF, 0xFF, 0xFF}, 3), {}},
        {"NextValue past the end reads to the end", Sequence({0xFF, 0x1C}, 500, 0x00), pastEnd},
        {"negative NextValue", Sequence({0xFF, 0x1C, 0xFF}, -3), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codeBytes(c.sequence), c.expected);
        EXPECT_EQ(c.sequence.CodeByteCount(), static_cast<int>(c.expected.size()));
    }
}

// The first 45 places, 0 to 44, are separators and the remaining 44 are zeros. With NextValue at 0
// none of them is read as a code.
TEST(CodeSequence, NewElementHoldsSeparatorsThenZeros) {
    const auto s = udtZukBaseElement_ZUK_SCANCODE::NewElementSequence();
    for (int i = 0; i < 89; ++i) {
        EXPECT_EQ(s.Value[static_cast<std::size_t>(i)], i <= 44 ? 0xFF : 0x00) << i;
    }
    EXPECT_EQ(s.NextValue, 0);
    EXPECT_TRUE(s.CodeBytes().empty());
}

// NextValue stands on the last separator, and a new group starts one place behind it. Appending
// 0x32, 0xF0, 0x32 to {0xFF, 0x1C, 0xFF} fills indices 3 to 5, closes the group at index 6 and
// leaves NextValue at 6. Code type 0 stores make and then break bytes, 1 only make, 2 only break.
// An empty array still writes its closing separator.
TEST(AppendScanCodeGroup, AppendsOneGroupClosedByOneSeparator) {
    struct Case {
        const char* what;
        udtZukBaseElement_ZUK_SCANCODE start;
        std::vector<std::int32_t> make;
        std::vector<std::int32_t> brk;
        std::int32_t codeType;
        std::vector<int> expected; // Value[0 .. NextValue]
    };
    const std::vector<Case> cases = {
        {"make and break of Ctrl+Alt+Del",
         Sequence({0xFF}, 0),
         {0x14, 0x11, 0xE0, 0x71},
         {0xE0, 0xF0, 0x71, 0xF0, 0x11, 0xF0, 0x14},
         0,
         {0xFF, 0x14, 0x11, 0xE0, 0x71, 0xE0, 0xF0, 0x71, 0xF0, 0x11, 0xF0, 0x14, 0xFF}},
        {"make only with an empty make array",
         Sequence({0xFF}, 0),
         {},
         {0xF0, 0x1C},
         1,
         {0xFF, 0xFF}},
        {"break only with an empty break array", Sequence({0xFF}, 0), {0x1C}, {}, 2, {0xFF, 0xFF}},
        {"a make byte 255 is never stored",
         Sequence({0xFF}, 0),
         {0x1C, 0xFF, 0x32},
         {},
         1,
         {0xFF, 0x1C, 0x32, 0xFF}},
        {"break only", Sequence({0xFF}, 0), {0x1C}, {0xF0, 0x1C}, 2, {0xFF, 0xF0, 0x1C, 0xFF}},
        {"behind an existing group",
         Sequence({0xFF, 0x1C, 0xFF}, 2),
         {0x32},
         {0xF0, 0x32},
         0,
         {0xFF, 0x1C, 0xFF, 0x32, 0xF0, 0x32, 0xFF}},
        {"wizard shape",
         Sequence({0x00}, 0, 0x00),
         {0x1C},
         {0xF0, 0x1C},
         0,
         {0x00, 0x1C, 0xF0, 0x1C, 0xFF}},
        {"an unknown code type adds nothing",
         Sequence({0xFF, 0x1C, 0xFF}, 2),
         {0x32},
         {},
         7,
         {0xFF, 0x1C, 0xFF}},
        {"code type 3 without an open dialog takes the break bytes",
         Sequence({0xFF}, 0),
         {0x1C},
         {0xF0, 0x1C},
         3,
         {0xFF, 0xF0, 0x1C, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = c.start;
        // The result is true even for code type 7, which adds nothing, so true means that the call
        // was not refused, not that bytes were stored.
        EXPECT_TRUE(AppendScanCodeGroup(s, c.make, static_cast<std::int32_t>(c.make.size()), c.brk,
                                        static_cast<std::int32_t>(c.brk.size()), c.codeType));
        // The list has NextValue + 1 entries, so comparing it checks the new NextValue along with
        // the bytes.
        EXPECT_EQ(UpToNextValue(s), c.expected);
    }
}

TEST(AppendScanCodeGroup, RefusesWholeWhatWouldPassTheLastPlace) {
    // 80 places used: a group of 7 bytes and its separator end exactly at index 88.
    auto nearlyFull = Sequence({0xFF}, 80, 0x1C);
    // The fill byte 0x1C occupies indices 1 to 79, and this separator closes them as one group.
    // Seven more codes take 81 to 87 and their separator takes 88; an eighth would push the
    // separator to 89.
    nearlyFull.Value[80] = 0xFF;
    const std::vector<std::int32_t> seven(7, 0x1C);
    const std::vector<std::int32_t> eight(8, 0x1C);
    struct Case {
        const char* what;
        std::vector<std::int32_t> make;
        std::int32_t makeCount;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"ends at index 88", seven, 7, true},
        {"would pass index 88", eight, 8, false},
        {"a value above 0xFF", {0x1C, 0x100}, 2, false},
        {"a negative value", {-1}, 1, false},
        {"a count beyond the array", {0x1C}, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = nearlyFull;
        EXPECT_EQ(AppendScanCodeGroup(s, c.make, c.makeCount, {}, 0, 1), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(s.NextValue, 88);
            EXPECT_EQ(s.Value[88], 0xFF);
        } else {
            // A refusal leaves the whole sequence as it was. In {0x1C, 0x100} the first value is
            // valid, yet it must not remain behind when the second is rejected.
            EXPECT_EQ(s, nearlyFull);
        }
    }
}

// A layer whose press and release sequences hold `press` and `release` code bytes in one group
// each, behind the leading byte `lead`.
udtZukBaseElement_ScanCodeInfo layerHolding(int press, int release, int lead) {
    // A group of count codes occupies indices 1 to count, with its separator at count + 1, so
    // count may be at most 87 here. With a count of 0 the sequence keeps the default NextValue.
    const auto sequence = [lead](int count) {
        udtZukBaseElement_ZUK_SCANCODE s;
        s.Value.fill(static_cast<std::uint8_t>(lead));
        s.Value[0] = static_cast<std::uint8_t>(lead);
        if (count > 0) {
            for (int i = 1; i <= count; ++i) {
                s.Value[static_cast<std::size_t>(i)] = 0x1C;
            }
            s.Value[static_cast<std::size_t>(count + 1)] = 0xFF;
            s.NextValue = count + 1;
        }
        return s;
    };
    udtZukBaseElement_ScanCodeInfo record;
    // Only layer 2 is filled, so the budget cases have to ask about layer 2.
    record.strLayer2PressScanCode = sequence(press);
    record.strLayer2ReleaseScanCode = sequence(release);
    return record;
}

// The call fits when press codes, release codes and the added codes together do not exceed the
// limit: 10 + 10 + 2 fits into 22, 10 + 10 + 3 does not. Separators cost nothing, and neither does
// the leading byte, so the cases with lead 0xFF and 0x00 follow the same sum.
TEST(ScanCodesFit, PressAndReleaseOfOneLayerShareTheBudget) {
    struct Case {
        int press, release, lead, limit, add;
        bool fits;
    };
    const std::vector<Case> cases = {
        {0, 0, 0xFF, 43, 43, true},   {0, 0, 0xFF, 43, 44, false}, {0, 0, 0xFF, 22, 22, true},
        {0, 0, 0xFF, 22, 23, false},  {20, 0, 0xFF, 22, 2, true},  {20, 0, 0xFF, 22, 3, false},
        {20, 0, 0x00, 22, 2, true},   {20, 0, 0x00, 22, 3, false}, {10, 10, 0xFF, 22, 2, true},
        {10, 10, 0x00, 22, 3, false}, {0, 22, 0xFF, 22, 0, true},  {0, 22, 0xFF, 22, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.press << "+" << c.release << " lead " << c.lead
                                        << " limit " << c.limit << " add " << c.add);
        const auto record = layerHolding(c.press, c.release, c.lead);
        EXPECT_EQ(ScanCodesFit(2, record, c.add, c.limit), c.fits);
    }
    const auto empty = layerHolding(0, 0, 0xFF);
    // Layers run from 1 to 4. Outside that range the answer is no, even when nothing is to be
    // added.
    EXPECT_FALSE(ScanCodesFit(0, empty, 0, 43));
    EXPECT_FALSE(ScanCodesFit(5, empty, 0, 43));
}

// Unlike the code count, this one includes index 0. Layer 1 gives three separators in the press
// sequence and one in the release sequence, so 4. In layer 3 the leading byte is 0x00, which
// leaves only the closing separator, and the release sequence that was not set adds none. An
// unknown layer gives 0.
TEST(CountSeparators, CountsBothSequencesFromTheLeadingByteToNextValue) {
    udtZukBaseElement_ScanCodeInfo record;
    record.strLayer1PressScanCode = Sequence({0xFF, 0x1C, 0xFF, 0x32, 0xFF}, 4);
    record.strLayer1ReleaseScanCode = Sequence({0xFF}, 0);
    record.strLayer3PressScanCode = Sequence({0x00, 0x1C, 0xFF}, 2, 0x00);
    EXPECT_EQ(CountSeparators(1, record), 4);
    EXPECT_EQ(CountSeparators(3, record), 1);
    EXPECT_EQ(CountSeparators(9, record), 0);
}

TEST(RemoveGroups, FirstAndLastGroup) {
    // RemoveFirstGroup
    auto twoGroups = Sequence({0xFF, 0x1C, 0xFF, 0x32, 0xFF}, 4, 0x00);
    // Removing 0x1C and its separator moves the rest down two places, so NextValue drops from 4 to
    // 2. The vacated places 3 and 4 are overwritten with 0xFF, so no old code remains behind
    // NextValue.
    EXPECT_TRUE(RemoveFirstGroup(twoGroups));
    EXPECT_EQ(twoGroups.NextValue, 2);
    EXPECT_EQ(UpToNextValue(twoGroups), (std::vector<int>{0xFF, 0x32, 0xFF}));
    EXPECT_EQ(twoGroups.Value[3], 0xFF);
    EXPECT_EQ(twoGroups.Value[4], 0xFF);

    auto oneGroup = Sequence({0xFF, 0x1C, 0xFF}, 2, 0x00);
    EXPECT_TRUE(RemoveFirstGroup(oneGroup));
    // Taking the only group resets the complete array to 0xFF, including the places that held the
    // fill byte 0x00.
    EXPECT_EQ(oneGroup, Sequence({}, 0, 0xFF));

    auto empty = Sequence({0xFF}, 0, 0x00);
    EXPECT_FALSE(RemoveFirstGroup(empty));
    EXPECT_EQ(empty, Sequence({0xFF}, 0, 0x00));
    // Without a closing separator up to NextValue there is no complete first group, so the call
    // reports false and changes nothing.
    auto unclosed = Sequence({0xFF, 0x1C, 0x32}, 2, 0x00);
    EXPECT_FALSE(RemoveFirstGroup(unclosed));
    EXPECT_EQ(unclosed, Sequence({0xFF, 0x1C, 0x32}, 2, 0x00));

    // RemoveLastGroup
    auto last = Sequence({0xFF, 0x1C, 0xFF, 0x32, 0xFF}, 4, 0x00);
    // NextValue goes back to the separator before the removed group, here from 4 to 2, and that
    // separator stays as the end of the group before it. The places of the removed group and its
    // own separator become 0xFF.
    RemoveLastGroup(last);
    EXPECT_EQ(last.NextValue, 2);
    EXPECT_EQ(std::vector<int>(last.Value.begin(), last.Value.begin() + 5),
              (std::vector<int>{0xFF, 0x1C, 0xFF, 0xFF, 0xFF}));

    // A wizard sequence of one group: the group goes, the start byte becomes 0xFF and
    // NextValue stays.
    auto wizard = Sequence({0x00, 0x14, 0x21, 0xFF}, 3, 0x00);
    RemoveLastGroup(wizard);
    EXPECT_EQ(wizard.NextValue, 3);
    // NextValue still spans three places, but they hold only separators, so the sequence reads as
    // empty.
    EXPECT_TRUE(wizard.CodeBytes().empty());
    EXPECT_EQ(std::vector<int>(wizard.Value.begin(), wizard.Value.begin() + 4),
              (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));
}

// A damaged project file can carry any NextValue. Every operation reads one below 0 as an empty
// sequence and one past the last index as groups that run to the end, and none of them touches a
// byte outside the sequence.
TEST(RemoveGroups, DamagedNextValueIsReadTheSameSafeWayByEveryOperation) {
    const std::int32_t group[] = {0x1C};
    for (const int next : {std::numeric_limits<std::int32_t>::min(), -2, -1}) {
        SCOPED_TRACE(next);
        const auto damaged = Sequence({0xFF, 0x1C, 0xFF, 0x32, 0xFF}, next, 0x00);
        EXPECT_TRUE(damaged.CodeBytes().empty());
        udtZukBaseElement_ScanCodeInfo record;
        record.strLayer1PressScanCode = damaged;
        record.strLayer1ReleaseScanCode = Sequence({0xFF}, 0, 0x00);
        EXPECT_EQ(CountSeparators(1, record), 2); // the two leading bytes
        auto s = damaged;
        EXPECT_FALSE(RemoveFirstGroup(s));
        EXPECT_EQ(s, damaged);
        RemoveLastGroup(s);
        EXPECT_EQ(s, damaged);
        // An append to a sequence with a negative NextValue starts over at index 1 and overwrites
        // the stale bytes there, which also brings NextValue back into range.
        EXPECT_TRUE(AppendScanCodeGroup(s, group, 1, {}, 0, CodeTypeMakeOnly));
        EXPECT_EQ(s.NextValue, 2);
        EXPECT_EQ(UpToNextValue(s), (std::vector<int>{0xFF, 0x1C, 0xFF}));
    }
    for (const int next : {89, 500, std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(next);
        const auto damaged = Sequence({0xFF, 0x1C, 0xFF, 0x32}, next, 0x00);
        EXPECT_EQ(damaged.CodeByteCount(), 87); // indices 1 to 88 but the one separator
        udtZukBaseElement_ScanCodeInfo record;
        record.strLayer1PressScanCode = damaged;
        record.strLayer1ReleaseScanCode = Sequence({0xFF}, 0, 0x00);
        // The press sequence has separators at indices 0 and 2, and the release sequence has its
        // leading one.
        EXPECT_EQ(CountSeparators(1, record), 3);

        auto last = damaged;
        RemoveLastGroup(last);
        // The last group starts at index 3 and runs unclosed to index 88. Removing it wipes that
        // whole stretch to 0xFF and puts NextValue on the separator at index 2.
        EXPECT_EQ(last, Sequence({0xFF, 0x1C, 0xFF}, 2, 0xFF));

        auto first = damaged;
        EXPECT_TRUE(RemoveFirstGroup(first));
        // The end counts as index 88, and the removed code and separator take two places, giving
        // 86. That place now holds a separator although the byte at 88 was 0x00, so the group that
        // ran to the end is closed afterwards.
        EXPECT_EQ(first.NextValue, 86);
        EXPECT_EQ(first.Value[0], 0xFF);
        EXPECT_EQ(first.Value[1], 0x32);
        EXPECT_EQ(first.Value[86], 0xFF);

        auto full = damaged;
        // Reading to the end means that index 88 is in use, so there is no room even for a single
        // code.
        EXPECT_FALSE(AppendScanCodeGroup(full, group, 1, {}, 0, CodeTypeMakeOnly));
        EXPECT_EQ(full, damaged);
    }
}

TEST(DisplayStrings, MarksEntriesAndCutting) {
    // The marks are characters 139 and 155 of the ANSI code page.
    EXPECT_EQ(QChar(MakeMark), QChar(cp1252::toUnicode(139)));
    EXPECT_EQ(QChar(BreakMark), QChar(cp1252::toUnicode(155)));

    EXPECT_EQ(KeyStringEntry("a", 0), "[a" + M + B + "]");
    EXPECT_EQ(KeyStringEntry("Ctrl Left+c", 1), "[Ctrl Left+c" + M + "]");
    EXPECT_EQ(KeyStringEntry("x", 2), "[x" + B + "]");
    // Square brackets delimit entries in a cell's text. Those inside a key name become
    // parentheses, so that the cutting functions cannot take them for the border of an entry.
    EXPECT_EQ(KeyStringEntry("[Menu] key", 0), "[(Menu) key" + M + B + "]");

    const QString a = "[a" + M + B + "]";
    const QString b = "[b" + M + "]";
    struct Case {
        QString text, after, before;
    };
    // Cutting the first entry from [a][b] leaves [b], cutting the last leaves [a]. A single entry
    // leaves nothing either way, and text without brackets is not kept but also gives an empty
    // string.
    const std::vector<Case> cases = {
        {a + b, b, a},
        {a, QString(), QString()},
        {QStringLiteral("no brackets"), QString(), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(TextAfterFirstEntry(c.text), c.after);
        EXPECT_EQ(TextBeforeLastEntry(c.text), c.before);
    }
}

// An element whose editing is open, with the key configuration dialog (or wizard page) open.
class BufferOperations : public ElementTest {
protected:
    // The first hook stands in for showing the dialog and returns true, so opening finishes
    // without a real window and the element becomes the current one that the buffer operations
    // work on. The hook must be set before OpenConfigurationDialog is called. With hpx on, a
    // layer's budget is 22 code bytes; with it off, 43.
    void openEditing(bool hpx) {
        element = std::make_unique<ctlTAVBaseElement>();
        element->InitProperties();
        element->setElementType(Rect);
        element->setHPXEnabled(hpx);
        SetElementDialogHooks({[](ctlTAVBaseElement&, QWidget*) { return true; }, {}, {}});
        element->OpenConfigurationDialog();
        ASSERT_EQ(EditingState().gctlActualBaseElement.data(), element.get());
    }

    // Returns a copy, so a record kept before an operation can be compared with the state after
    // it.
    udtZukBaseElement_ScanCodeInfo record() const {
        return element->ZukBaseElementScanCodeBuffer();
    }

    // As a fixture member the element is destroyed after TearDown, so the editing state is reset
    // while the element still exists.
    std::unique_ptr<ctlTAVBaseElement> element;
};

// The grid row is the layer; column 1 is its press sequence and column 2 its release sequence.
// AddScanCodes returns 0 when done and 1 when refused. A last argument of 0 selects the dialog, 2
// the wizard page.
TEST_F(BufferOperations, DialogAppendHonoursTheBudgetAndTheCurrentCell) {
    openEditing(true);
    FakeConfigurationDialog dialog;
    const std::vector<std::int32_t> eleven(11, 0x1C);
    const std::vector<std::int32_t> twelve(12, 0x1C);

    // Exactly 22 bytes fit (press and release together), a 23rd does not.
    dialog.row = 2;
    dialog.column = 1;
    EXPECT_EQ(AddScanCodes(eleven, 11, eleven, 11, 0, 0, 0), 0);
    EXPECT_EQ(record().strLayer2PressScanCode.CodeByteCount(), 22);
    // Make and break bytes form one group at indices 1 to 22, so the separator lies at 23.
    EXPECT_EQ(record().strLayer2PressScanCode.NextValue, 23);
    const auto full = record();
    dialog.column = 2;
    // The release sequence is still empty, but the press sequence has used up the layer's 22
    // bytes, so a single code is refused.
    EXPECT_EQ(AddScanCodes(eleven, 1, {}, 0, 1, 0, 0), 1);
    EXPECT_EQ(record(), full);

    // Another layer has its own budget; the release column appends to the release sequence.
    dialog.row = 3;
    EXPECT_EQ(AddScanCodes(eleven, 11, twelve, 11, 2, 0, 0), 0);
    EXPECT_EQ(UpToNextValue(record().strLayer3ReleaseScanCode),
              (std::vector<int>{0xFF, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C, 0x1C,
                                0x1C, 0xFF}));
    EXPECT_EQ(record().strLayer3PressScanCode.NextValue, 0);

    // The header row is no layer: refused; column 0 of a layer: done, nothing appended.
    dialog.row = 0;
    EXPECT_EQ(AddScanCodes(eleven, 1, {}, 0, 1, 0, 0), 1);
    dialog.row = 4;
    dialog.column = 0;
    EXPECT_EQ(AddScanCodes(eleven, 1, {}, 0, 1, 0, 0), 0);
    EXPECT_EQ(record().strLayer4PressScanCode.NextValue, 0);
    EXPECT_EQ(record().strLayer4ReleaseScanCode.NextValue, 0);
}

TEST_F(BufferOperations, DialogAppendWithoutDeviceInterfaceModeAllows43Bytes) {
    openEditing(false);
    FakeConfigurationDialog dialog;
    const std::vector<std::int32_t> codes(44, 0x1C);
    dialog.row = 1;
    dialog.column = 1;
    // The refused call must store nothing, otherwise the 43 bytes of the next call would no longer
    // fit.
    EXPECT_EQ(AddScanCodes(codes, 44, {}, 0, 1, 0, 0), 1);
    EXPECT_EQ(AddScanCodes(codes, 43, {}, 0, 1, 0, 0), 0);
    EXPECT_EQ(record().strLayer1PressScanCode.CodeByteCount(), 43);
}

// The page's key type decides where the bytes go. Types 0 and 2 put make and break bytes into one
// press group and leave release empty; types 1 and 3 split them between press and release; -1
// leaves both empty. The code type argument of 1 does not matter here, since the break bytes are
// stored as well. Sequences start with 0x00 instead of a separator, and all four layers get the
// same content.
TEST_F(BufferOperations, WizardStoreFillsEveryLayerByKeyKind) {
    openEditing(true);
    FakeWizardPage1 page;
    const std::vector<std::int32_t> make = {0x14, 0x21};
    const std::vector<std::int32_t> brk = {0xF0, 0x21, 0xF0, 0x14};
    struct Case {
        int keyType;
        std::vector<int> press, release;
    };
    const std::vector<Case> cases = {
        {0, {0x00, 0x14, 0x21, 0xF0, 0x21, 0xF0, 0x14, 0xFF}, {0x00}},
        {1, {0x00, 0x14, 0x21, 0xFF}, {0x00, 0xF0, 0x21, 0xF0, 0x14, 0xFF}},
        {2, {0x00, 0x14, 0x21, 0xF0, 0x21, 0xF0, 0x14, 0xFF}, {0x00}},
        {3, {0x00, 0x14, 0x21, 0xFF}, {0x00, 0xF0, 0x21, 0xF0, 0x14, 0xFF}},
        {-1, {0x00}, {0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyType);
        page.keyType = c.keyType;
        // The store replaces whatever was there, also more than the dialog's budget allows.
        EXPECT_EQ(AddScanCodes(std::vector<std::int32_t>(30, 0x1C), 30, {}, 0, 1, 0, 2), 0);
        EXPECT_EQ(AddScanCodes(make, 2, brk, 4, 1, 0, 2), 0);
        const auto r = record();
        for (int layer = 1; layer <= 4; ++layer) {
            EXPECT_EQ(UpToNextValue(*r.PressScanCode(layer)), c.press) << layer;
            EXPECT_EQ(UpToNextValue(*r.ReleaseScanCode(layer)), c.release) << layer;
            // The places behind the group are zeros up to the last index, not separators as after
            // a removal.
            EXPECT_EQ(r.PressScanCode(layer)->Value[88], 0x00);
        }
    }
}

TEST_F(BufferOperations, WizardStoreRefusesAGroupPastTheLastPlace) {
    openEditing(true);
    FakeWizardPage1 page;
    // Key type 0 sends both arrays into the press sequence. That makes 90 codes, while at most 87
    // fit between the leading byte and a separator at index 88.
    page.keyType = 0;
    const std::vector<std::int32_t> make = {0x1C};
    const std::vector<std::int32_t> brk = {0xF0, 0x1C};
    ASSERT_EQ(AddScanCodes(make, 1, brk, 2, 1, 0, 2), 0);
    const auto before = record();
    // 60 make and 30 break bytes cannot go into one press sequence.
    EXPECT_EQ(AddScanCodes(std::vector<std::int32_t>(60, 0x1C), 60,
                           std::vector<std::int32_t>(30, 0x1C), 30, 1, 0, 2),
              1);
    // The store replaces old codes, so it has to know that the new group fits before it clears
    // anything. Otherwise a refusal would lose the earlier assignment.
    EXPECT_EQ(record(), before);
}

// Text and codes are changed by separate calls: the text functions cut the string, and
// DeleteFirstEntry or DeleteLastEntry removes the group of the current cell. A caller must pair
// them, or the entries shown no longer match the stored groups. The test keeps the text in a local
// string for this.
TEST_F(BufferOperations, DeleteEntriesKeepTextAndGroupsInStep) {
    openEditing(true);
    FakeConfigurationDialog dialog;
    dialog.row = 1;
    dialog.column = 2;
    const std::vector<std::int32_t> a = {0x1C};
    const std::vector<std::int32_t> b = {0x32};
    ASSERT_EQ(AddScanCodes(a, 1, {}, 0, 1, 0, 0), 0);
    ASSERT_EQ(AddScanCodes(b, 1, {}, 0, 1, 0, 0), 0);
    QString cell = "[a" + M + "][b" + M + "]";
    const auto release1 = [&] { return UpToNextValue(record().strLayer1ReleaseScanCode); };

    // Delete: the first entry and the first group go together.
    cell = TextAfterFirstEntry(cell);
    DeleteFirstEntry();
    EXPECT_EQ(cell, "[b" + M + "]");
    EXPECT_EQ(release1(), (std::vector<int>{0xFF, 0x32, 0xFF}));

    // Backspace: the last entry and the last group.
    ASSERT_EQ(AddScanCodes(a, 1, {}, 0, 1, 0, 0), 0);
    cell += "[a" + M + "]";
    cell = TextBeforeLastEntry(cell);
    DeleteLastEntry();
    EXPECT_EQ(cell, "[b" + M + "]");
    EXPECT_EQ(release1(), (std::vector<int>{0xFF, 0x32, 0xFF}));

    // A cell that is no sequence changes nothing.
    const auto before = record();
    dialog.column = 0;
    DeleteFirstEntry();
    DeleteLastEntry();
    EXPECT_EQ(record(), before);
}

// The code type comes from the dialog's selection: 1 adds only the make mark, while -1, with
// nothing selected, adds only the break mark. The new entry goes behind the existing text.
TEST_F(BufferOperations, AddEntryToCurrentCellAppendsByCodeType) {
    openEditing(true);
    FakeConfigurationDialog dialog;
    dialog.row = 3;
    dialog.column = 1;
    dialog.cells[3][1] = "[a" + M + B + "]";
    dialog.codeType = 1;
    AddEntryToCurrentCell(QStringLiteral("Ctrl+Alt+[Del]"));
    EXPECT_EQ(dialog.cells[3][1], "[a" + M + B + "][Ctrl+Alt+(Del)" + M + "]");
    // The grid is disabled once for the write and enabled again afterwards. The false flag below
    // shows that the text really was written in between.
    EXPECT_EQ(dialog.gridDisabledCount, 1);
    EXPECT_FALSE(dialog.gridEnabledWhileWritingText);
    EXPECT_TRUE(dialog.gridEnabled);
    dialog.codeType = -1;
    AddEntryToCurrentCell(QStringLiteral("x"));
    EXPECT_TRUE(dialog.cells[3][1].endsWith("[x" + B + "]"));
}

// Make and break marks are counted over both cells of a row, not for each cell. Row 1 has its make
// mark in the press cell and its break mark in the release cell and passes; row 2 has a make mark
// without a partner and fails; row 4 is empty and passes.
TEST_F(BufferOperations, SyntaxCheckMarksRowsWhoseMarksDoNotBalance) {
    openEditing(true);
    FakeConfigurationDialog dialog;
    dialog.cells[1][1] = "[a" + M + "]";
    dialog.cells[1][2] = "[a" + B + "]";
    dialog.cells[2][1] = "[b" + M + "]";
    dialog.cells[3][1] = "[c" + M + B + "]";

    setUserOption("SyntaxCheck", "0");
    CheckScanCodeSyntax();
    // With the option off, the label column is not written at all, not even with the row number.
    EXPECT_EQ(dialog.cells[2][0], QString());

    setUserOption("SyntaxCheck", "1");
    CheckScanCodeSyntax();
    // A balanced row shows its number in colour 0, an unbalanced one an X in colour 255. Row 1 is
    // the first entry, hence the index row - 1 below.
    const std::vector<std::pair<QString, std::int32_t>> expected = {
        {"1", 0}, {"X", 255}, {"3", 0}, {"4", 0}};
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(dialog.cells[static_cast<std::size_t>(row)][0], expected[row - 1].first) << row;
        EXPECT_EQ(dialog.foreColors[static_cast<std::size_t>(row)][0], expected[row - 1].second)
            << row;
    }
}

// The element type decides what is taken over. Led takes the LED functions and empties the key
// texts, Oval and Rect take only the texts, OvalLed and RectLed take both, and Key takes neither
// and keeps its old values.
TEST_F(BufferOperations, ApplyKeyStringsFromTheDialogByElementType) {
    openEditing(true);
    FakeConfigurationDialog dialog;
    dialog.note = QStringLiteral("note");
    dialog.leds = {UserLed, LedNotEnabled, AlarmLed, RunLed};
    for (int layer = 1; layer <= 4; ++layer) {
        dialog.cells[static_cast<std::size_t>(layer)][1] = QStringLiteral("P%1").arg(layer);
        dialog.cells[static_cast<std::size_t>(layer)][2] = QStringLiteral("R%1").arg(layer);
    }
    struct Case {
        std::int32_t type;
        bool leds, strings, emptied;
    };
    const std::vector<Case> cases = {
        {Led, true, false, true},     {Oval, false, true, false},   {Rect, false, true, false},
        {OvalLed, true, true, false}, {RectLed, true, true, false}, {Key, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        element->setElementType(c.type);
        for (int layer = 1; layer <= 4; ++layer) {
            // Every case starts from the same values, so results of the previous type cannot pass
            // for those of the current one.
            element->setLEDTypeLayer(layer, LedNotEnabled);
            element->setPressKeyDefLayer(layer, QStringLiteral("old"));
            element->setReleaseKeyDefLayer(layer, QStringLiteral("old"));
        }
        ApplyKeyStrings(0);
        EXPECT_EQ(element->ButtonNotes(), "note");
        // The dialog's LED lists count from 0 and the layers from 1: list 0 holds UserLed for
        // layer 1, list 3 holds RunLed for layer 4.
        EXPECT_EQ(element->LEDTypeLayer(1), c.leds ? UserLed : LedNotEnabled);
        EXPECT_EQ(element->LEDTypeLayer(4), c.leds ? RunLed : LedNotEnabled);
        // Three outcomes are told apart: text from the dialog, text cleared, and the old text left
        // alone.
        const QString press4 = c.strings ? "P4" : c.emptied ? "" : "old";
        const QString release1 = c.strings ? "R1" : c.emptied ? "" : "old";
        EXPECT_EQ(element->PressKeyDefLayer(4), press4);
        EXPECT_EQ(element->ReleaseKeyDefLayer(1), release1);
    }
}

// Kind 0 writes one press entry with both marks and leaves release alone, whereas kind 2 does the
// same with the special function text but empties release. Kind 1 splits the typed key into a make
// entry and a break entry, and 3 and -1 do so with the shortcut text. Typed input with square
// brackets, as in [a], is not taken over at all, while the brackets in the shortcut text become
// parentheses.
TEST_F(BufferOperations, ApplyKeyStringsFromTheWizardByKeyKind) {
    openEditing(true);
    FakeWizardPage1 page;
    page.specialFunctionText = QStringLiteral("Reset");
    page.shortcutText = QStringLiteral("Alt [F4]");
    struct Case {
        int kind;
        QString input;
        QString press, release;
    };
    const std::vector<Case> cases = {
        {0, "Ctrl Left+c", "[Ctrl Left+c" + M + B + "]", "old"},
        {0, "", "", "old"},
        {1, "a", "[a" + M + "]", "[a" + B + "]"},
        {1, "", "", ""},
        {1, "[a]", "old", "old"},
        {2, "", "[Reset" + M + B + "]", ""},
        {3, "", "[Alt (F4)" + M + "]", "[Alt (F4)" + B + "]"},
        {-1, "", "[Alt (F4)" + M + "]", "[Alt (F4)" + B + "]"},
    };
    element->setShowDefined(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.input.toStdString());
        // The placeholder text makes a layer that was left alone distinguishable from one that was
        // emptied.
        for (int layer = 1; layer <= 4; ++layer) {
            element->setPressKeyDefLayer(layer, QStringLiteral("old"));
            element->setReleaseKeyDefLayer(layer, QStringLiteral("old"));
        }
        page.keyType = c.kind;
        page.scanCodesText = c.input;
        ApplyKeyStrings(2);
        for (int layer = 1; layer <= 4; ++layer) {
            EXPECT_EQ(element->PressKeyDefLayer(layer), c.press) << layer;
            EXPECT_EQ(element->ReleaseKeyDefLayer(layer), c.release) << layer;
        }
        // With ShowDefined on, linOK is set as soon as either text has content. Kind 0 with empty
        // input still counts as defined because release keeps its old text; only kind 1 with empty
        // input clears both and turns it off.
        EXPECT_EQ(element->Parts().linOK, !c.press.isEmpty() || !c.release.isEmpty());
    }
}

} // namespace
} // namespace tav::element::test

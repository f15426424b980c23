/*
 * Edits the scan code sequences of the element being edited, together with the key texts that
 * describe them. In a sequence each group of code bytes ends with a 0xFF separator, and NextValue
 * is the index of the last group's separator. The add and remove functions copy the element's
 * record, change a sequence through AppendScanCodeGroup, RemoveFirstGroup or RemoveLastGroup, and
 * store the record back. The dialog or wizard page in EditingState supplies the cell, key type and
 * texts. Bytes and texts are changed by separate functions, so a caller has to use both to keep
 * them in step.
 */
#include "element/scancodebuffers.h"

#include "element/ctltavbaseelement.h"
#include "element/modconstants.h"

#include "model/clsregistry.h"

#include <algorithm>
#include <vector>

namespace tav::element {

namespace {

using Sequence = udtZukBaseElement_ZUK_SCANCODE;

// The bytes one addition takes from the arrays, without its closing separator; false when an
// element is not a byte or a count exceeds its array.
bool collectGroup(std::span<const std::int32_t> codes, std::int32_t count,
                  std::vector<std::uint8_t>& group) {
    // A negative count passes this test and collects nothing. After a false result group may hold
    // part of the bytes, so callers drop it.
    if (count > static_cast<std::int64_t>(codes.size())) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t code = codes[static_cast<std::size_t>(i)];
        if (code < 0 || code > 0xFF) {
            return false;
        }
        // 0xFF separates groups and is never a code byte.
        if (code != Sequence::Separator) {
            group.push_back(static_cast<std::uint8_t>(code));
        }
    }
    return true;
}

ctlTAVBaseElement* actualElement() {
    return EditingState().gctlActualBaseElement.data();
}

Sequence* cellSequence(udtZukBaseElement_ScanCodeInfo& record, int row, int column) {
    if (column == 1) {
        return record.PressScanCode(row);
    }
    if (column == 2) {
        return record.ReleaseScanCode(row);
    }
    return nullptr;
}

int countOf(const QString& text, char16_t mark) {
    return static_cast<int>(text.count(QChar(mark)));
}

} // namespace

// Appends one group: make bytes, break bytes, then the separator. From NextValue 0, make {0x1C}
// and break {0xF0, 0x1C} fill indices 1 to 4 with 1C F0 1C FF, and NextValue becomes 4; the next
// group starts at 5. False means that nothing was written.
bool AppendScanCodeGroup(Sequence& sequence, std::span<const std::int32_t> makeCodes,
                         std::int32_t makeCount, std::span<const std::int32_t> breakCodes,
                         std::int32_t breakCount, std::int32_t codeType, std::int32_t /*unused*/) {
    if (codeType == CodeTypeFromDialog) {
        codeType = GetCodeTypeOption();
    }
    // A code type that is none of the three adds nothing and still counts as success.
    if (codeType != CodeTypeMakeAndBreak && codeType != CodeTypeMakeOnly &&
        codeType != CodeTypeBreakOnly) {
        return true;
    }
    std::vector<std::uint8_t> group;
    if (codeType != CodeTypeBreakOnly && !collectGroup(makeCodes, makeCount, group)) {
        return false;
    }
    if (codeType != CodeTypeMakeOnly && !collectGroup(breakCodes, breakCount, group)) {
        return false;
    }
    // With no code bytes collected, the separator alone is still appended as an empty group.
    group.push_back(Sequence::Separator);
    // The whole group must fit behind the last one; a sequence is never written in part.
    int next = sequence.UsableNextValue();
    if (next + static_cast<std::int64_t>(group.size()) > Sequence::LastIndex) {
        return false;
    }
    for (const std::uint8_t byte : group) {
        ++next;
        sequence.Value[static_cast<std::size_t>(next)] = byte;
    }
    sequence.NextValue = next;
    return true;
}

// Press and release share one byte limit per layer, so both are counted together; separators do
// not count.
std::int32_t CodeBytesInLayer(std::int32_t layer, const udtZukBaseElement_ScanCodeInfo& record) {
    const Sequence* press = record.PressScanCode(layer);
    const Sequence* release = record.ReleaseScanCode(layer);
    if (press == nullptr || release == nullptr) {
        return 0;
    }
    return press->CodeByteCount() + release->CodeByteCount();
}

bool ScanCodesFit(std::int32_t layer, const udtZukBaseElement_ScanCodeInfo& record,
                  std::int32_t bytesToAdd) {
    return ScanCodesFit(layer, record, bytesToAdd, EditingState().glngMaxScanCodeBytesPerLayer);
}

bool ScanCodesFit(std::int32_t layer, const udtZukBaseElement_ScanCodeInfo& record,
                  std::int32_t bytesToAdd, std::int32_t limit) {
    if (layer < 1 || layer > 4) {
        return false;
    }
    // The 64-bit sum cannot overflow. A layer that reaches the limit exactly still fits.
    return static_cast<std::int64_t>(CodeBytesInLayer(layer, record)) + bytesToAdd <= limit;
}

// Counts the separators of both sequences of a layer. Index 0 is included: with 0xFF there, FF 1C
// FF counts 2 for a single group. A layer outside 1 to 4 gives 0.
std::int32_t CountSeparators(std::int32_t layer, const udtZukBaseElement_ScanCodeInfo& record) {
    std::int32_t count = 0;
    for (const Sequence* sequence : {record.PressScanCode(layer), record.ReleaseScanCode(layer)}) {
        if (sequence == nullptr) {
            return 0;
        }
        const int last = std::min(sequence->UsableNextValue(), Sequence::LastIndex);
        for (int i = 0; i <= last; ++i) {
            count += sequence->Value[static_cast<std::size_t>(i)] == Sequence::Separator ? 1 : 0;
        }
    }
    return count;
}

// Drops the group nearest the start. FF 1C FF 32 FF with NextValue 4 has its first closing
// separator at index 2; indices 2 to 4 move to 0 to 2, the rest is reset, and FF 32 FF with
// NextValue 2 remains.
bool RemoveFirstGroup(Sequence& sequence) {
    const int next = std::min(sequence.UsableNextValue(), Sequence::LastIndex);
    int closing = 0;
    for (int i = 1; i <= next; ++i) {
        if (sequence.Value[static_cast<std::size_t>(i)] == Sequence::Separator) {
            closing = i;
            break;
        }
    }
    if (closing == 0) {
        return false;
    }
    // This was the only group: the whole array goes back to separators, and the next addition
    // starts at index 1 again.
    if (closing == next) {
        sequence.Value.fill(Sequence::Separator);
        sequence.NextValue = 0;
        return true;
    }
    // The closing separator moves along to index 0 and becomes the one in front of the remaining
    // groups. Copying upwards is right for the overlapping ranges, as the target lies below the
    // source.
    for (int j = closing; j <= next; ++j) {
        sequence.Value[static_cast<std::size_t>(j - closing)] =
            sequence.Value[static_cast<std::size_t>(j)];
    }
    const int newNext = next - closing;
    // Moving leaves old bytes behind the new end; they are overwritten so that no code byte of the
    // moved groups stays past NextValue.
    for (int k = newNext; k <= next; ++k) {
        sequence.Value[static_cast<std::size_t>(k)] = Sequence::Separator;
    }
    sequence.NextValue = newNext;
    return true;
}

// Works back from the closing separator at NextValue, turning code bytes into separators until it
// meets the separator of the group before. In FF 1C FF 32 FF with NextValue 4, index 3 is cleared
// and NextValue becomes 2. With NextValue 0 nothing changes.
void RemoveLastGroup(Sequence& sequence) {
    for (int i = sequence.UsableNextValue() - 1; i >= 0; --i) {
        auto& byte = sequence.Value[static_cast<std::size_t>(i)];
        if (byte == Sequence::Separator) {
            sequence.NextValue = i;
            return;
        }
        byte = Sequence::Separator;
    }
}

QString TextAfterFirstEntry(const QString& text) {
    const auto at = text.indexOf(u']');
    return at < 0 ? QString() : text.mid(at + 1);
}

QString TextBeforeLastEntry(const QString& text) {
    const auto at = text.lastIndexOf(u'[');
    return at < 0 ? QString() : text.left(at);
}

// Square brackets mark where an entry begins and ends, so inside a name they would mislead the two
// functions above; "a[1]" becomes "a(1)".
QString EntryName(const QString& name) {
    QString cleaned = name;
    cleaned.replace(u'[', u'(').replace(u']', u')');
    return cleaned;
}

QString KeyStringEntry(const QString& name, std::int32_t codeType) {
    QString marks;
    if (codeType == CodeTypeMakeAndBreak) {
        marks = QString(QChar(MakeMark)) + QChar(BreakMark);
    } else if (codeType == CodeTypeMakeOnly) {
        marks = QChar(MakeMark);
    } else if (codeType == CodeTypeBreakOnly) {
        marks = QChar(BreakMark);
    }
    return u'[' + EntryName(name) + marks + u']';
}

// Selection 0 is make and break, 1 is make only. Everything else, a missing dialog included,
// counts as break only.
std::int32_t GetCodeTypeOption() {
    const ConfigurationDialogAccess* dialog = EditingState().frmConfigurationDialog;
    const int selected = dialog != nullptr ? dialog->SelectedCodeType() : -1;
    if (selected == 0) {
        return CodeTypeMakeAndBreak;
    }
    if (selected == 1) {
        return CodeTypeMakeOnly;
    }
    return CodeTypeBreakOnly;
}

// Adds one group for the given owner, working on a copy of the element's record. A refused
// addition leaves the element's sequences as they were, since the changed copy is then not stored.
std::int32_t AddScanCodes(std::span<const std::int32_t> makeCodes, std::int32_t makeCount,
                          std::span<const std::int32_t> breakCodes, std::int32_t breakCount,
                          std::int32_t codeType, std::int32_t unused, std::int32_t owner) {
    ctlTAVBaseElement* element = actualElement();
    if (element == nullptr) {
        return owner == OwnerConfigurationDialog || owner == OwnerWizardPage1 ? AddScanCodesRefused
                                                                              : AddScanCodesDone;
    }
    udtZukBaseElement_ScanCodeInfo record = element->ZukBaseElementScanCodeBuffer();

    if (owner == OwnerConfigurationDialog) {
        const ConfigurationDialogAccess* dialog = EditingState().frmConfigurationDialog;
        const int layer = dialog != nullptr ? dialog->GridRow() : -1;
        const int column = dialog != nullptr ? dialog->GridColumn() : -1;
        if (!ScanCodesFit(layer, record, makeCount + breakCount)) {
            element->setZukBaseElementScanCodeBuffer(record);
            return AddScanCodesRefused;
        }
        if (Sequence* sequence = cellSequence(record, layer, column)) {
            if (!AppendScanCodeGroup(*sequence, makeCodes, makeCount, breakCodes, breakCount,
                                     codeType, unused)) {
                return AddScanCodesRefused;
            }
        }
        element->setZukBaseElementScanCodeBuffer(record);
        return AddScanCodesDone;
    }

    if (owner == OwnerWizardPage1) {
        // The wizard replaces what the key had: all eight sequences start as new wizard sequences,
        // and a key type not handled below stores them that way.
        for (int layer = 1; layer <= 4; ++layer) {
            *record.PressScanCode(layer) = Sequence::WizardSequence();
            *record.ReleaseScanCode(layer) = Sequence::WizardSequence();
        }
        const WizardPage1Access* page = EditingState().frmButtonWizardPage1;
        const int kind = page != nullptr ? page->SelectedKeyType() : -1;
        bool fits = true;
        for (int layer = 1; layer <= 4 && fits; ++layer) {
            // For these types the press sequence takes make and break bytes, and the release
            // sequence gets no group. The types below split them: make on press, break on release.
            if (kind == NormalKey || kind == IPCFunction) {
                fits = AppendScanCodeGroup(*record.PressScanCode(layer), makeCodes, makeCount,
                                           breakCodes, breakCount, CodeTypeMakeAndBreak);
            } else if (kind == TipKey || kind == WindowsShortCut) {
                fits = AppendScanCodeGroup(*record.PressScanCode(layer), makeCodes, makeCount,
                                           breakCodes, breakCount, CodeTypeMakeOnly) &&
                       AppendScanCodeGroup(*record.ReleaseScanCode(layer), makeCodes, makeCount,
                                           breakCodes, breakCount, CodeTypeBreakOnly);
            }
        }
        // Some layers may already hold the group in the copy; leaving without storing it makes the
        // change apply to all layers or none.
        if (!fits) {
            return AddScanCodesRefused;
        }
        element->setZukBaseElementScanCodeBuffer(record);
        return AddScanCodesDone;
    }

    element->setZukBaseElementScanCodeBuffer(record);
    return AddScanCodesDone;
}

namespace {

// Runs remove on the sequence of the selected grid cell and stores the record back. Rows 1 to 4
// and columns 1 and 2 are checked first, so cellSequence cannot return null when it is
// dereferenced.
template <typename Remove> void removeInCurrentCell(Remove remove) {
    ctlTAVBaseElement* element = actualElement();
    const ConfigurationDialogAccess* dialog = EditingState().frmConfigurationDialog;
    if (element == nullptr || dialog == nullptr) {
        return;
    }
    const int row = dialog->GridRow();
    const int column = dialog->GridColumn();
    if (row < 1 || row > 4 || (column != 1 && column != 2)) {
        return;
    }
    udtZukBaseElement_ScanCodeInfo record = element->ZukBaseElementScanCodeBuffer();
    remove(*cellSequence(record, row, column));
    element->setZukBaseElementScanCodeBuffer(record);
}

} // namespace

void DeleteFirstEntry() {
    removeInCurrentCell([](Sequence& sequence) { RemoveFirstGroup(sequence); });
}

void DeleteLastEntry() {
    removeInCurrentCell([](Sequence& sequence) { RemoveLastGroup(sequence); });
}

void AddEntryToCurrentCell(const QString& name) {
    ConfigurationDialogAccess* dialog = EditingState().frmConfigurationDialog;
    if (dialog == nullptr) {
        return;
    }
    dialog->SetGridEnabled(false);
    const int row = dialog->GridRow();
    const int column = dialog->GridColumn();
    dialog->SetCellText(row, column,
                        dialog->CellText(row, column) + KeyStringEntry(name, GetCodeTypeOption()));
    dialog->SetGridEnabled(true);
}

// Compares the make and break marks of each row when the user's option asks for it. Press and
// release cells are counted together, so a make in column 1 and its break in column 2 balance.
// Only the numbers are compared, not which entry they belong to. An unbalanced row shows X in
// place of its number.
void CheckScanCodeSyntax() {
    ConfigurationDialogAccess* dialog = EditingState().frmConfigurationDialog;
    if (dialog == nullptr ||
        !model::clsRegistry().LoadTavoraUserSpecificOption(model::enumSyntaxCheck)) {
        return;
    }
    for (int row = 1; row < dialog->GridRows(); ++row) {
        const QString both = dialog->CellText(row, 1) + dialog->CellText(row, 2);
        const bool balanced = countOf(both, MakeMark) == countOf(both, BreakMark);
        dialog->SetCellForeColor(row, 0, balanced ? 0 : 255);
        dialog->SetCellText(row, 0, balanced ? QString::number(row) : QStringLiteral("X"));
    }
}

// Copies key texts from the dialog or wizard page to the element. Whatever the owner, and even
// without an element, UpdateDefinedMark runs at the end.
void ApplyKeyStrings(std::int32_t owner) {
    ctlTAVBaseElement* element = actualElement();
    if (element != nullptr && owner == OwnerConfigurationDialog) {
        if (const ConfigurationDialogAccess* dialog = EditingState().frmConfigurationDialog) {
            element->setButtonNotes(dialog->NoteText());
            const auto ledFunctions = [&] {
                for (int list = 0; list < 4; ++list) {
                    element->setLEDTypeLayer(list + 1, dialog->ShownLedFunction(list));
                }
            };
            const auto keyStrings = [&] {
                for (int layer = 1; layer <= 4; ++layer) {
                    element->setPressKeyDefLayer(layer, dialog->CellText(layer, 1));
                }
                for (int layer = 1; layer <= 4; ++layer) {
                    element->setReleaseKeyDefLayer(layer, dialog->CellText(layer, 2));
                }
            };
            // The element type decides what is copied: a plain LED takes LED functions and loses
            // its key texts, a plain key takes only key texts, and the combined types take both.
            // Other types get just the note.
            switch (element->ElementType()) {
            case Led:
                ledFunctions();
                for (int layer = 1; layer <= 4; ++layer) {
                    element->setPressKeyDefLayer(layer, QString());
                }
                for (int layer = 1; layer <= 4; ++layer) {
                    element->setReleaseKeyDefLayer(layer, QString());
                }
                break;
            case Oval:
            case Rect:
                keyStrings();
                break;
            case OvalLed:
            case RectLed:
                ledFunctions();
                keyStrings();
                break;
            default:
                break;
            }
        }
    } else if (element != nullptr && owner == OwnerWizardPage1) {
        if (const WizardPage1Access* page = EditingState().frmButtonWizardPage1) {
            const int kind = page->SelectedKeyType();
            const auto setAll = [&](const QString& press, const QString& release) {
                for (int layer = 1; layer <= 4; ++layer) {
                    element->setPressKeyDefLayer(layer, press);
                    element->setReleaseKeyDefLayer(layer, release);
                }
            };
            if (kind == NormalKey) {
                const QString text = page->KeyInputText(kind);
                if (text.isEmpty()) {
                    for (int layer = 1; layer <= 4; ++layer) {
                        element->setPressKeyDefLayer(layer, QString());
                    }
                } else if (!text.contains(u'[')) {
                    for (int layer = 1; layer <= 4; ++layer) {
                        element->setPressKeyDefLayer(layer,
                                                     KeyStringEntry(text, CodeTypeMakeAndBreak));
                    }
                }
            } else if (kind == TipKey) {
                const QString text = page->KeyInputText(kind);
                if (text.isEmpty()) {
                    setAll(QString(), QString());
                } else if (!text.contains(u'[')) {
                    setAll(KeyStringEntry(text, CodeTypeMakeOnly),
                           KeyStringEntry(text, CodeTypeBreakOnly));
                }
            } else if (kind == IPCFunction) {
                const QString text = page->KeyInputText(kind);
                if (!text.contains(u'[')) {
                    setAll(KeyStringEntry(text, CodeTypeMakeAndBreak), QString());
                }
            } else {
                // Brackets in a shortcut's text become parentheses (KeyStringEntry does that).
                const QString text = page->KeyInputText(WindowsShortCut);
                setAll(KeyStringEntry(text, CodeTypeMakeOnly),
                       KeyStringEntry(text, CodeTypeBreakOnly));
            }
        }
    }
    UpdateDefinedMark();
}

} // namespace tav::element

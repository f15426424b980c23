// The code sequences of a key element and their display strings: appending one group of code
// bytes by code type within the per-layer byte budget, removing the first or last group, the
// display-string syntax, the make/break check of the key configuration dialog's grid, and copying
// a dialog's result into the element.
//
// Display string: one entry per group, "[" + name + marks + "]". The make mark is character 139,
// the break mark character 155 of the ANSI code page; make and break mark (in this order) = make
// and break bytes, make mark alone = make bytes only, break mark alone = break bytes only. A name
// holds no bracket: "[" becomes "(" and "]" becomes ")".
//
// The operations that name no sequence work on EditingState().gctlActualBaseElement and on the
// open dialog registered there (modconstants.h); without that element or dialog they change
// nothing. They read the element's whole record, change it and assign it back, never in place.
#pragma once

#include "element/zukbaseelementtypes.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <span>

namespace tav::element {

// Character 139 and 155 of Windows-1252.
inline constexpr char16_t MakeMark = u'\u2039';
inline constexpr char16_t BreakMark = u'\u203A';

// Code types: what one addition takes from the make and the break array.
inline constexpr std::int32_t CodeTypeMakeAndBreak = 0;
inline constexpr std::int32_t CodeTypeMakeOnly = 1;
inline constexpr std::int32_t CodeTypeBreakOnly = 2;
inline constexpr std::int32_t CodeTypeFromDialog = 3; // what the dialog's code type option says

// Owner codes of the callers' windows (also the key capture's owners).
inline constexpr std::int32_t OwnerConfigurationDialog = 0;
inline constexpr std::int32_t OwnerWizardPage1 = 2;

// Per-layer byte budgets.
inline constexpr std::int32_t MaxScanCodeBytesPerLayer = 43;
inline constexpr std::int32_t MaxScanCodeBytesPerLayerHpx = 22;

// Results of AddScanCodes.
inline constexpr std::int32_t AddScanCodesDone = 0;
inline constexpr std::int32_t AddScanCodesRefused = 1;

// Every operation below reads a sequence's NextValue as its UsableNextValue(), so a damaged value
// from a file never leads outside the sequence.

// Appends one group to `sequence`: for code types 0 and 1 the make bytes (elements equal to 255
// skipped), for code types 0 and 2 the break bytes (likewise), then one closing 0xFF, also when
// no byte was added. Code type 3 is first replaced by GetCodeTypeOption(); any other code type
// adds nothing. Refused whole (false, sequence unchanged) when the group would pass index 88, an
// element is outside 0 to 255, or a count exceeds its array. `unused` is read by no step.
bool AppendScanCodeGroup(udtZukBaseElement_ZUK_SCANCODE& sequence,
                         std::span<const std::int32_t> makeCodes, std::int32_t makeCount,
                         std::span<const std::int32_t> breakCodes, std::int32_t breakCount,
                         std::int32_t codeType, std::int32_t unused = 0);

// Code bytes held by the layer's press and release sequence together; 0 for a layer outside 1-4.
std::int32_t CodeBytesInLayer(std::int32_t layer, const udtZukBaseElement_ScanCodeInfo& record);

// True when the layer's code bytes plus `bytesToAdd` stay within `limit`; false for a layer
// outside 1-4. The first form uses EditingState().glngMaxScanCodeBytesPerLayer.
bool ScanCodesFit(std::int32_t layer, const udtZukBaseElement_ScanCodeInfo& record,
                  std::int32_t bytesToAdd);
bool ScanCodesFit(std::int32_t layer, const udtZukBaseElement_ScanCodeInfo& record,
                  std::int32_t bytesToAdd, std::int32_t limit);

// The number of 0xFF bytes among Value[0] to Value[NextValue] of the layer's press and release
// sequences; 0 for a layer outside 1-4.
std::int32_t CountSeparators(std::int32_t layer, const udtZukBaseElement_ScanCodeInfo& record);

// Removes the first group; the 0xFF that closed it becomes the new leading byte and freed bytes
// become 0xFF. A sequence of one group becomes 89 bytes 0xFF with NextValue 0. False, unchanged,
// when no 0xFF closes a group after index 0.
bool RemoveFirstGroup(udtZukBaseElement_ZUK_SCANCODE& sequence);

// Removes the last group, filling its bytes with 0xFF; NextValue becomes the index of the 0xFF
// before it. When there is none, every byte below NextValue becomes 0xFF and NextValue stays.
void RemoveLastGroup(udtZukBaseElement_ZUK_SCANCODE& sequence);

// The text after the first "]"; "" when there is none.
QString TextAfterFirstEntry(const QString& text);
// The text before the last "["; "" when there is none.
QString TextBeforeLastEntry(const QString& text);

// `name` with every "[" replaced by "(" and every "]" by ")".
QString EntryName(const QString& name);
// One display-string entry for code type 0, 1 or 2 (make and break, make only, break only);
// "[" + EntryName(name) + "]" with no mark for any other code type.
QString KeyStringEntry(const QString& name, std::int32_t codeType);

// 0 when the dialog's first code type option is selected, else 1 when its second is, else 2
// (also when no dialog is open).
std::int32_t GetCodeTypeOption();

// Appends one group to the actual element and returns AddScanCodesDone or AddScanCodesRefused.
// Owner 0 (key configuration dialog): into the sequence of the grid's current cell (row = layer,
// column 1 press, 2 release) with `codeType`, after the budget test of make count + break count;
// refused when the budget or the room of the sequence does not allow it, or the row is not a
// layer; done without a change for any other column. Owner 2 (wizard page 1, no budget test):
// empties all eight sequences to 89 zero bytes, then by the page's key kind: normal key (0) or
// special function (2): every press sequence gets make and break bytes; tip key (1) or shortcut
// (3): every press sequence the make bytes and every release sequence the break bytes; no kind:
// all stay empty; refused, the element unchanged, when a group does not fit. Any other owner:
// done, nothing changes. `unused` is read by no step.
std::int32_t AddScanCodes(std::span<const std::int32_t> makeCodes, std::int32_t makeCount,
                          std::span<const std::int32_t> breakCodes, std::int32_t breakCount,
                          std::int32_t codeType, std::int32_t unused, std::int32_t owner);

// RemoveFirstGroup / RemoveLastGroup on the sequence of the dialog's current cell.
void DeleteFirstEntry();
void DeleteLastEntry();

// Appends KeyStringEntry(name, GetCodeTypeOption()) to the text of the dialog's current cell,
// with the grid disabled meanwhile.
void AddEntryToCurrentCell(const QString& name);

// When the user option SyntaxCheck is on: for every layer row of the dialog's grid, column 0
// shows the row number in black when the press and release cells together hold as many make
// marks as break marks, else a red "X".
void CheckScanCodeSyntax();

// Copies the owner's result into the actual element, then decides its defined mark anew.
// Owner 0: the note, then by element type the LED functions of the four lists (Led: and empties
// the eight key strings), the grid's key strings (Oval, Rect), or both (OvalLed, RectLed).
// Owner 2: the display strings of the wizard page's key kind. Other owners: the mark only.
void ApplyKeyStrings(std::int32_t owner);

} // namespace tav::element

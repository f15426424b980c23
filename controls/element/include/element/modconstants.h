// The editing state that the key elements of the process share with their dialogs, in one place:
// the element whose editing is open, the copy of its record taken when it opened, the per-layer
// byte budget, and the working state of the dialogs (capture flag, internal clipboard, wizard
// marks). Also what the dialogs lend the buffer operations and the key capture while they are
// open, and the hooks through which an element shows them.
// User-interface thread only; one editing runs at a time because the dialogs are modal.
#pragma once

#include "element/zukbaseelementtypes.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace tav::element {

class ctlTAVBaseElement;

// What a window that owns a key capture gives the capture (owner codes in directinput.h).
class DirectInputOwner {
public:
    virtual ~DirectInputOwner() = default;
    // The window whose key events the capture records; nullptr refuses the capture.
    virtual QWidget* CaptureWindow() const = 0;
    // The hidden button that holds the keyboard focus while the capture runs.
    virtual QWidget* FocusCatcher() const = 0;
    // Called when the capture stops: the key configuration dialog gives the focus to its grid,
    // the wizard page takes it back itself.
    virtual void FocusAfterCapture() = 0;
};

// What the open key configuration dialog lends the buffer operations: its code grid (row 0 and
// column 0 are headers; rows 1-4 are the layers, column 1 press, column 2 release), its code
// type options, its note box and its LED lists.
class ConfigurationDialogAccess : public DirectInputOwner {
public:
    virtual int GridRow() const = 0;    // the grid's current row
    virtual int GridColumn() const = 0; // the grid's current column
    virtual int GridRows() const = 0;
    virtual int GridColumns() const = 0;
    virtual QString CellText(int row, int column) const = 0;
    virtual void SetCellText(int row, int column, const QString& text) = 0;
    // Colours are 32-bit values 0x00BBGGRR.
    virtual void SetCellForeColor(int row, int column, std::int32_t colour) = 0;
    virtual void SetCellBackColor(int row, int column, std::int32_t colour) = 0;
    virtual void SetGridEnabled(bool enabled) = 0;
    // The index (0-2) of the selected code type option; -1 when none is selected.
    virtual int SelectedCodeType() const = 0;
    // The note box's text.
    virtual QString NoteText() const = 0;
    // The LED function that LED list `list` (0-3) shows (LedNameToType of its shown text, or the
    // function the shown entry carries).
    virtual enumLedType ShownLedFunction(int list) const = 0;
};

// What the open first page of the button wizard lends the buffer operations and the capture.
class WizardPage1Access : public DirectInputOwner {
public:
    // The index (0-3) of the selected key kind option; -1 when none is selected.
    virtual int SelectedKeyType() const = 0;
    // The text of the kind's input: 0 and 1 the captured keys box, 2 the special function list,
    // 3 the Windows shortcut list.
    virtual QString KeyInputText(int kind) const = 0;
    // Replaces the text of the captured keys box.
    virtual void SetScanCodesText(const QString& text) = 0;
};

// The module-level variables of the element library.
struct modConstants {
    // The element whose dialog is open (or that last set it); nullptr once that element is gone.
    QPointer<ctlTAVBaseElement> gctlActualBaseElement;
    // Copy of that element's record taken when its editing opened; Cancel puts it back.
    udtZukBaseElement_ScanCodeInfo gudtSavedBaseElementInfo;
    // Per-layer byte budget of the element that opened its editing last: 22 in device interface
    // mode, else 43; 0 (nothing fits) until an element opened its editing.
    std::int32_t glngMaxScanCodeBytesPerLayer = 0;
    // Key names through the Unicode path (1) or the ANSI path (0); see CheckOSPlatform.
    std::int32_t glngUnicodeKeyNames = 1;
    // Key capture is on (set by its owners).
    bool gblnDirectInputActive = false;
    // The key configuration dialog's internal clipboard.
    udtClipboard gudtClipboard;
    // The button wizard's back mark and page position (twips).
    bool gblnButtonWizardBack = false;
    std::int32_t glngWizardLeft = 0;
    std::int32_t glngWizardTop = 0;
    // The character chosen in the ASCII character table.
    std::int16_t gintASCIICharacterCode = 0;
    // The open dialogs; each sets itself while it is shown and clears itself when it closes.
    // Not owned.
    ConfigurationDialogAccess* frmConfigurationDialog = nullptr;
    WizardPage1Access* frmButtonWizardPage1 = nullptr;
};

// The process's one editing state.
modConstants& EditingState();

// Back to the state of a fresh process: stops a running key capture and resets every variable
// above (the dialog hooks stay installed).
void ResetEditingState();

// How an element shows its dialogs. Each hook shows its window modally, owned by `owner` (may be
// nullptr), works on the element through EditingState().gctlActualBaseElement and returns when
// the window has closed; false when it could not show it. A hook that is not set counts as a
// window that could not be shown.
struct ElementDialogHooks {
    // The key configuration dialog.
    std::function<bool(ctlTAVBaseElement& element, QWidget* owner)> ConfigurationDialog;
    // The button wizard, starting on page `startPage` (1, or 2 for an element of type Led).
    std::function<bool(ctlTAVBaseElement& element, QWidget* owner, int startPage)> ButtonWizard;
    // The properties box.
    std::function<bool(ctlTAVBaseElement& element, QWidget* owner)> PropertiesDialog;
};

// Installs the hooks (replacing the previous ones) and returns the previous ones.
ElementDialogHooks SetElementDialogHooks(ElementDialogHooks hooks);
// The element's own dialogs: the configuration dialog, the button wizard and the properties box.
// These are installed until someone replaces them.
ElementDialogHooks DefaultElementDialogHooks();
const ElementDialogHooks& CurrentElementDialogHooks();

} // namespace tav::element

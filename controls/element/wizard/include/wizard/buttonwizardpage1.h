// Page 1 of the button wizard: the kind of key (normal key, tip key, special panel function,
// Windows shortcut) and its one input. Choosing a kind, key capture and the delete button write
// the element's code sequences at once; Next writes its kind and display strings, then shows page
// 2 (keys with an LED) or page 3 (keys without one) and stays open when the user comes back.
// Cancel, Esc (while capture is off) and the close box put back the definition the element had
// when its editing opened, and keep the page's position for the next editing.
//
// While it exists the page is registered as EditingState().frmButtonWizardPage1, through which
// the key capture and the store operation in wizard mode reach it. A captured combination that
// needs more code bytes per layer than EditingState().glngMaxScanCodeBytesPerLayer allows is
// refused: the element keeps the previous combination and the capture field its text.
#pragma once

#include "wizard/buttonwizardpage.h"

#include "element/modconstants.h"
#include "element/zukbaseelementtypes.h"

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tav::element {

class RestrictedComboBox;

class frmButtonWizardPage1 : public ButtonWizardPage, public WizardPage1Access {
    Q_OBJECT
public:
    static constexpr int HelpContext = 2001;

    // Loads the page for EditingState().gctlActualBaseElement and registers it as the open first
    // page. Always opens; a step of loading that fails is skipped.
    explicit frmButtonWizardPage1(QWidget* owner = nullptr);
    ~frmButtonWizardPage1() override;

    // The user touched the key kind or its input since loading (or since coming back).
    bool KeyDefinitionChanged() const { return blnKeyDefinitionChanged; }

    // Key capture on when it is off, off when it is on.
    void ToggleDirectInput();

    // Capture off, the saved definition back into the element, the position kept, the back mark
    // cleared. 0, or 1 when there was no element to restore.
    int CancelWizard();

    // --- WizardPage1Access -----------------------------------------------------------------------
    QWidget* CaptureWindow() const override;
    QWidget* FocusCatcher() const override;
    void FocusAfterCapture() override;
    int SelectedKeyType() const override;
    QString KeyInputText(int kind) const override;
    void SetScanCodesText(const QString& text) override;

    // --- Controls --------------------------------------------------------------------------------
    std::array<QRadioButton*, 4> optKeyType{};
    QLineEdit* txtScanCodes = nullptr;
    QPushButton* cmdDeleteKEY = nullptr;
    RestrictedComboBox* cmdSpecialIPCFunction = nullptr;
    RestrictedComboBox* cmbWindowsShortCuts = nullptr;
    QPushButton* cmdForward = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdFocusCatcher = nullptr;

public slots:
    // The user's cancel: Cancel, Esc and the close box.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    void load();
    void RestorePosition();
    void PlaceFocusCatcher();
    void FillSpecialFunctionList();
    void FillWindowsShortcutList();
    void PresetKind();
    void KindClicked(int option);
    void DeleteKey();
    void Forward();
    void SwitchDirectInputOn();
    void SwitchDirectInputOff();
    // Empties the element's eight code sequences and sets its kind to ManuallyDefined; with
    // `strings`, also its eight display strings.
    void EmptyElementDefinition(bool strings);
    void SetScanCodesBackground(const QColor& colour);
    void RememberSequences();
    bool StopsCapture(const QKeyEvent& key) const;

    bool blnKeyDefinitionChanged = false;
    bool blnFormLoading = false;
    // The page sees every key before its controls (so that Esc cancels it), except while key
    // capture runs.
    bool m_keyPreview = true;
    // The element's code sequences after the last combination the capture stored, put back when
    // a combination does not fit the layer budget.
    udtZukBaseElement_ScanCodeInfo m_acceptedSequences;
};

} // namespace tav::element

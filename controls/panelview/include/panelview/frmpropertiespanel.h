// The device properties dialog of one display unit: what the panel view knows about the unit
// (type, keys, hardware file and revision, extension option, extension connectors and the units
// attached to them, display resolution, position and size) and, with manual device addressing
// switched on in the user's options, its keypad port number for editing. It works on
// gobjCurrentPanelViewer() and writes nothing but that unit's PanelNumber. Opened by
// ctlTAVPanelViewer::ShowDevicePropertiesDialog. User-interface thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace tav::panelview {

class frmPropertiesPanel : public QDialog {
    Q_OBJECT
public:
    // The help topic of the dialog (F1 and Help).
    static constexpr std::int32_t HelpContext = 2603;

    // Builds the dialog (fixed size, modal, no minimise or maximise buttons) with `owner` as its
    // owner window (may be null). Nothing is filled in before Load.
    explicit frmPropertiesPanel(QWidget* owner = nullptr);
    ~frmPropertiesPanel() override;

    // The highest port number OK accepts.
    std::int32_t lngMaximumVextraPortNumber = 0;

    // Translates the captions and fills the dialog from gobjCurrentPanelViewer() (nothing but
    // the captions when there is none). A step that fails ends the filling there; the dialog
    // shows what was filled.
    void Load();

    // OK: with the port number frame shown, checks the number (text 5814 when it is no number,
    // text 5815 and the maximum when it does not round to 1 ... lngMaximumVextraPortNumber),
    // writes it into the unit and closes; a refused number keeps the dialog open. With the frame
    // hidden, closes and writes nothing.
    void cmdOK_Click();
    // Opens help topic 2603 of the installation's help file.
    void cmdHelp_Click();

    // The whole number a text in the platform's numeric form stands for (blanks around it, a
    // sign, digits with one decimal point, an exponent), rounded halves to even; nullopt for a
    // text that is no number. The value may lie outside 32 bits (it is a double).
    static std::optional<double> NumericValue(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A caption ("@<text number>") and an empty value label in `row` of the page's grid.
    QLabel* addRow(QWidget* page, int row, const char* captionName, const char* captionText,
                   const char* valueName);

    QTabWidget* m_sstPropertyTab = nullptr;
    QWidget* m_shpManualDeviceAddressInput = nullptr;
    QLineEdit* m_txtPanelNumber = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdHelp = nullptr;
};

} // namespace tav::panelview

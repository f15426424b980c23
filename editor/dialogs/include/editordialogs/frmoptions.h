// The options dialog: the user's OPTIONS and PARAMETERS values under HKEY_CURRENT_USER
// SOFTWARE\ORVEL\TAVORA, read and written by value name as text, and the two visual styles of the
// docking control. Modal over the main window; OK saves everything and lets the channel views
// re-read the settings, Cancel saves nothing (a visual style chosen meanwhile stays applied, as it
// takes effect at once).
#pragma once

#include <QDialog>
#include <QFrame>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tav::editordialogs {

// What the dialog needs of the main window; a member left empty does nothing.
struct OptionsHost {
    // The docking control's redraw, tool bar style (with theme colours) and dock window style.
    std::function<void(bool on)> SetRedraw;
    std::function<void(int style, bool themeColors)> SetToolbarStyle;
    std::function<void(int style)> SetDockWindowStyle;
    // Refresh of the system view of each channel window, so that they re-read the settings.
    std::function<void()> RefreshChannels;
    std::function<void(std::int32_t topic)> OpenOnlineHelp;
};

// The preview of the focus line: a line of the chosen width and colour.
class FocusLinePreview : public QWidget {
    Q_OBJECT
public:
    explicit FocusLinePreview(QWidget* parent = nullptr);
    int lineWidth() const { return m_width; }
    void setLineWidth(int width);
    std::int32_t oleColor() const { return m_color; }
    void setOleColor(std::int32_t color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_width = 1;
    std::int32_t m_color = 0;
};

// A colour box: shows an OLE colour, or the grey-text colour while disabled.
class ColorBox : public QFrame {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);
    std::int32_t oleColor() const { return m_color; }
    void setOleColor(std::int32_t color);
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyColor();
    std::int32_t m_color = 0;
};

class frmOptions : public QDialog {
    Q_OBJECT
public:
    static constexpr std::int32_t kHelpTopic = 5000;

    // The tool bar styles in table order: name, number for the docking control, theme colours.
    struct ToolbarStyleDef {
        const char* name;
        int number;
        int themeColors;
    };
    struct DockStyleDef {
        const char* name;
        int number;
    };
    static const std::array<ToolbarStyleDef, 5>& ToolbarStyles();
    static const std::array<DockStyleDef, 5>& DockWindowStyles();

    // OLE colours (red + 256 * green + 65536 * blue) and Qt colours.
    static QColor FromOleColor(std::int32_t ole);
    static std::int32_t ToOleColor(const QColor& color);

    explicit frmOptions(OptionsHost host = {}, QWidget* parent = nullptr);

    // Translates the captions, fills the four boxes and loads the options and parameters.
    void Load();

    void OK_Click();
    void Cancel_Click();
    void Help_Click();
    void Tab_Click(int index);
    void chkShowXLabel_Click();
    void chkFixProjectFolder_Click();
    void chkShowKeyDefined_Click();
    void cmdKeyFocusSmaller_Click();
    void cmdKeyFocusBigger_Click();
    void cmdProjectFolder_Click();
    // The colour buttons: focus line, direct input, work space, defined keys.
    void cmdFocusColor_Click();
    void cmdDirectInputColor_Click();
    void cmdWorkspaceColor_Click();
    void cmdKeyDefinedColor_Click();
    // A style chosen from its list (the index of the list entry).
    void cmbVisualStyleToolbar_Click(int index);
    void cmbVisualStyleDockingWindow_Click(int index);

    // The theme-colours value that OK stores as UseThemeColors.
    int ThemeColors() const { return m_themeColors; }

    QTabWidget* sstOptionTab = nullptr;
    QCheckBox* chkUseProjectWizard = nullptr;
    QCheckBox* chkButtonWizard = nullptr;
    QCheckBox* chkSyntaxCheck = nullptr;
    QCheckBox* chkShowXLabel = nullptr;
    QCheckBox* chkShowKeyDefined = nullptr;
    QCheckBox* chkFixProjectFolder = nullptr;
    QCheckBox* chkBackup = nullptr;
    QCheckBox* chkDisableLowLevelKeys = nullptr;
    QCheckBox* chkShowSplashScreen = nullptr;
    QCheckBox* chkOnLineModeQuestion = nullptr;
    QCheckBox* chkCheckResolution = nullptr;
    QCheckBox* chkShowCV5ifCV4Exists = nullptr;
    QCheckBox* chkHidePanelsWithoutKeys = nullptr;
    QCheckBox* chkTreatExtensionUnitAsStandaloneDevice = nullptr;
    QCheckBox* chkWindowsCESupport = nullptr;
    QComboBox* cmbXElementSize = nullptr;
    QComboBox* cmbDefaultZoom = nullptr;
    QComboBox* cmbVisualStyleToolbar = nullptr;
    QComboBox* cmbVisualStyleDockingWindow = nullptr;
    FocusLinePreview* linFocusPreview = nullptr;
    ColorBox* picDirectInputColor = nullptr;
    ColorBox* picWorkspaceColor = nullptr;
    ColorBox* picKeyDefined = nullptr;
    QLineEdit* txtProjectFolder = nullptr;
    QPushButton* cmdProjectFolder = nullptr;
    QPushButton* cmdKeyFocusSmaller = nullptr;
    QPushButton* cmdKeyFocusBigger = nullptr;
    QPushButton* cmdFocusColor = nullptr;
    QPushButton* cmdDirectInputColor = nullptr;
    QPushButton* cmdWorkspaceColor = nullptr;
    QPushButton* cmdKeyDefinedColor = nullptr;
    QGroupBox* fraXSize = nullptr;
    QGroupBox* fraProjectFolder = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The value as the dialog reads it: at most 256 characters, cut at a zero character,
    // trimmed; "" when missing.
    static QString ReadText(const char* key, const QString& name);
    void LoadOptions();
    void LoadParameters();
    // Writes the options, then the parameters; false at the first write refused.
    bool SaveOptions();
    bool SaveParameters();
    void PickColor(const std::function<std::int32_t()>& get,
                   const std::function<void(std::int32_t)>& set);
    QString text(std::int32_t id) const;

    OptionsHost m_host;
    int m_themeColors = 0;
    std::int32_t m_keyDefinedColor = 0;
};

} // namespace tav::editordialogs

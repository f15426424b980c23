// One display unit of a link channel (a panel, an extension unit, or a panel with an extension
// option): its bitmap, one key element per key, LED or key switch of its hardware description
// file, the selection frame, the keypad-port badge and the four extension connector images. A
// display unit has no other store than the properties of its panel view.
//
// Positions and sizes are twips, kept in single precision as the host and the hardware files use
// them; the widget geometry (pixels) is derived from them in one place, with the key element's
// twips per pixel (element/helpscale.h). Set accessors store the value, tell the host through
// propertyChanged(name) (all but DPIFontScaleFactor and ParentWindow) and then run their effect.
// No member lets an exception out. User-interface thread only.
#pragma once

#include "element/zukbaseelementtypes.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QMenu;

namespace tav::element {
class ctlTAVBaseElement;
class PropertyBag;
} // namespace tav::element

namespace tav::panelview {

namespace detail {
struct KeyDefinition;
}

// One of the four extension connector images as it stands (twips, relative to the control).
struct ConnectorImageState {
    bool Visible = false;
    bool Enabled = false;
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    QString PictureKey; // "EXTCONTOP", "EXTCONRIGHT", "EXTCONBOTTOM", "EXTCONLEFT" or "" (none)
};

// The keypad-port badge as it stands.
struct BadgeState {
    bool Visible = false;
    bool Enabled = false;
    float Left = 0; // twips
    float Top = 0;
    QString Text;                      // the label's text; "1" until ShowPortNumber is set
    std::int32_t BackColor = 0xFFFFFF; // 0x00BBGGRR
};

class ctlTAVPanelViewer : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double DPIFontScaleFactor READ DPIFontScaleFactor WRITE setDPIFontScaleFactor)
    Q_PROPERTY(QWidget* ParentWindow READ ParentWindow WRITE setParentWindow)
    Q_PROPERTY(int DisplayResolutionX READ DisplayResolutionX WRITE setDisplayResolutionX)
    Q_PROPERTY(int DisplayResolutionY READ DisplayResolutionY WRITE setDisplayResolutionY)
    Q_PROPERTY(QString LegendStrips READ LegendStrips WRITE setLegendStrips)
    Q_PROPERTY(int LockGroup READ LockGroup WRITE setLockGroup)
    Q_PROPERTY(int MultiPanel READ MultiPanel WRITE setMultiPanel)
    Q_PROPERTY(int PanelLockTime READ PanelLockTime WRITE setPanelLockTime)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(int ExtensionConnector1Offset READ ExtensionConnector1Offset WRITE
                   setExtensionConnector1Offset)
    Q_PROPERTY(int ExtensionConnector2Offset READ ExtensionConnector2Offset WRITE
                   setExtensionConnector2Offset)
    Q_PROPERTY(int ExtensionConnector3Offset READ ExtensionConnector3Offset WRITE
                   setExtensionConnector3Offset)
    Q_PROPERTY(int ExtensionConnector4Offset READ ExtensionConnector4Offset WRITE
                   setExtensionConnector4Offset)
    Q_PROPERTY(int ExtensionConnector1ConnectedPanel READ ExtensionConnector1ConnectedPanel WRITE
                   setExtensionConnector1ConnectedPanel)
    Q_PROPERTY(int ExtensionConnector2ConnectedPanel READ ExtensionConnector2ConnectedPanel WRITE
                   setExtensionConnector2ConnectedPanel)
    Q_PROPERTY(int ExtensionConnector3ConnectedPanel READ ExtensionConnector3ConnectedPanel WRITE
                   setExtensionConnector3ConnectedPanel)
    Q_PROPERTY(int ExtensionConnector4ConnectedPanel READ ExtensionConnector4ConnectedPanel WRITE
                   setExtensionConnector4ConnectedPanel)
    Q_PROPERTY(
        int ExtensionConnector1Type READ ExtensionConnector1Type WRITE setExtensionConnector1Type)
    Q_PROPERTY(
        int ExtensionConnector2Type READ ExtensionConnector2Type WRITE setExtensionConnector2Type)
    Q_PROPERTY(
        int ExtensionConnector3Type READ ExtensionConnector3Type WRITE setExtensionConnector3Type)
    Q_PROPERTY(
        int ExtensionConnector4Type READ ExtensionConnector4Type WRITE setExtensionConnector4Type)
    Q_PROPERTY(int nExtensionConnectors READ nExtensionConnectors WRITE setnExtensionConnectors)
    Q_PROPERTY(bool Deleteable READ Deleteable WRITE setDeleteable)
    Q_PROPERTY(QString LinkConnector READ LinkConnector WRITE setLinkConnector)
    Q_PROPERTY(int SelectedBaseElementIndex READ SelectedBaseElementIndex WRITE
                   setSelectedBaseElementIndex)
    Q_PROPERTY(int FocusColor READ FocusColor WRITE setFocusColor)
    Q_PROPERTY(bool FurtherPanelAllowed READ FurtherPanelAllowed WRITE setFurtherPanelAllowed)
    Q_PROPERTY(bool HPXEnabled READ HPXEnabled WRITE setHPXEnabled)
    Q_PROPERTY(QString TargetSystem READ TargetSystem WRITE setTargetSystem)
    Q_PROPERTY(int nButtonsOnPanel READ nButtonsOnPanel)
    Q_PROPERTY(bool FocusVisible READ FocusVisible WRITE setFocusVisible)
    Q_PROPERTY(int HeigthNotScaled READ HeigthNotScaled WRITE setHeigthNotScaled)
    Q_PROPERTY(int WidthNotScaled READ WidthNotScaled WRITE setWidthNotScaled)
    Q_PROPERTY(int TopNotScaled READ TopNotScaled WRITE setTopNotScaled)
    Q_PROPERTY(int LeftNotScaled READ LeftNotScaled WRITE setLeftNotScaled)
    Q_PROPERTY(bool ShowPortNumber READ ShowPortNumber WRITE setShowPortNumber)
    Q_PROPERTY(int PanelNumber READ PanelNumber WRITE setPanelNumber)
    Q_PROPERTY(int KeyShiftRegister READ KeyShiftRegister WRITE setKeyShiftRegister)
    Q_PROPERTY(int LedShiftRegister READ LedShiftRegister WRITE setLedShiftRegister)
    Q_PROPERTY(int DeviceType READ DeviceType WRITE setDeviceType)
    Q_PROPERTY(QString PanelType READ PanelType WRITE setPanelType)
    Q_PROPERTY(QString HWCFileName READ HWCFileName WRITE setHWCFileName)
    Q_PROPERTY(QString ExtOptHWCFileName READ ExtOptHWCFileName WRITE setExtOptHWCFileName)
    Q_PROPERTY(QString HWCFileVersion READ HWCFileVersion WRITE setHWCFileVersion)
    Q_PROPERTY(bool ShowLabX READ ShowLabX WRITE setShowLabX)
    Q_PROPERTY(bool MasterPanel READ MasterPanel WRITE setMasterPanel)
    Q_PROPERTY(bool ShowLabXPermanent READ ShowLabXPermanent WRITE setShowLabXPermanent)
    Q_PROPERTY(bool OnLineMode READ OnLineMode WRITE setOnLineMode)

public:
    // A new panel view: every property at its initial value, no bitmap, no loaded file, only the
    // hidden template element 0, the badge at (100, 100) twips hidden and disabled, the four
    // connector images at (0, 0) with size 0, hidden and disabled.
    explicit ctlTAVPanelViewer(QWidget* parent = nullptr);
    ~ctlTAVPanelViewer() override;

    // --- Properties ---------------------------------------------------------------------------

    // Font scaling of the screen (the system view's DPI factor), 1.0 initially; sizes the unit
    // and its elements. Does not notify.
    double DPIFontScaleFactor() const { return m_DPIFontScaleFactor; }
    void setDPIFontScaleFactor(double value);

    // Owner window of the dialogs of the unit and its elements. Only a window is taken; anything
    // else (nullptr included) leaves the previous owner. Not owned. Does not notify.
    QWidget* ParentWindow() const { return m_ParentWindow; }
    void setParentWindow(QWidget* window);

    // Display resolution of the unit in pixels; -1 initially (no resolution given).
    std::int32_t DisplayResolutionX() const { return m_DisplayResolutionX; }
    void setDisplayResolutionX(std::int32_t value);
    std::int32_t DisplayResolutionY() const { return m_DisplayResolutionY; }
    void setDisplayResolutionY(std::int32_t value);

    // Legend strips file of the unit.
    QString LegendStrips() const { return m_LegendStrips; }
    void setLegendStrips(const QString& value);

    // Panel-lock group: bit n stands for the unit with controller panel number n.
    std::int32_t LockGroup() const { return m_LockGroup; }
    void setLockGroup(std::int32_t value);

    // Project settings given by the host.
    std::int32_t MultiPanel() const { return m_MultiPanel; }
    void setMultiPanel(std::int32_t value);
    std::int32_t PanelLockTime() const { return m_PanelLockTime; }
    void setPanelLockTime(std::int32_t value);

    // The enabled state of the control surface itself (nothing else is stored). Hides
    // QWidget::setEnabled so that the host's set accessor notifies.
    bool Enabled() const { return isEnabled(); }
    void setEnabled(bool value);

    // Extension connector k (1-4): offset along its edge in pixels at 100 % (-1 not present),
    // device address of the unit attached there (0 none), and its type (edge: 1 top, 2 right,
    // 3 bottom, 4 left). The indexed forms answer 0 / do nothing for k outside 1-4.
    std::int32_t ExtensionConnectorOffset(int k) const;
    void setExtensionConnectorOffset(int k, std::int32_t value);
    std::int32_t ExtensionConnectorConnectedPanel(int k) const;
    void setExtensionConnectorConnectedPanel(int k, std::int32_t value);
    std::int32_t ExtensionConnectorType(int k) const;
    void setExtensionConnectorType(int k, std::int32_t value);
    std::int32_t ExtensionConnector1Offset() const { return ExtensionConnectorOffset(1); }
    std::int32_t ExtensionConnector2Offset() const { return ExtensionConnectorOffset(2); }
    std::int32_t ExtensionConnector3Offset() const { return ExtensionConnectorOffset(3); }
    std::int32_t ExtensionConnector4Offset() const { return ExtensionConnectorOffset(4); }
    void setExtensionConnector1Offset(std::int32_t v) { setExtensionConnectorOffset(1, v); }
    void setExtensionConnector2Offset(std::int32_t v) { setExtensionConnectorOffset(2, v); }
    void setExtensionConnector3Offset(std::int32_t v) { setExtensionConnectorOffset(3, v); }
    void setExtensionConnector4Offset(std::int32_t v) { setExtensionConnectorOffset(4, v); }
    std::int32_t ExtensionConnector1ConnectedPanel() const {
        return ExtensionConnectorConnectedPanel(1);
    }
    std::int32_t ExtensionConnector2ConnectedPanel() const {
        return ExtensionConnectorConnectedPanel(2);
    }
    std::int32_t ExtensionConnector3ConnectedPanel() const {
        return ExtensionConnectorConnectedPanel(3);
    }
    std::int32_t ExtensionConnector4ConnectedPanel() const {
        return ExtensionConnectorConnectedPanel(4);
    }
    void setExtensionConnector1ConnectedPanel(std::int32_t v) {
        setExtensionConnectorConnectedPanel(1, v);
    }
    void setExtensionConnector2ConnectedPanel(std::int32_t v) {
        setExtensionConnectorConnectedPanel(2, v);
    }
    void setExtensionConnector3ConnectedPanel(std::int32_t v) {
        setExtensionConnectorConnectedPanel(3, v);
    }
    void setExtensionConnector4ConnectedPanel(std::int32_t v) {
        setExtensionConnectorConnectedPanel(4, v);
    }
    std::int32_t ExtensionConnector1Type() const { return ExtensionConnectorType(1); }
    std::int32_t ExtensionConnector2Type() const { return ExtensionConnectorType(2); }
    std::int32_t ExtensionConnector3Type() const { return ExtensionConnectorType(3); }
    std::int32_t ExtensionConnector4Type() const { return ExtensionConnectorType(4); }
    void setExtensionConnector1Type(std::int32_t v) { setExtensionConnectorType(1, v); }
    void setExtensionConnector2Type(std::int32_t v) { setExtensionConnectorType(2, v); }
    void setExtensionConnector3Type(std::int32_t v) { setExtensionConnectorType(3, v); }
    void setExtensionConnector4Type(std::int32_t v) { setExtensionConnectorType(4, v); }

    // Number of extension connectors of the unit (0-4).
    std::int32_t nExtensionConnectors() const { return m_nExtensionConnectors; }
    void setnExtensionConnectors(std::int32_t value);

    // The unit may be deleted.
    bool Deleteable() const { return m_Deleteable; }
    void setDeleteable(bool value);

    // Link connector keyword of the channel (PANELMONITOR, CVLINK, INTERN, BSLINK, HLXLINK, ...).
    // The badge reads it only when ShowPortNumber is set.
    QString LinkConnector() const { return m_LinkConnector; }
    void setLinkConnector(const QString& value);

    // Control-array index of the selected element; -1 none. The set accessor stores the index,
    // then: -1 hides the focus of every element (AllButtonFocusVisible(false)); an index whose
    // element can take the focus (shown and enabled) gives it the input focus, calls its
    // UpdateFocus and clears the panel-press-pending flag; any other index moves nothing.
    std::int32_t SelectedBaseElementIndex() const { return m_SelectedBaseElementIndex; }
    void setSelectedBaseElementIndex(std::int32_t value);

    // Background colour of the control surface (0x00BBGGRR). Set only.
    void setBackColor(std::int32_t colour);

    // Colour of the selection frame (0x00BBGGRR).
    std::int32_t FocusColor() const { return m_FocusColor; }
    void setFocusColor(std::int32_t value);

    // False: no further main panel may follow this one on the channel. Set by OpenTVDFile.
    bool FurtherPanelAllowed() const { return m_FurtherPanelAllowed; }
    void setFurtherPanelAllowed(bool value);

    // Device interface mode. The set accessor passes the value to every element, the template
    // included; elements loaded later do not get it.
    bool HPXEnabled() const { return m_HPXEnabled; }
    void setHPXEnabled(bool value);

    // The project's target system. The set accessor passes it to every element, the template
    // included; OpenTVDFile gives it to the elements it loads.
    QString TargetSystem() const { return m_TargetSystem; }
    void setTargetSystem(const QString& value);

    // Number of elements loaded from the hardware description files (template not counted).
    std::int32_t nButtonsOnPanel() const { return m_nButtonsOnPanel; }

    // The unit is selected: shows or hides the selection frame and the connector images (a main
    // panel shows images 1 to nExtensionConnectors; an extension unit those with a unit
    // attached; false hides all four).
    bool FocusVisible() const { return m_FocusVisible; }
    void setFocusVisible(bool value);

    // Size and position of the unit at zoom 100 %, in twips ("Heigth" is spelled so).
    std::int32_t HeigthNotScaled() const { return m_HeigthNotScaled; }
    void setHeigthNotScaled(std::int32_t value);
    std::int32_t WidthNotScaled() const { return m_WidthNotScaled; }
    void setWidthNotScaled(std::int32_t value);
    std::int32_t TopNotScaled() const { return m_TopNotScaled; }
    void setTopNotScaled(std::int32_t value);
    std::int32_t LeftNotScaled() const { return m_LeftNotScaled; }
    void setLeftNotScaled(std::int32_t value);

    // Port-number mode: the set accessor writes the badge text from PanelNumber and
    // LinkConnector ("n (m)" with m the controller panel number for a known keyword, any case;
    // "n" alone for another keyword), colours the badge (white, light grey for an extension
    // unit) and shows it exactly while true. When the controller panel number overflows the
    // flag is stored and the badge is left as it was.
    bool ShowPortNumber() const { return m_ShowPortNumber; }
    void setShowPortNumber(bool value);

    // Device address of the unit on its channel. Does not update the badge.
    std::int32_t PanelNumber() const { return m_PanelNumber; }
    void setPanelNumber(std::int32_t value);

    // Numbers of key and LED shift registers of the unit.
    std::int32_t KeyShiftRegister() const { return m_KeyShiftRegister; }
    void setKeyShiftRegister(std::int32_t value);
    std::int32_t LedShiftRegister() const { return m_LedShiftRegister; }
    void setLedShiftRegister(std::int32_t value);

    // 1 main panel, 2 extension unit, 3 panel whose keys come with an extension option file.
    std::int32_t DeviceType() const { return m_DeviceType; }
    void setDeviceType(std::int32_t value);

    // Order number of the unit; its hardware description file, that of its extension option
    // and the file's revision (set by the host; OpenTVDFile keeps its own copy of the path).
    QString PanelType() const { return m_PanelType; }
    void setPanelType(const QString& value);
    QString HWCFileName() const { return m_HWCFileName; }
    void setHWCFileName(const QString& value);
    QString ExtOptHWCFileName() const { return m_ExtOptHWCFileName; }
    void setExtOptHWCFileName(const QString& value);
    QString HWCFileVersion() const { return m_HWCFileVersion; }
    void setHWCFileVersion(const QString& value);

    // User options handed to the elements' ShowX and ShowXPermanent when they are loaded; the
    // set accessors do not reach elements already loaded.
    bool ShowLabX() const { return m_ShowLabX; }
    void setShowLabX(bool value);
    bool ShowLabXPermanent() const { return m_ShowLabXPermanent; }
    void setShowLabXPermanent(bool value);

    // The unit is the master panel of its channel.
    bool MasterPanel() const { return m_MasterPanel; }
    void setMasterPanel(bool value);

    // Online mode: while true the unit's bitmap takes no pointer input.
    bool OnLineMode() const { return m_OnLineMode; }
    void setOnLineMode(bool value);

    // --- Methods ------------------------------------------------------------------------------

    // While FocusVisible is true the selection frame takes the visibility bVisible; while it is
    // false the frame stays hidden. The connector images are not touched.
    void FocusPaint(bool bVisible);

    // Loads the unit from its hardware description file (once per panel view): sizes the control
    // from [PANEL] bmpsize at zoom intZoomFactor, shows the bitmap (merged with the extension
    // option's bitmap at the main file's extension option offset when strExtOptHWCFile is not
    // empty), sets FurtherPanelAllowed and creates one element per [PANELKEYS] key up to the
    // first missing number; the option file's keys continue the numbering. A malformed key keeps
    // its number with a hidden, empty element of size 0 and leaves a line in LoadFailures().
    // lngImportStandardKeyConfiguration 1 asks for the default key configuration.
    // 0 loaded; 1 a zoom outside 10-200 (nothing changed) or a missing or non-numeric bmpsize
    // (the control may be resized; no elements are created).
    std::int32_t OpenTVDFile(const QString& strHWCFileName, std::int16_t intZoomFactor,
                             std::int32_t lngImportStandardKeyConfiguration,
                             const QString& strExtOptHWCFile = QString());

    // Sets FocusVisible of every element (the template included) to Visible where it differs.
    void AllButtonFocusVisible(bool Visible);

    // Places the connector images for zoom `Zoom` (percent): an extension unit places the
    // connectors that have a unit attached, a main panel all four when nExtensionConnectors is
    // 0-4 (nothing otherwise). Each image shows the picture of its connector's edge, at its own
    // size, at the offset along that edge; right and bottom images lie flush with the edge; a
    // connector of another type keeps its picture and moves to (0, 0). 0; 1 after a failure.
    std::int32_t SetExtensionConnectors(std::int32_t Zoom);

    // Rescales the loaded unit to `intZoomFactor` percent: the control's size from the file's
    // bmpsize (whole twips), the bitmap and frame with it, every element (the template included)
    // to its OriginalPosX/Y at the new zoom, then the connector images. 0 (also when no file was
    // loaded, changing nothing); 1 for a zoom outside 10-200 or a file without a usable bmpsize,
    // before anything changed.
    std::int32_t Zoom(std::int16_t intZoomFactor);

    // Re-applies the user's settings: the frame colour (stops there when it does not convert),
    // the two X options, the badge again in port-number mode, then every element's owner window
    // and its own Refresh.
    void Refresh();

    // A copy of element n's definition (0 the template); the empty record (all numbers 0, LED
    // types 0, no codes, no texts) when there is no element n.
    element::udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementDefinition(std::int32_t lngZukBaseElementNumber) const;
    // Gives element n the definition; nothing for a number without element. Raises nothing.
    void SetZukBaseElementDefinition(std::int32_t lngZukBaseElementNumber,
                                     const element::udtZukBaseElement_ScanCodeInfo& info);
    // Opens element n's button wizard or configuration dialog (nothing for key switches). 0; 1
    // when there is no element n.
    std::int32_t OpenConfigurationDialog(std::int32_t lngLogicalButtonNumber);

    // True when a loaded element with an LED (Led, OvalLed, RectLed; the template not counted)
    // has LED function LedType in layer Layer (1-4); LedNotEnabled and other layers give false.
    bool CheckIfLedIsAlreadyDefinedOnPanel(std::int32_t LedType, std::int32_t Layer) const;
    // The question an element asks its panel view: in device interface mode answered from this
    // unit alone; otherwise passed to the nearest ancestor with the same invokable member (the
    // system view). False when no ancestor can be asked or the call fails.
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LedType, int Layer);

    // --- Persistence --------------------------------------------------------------------------

    // Writes the 40 persisted properties into the bag, in save order, leaving out a value equal
    // to its default (text keys default to the number 0, so an empty text is written). Stops at
    // the first value that cannot be written.
    void WriteProperties(element::PropertyBag& bag) const;
    // Restores them in restore order through the set accessors (SelectedBaseElementIndex is
    // stored without its set accessor); an absent key gives its default, "0" for texts. The first
    // value that does not convert to its property's type ends the restore there.
    void ReadProperties(const element::PropertyBag& bag);

    // --- The control surface (for the host and for tests) -------------------------------------

    // The extender geometry in twips in the host's coordinates: Move sets the position (and
    // size); the widget follows, rounded to whole pixels.
    float Left() const { return m_Left; }
    float Top() const { return m_Top; }
    float Width() const { return m_Width; }
    float Height() const { return m_Height; }
    void Move(float left, float top);
    void Move(float left, float top, float width, float height);

    // Element `index` of the array (0 the hidden template, 1 to nButtonsOnPanel the loaded
    // ones); nullptr for any other index. Owned by the panel view.
    element::ctlTAVBaseElement* BaseElement(int index) const;
    // Number of members of the array, the template included.
    int BaseElementCount() const { return static_cast<int>(m_Elements.size()); }
    // Element `index`'s position in twips relative to the control (0 outside the array).
    float BaseElementLeft(int index) const;
    float BaseElementTop(int index) const;

    // The unit's picture as OpenTVDFile made it (null before loading or without a bitmap); it
    // is drawn stretched over the whole control.
    const QImage& PanelPicture() const { return m_PanelPicture; }
    // Whether the bitmap takes pointer input (false in online mode).
    bool PanelPictureEnabled() const { return m_PanelPictureEnabled; }
    // Whether the selection frame is shown, and its colour.
    bool FocusFrameVisible() const { return m_FocusFrameVisible; }
    BadgeState Badge() const;
    // Connector image k (1-4); the default state for any other k.
    ConnectorImageState ConnectorImage(int k) const;

    // The three context menus (key, unit, connector), their items captioned from the language
    // texts. Owned by the panel view.
    QMenu* ButtonMenu() const { return m_ButtonMenu; }
    QMenu* PanelMenu() const { return m_PanelMenu; }
    QMenu* ExtensionConnectorMenu() const { return m_ExtensionConnectorMenu; }
    // The system's double-click time in milliseconds, read when the control was created.
    int DoubleClickTime() const { return m_DoubleClickTime; }
    // The connector (1-4) whose image was pressed last; -1 none.
    int SelectedConnectorNumber() const { return m_SelectedConnectorNumber; }

    // --- Pointer interaction ------------------------------------------------------------------

    // The clock of the timed double click: milliseconds of a monotonic clock (the steady clock
    // unless a test gives its own; an empty function restores it).
    using PressClock = std::function<std::int64_t()>;
    void setPressClock(PressClock clock);
    // Where the last press on a key happened (twips); (-1, -1) after a press off the keys or
    // once a double click has used it.
    float KeyPressX() const { return m_KeyPressX; }
    float KeyPressY() const { return m_KeyPressY; }
    // Set by a press off the keys with any button but the right one; PanelDeSelected follows
    // every release over the bitmap while it is set.
    bool PanelPressPending() const { return m_PanelPressPending; }

    // Lines "<file>: <key>: <reason>" for every key that could not be loaded as it stands and
    // every setting that could not be applied, from the last OpenTVDFile.
    QStringList LoadFailures() const { return m_LoadFailures; }

    // The hardware description file OpenTVDFile loaded ("" before).
    QString LoadedHWCFile() const { return m_LoadedFile; }

    // --- Device properties and legend strips --------------------------------------------------

    // Shows the device properties dialog (panelview/frmpropertiespanel.h) on this unit, modal
    // over ParentWindow, with the host's Panels (read by name on the parent) as the highest port
    // number it accepts. 0 once it has closed; 1 when the parent has no Panels (nothing shown).
    std::int32_t ShowDevicePropertiesDialog();
    // Copies the unit's legend strips file (LegendStrips, cut to a bare name) from the hardware
    // library's LegendStrips folder into strFolderName (asked for with the folder picker when
    // empty), replacing a file of that name only once the copy is complete. 0 copied and
    // strExportFileName holds the copy's path; 1 no such file in the library or a LegendStrips
    // that names no file; 2 the copy failed (strExportFileName may hold the path; an existing
    // file there is unchanged); 3 the picker was cancelled.
    std::int32_t ExportLegendStrips(const QString& strFolderName, QString& strExportFileName);

signals:
    void PanelSelected(float MouseX, float MouseY);
    void PanelDeSelected(float MouseX, float MouseY);
    void PanelMoved(float MouseX, float MouseY);
    void PanelClicked(short MouseButton, int DeviceAddress);
    void ButtonClicked();
    void Copy();
    void DeleteKey();
    void DeletePanel();
    void Paste();
    void Cut();
    void ProjectModified();
    void SendKeyDefinition(const QString& strLayer1Press, const QString& strLayer1Release,
                           const QString& strLayer2Press, const QString& strLayer2Release,
                           const QString& strLayer3Press, const QString& strLayer3Release,
                           const QString& strLayer4Press, const QString& strLayer4Release,
                           int LEDTypeLayer1, int LEDTypeLayer2, int LEDTypeLayer3,
                           int LEDTypeLayer4);
    void DefineLockedDevice(int DeviceAddress);
    void ShowHardwareLibrary(int SelectedExtensionConnector);
    // A set accessor whose value persists ran.
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The control's surface is the unit's bitmap: presses, moves, releases and double clicks
    // on it (and those the key elements pass on from their transparent parts).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Clicks on the badge and presses on the connector images.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void notify(const char* name);
    void applyGeometry();
    void placeElement(int index);
    void placeChild(QWidget* child, float left, float top, float width, float height);
    void setConnectorImage(int k, bool visible);
    element::ctlTAVBaseElement* createElement();
    void loadPanelKeys(const QString& strFile, std::int16_t& intCounter, std::int16_t intZoomFactor,
                       std::int32_t lngImport, std::int32_t lngOffsetX, std::int32_t lngOffsetY);
    std::int32_t ReadKeyDefinition(const QString& strFile, const QString& strKeyDefinition,
                                   std::int16_t intKeyNumber, detail::KeyDefinition& record,
                                   QString& reason) const;
    QImage MergeBitmaps(const QString& strBitmap, const QString& strExtBitmap, std::int32_t lngX,
                        std::int32_t lngY) const;
    void PlaceConnectorImage(int k, std::int32_t lngType, std::int32_t lngOffset,
                             std::int32_t lngZoom);
    void createMenus();
    // Pointer handling (pointer.cpp).
    void connectMenuItems();
    bool HitTestElement(float X, float Y, int& index) const;
    void PanelPress(short Button, short Shift, float X, float Y);
    void ElementClicked(int index, short Button);
    void ElementDoubleClicked(int index);
    void PrepareKeyMenu();
    void PreparePanelMenu();
    void ShowConnectorMenu(float X, float Y);
    // Shows `menu` at (X, Y) twips of the control; false when the control went while it was open.
    bool ShowMenu(QMenu& menu, float X, float Y);
    element::ctlTAVBaseElement* ActiveBaseElement() const;
    void ClearPressMemory();
    std::int64_t Now() const;
    // The unit menu's legend strips and properties items (legendstripexport.cpp).
    void connectDeviceMenuItems();
    void MenuExportLegendStrips();

    // Properties.
    double m_DPIFontScaleFactor = 1.0;
    QPointer<QWidget> m_ParentWindow;
    std::int32_t m_DisplayResolutionX = -1;
    std::int32_t m_DisplayResolutionY = -1;
    QString m_LegendStrips;
    std::int32_t m_LockGroup = 0;
    std::int32_t m_MultiPanel = 0;
    std::int32_t m_PanelLockTime = 0;
    std::array<std::int32_t, 4> m_ExtensionConnectorOffset{};
    std::array<std::int32_t, 4> m_ExtensionConnectorConnectedPanel{};
    std::array<std::int32_t, 4> m_ExtensionConnectorType{};
    std::int32_t m_nExtensionConnectors = 0;
    bool m_Deleteable = false;
    QString m_LinkConnector;
    std::int32_t m_SelectedBaseElementIndex = 0;
    std::int32_t m_FocusColor = 0;
    bool m_FurtherPanelAllowed = false;
    bool m_HPXEnabled = false;
    QString m_TargetSystem;
    std::int32_t m_nButtonsOnPanel = 0;
    bool m_FocusVisible = false;
    std::int32_t m_HeigthNotScaled = 0;
    std::int32_t m_WidthNotScaled = 0;
    std::int32_t m_TopNotScaled = 0;
    std::int32_t m_LeftNotScaled = 0;
    bool m_ShowPortNumber = false;
    std::int32_t m_PanelNumber = 0;
    std::int32_t m_KeyShiftRegister = 0;
    std::int32_t m_LedShiftRegister = 0;
    std::int32_t m_DeviceType = 1;
    QString m_PanelType;
    QString m_HWCFileName;
    QString m_ExtOptHWCFileName;
    QString m_HWCFileVersion;
    bool m_ShowLabX = false;
    bool m_MasterPanel = false;
    bool m_ShowLabXPermanent = false;
    bool m_OnLineMode = false;

    // Interaction state shared with the pointer handling.
    bool m_PanelPressPending = false;
    float m_KeyPressX = -1;
    float m_KeyPressY = -1;
    float m_LastPointerX = 0;
    float m_LastPointerY = 0;
    std::optional<std::int64_t> m_LastPressTime; // none: no press to pair a second one with
    int m_LastPressIndex = 0;
    PressClock m_PressClock;
    int m_DoubleClickTime = 0;
    int m_SelectedConnectorNumber = -1;
    QMenu* m_ButtonMenu = nullptr;
    QMenu* m_PanelMenu = nullptr;
    QMenu* m_ExtensionConnectorMenu = nullptr;

    // The control surface.
    float m_Left = 0;
    float m_Top = 0;
    float m_Width = 0;
    float m_Height = 0;
    QColor m_BackColor;
    QImage m_PanelPicture;
    bool m_PanelPictureEnabled = true;
    bool m_FocusFrameVisible = false;
    QString m_LoadedFile;
    QStringList m_LoadFailures;

    struct ElementSlot {
        element::ctlTAVBaseElement* widget = nullptr; // child of this control
        float Left = 0;                               // twips, relative to the control
        float Top = 0;
    };
    std::vector<ElementSlot> m_Elements;

    struct ChildImage {
        QLabel* widget = nullptr; // child of this control
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        QString PictureKey;
    };
    QWidget* m_Badge = nullptr;     // picVextraPort
    QLabel* m_BadgeLabel = nullptr; // labVextraPortNumber
    float m_BadgeLeft = 0;
    float m_BadgeTop = 0;
    std::int32_t m_BadgeBackColor = 0xFFFFFF;
    std::array<ChildImage, 4> m_ConnectorImages;
};

// The panel view the device properties dialog works on; null when none is set or it is gone.
// User-interface thread only.
QPointer<ctlTAVPanelViewer>& gobjCurrentPanelViewer();

} // namespace tav::panelview

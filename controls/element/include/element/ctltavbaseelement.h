// One key, LED or key switch of a display unit: its whole key definition, a focus frame, an X
// marker and a defined mark drawn over the unit's bitmap (the rest of the control is
// transparent), its settings in its host's property bag, and the dialogs in which the user
// defines the key. One light widget that paints itself; a panel view holds hundreds.
//
// Sizes are pixels at 100 % zoom; the element lays itself out in twips (elementgeometry.h) and
// never moves itself. Set accessors store the value, tell the host through propertyChanged(name)
// where the property is persisted or notifies, and then run their effect. Numbers that cross
// files and interfaces (element type, LED functions, wizard options) are kept as 32-bit values.
// User-interface thread only.
#pragma once

#include "element/elementgeometry.h"
#include "element/zukbaseelementtypes.h"

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>

namespace tav::element {

class PropertyBag;

// What the element draws at the moment (for its host's tests and for painting).
struct DrawnParts {
    bool shpRect = false;                       // rectangular focus frame
    bool shpOval = false;                       // oval focus frame
    bool linX = false;                          // both diagonals of the X marker
    bool linOK = false;                         // both strokes of the defined mark
    std::int32_t FocusPartColor = 0x000000FF;   // frames and X lines, 0x00BBGGRR
    std::int32_t DefinedPartColor = 0x000000FF; // tick
    std::int32_t FrameBorderWidth = 1;          // pixels
    std::int32_t XLineWidth = 2;                // pixels
    static constexpr std::int32_t TickWidth = 2;
};

class ctlTAVBaseElement : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double DPIFontScaleFactor READ DPIFontScaleFactor WRITE setDPIFontScaleFactor)
    Q_PROPERTY(QWidget* ParentWindow READ ParentWindow WRITE setParentWindow)
    Q_PROPERTY(int WizardOptions READ WizardOptions WRITE setWizardOptions)
    Q_PROPERTY(int XElementSize READ XElementSize WRITE setXElementSize)
    Q_PROPERTY(bool FocusVisible READ FocusVisible WRITE setFocusVisible)
    Q_PROPERTY(uchar FocusWidth READ FocusWidth WRITE setFocusWidth)
    Q_PROPERTY(int FocusColor READ FocusColor WRITE setFocusColor)
    Q_PROPERTY(bool WizardOn READ WizardOn WRITE setWizardOn)
    Q_PROPERTY(int DeviceType READ DeviceType WRITE setDeviceType)
    Q_PROPERTY(short SizeY READ SizeY WRITE setSizeY)
    Q_PROPERTY(short SizeX READ SizeX WRITE setSizeX)
    Q_PROPERTY(int ElementType READ ElementType WRITE setElementType)
    Q_PROPERTY(short ZoomFactor READ ZoomFactor WRITE setZoomFactor)
    Q_PROPERTY(int LEDTypeLayer1 READ LEDTypeLayer1 WRITE setLEDTypeLayer1)
    Q_PROPERTY(int LEDTypeLayer2 READ LEDTypeLayer2 WRITE setLEDTypeLayer2)
    Q_PROPERTY(int LEDTypeLayer3 READ LEDTypeLayer3 WRITE setLEDTypeLayer3)
    Q_PROPERTY(int LEDTypeLayer4 READ LEDTypeLayer4 WRITE setLEDTypeLayer4)
    Q_PROPERTY(QString ReleaseKeyDefLayer1 READ ReleaseKeyDefLayer1 WRITE setReleaseKeyDefLayer1)
    Q_PROPERTY(QString ReleaseKeyDefLayer2 READ ReleaseKeyDefLayer2 WRITE setReleaseKeyDefLayer2)
    Q_PROPERTY(QString ReleaseKeyDefLayer3 READ ReleaseKeyDefLayer3 WRITE setReleaseKeyDefLayer3)
    Q_PROPERTY(QString ReleaseKeyDefLayer4 READ ReleaseKeyDefLayer4 WRITE setReleaseKeyDefLayer4)
    Q_PROPERTY(QString PressKeyDefLayer1 READ PressKeyDefLayer1 WRITE setPressKeyDefLayer1)
    Q_PROPERTY(QString PressKeyDefLayer2 READ PressKeyDefLayer2 WRITE setPressKeyDefLayer2)
    Q_PROPERTY(QString PressKeyDefLayer3 READ PressKeyDefLayer3 WRITE setPressKeyDefLayer3)
    Q_PROPERTY(QString PressKeyDefLayer4 READ PressKeyDefLayer4 WRITE setPressKeyDefLayer4)
    Q_PROPERTY(int OriginalPosX READ OriginalPosX WRITE setOriginalPosX)
    Q_PROPERTY(int OriginalPosY READ OriginalPosY WRITE setOriginalPosY)
    Q_PROPERTY(int HardwareNumberKey READ HardwareNumberKey WRITE setHardwareNumberKey)
    Q_PROPERTY(int HardwareNumberKey1 READ HardwareNumberKey1 WRITE setHardwareNumberKey1)
    Q_PROPERTY(int HardwareNumberKey2 READ HardwareNumberKey2 WRITE setHardwareNumberKey2)
    Q_PROPERTY(int HardwareNumberKey3 READ HardwareNumberKey3 WRITE setHardwareNumberKey3)
    Q_PROPERTY(int HardwareNumberKey4 READ HardwareNumberKey4 WRITE setHardwareNumberKey4)
    Q_PROPERTY(int HardwareNumberKey5 READ HardwareNumberKey5 WRITE setHardwareNumberKey5)
    Q_PROPERTY(int HardwareNumberKey6 READ HardwareNumberKey6 WRITE setHardwareNumberKey6)
    Q_PROPERTY(int HardwareNumberKey7 READ HardwareNumberKey7 WRITE setHardwareNumberKey7)
    Q_PROPERTY(int HardwareNumberLed READ HardwareNumberLed WRITE setHardwareNumberLed)
    Q_PROPERTY(int HardwareNumberButton READ HardwareNumberButton WRITE setHardwareNumberButton)
    Q_PROPERTY(bool ShowDefined READ ShowDefined WRITE setShowDefined)
    Q_PROPERTY(int KeyDefinedColor READ KeyDefinedColor WRITE setKeyDefinedColor)
    Q_PROPERTY(bool ShowX READ ShowX WRITE setShowX)
    Q_PROPERTY(bool HPXEnabled READ HPXEnabled WRITE setHPXEnabled)
    Q_PROPERTY(QString TargetSystem READ TargetSystem WRITE setTargetSystem)
    Q_PROPERTY(QString ButtonNotes READ ButtonNotes WRITE setButtonNotes)
    Q_PROPERTY(bool ShowXPermanent READ ShowXPermanent WRITE setShowXPermanent)

public:
    // Creation: every property 0, empty or False; eight sequences in the new-element shape;
    // DPIFontScaleFactor 1.0; HardwareNumberKey and HardwareNumberKey1-7 -1. The host then calls
    // InitProperties (a new instance) or ReadProperties (stored settings).
    explicit ctlTAVBaseElement(QWidget* parent = nullptr);
    ~ctlTAVBaseElement() override;

    // --- Properties ---------------------------------------------------------------------------

    // Scales the element's size (not its frame inset); only stored, applied at the next layout.
    double DPIFontScaleFactor() const { return m_DPIFontScaleFactor; }
    void setDPIFontScaleFactor(double value);

    // Owner window of the element's dialogs. Only a window is taken; anything else (nullptr
    // included) leaves the previous owner. Not owned.
    QWidget* ParentWindow() const { return m_ParentWindow; }
    void setParentWindow(QWidget* window);

    std::int32_t WizardOptions() const { return m_WizardOptions; } // enumWizardOptions
    void setWizardOptions(std::int32_t value);

    // enumXSize; lays the element out again.
    std::int32_t XElementSize() const { return m_XElementSize; }
    void setXElementSize(std::int32_t value);

    // False hides both frames and, unless ShowXPermanent, the X marker; True shows nothing.
    bool FocusVisible() const { return m_FocusVisible; }
    void setFocusVisible(bool value);

    // Pixels; a non-zero value becomes the line width of the frames and X lines. No new layout.
    std::uint8_t FocusWidth() const { return m_FocusWidth; }
    void setFocusWidth(std::uint8_t value);

    // 0x00BBGGRR of the frames and X lines.
    std::int32_t FocusColor() const { return m_FocusColor; }
    void setFocusColor(std::int32_t value);

    bool WizardOn() const { return m_WizardOn; }
    void setWizardOn(bool value);

    std::int32_t DeviceType() const { return m_DeviceType; }
    void setDeviceType(std::int32_t value);

    // Pixels at 100 % zoom; each lays out its direction.
    std::int16_t SizeY() const { return m_SizeY; }
    void setSizeY(std::int16_t value);
    std::int16_t SizeX() const { return m_SizeX; }
    void setSizeX(std::int16_t value);

    // enumZukBaseElementType; changes no drawing until the next UpdateFocus.
    std::int32_t ElementType() const { return m_ElementType; }
    void setElementType(std::int32_t value);

    // Percent; lays the element out again.
    std::int16_t ZoomFactor() const { return m_ZoomFactor; }
    void setZoomFactor(std::int16_t value);

    // enumLedType of layers 1-4. The layer-indexed forms answer 0 / do nothing outside 1-4.
    std::int32_t LEDTypeLayer(int layer) const;
    void setLEDTypeLayer(int layer, std::int32_t value);
    std::int32_t LEDTypeLayer1() const { return LEDTypeLayer(1); }
    std::int32_t LEDTypeLayer2() const { return LEDTypeLayer(2); }
    std::int32_t LEDTypeLayer3() const { return LEDTypeLayer(3); }
    std::int32_t LEDTypeLayer4() const { return LEDTypeLayer(4); }
    void setLEDTypeLayer1(std::int32_t v) { setLEDTypeLayer(1, v); }
    void setLEDTypeLayer2(std::int32_t v) { setLEDTypeLayer(2, v); }
    void setLEDTypeLayer3(std::int32_t v) { setLEDTypeLayer(3, v); }
    void setLEDTypeLayer4(std::int32_t v) { setLEDTypeLayer(4, v); }

    // Display strings of the release and press sequences of layers 1-4.
    QString ReleaseKeyDefLayer(int layer) const;
    void setReleaseKeyDefLayer(int layer, const QString& value);
    QString PressKeyDefLayer(int layer) const;
    void setPressKeyDefLayer(int layer, const QString& value);
    QString ReleaseKeyDefLayer1() const { return ReleaseKeyDefLayer(1); }
    QString ReleaseKeyDefLayer2() const { return ReleaseKeyDefLayer(2); }
    QString ReleaseKeyDefLayer3() const { return ReleaseKeyDefLayer(3); }
    QString ReleaseKeyDefLayer4() const { return ReleaseKeyDefLayer(4); }
    void setReleaseKeyDefLayer1(const QString& v) { setReleaseKeyDefLayer(1, v); }
    void setReleaseKeyDefLayer2(const QString& v) { setReleaseKeyDefLayer(2, v); }
    void setReleaseKeyDefLayer3(const QString& v) { setReleaseKeyDefLayer(3, v); }
    void setReleaseKeyDefLayer4(const QString& v) { setReleaseKeyDefLayer(4, v); }
    QString PressKeyDefLayer1() const { return PressKeyDefLayer(1); }
    QString PressKeyDefLayer2() const { return PressKeyDefLayer(2); }
    QString PressKeyDefLayer3() const { return PressKeyDefLayer(3); }
    QString PressKeyDefLayer4() const { return PressKeyDefLayer(4); }
    void setPressKeyDefLayer1(const QString& v) { setPressKeyDefLayer(1, v); }
    void setPressKeyDefLayer2(const QString& v) { setPressKeyDefLayer(2, v); }
    void setPressKeyDefLayer3(const QString& v) { setPressKeyDefLayer(3, v); }
    void setPressKeyDefLayer4(const QString& v) { setPressKeyDefLayer(4, v); }

    // Position on the unit bitmap at 100 % zoom (twips); the element does not move itself.
    std::int32_t OriginalPosX() const { return m_OriginalPosX; }
    void setOriginalPosX(std::int32_t value);
    std::int32_t OriginalPosY() const { return m_OriginalPosY; }
    void setOriginalPosY(std::int32_t value);

    // Key number on the keyboard controller, and the further key numbers 1-7 of a key switch
    // (the indexed forms answer 0 / do nothing outside 1-7).
    std::int32_t HardwareNumberKey() const { return m_HardwareNumberKey; }
    void setHardwareNumberKey(std::int32_t value);
    std::int32_t HardwareNumberKeyN(int position) const;
    void setHardwareNumberKeyN(int position, std::int32_t value);
    std::int32_t HardwareNumberKey1() const { return HardwareNumberKeyN(1); }
    std::int32_t HardwareNumberKey2() const { return HardwareNumberKeyN(2); }
    std::int32_t HardwareNumberKey3() const { return HardwareNumberKeyN(3); }
    std::int32_t HardwareNumberKey4() const { return HardwareNumberKeyN(4); }
    std::int32_t HardwareNumberKey5() const { return HardwareNumberKeyN(5); }
    std::int32_t HardwareNumberKey6() const { return HardwareNumberKeyN(6); }
    std::int32_t HardwareNumberKey7() const { return HardwareNumberKeyN(7); }
    void setHardwareNumberKey1(std::int32_t v) { setHardwareNumberKeyN(1, v); }
    void setHardwareNumberKey2(std::int32_t v) { setHardwareNumberKeyN(2, v); }
    void setHardwareNumberKey3(std::int32_t v) { setHardwareNumberKeyN(3, v); }
    void setHardwareNumberKey4(std::int32_t v) { setHardwareNumberKeyN(4, v); }
    void setHardwareNumberKey5(std::int32_t v) { setHardwareNumberKeyN(5, v); }
    void setHardwareNumberKey6(std::int32_t v) { setHardwareNumberKeyN(6, v); }
    void setHardwareNumberKey7(std::int32_t v) { setHardwareNumberKeyN(7, v); }

    std::int32_t HardwareNumberLed() const { return m_HardwareNumberLed; }
    void setHardwareNumberLed(std::int32_t value);
    std::int32_t HardwareNumberButton() const { return m_HardwareNumberButton; }
    void setHardwareNumberButton(std::int32_t value);

    // Show the defined mark on a defined element; setting it decides the mark anew.
    bool ShowDefined() const { return m_ShowDefined; }
    void setShowDefined(bool value);

    // 0x00BBGGRR of the defined mark.
    std::int32_t KeyDefinedColor() const { return m_KeyDefinedColor; }
    void setKeyDefinedColor(std::int32_t value);

    // The whole key definition. Get first refreshes the record's non-sequence fields from the
    // properties and returns a copy. Set copies the record in, then sets WizardOptions, the
    // button, key (and keys 1-7) and LED numbers, the LED functions and the eight display
    // strings from it; not ElementType or ButtonNotes, and not the defined mark.
    udtZukBaseElement_ScanCodeInfo ZukBaseElementScanCodeBuffer() const;
    void setZukBaseElementScanCodeBuffer(const udtZukBaseElement_ScanCodeInfo& record);

    // Show the X marker on the focused element.
    bool ShowX() const { return m_ShowX; }
    void setShowX(bool value);

    // Device interface mode: the per-layer byte budget is 22 instead of 43. Only stored.
    bool HPXEnabled() const { return m_HPXEnabled; }
    void setHPXEnabled(bool value);

    QString TargetSystem() const { return m_TargetSystem; }
    void setTargetSystem(const QString& value);

    QString ButtonNotes() const { return m_ButtonNotes; }
    void setButtonNotes(const QString& value);

    // Keep the X marker after losing the focus; setting it shows or hides the marker at once.
    bool ShowXPermanent() const { return m_ShowXPermanent; }
    void setShowXPermanent(bool value);

    // --- Methods ------------------------------------------------------------------------------

    // Shows the properties box (any element type).
    Q_INVOKABLE void OpenPropertiesDialog();

    // Opens the button wizard or the key configuration dialog (asking first when the wizard is
    // on and the key holds a manual definition); nothing for key switches. Raises
    // SendKeyDefinition afterwards, also when nothing could be shown. Does nothing while one of
    // this element's dialogs is open.
    Q_INVOKABLE void OpenConfigurationDialog();

    // Shows the focus frame that suits the element type, and the X marker, by the options.
    Q_INVOKABLE void UpdateFocus();

    // Re-reads the user's settings and applies them; stops at the first setting that does not
    // convert to its property's type (the earlier ones stay applied).
    Q_INVOKABLE void Refresh();

    // False hides the defined mark; True shows it when ShowDefined is on.
    Q_INVOKABLE void ShowDefinedObject(bool bVisible);

    // Takes the record as the element's definition (not ElementType nor HardwareNumberKey1-7)
    // and decides the defined mark anew.
    void SetZukBaseElementDefinition(const udtZukBaseElement_ScanCodeInfo& udtZukBaseElementInfo);

    // Asks the element's container whether LED function LEDType is already used in layer Layer:
    // the nearest ancestor widget with an invokable CheckIfLedIsAlreadyDefined(int, int)
    // returning bool. False when no ancestor can be asked.
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LEDType, int Layer);

    // For the element's own dialogs: raise ProjectModified / DirectInputStatusChanged.
    void RaiseProjectModified();
    void RaiseDirectInputStatusChanged(bool bDirectInputStatus);

    // Whether the element counts as defined (the defined mark's rule, before ShowDefined).
    bool IsDefined() const;

    // --- Persistence --------------------------------------------------------------------------

    // A new instance without stored settings: LED functions of every layer LedNotEnabled.
    void InitProperties();
    // Applies the stored settings through the set accessors, in the stored order; a value that
    // does not convert ends the reading there (the earlier ones stay applied).
    void ReadProperties(const PropertyBag& bag);
    // Stores the persisted settings, omitting values equal to their defaults.
    void WriteProperties(PropertyBag& bag) const;

    // --- Drawing ------------------------------------------------------------------------------

    const ElementGeometry& Geometry() const { return m_Geometry; }
    const DrawnParts& Parts() const { return m_Parts; }
    // Whether `at` (pixels, the element's own coordinates) lies on a part drawn at the moment,
    // with a pixel of slack beside each line. Only there does the element take a press or a
    // double click; elsewhere they go on to the widget underneath.
    bool HitsDrawnParts(QPointF at) const;

signals:
    void DirectInputStatusChanged(bool bDirectInputStatus);
    void SendKeyDefinition(const QString& strLayer1Press, const QString& strLayer1Release,
                           const QString& strLayer2Press, const QString& strLayer2Release,
                           const QString& strLayer3Press, const QString& strLayer3Release,
                           const QString& strLayer4Press, const QString& strLayer4Release,
                           int LEDTypeLayer1, int LEDTypeLayer2, int LEDTypeLayer3,
                           int LEDTypeLayer4);
    // A release after a press the element took (on a drawn part). Button: 1 left, 2 right,
    // 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt; x, Y in twips of the element's own coordinates.
    void MouseClicked(short Button, short Shift, float x, float Y);
    // A double click on a drawn part.
    void MouseDblClicked();
    void ProjectModified();
    // A set accessor that notifies its host ran.
    void propertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void notify(const char* name);
    void emitSendKeyDefinition();
    bool IsKeyDefinitionEmpty() const;
    void layoutX();
    void layoutY();
    void applyWidgetSize();
    void setXVisible(bool visible);
    void setFramesVisible(bool rect, bool oval);
    LayoutInput layoutInput(double twipsPerPixel) const;

    mutable udtZukBaseElement_ScanCodeInfo m_Record;

    double m_DPIFontScaleFactor = 0;
    QPointer<QWidget> m_ParentWindow;
    std::int32_t m_WizardOptions = 0;
    std::int32_t m_XElementSize = 0;
    bool m_FocusVisible = false;
    std::uint8_t m_FocusWidth = 0;
    std::int32_t m_FocusColor = 0;
    bool m_WizardOn = false;
    std::int32_t m_DeviceType = 0;
    std::int16_t m_SizeY = 0;
    std::int16_t m_SizeX = 0;
    std::int32_t m_ElementType = 0;
    std::int16_t m_ZoomFactor = 0;
    std::array<std::int32_t, 4> m_LEDTypeLayer{};
    std::array<QString, 4> m_ReleaseKeyDefLayer;
    std::array<QString, 4> m_PressKeyDefLayer;
    std::int32_t m_OriginalPosX = 0;
    std::int32_t m_OriginalPosY = 0;
    std::int32_t m_HardwareNumberKey = 0;
    std::array<std::int32_t, 7> m_HardwareNumberKeyN{};
    std::int32_t m_HardwareNumberLed = 0;
    std::int32_t m_HardwareNumberButton = 0;
    bool m_ShowDefined = false;
    std::int32_t m_KeyDefinedColor = 0;
    bool m_ShowX = false;
    bool m_HPXEnabled = false;
    QString m_TargetSystem;
    QString m_ButtonNotes;
    bool m_ShowXPermanent = false;

    bool blnConfigurationDialogOpen = false;
    bool m_PressTaken = false; // the last press or double click was on a drawn part

    ElementGeometry m_Geometry;
    DrawnParts m_Parts;
};

// The button and shift state as the pointer events carry them: left 1, right 2, middle 4 (0 any
// other); Shift 1, Ctrl 2, Alt 4 added up.
short MouseButtonCode(Qt::MouseButton button);
short ShiftCode(Qt::KeyboardModifiers modifiers);

// Decides the defined mark of EditingState().gctlActualBaseElement: calls its
// ShowDefinedObject(ShowDefined and defined). Nothing without an actual element.
void UpdateDefinedMark();

} // namespace tav::element

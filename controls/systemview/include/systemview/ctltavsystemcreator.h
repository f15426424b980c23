// The system view of one link channel: a scrollable work space on which the channel's display
// units stand, each one a panel view. It is the only door through which the editor reads and
// writes units (as panel records, panelinfo.h) and keys (as key definition records), and the hop
// of the LED question between the panel views and the channel window.
//
// The units form an array of panel views indexed by control index. Index 0 is a hidden template
// that is never a unit; new units take the index one above the highest loaded one, and every
// loop over the units skips index 0. Positions are twips: a unit's Left/Top/Width/Height at the
// current zoom relative to the visible origin, its ...NotScaled values at 100 %; a scroll
// position counts steps of 10 twips at 100 %. Twips per pixel are the key element's
// (element/helpscale.h).
//
// Members catch their own failures and return the value their comment names; none lets an
// exception out. The 14 events of the channel are the signals below. User-interface thread only.
#pragma once

#include "systemview/panelinfo.h"

#include "element/zukbaseelementtypes.h"

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QScrollBar;

namespace tav::element {
class PropertyBag;
}
namespace tav::panelview {
class ctlTAVPanelViewer;
}

namespace tav::systemview {

// Zoom-to-fit choices.
enum enumZoomFitAllTypes : std::int32_t {
    FitAllAll = 0,
    FitAllWidth = 1,
    FitAllHeight = 2,
};

// The keyboard modifiers the selection asks about when a unit takes the focus: the platform's
// state at that moment, unless a test has set its own (nullopt goes back to the platform).
Qt::KeyboardModifiers QueryKeyboardModifiers();
void OverrideKeyboardModifiers(std::optional<Qt::KeyboardModifiers> modifiers);

class ctlTAVSystemCreator : public QWidget {
    Q_OBJECT
    // Read by name by the panel views' device properties dialog (the highest port number).
    Q_PROPERTY(int Panels READ Panels WRITE setPanels)

public:
    // The scroll bars' range, in steps of 10 twips at 100 %.
    static constexpr int ScrollMaximum = 3276;
    static constexpr int ScrollSmallStep = 10;

    // Start-up: nothing selected, the hidden template, the work-space colour and the zoom from
    // the user's parameters (a zoom that is missing or outside 10-200 starts at 100), the menu
    // captions, the scroll bars' steps.
    explicit ctlTAVSystemCreator(QWidget* parent = nullptr);
    ~ctlTAVSystemCreator() override;

    // --- Stored and pushed properties ---------------------------------------------------------

    // Owner of the units' dialogs. Only a window is taken; anything else (nullptr included)
    // leaves the previous owner. Not owned.
    QWidget* ParentWindow() const { return m_ParentWindow; }
    void setParentWindow(QWidget* window);

    // Pushed: the set accessor also sets the same property of every loaded unit (not the
    // template); units added later get theirs when they are added.
    QString TargetSystem() const { return m_TargetSystem; }
    void setTargetSystem(const QString& value);
    bool HPXEnabled() const { return m_HPXEnabled; }
    void setHPXEnabled(bool value);
    // The link connector keyword, stored as given (compared without regard to case).
    QString LinkConnector() const { return m_LinkConnector; }
    void setLinkConnector(const QString& value);
    std::int32_t MultiPanel() const { return m_MultiPanel; }
    void setMultiPanel(std::int32_t value);
    std::int32_t PanelLockTime() const { return m_PanelLockTime; }
    void setPanelLockTime(std::int32_t value);
    bool OnLineMode() const { return m_OnLineMode; }
    void setOnLineMode(bool value);

    // Stored only.
    QString LinkInterface() const { return m_LinkInterface; }
    void setLinkInterface(const QString& value) { m_LinkInterface = value; }
    std::int32_t MaxDevicesAtLinkConnector() const { return m_MaxDevicesAtLinkConnector; }
    void setMaxDevicesAtLinkConnector(std::int32_t value) { m_MaxDevicesAtLinkConnector = value; }
    bool CheckResolution() const { return m_CheckResolution; }
    void setCheckResolution(bool value) { m_CheckResolution = value; }
    bool PositionLocked() const { return m_PositionLocked; }
    void setPositionLocked(bool value) { m_PositionLocked = value; }
    bool EnablePasteInPopupMenu() const { return m_EnablePasteInPopupMenu; }
    void setEnablePasteInPopupMenu(bool value) { m_EnablePasteInPopupMenu = value; }
    std::int32_t RealVisibleButtonsInTheProject() const { return m_RealVisibleButtonsInTheProject; }
    void setRealVisibleButtonsInTheProject(std::int32_t value) {
        m_RealVisibleButtonsInTheProject = value;
    }
    // Number of units on the channel.
    std::int32_t Panels() const { return m_Panels; }
    void setPanels(std::int32_t value) { m_Panels = value; }
    // Port-number mode (numbering units by clicks); false until it is switched on. Switching it
    // (either way) deselects every unit, hides the focus of their keys, shows or hides their
    // number badges and restarts the numbering; switching it on also notes which unit had which
    // address at that moment.
    bool ShowVextraPort() const { return m_ShowVextraPort; }
    void setShowVextraPort(bool value);

    // Background colour of the work space, 0x00BBGGRR.
    std::int32_t WorkSpaceColor() const { return m_WorkSpaceColor; }
    void setWorkSpaceColor(std::int32_t colour);

    // The current zoom in percent (10-200).
    std::int16_t ZoomFactor() const { return m_Zoom; }

    // Scroll positions: the set accessor takes scroll steps (clamped to 0-3276), the get accessor
    // gives the position x 10 (twips at 100 %).
    std::int32_t ScrollbarPosX() const;
    void setScrollbarPosX(std::int32_t steps);
    std::int32_t ScrollbarPosY() const;
    void setScrollbarPosY(std::int32_t steps);

    // The selected unit's address and control index, -1 none. The address's set accessor keeps
    // its original spelling, AcutalSelectedDeviceAddress.
    std::int32_t ActualSelectedDeviceAddress() const { return m_ActualSelectedDeviceAddress; }
    void AcutalSelectedDeviceAddress(std::int32_t value) { m_ActualSelectedDeviceAddress = value; }
    std::int32_t ActualSelectedLogicalPanel() const { return m_ActualSelectedLogicalPanel; }
    void setActualSelectedLogicalPanel(std::int32_t value) { m_ActualSelectedLogicalPanel = value; }

    // Always no object.
    QObject* SystemCreatorInfoInterface() const { return nullptr; }

    // --- Units and selection ------------------------------------------------------------------

    // Re-reads the work-space colour and CheckResolution from the user's settings, then gives
    // every unit the owner window again and refreshes it.
    void Refresh();

    // Deselects every unit, then gives the last unit with that address (in control order) the
    // input focus and selects it. 0; 1 when no unit has the address (after the deselection).
    std::int32_t SetSelectedDevice(std::int32_t DeviceAddress);
    // Clears the selected address and index and deselects every unit; 0.
    std::int32_t SetNoDeviceSelected();
    // Number of selected units.
    std::int32_t CountSelectedPanels() const;
    // 1 when a selected unit is an extension unit, else 0.
    std::int32_t ExtensionUnit_AnySelected() const;
    // Number of units with DeviceType 2.
    std::int32_t CountExtensionUnits() const;

    // The work-space menu at (X, Y) twips in this control: Insert panel (the default item) and
    // Paste are disabled on a BSLINK or INTERN channel (any case) that already has a unit;
    // otherwise Insert panel is enabled and Paste follows EnablePasteInPopupMenu. Insert panel
    // raises ShowHardwareLibrary(-1), Paste raises Paste. 0.
    std::int32_t ShowContextMenu(float X, float Y);

    // The unit with control index `index` (1 upwards); nullptr for the template, a free index or
    // any other. Owned by this control.
    panelview::ctlTAVPanelViewer* Unit(int index) const;
    // The highest control index in use (0 when the channel has no unit).
    int UnitUpperBound() const;

    // --- Adding units ---------------------------------------------------------------------------

    // Loads and places a new unit. intZoomFactor becomes the control's zoom. lngPosX/lngPosY are
    // pixels from the visible origin at that zoom, or -1 for automatic placement (-1 and -1 look
    // for a free place when the room right of the rightmost unit is too small). VextraPortNr
    // receives the new unit's address (one above the highest on the channel). PanelLockGroup -1
    // gives the default mask (bits 0-15 without the unit's own). ExtCon1Panel-ExtCon4Panel are
    // the addresses attached at its connectors; HOffset/VOffset the gaps (twips) of automatic
    // placement. Results: 0 added; 4 a failure (a zoom outside 10-200 changes nothing; after the
    // counts were raised the unit is taken out again and the counts and the master panel choice
    // are restored); 5 no free place; 6 the hardware description file is missing; 7 its display
    // resolution differs from a unit on the channel; 8 its resolution cannot be read; 10 a
    // DeviceType 3 unit's extension option file is missing. Codes 5-10 change nothing but the
    // zoom.
    std::int32_t AddPanel(const QString& strPath2HWCFile, std::int16_t intZoomFactor,
                          std::int32_t lngPosX, std::int32_t lngPosY, std::int32_t& VextraPortNr,
                          bool Deleteable, std::int32_t DeviceType, std::int32_t PanelLockGroup,
                          std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
                          std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel,
                          std::int32_t HOffset, std::int32_t VOffset,
                          std::int32_t lngImportStandardKeyConfiguration, bool DoNotCheckRes,
                          const QString& strExtOptionHWCFilePath = QString());

    // --- Port numbers and deleting ------------------------------------------------------------

    // Checks the addresses of the channel: 0 in order; 1 two units share an address; 2 the
    // highest address is above Panels; 3 a unit with extension connectors (not an extension unit
    // itself), or one allowing no further unit, has an address below the highest main panel
    // address; 4 such a unit's address is not below that of a unit attached to it (or the
    // attached address has no unit); 5 an address outside 1-100.
    std::int32_t VextraPortsOk() const;
    // Gives the units attached to the main panel with that address the addresses after it, in
    // connector order, and points the main panel's connectors at them; then updates the main
    // panel's lock mask. 0 done; 1 fewer than two attached units (nothing changes). Other units
    // that already had one of the new addresses keep theirs (VextraPortsOk then reports 1).
    std::int32_t SetExtUnitsDeviceAddresses(std::int32_t MainPanelDeviceAddress);

    // Where the channel's controller panel numbers went in a delete: for every number a unit had
    // before, the number of the unit that has it now, or nullopt when no unit is left with it.
    using ControllerPanelNumberMap = std::map<std::int32_t, std::optional<std::int32_t>>;

    // Deletes the units with address DeviceAddress, or the selected units for -1 (after asking;
    // MessageType 2 asks with the texts for cutting). A main panel takes the extension units
    // attached to it along; each unit goes once, also when it was selected with its main panel.
    // The addresses left are closed up: every address and connector reference above a deleted
    // address falls by the number of addresses deleted below it, and a reference to a deleted
    // unit becomes 0. DeteledPanels (set when deleting starts) receives the number of units
    // deleted; DeviceAddresses is emptied and receives their addresses in the order they went,
    // each as it was just before that unit went. NumberMap (may be null) receives where the
    // controller panel numbers went over the whole call, for RemapLockGroup; no lock mask is
    // changed here. 0 deleted, or refused with a message (no unit, port-number mode, nothing
    // matching, a unit that may not be deleted); 2 the user answered No (nothing changes).
    std::int32_t DeletePanel(std::int32_t DeviceAddress, std::int32_t& DeteledPanels,
                             std::vector<std::int32_t>& DeviceAddresses, std::int32_t MessageType,
                             ControllerPanelNumberMap* NumberMap = nullptr);
    // Unloads every unit; Panels, RealVisibleButtonsInTheProject, the selection and both scroll
    // positions go back to their start; raises ProjectModified.
    void Clear();
    // A lock mask after a delete: the bit of each number in the map moves to the unit's new
    // number, a number left without a unit gets its bit set (as a default mask has it), and the
    // bits of numbers not in the map stay. An old number outside 0-31 is ignored; a new number
    // outside 0-31 counts as none.
    static std::int32_t RemapLockGroup(std::int32_t mask, const ControllerPanelNumberMap& map);

    // --- Lock masks ----------------------------------------------------------------------------

    // An extension unit takes its main panel's mask (the unit at its highest-numbered connector
    // that has one) without the main panel's own bit. 0 done; 1 a failure (no main panel, a
    // controller panel number outside 0-255); 2 the user treats extension units as stand-alone
    // units; 3 the unit is no extension unit. Nothing changes unless 0.
    std::int32_t UpdatePanelLockGroup_ExtensionUnit(std::int32_t DeviceAddress);
    // A main panel's mask loses the bits of the units attached at its connectors. 0.
    std::int32_t UpdatePanelLockGroup_MainPanel(std::int32_t DeviceAddress);
    // Bit n (0-30) cleared; 31 keeps the low 31 bits; any other n leaves the mask unchanged.
    static std::int32_t ClearLockBit(std::int32_t mask, std::int32_t n);

    // --- Placement -----------------------------------------------------------------------------

    // True when the rectangle (twips at the current zoom, relative to the visible origin), its
    // left and top moved by Tolerance and its height shortened by it, meets a unit (edges
    // included) outside the group of the unit with index ExcludedPanelIndex (-1: every unit).
    // The group of a unit is its main panel and every unit attached to that.
    bool IsAPanelInThisPosition(std::int32_t ExcludedPanelIndex, std::int32_t Left,
                                std::int32_t Top, std::int32_t Width, std::int32_t Height,
                                std::int32_t Tolerance) const;
    // 0 when the unit with that address and each unit attached to it can move by the offsets
    // (twips at the current zoom): inside the work space and onto no other unit. 1 the unit
    // itself cannot (or no unit has the address); 2-5 the unit at connector 1-4 cannot.
    std::int32_t CheckNewPositionOfAllPanels(std::int32_t DeviceAddress, std::int32_t XPosDiff,
                                             std::int32_t YPosDiff) const;
    // Align the two selected units (with their attached units): tops, bottoms, or the second
    // group joined one twip right of the first. 0 done; 2 more than two selected; 3 fewer than
    // two; 4 a group would overlap another unit or leave the work space (groups moved before it
    // stay moved); 5 a selected unit is an extension unit.
    std::int32_t AlignTop();
    std::int32_t AlignBottom();
    std::int32_t AlignJoin();
    // Lays every unit out at the zoom (10-200; any other zoom changes nothing); the drawing of
    // `heldBack` (may be nullptr) waits until the end. Raises no event.
    void Zoom(std::int16_t intZoomFactor, QWidget* heldBack = nullptr);
    // Zooms so that all units fit the visible width, height, or both (the units moved to the
    // visible origin first); raises ZoomLevelChanged with the zoom. Nothing without units.
    void ZoomFitAll(enumZoomFitAllTypes FitAllOption);
    // Magnifier mode: the zoom becomes intActualZoomFactor, the units take no input, the pointer
    // is the magnifier. 0; 1 for a zoom outside 10-200 (nothing changes).
    std::int32_t ActivateMagnifier(std::int16_t intActualZoomFactor);
    // Ends magnifier mode. Unless Cancel, zooms in on the point (X, Y) twips of the control and
    // scrolls it to the middle of the view, raising ZoomLevelChanged. Raises
    // MagnifierModeDeActivated; 0.
    std::int32_t DeActivateMagnifier(bool Cancel, float X, float Y);
    bool MagnifierActive() const { return m_MagnifierActive; }
    // Moves every unit by YPosDiff twips along x and XPosDiff along y (the first argument moves
    // along x, as callers rely on). 0.
    std::int32_t MoveAllPanels(std::int32_t YPosDiff, std::int32_t XPosDiff);

    // --- Records ------------------------------------------------------------------------------

    // Controller panel number of a device address on a channel with that keyword (any case):
    // PANELMONITOR a - 1, CVLINK a + 7, INTERN 15, BSLINK 0, HLXLINK a, any other a - 1; -1 when
    // the arithmetic overflows. Reads no state.
    std::int32_t ConvertDeviceAddress2QNTRPanelNumber(const QString& strLinkConnector,
                                                      std::int32_t DeviceAddress) const;

    // The record of the unit with that control index; the empty record when there is none.
    udtTAVPanelViewer_PanelInfo GetZukPanelViewerInfoByIndex(std::int32_t Index) const;
    // The record of the first unit with that address in control order; the empty record when
    // none has it.
    udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) const;
    // The record of the first unit that has a hardware description file; the empty record when
    // none has.
    udtTAVPanelViewer_PanelInfo GetZukPanelViewerInfoOfFirstDeviceInProject() const;
    // Writes the address, the lock mask, the four connectors and their number into the unit,
    // in this order, then lays out its connector images for the current zoom. The other fields
    // are ignored. 0; 1 when no unit has that index.
    std::int32_t
    SetZukPanelViewerInfoByIndex(std::int32_t Index,
                                 const udtTAVPanelViewer_PanelInfo& udtPanelViewerInfo);
    // As by index, for the first unit with that address (the unit a read by address finds).
    // 0; 1 when no unit has the address (nothing is written).
    std::int32_t
    SetZukPanelViewerInfoByDeviceAddress(std::int32_t lngVextraPortNumber,
                                         const udtTAVPanelViewer_PanelInfo& udtPanelViewerInfo);

    // Key element `lngLogicalBaseElementNumber` (1 to the unit's nButtonsOnPanel) of the first
    // unit with that address: a copy of its definition; the empty record when no unit has the
    // address or the unit has no such element.
    element::udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                          std::int32_t lngLogicalBaseElementNumber) const;
    // Copies the record into that key element. 0; 1 when no unit has the address (nothing is
    // written). An element number the unit does not have writes nothing.
    std::int32_t
    SetZukBaseElementInfo(std::int32_t lngVextraPortNumber,
                          std::int32_t lngLogicalBaseElementNumber,
                          const element::udtZukBaseElement_ScanCodeInfo& udtZukBaseElementInfo);
    // The legend strip export of the first unit with that address (panel view's
    // ExportLegendStrips: 0 copied, ExportFileName the copy; 1 no source file; 2 the copy failed;
    // 3 the folder picker was cancelled); 1 when no unit has the address.
    std::int32_t ExportLegendStrips(std::int32_t DeviceAddress, const QString& Foldername,
                                    QString& ExportFileName);
    // Shows the device properties dialog of every unit with that address, one after the other
    // (each accepts port numbers up to Panels). 0.
    std::int32_t ShowDevicePropertiesDialog(std::int32_t DeviceAddress);
    // Opens the configuration dialog of the first key of the unit with address 1 whose hardware
    // button number is intButtonHardwareNumber; nothing when no key has it.
    void OpenConfiguration(std::int16_t intButtonHardwareNumber);

    // The display's horizontal dots per inch (96 without a screen), and 1.0 at 96 dpi, else
    // dpi / 96. Every new unit takes the factor.
    std::int32_t GetFontDPI() const;
    double GetFontDPIScaleFactor() const;

    // --- The LED question ---------------------------------------------------------------------

    // The answer of the first unit with that address; true when no unit has it.
    bool CheckIfLEDIsAlreadyDefinedOnPanel(std::int32_t LedType, std::int32_t DeviceAddress,
                                           std::int32_t Layer) const;
    // True when any unit has that LED function in that layer.
    bool CheckIfLEDIsAlreadyDefinedInSystemCreator(std::int32_t LedType,
                                                   std::int32_t lngLayer) const;
    // A unit's question, passed on to the nearest ancestor that has a method of this name and
    // signature (the channel window), and its answer; false when none has or the call fails.
    Q_INVOKABLE bool CheckIfLedIsAlreadyDefined(int LedType, int lngLayer);

    // --- Persistence --------------------------------------------------------------------------

    // Writes the control's persisted keys (a value equal to its default is left out).
    void WriteProperties(element::PropertyBag& bag) const;
    // Reads the same keys and "Buttons"; the values read are not applied: the state after
    // loading comes from start-up and from the host.
    void ReadProperties(const element::PropertyBag& bag);

signals:
    void ProjectModified();
    void SendKeyDefinition(const QString& strLayer1Press, const QString& strLayer1Release,
                           const QString& strLayer2Press, const QString& strLayer2Release,
                           const QString& strLayer3Press, const QString& strLayer3Release,
                           const QString& strLayer4Press, const QString& strLayer4Release,
                           int LEDTypeLayer1, int LEDTypeLayer2, int LEDType3, int LEDType4);
    void ActualHWCFile(const QString& strHwcFileName);
    void ZoomLevelChanged(short intNewZoomLevel);
    void Copy();
    void DeleteKey();
    void DeletePanel();
    void Paste();
    void Cut();
    void MagnifierModeDeActivated();
    void DefineLockedDevice(int DeviceAddress);
    void ShowHardwareLibrary(int SelectedExtensionConnector);
    void PanelClicked(int DeviceAddress, int DeviceType);
    void ButtonClicked(int DeviceAddress);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend struct SystemCreatorTestProbe;

    // Loads a new panel view into the array at upper bound + 1, gives it the control's settings
    // and opens its hardware description file. The new unit, owned by this control.
    panelview::ctlTAVPanelViewer* LoadUnit(const QString& strHWCFile, std::int16_t intZoomFactor,
                                           std::int32_t lngImportStandardKeyConfiguration,
                                           const QString& strExtOptionHWCFile,
                                           std::int32_t DeviceType);
    void ConnectUnit(panelview::ctlTAVPanelViewer* unit);
    int IndexOf(const panelview::ctlTAVPanelViewer* unit) const;
    panelview::ctlTAVPanelViewer* FirstUnitWithAddress(std::int32_t address) const;
    panelview::ctlTAVPanelViewer* LastUnitWithAddress(std::int32_t address) const;
    // The loaded units in control order.
    std::vector<panelview::ctlTAVPanelViewer*> LoadedUnits() const;
    static void WriteRecord(panelview::ctlTAVPanelViewer& unit,
                            const udtTAVPanelViewer_PanelInfo& record, std::int16_t zoom);
    static void Deselect(panelview::ctlTAVPanelViewer& unit);

    void OnFocusChanged(QWidget* old, QWidget* now);
    void UnitTookFocus(panelview::ctlTAVPanelViewer& unit);
    void OnUnitPanelClicked(panelview::ctlTAVPanelViewer& unit);
    void OnUnitButtonClicked(panelview::ctlTAVPanelViewer& unit);
    void OnUnitShowHardwareLibrary(int SelectedExtensionConnector);
    // Port-number mode: the click numbering of a unit that reported a click.
    void NumberByClick(panelview::ctlTAVPanelViewer& unit);
    // Takes the unit out of the array at once; the panel view itself goes when the event loop
    // comes back (it may be the sender of the call that deletes it).
    void UnloadUnit(int index);
    // Placement helpers (twips at the current zoom).
    std::vector<int> AttachedIndexes(const panelview::ctlTAVPanelViewer& unit) const;
    std::vector<int> GroupOf(int index) const;
    void MoveUnit(panelview::ctlTAVPanelViewer& unit, double dx, double dy);
    void MoveUnitGroup(panelview::ctlTAVPanelViewer& unit, double dx, double dy);
    void LimitOffset(const panelview::ctlTAVPanelViewer& unit, double& dx, double& dy) const;
    std::vector<panelview::ctlTAVPanelViewer*> SelectedUnits() const;
    std::int32_t AlignVertically(bool bottoms);
    std::int32_t CheckSelectionForAlignment() const;
    std::int32_t MoveGroupChecked(panelview::ctlTAVPanelViewer& unit, std::int32_t dx,
                                  std::int32_t dy);
    void OnUnitPanelSelected(panelview::ctlTAVPanelViewer& unit, float x, float y);
    void OnUnitPanelMoved(float x, float y);
    void OnUnitPanelDeSelected(panelview::ctlTAVPanelViewer& unit, float x, float y);
    void SetScrollPositionsTo0();
    void PlaceDragFrame();
    // Free-place search of AddPanel: the first 150-twip grid position where a unit of that
    // size in twips meets no other; nullopt when none.
    std::optional<QPoint> FindFreePlace(double width, double height) const;
    void OnHorizontalScroll(int position);
    void OnVerticalScroll(int position);

    void LayoutScrollBars();
    void UpdatePageSteps();
    // Where the scroll bars stand for the control's current size (twips, negatives as 0).
    struct ScrollBarLayout {
        double vLeft = 0, vWidth = 0, vHeight = 0;
        double hTop = 0, hWidth = 0, hHeight = 0;
    };
    ScrollBarLayout ComputeScrollBarLayout() const;
    // Visible part of the work space in twips: the vertical bar's left, the horizontal bar's top.
    double VisibleWidth() const { return ComputeScrollBarLayout().vLeft; }
    double VisibleHeight() const { return ComputeScrollBarLayout().hTop; }

    // Settings.
    QPointer<QWidget> m_ParentWindow;
    std::int16_t m_Zoom = 100;
    std::int32_t m_Panels = 0;
    std::int32_t m_RealVisibleButtonsInTheProject = 0;
    std::int32_t m_ActualSelectedLogicalPanel = -1;
    std::int32_t m_ActualSelectedDeviceAddress = -1;
    QString m_TargetSystem;
    QString m_LinkConnector;
    QString m_LinkInterface;
    bool m_HPXEnabled = false;
    bool m_OnLineMode = false;
    std::int32_t m_MultiPanel = 0;
    std::int32_t m_PanelLockTime = 0;
    std::int32_t m_MaxDevicesAtLinkConnector = 0;
    bool m_CheckResolution = true;
    bool m_PositionLocked = false;
    bool m_ShowVextraPort = false;
    // Port-number mode: the last number given by a click, and the control index of the unit
    // that had each address when the mode was switched on.
    std::int16_t m_NextPortNumber = 0;
    std::map<std::int32_t, int> m_AddressTable;
    bool m_EnablePasteInPopupMenu = false;
    std::int32_t m_WorkSpaceColor = 0;
    bool m_Dragging = false;
    bool m_MagnifierActive = false;
    // Pointer positions of a drag (twips, relative to the dragged unit).
    float m_DragStartX = 0, m_DragStartY = 0, m_DragLastX = 0, m_DragLastY = 0;
    // The drag frame (twips at the current zoom, relative to the visible origin).
    double m_FrameLeft = 0, m_FrameTop = 0, m_FrameWidth = 0, m_FrameHeight = 0;
    // Scroll offsets in twips at 100 % at the last scroll event.
    double m_PreviousScrollX = 0;
    double m_PreviousScrollY = 0;

    // Children.
    // [0] the template; null: a free index (a unit that went is never left dangling here).
    std::vector<QPointer<panelview::ctlTAVPanelViewer>> m_Units;
    QScrollBar* m_vscScroll = nullptr;
    QScrollBar* m_hscScroll = nullptr;
    QWidget* m_shpMovingFocus = nullptr;
    QMenu m_MNU_POPUP;
    QAction* m_MNU_POPUP_INSERT_PANEL = nullptr;
    QAction* m_MNU_POPUP_PASTE = nullptr;
    QAction* m_MNU_POPUP_PROPERTIES = nullptr;
};

} // namespace tav::systemview

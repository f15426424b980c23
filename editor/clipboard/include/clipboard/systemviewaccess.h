// The members of a channel's system view that project creation, the settings dialogs and the
// internal clipboard call, as one small interface, so that the logic runs headless in tests. The
// adapter SystemCreatorAccess forwards to a real ctlTAVSystemCreator.
#pragma once

#include <element/zukbaseelementtypes.h>
#include <systemview/panelinfo.h>

#include <QString>

#include <cstdint>

namespace tav::systemview {
class ctlTAVSystemCreator;
}

namespace tav::editor {

class SystemViewAccess {
public:
    virtual ~SystemViewAccess() = default;

    virtual std::int32_t Panels() const = 0;
    virtual QString LinkConnector() const = 0;
    virtual bool ShowVextraPort() const = 0;
    virtual bool CheckResolution() const = 0;
    // -1 when no unit is selected.
    virtual std::int32_t ActualSelectedDeviceAddress() const = 0;
    virtual std::int32_t CountSelectedPanels() const = 0;
    virtual void setEnablePasteInPopupMenu(bool value) = 0;

    // As the system view's AddPanel: 0 added, else its failure code.
    virtual std::int32_t AddPanel(const QString& strPath2HWCFile, std::int16_t intZoomFactor,
                                  std::int32_t lngPosX, std::int32_t lngPosY,
                                  std::int32_t& VextraPortNr, bool Deleteable,
                                  std::int32_t DeviceType, std::int32_t PanelLockGroup,
                                  std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
                                  std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel,
                                  std::int32_t HOffset, std::int32_t VOffset,
                                  std::int32_t lngImportStandardKeyConfiguration,
                                  bool DoNotCheckRes, const QString& strExtOptionHWCFilePath) = 0;

    // The empty record when no unit has the address.
    virtual systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) const = 0;
    virtual systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoOfFirstDeviceInProject() const = 0;
    // 0 written; 1 no unit has the address.
    virtual std::int32_t
    SetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress,
                                         const systemview::udtTAVPanelViewer_PanelInfo& info) = 0;
    // The empty record after a failure.
    virtual element::udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementInfo(std::int32_t lngDeviceAddress, std::int32_t lngElement) const = 0;
    // 0 written; 1 no unit has the address.
    virtual std::int32_t
    SetZukBaseElementInfo(std::int32_t lngDeviceAddress, std::int32_t lngElement,
                          const element::udtZukBaseElement_ScanCodeInfo& record) = 0;
    // 0 done; 1 failure; 2 extension units count as stand-alone; 3 no extension unit.
    virtual std::int32_t UpdatePanelLockGroup_ExtensionUnit(std::int32_t lngDeviceAddress) = 0;

    // The control behind the access; nullptr when there is none (a test's fake).
    virtual systemview::ctlTAVSystemCreator* control() { return nullptr; }
};

// Forwards every member to the control; the control must outlive the adapter.
class SystemCreatorAccess final : public SystemViewAccess {
public:
    explicit SystemCreatorAccess(systemview::ctlTAVSystemCreator& control) : m_control(control) {}

    std::int32_t Panels() const override;
    QString LinkConnector() const override;
    bool ShowVextraPort() const override;
    bool CheckResolution() const override;
    std::int32_t ActualSelectedDeviceAddress() const override;
    std::int32_t CountSelectedPanels() const override;
    void setEnablePasteInPopupMenu(bool value) override;
    std::int32_t AddPanel(const QString& strPath2HWCFile, std::int16_t intZoomFactor,
                          std::int32_t lngPosX, std::int32_t lngPosY, std::int32_t& VextraPortNr,
                          bool Deleteable, std::int32_t DeviceType, std::int32_t PanelLockGroup,
                          std::int32_t ExtCon1Panel, std::int32_t ExtCon2Panel,
                          std::int32_t ExtCon3Panel, std::int32_t ExtCon4Panel,
                          std::int32_t HOffset, std::int32_t VOffset,
                          std::int32_t lngImportStandardKeyConfiguration, bool DoNotCheckRes,
                          const QString& strExtOptionHWCFilePath) override;
    systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) const override;
    systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoOfFirstDeviceInProject() const override;
    std::int32_t SetZukPanelViewerInfoByDeviceAddress(
        std::int32_t lngDeviceAddress,
        const systemview::udtTAVPanelViewer_PanelInfo& info) override;
    element::udtZukBaseElement_ScanCodeInfo
    GetZukBaseElementInfo(std::int32_t lngDeviceAddress, std::int32_t lngElement) const override;
    std::int32_t
    SetZukBaseElementInfo(std::int32_t lngDeviceAddress, std::int32_t lngElement,
                          const element::udtZukBaseElement_ScanCodeInfo& record) override;
    std::int32_t UpdatePanelLockGroup_ExtensionUnit(std::int32_t lngDeviceAddress) override;
    systemview::ctlTAVSystemCreator* control() override { return &m_control; }

private:
    systemview::ctlTAVSystemCreator& m_control;
};

// The editor's controller panel number of a device address on a channel with that link
// connector keyword (any case): PANELMONITOR a - 1, CVLINK a + 7, INTERN 15, BSLINK 0, HLXLINK
// a, any other keyword the address itself.
std::int32_t ConvertDeviceAddress2QNTRPanelNumberEx(const QString& strLinkConnector,
                                                    std::int32_t lngDeviceAddress);

} // namespace tav::editor

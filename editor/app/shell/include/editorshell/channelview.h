// What the main window needs of the channel form in each of its three documents: the form to
// host and the few values of its system view that decide which commands are enabled. The
// channel windows implement it over their system view control.
#pragma once

#include <systemview/panelinfo.h>

#include <QString>

#include <cstdint>

class QWidget;

namespace tav::editor {

class ChannelView {
public:
    virtual ~ChannelView() = default;

    // The form shown in the channel's document window; owned by the document once hosted.
    virtual QWidget* form() = 0;

    // Of the channel's system view:
    virtual std::int32_t Panels() const = 0;
    virtual QString LinkConnector() const = 0;
    virtual QString TargetSystem() const = 0;
    virtual bool PositionLocked() const = 0;
    // -1 when no unit is selected.
    virtual std::int32_t ActualSelectedDeviceAddress() const = 0;
    // The empty record when no unit has that address.
    virtual tav::systemview::udtTAVPanelViewer_PanelInfo
    GetZukPanelViewerInfoByDeviceAddress(std::int32_t lngDeviceAddress) const = 0;
    virtual std::int32_t SetNoDeviceSelected() = 0;
};

} // namespace tav::editor

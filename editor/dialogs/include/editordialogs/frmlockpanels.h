// The lock panels dialog: which other units of the project lock one display unit, as check marks
// over the bits of its lock mask PanelLockGroup (bit n = controller panel number n). Modal,
// loaded anew each time; the edited record is held while the dialog is open and written back on
// OK.
#pragma once

#include "clipboard/creationhost.h"
#include "editorstate/projectstate.h"

#include <QDialog>

#include <cstdint>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav::editordialogs {

class frmLockPanels : public QDialog {
    Q_OBJECT
public:
    // Columns of the list: channel text, order number, device address, controller panel number.
    enum Column {
        ColLinkConnector = 0,
        ColPanelType = 1,
        ColDeviceAddress = 2,
        ColPanelNumber = 3
    };
    // Item data: the key ("QNTR" and the panel number) and the tag (channel 1 to 3).
    static constexpr int KeyRole = 0x0100;
    static constexpr int TagRole = 0x0101;

    explicit frmLockPanels(editor::ProjectCreationHost host = {},
                           editor::EditorState& state = editor::editorState(),
                           QWidget* parent = nullptr);

    // Set by the caller before Load: the edited unit and its channel (the active one).
    std::int32_t m_DeviceAddress = 0;
    std::int32_t m_LinkConnectorNumber = 0;

    // Reads the edited unit's record from the active channel, lists the other units and ticks
    // those whose bit is set. False when no channel is active (the dialog should not be shown).
    bool Load();
    // Adds the units of channel 1 to 3: 0 done; 1 after an error; 2 for channel 0.
    std::int32_t AddChannelPanelsToList(std::int32_t channel);
    // Writes the mask (and the attached units' masks) back and closes.
    void OK_Click();

    // The held record of the edited unit.
    const systemview::udtTAVPanelViewer_PanelInfo& Record() const { return m_record; }

    QTreeWidget* lstLockPanels = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    std::int32_t PanelNumber(std::int32_t address, std::int32_t channel) const;
    QTreeWidgetItem* FindKey(const QString& key) const;

    editor::ProjectCreationHost m_host;
    editor::EditorState& m_state;
    editor::SystemViewAccess* m_view = nullptr;
    systemview::udtTAVPanelViewer_PanelInfo m_record;
};

} // namespace tav::editordialogs

// The hardware tree's device dialogs: the choice of the target system's device, of the CPU
// board and of a link channel's protocol, and the properties of the target system and of a link
// connector. Each reads the project record and the project's target system file; the choices go
// back to the tree, which applies them. Modal over the main window; user-interface thread only.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav::editordialogs {

// What the dialogs need of the main window; a member left empty does nothing.
struct DeviceDialogHost {
    std::function<void(std::int32_t topic)> OpenOnlineHelp;
    std::function<void(const QString& orderNumber)> OpenORVWebPage;
};

// A choice from a report list of order numbers and descriptions: a heading band, the list
// (sorted by a click on a header, which reverses the order and shows "UP" or "DOWN"), OK,
// Cancel, Help and a link to the maker's page of the selected row's order number.
class OrderNumberListDialog : public QDialog {
    Q_OBJECT
public:
    // Item data of a row: its key.
    static constexpr int KeyRole = 0x0100;

    QTreeWidget* lstOrdernumber = nullptr;
    QLabel* labList = nullptr;
    QLabel* labMoreInformation = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // The sorted column and whether it sorts descending.
    int sortColumn() const { return m_sortColumn; }
    bool sortDescending() const { return m_descending; }
    // The header click: reverses the order and sorts by that column.
    void HeaderClicked(int column);
    // The key of the selected row; "" with none.
    QString SelectedKey() const;
    // Selects the row with that key, else the first row.
    void SelectKey(const QString& key);

protected:
    OrderNumberListDialog(const DeviceDialogHost& host, std::int32_t caption, std::int32_t heading,
                          std::int32_t headingText, std::int32_t listLabel, std::int32_t helpTopic,
                          QWidget* parent);
    void addRow(const QString& key, const QString& orderNumber, const QString& description);
    // OK with a row selected; the dialog stays open without one.
    virtual void accepted(const QString& key) = 0;
    virtual void rowChanged(const QString&) {}
    QWidget* band() const { return m_band; }

private:
    DeviceDialogHost m_host;
    QWidget* m_band = nullptr;
    int m_sortColumn = 0;
    bool m_descending = false;
};

class frmTargetsystemOrderNumber : public OrderNumberListDialog {
    Q_OBJECT
public:
    explicit frmTargetsystemOrderNumber(const QString& m_strDeviceID,
                                        const DeviceDialogHost& host = {},
                                        QWidget* parent = nullptr);
    // The device chosen with OK; "" after Cancel.
    QString m_DeviceID;
    QLabel* imgPreview = nullptr;

protected:
    void accepted(const QString& key) override;
    void rowChanged(const QString& key) override;
};

class frmSelectCPUBoard : public OrderNumberListDialog {
    Q_OBJECT
public:
    // OK writes the chosen board into the project's strCPUBoardID.
    explicit frmSelectCPUBoard(const QString& m_strCPUBoard, const DeviceDialogHost& host = {},
                               QWidget* parent = nullptr);

protected:
    void accepted(const QString& key) override;
};

class frmChannelProtocolls : public QDialog {
    Q_OBJECT
public:
    static constexpr int KeyRole = 0x0100;
    frmChannelProtocolls(std::int32_t m_Channel, const QString& m_Protocoll,
                         const DeviceDialogHost& host = {}, QWidget* parent = nullptr);
    // The keyword chosen with OK ("DISABLED" with the link connector switched off); "" after
    // Cancel.
    QString m_ChannelProtocoll;
    QTreeWidget* lstProtocolls = nullptr;
    QLabel* labProtocolls = nullptr;
    QCheckBox* chkEnableLinkConnector = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    void OK_Click();

private:
    void enableList(bool on);
};

class frmTargetSystemProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmTargetSystemProperties(QWidget* parent = nullptr);
    // The picture key of a device family ("ERROR" for one without a picture).
    static QString PictureKey(std::int32_t family);
    QLabel* imgTargetSystem = nullptr;
    QLabel* labTitle = nullptr;
    QLabel* labVersion = nullptr;
    QLabel* labDescription = nullptr;
    QString pictureKey() const { return m_pictureKey; }

private:
    QString m_pictureKey;
};

class frmPropertiesDialogLinkConnector : public QDialog {
    Q_OBJECT
public:
    explicit frmPropertiesDialogLinkConnector(std::int32_t m_LinkConnectorNumber,
                                              QWidget* parent = nullptr);
    QLabel* labTitle = nullptr;
    QLabel* labInterface = nullptr;
    QLabel* labMaxDevicesCaption = nullptr;
    QLabel* labMaxDevices = nullptr;
};

} // namespace tav::editordialogs

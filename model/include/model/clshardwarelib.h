// The hardware library tree: the installation's hardware description files shown as family nodes
// with one node per file that fits a project's target system, link channel or extension
// connector, display resolution and the user's options; and the details of the selected file
// (order number, description, preview picture, whether it brings a default key configuration).
// Both work on widgets the caller owns and passes in; the class keeps no state between calls.
// User-interface thread only.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tav::model {

// The box the preview is drawn into. Like the picture box it stands for, its sizes are in twips:
// Width/Height of the whole box, ScaleWidth/ScaleHeight of the area inside its frame, where
// drawing happens. Twips per pixel are 1440 / dots per inch, the screen's unless set.
class clsPictureBox : public QFrame {
    Q_OBJECT
public:
    explicit clsPictureBox(QWidget* parent = nullptr);

    // 0 (the default) uses the screen's logical dots per inch.
    void SetDotsPerInch(int dotsPerInch);
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;

    int Width() const;
    int Height() const;
    int ScaleWidth() const;
    int ScaleHeight() const;

    // Removes the picture drawn.
    void Cls();
    // Draws `picture` stretched into the rectangle, in twips from the inner area's top left.
    void PaintPicture(const QImage& picture, double x, double y, double width, double height);

    // What is drawn: the picture (null after Cls) and its rectangle in twips.
    const QImage& Picture() const { return m_picture; }
    QRectF PictureRect() const { return m_rect; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int dpiX() const;
    int dpiY() const;

    QImage m_picture;
    QRectF m_rect;
    int m_dotsPerInch = 0;
};

// Every language text number the hardware library tree shows (family captions, the report
// line's texts and reasons, the failure title), for the check that the catalogues hold them.
std::vector<std::int32_t> HardwareLibTextNumbers();

class clsHardwareLib {
public:
    // Item data of the nodes: the node's key, its tag (the file name for file nodes, "" for family
    // nodes), its image key and its place in the order the nodes were added.
    static constexpr int KeyRole = 0x0100;      // Qt::UserRole
    static constexpr int TagRole = 0x0101;      // Qt::UserRole + 1
    static constexpr int ImageKeyRole = 0x0102; // Qt::UserRole + 2
    static constexpr int OrderRole = 0x0103;    // Qt::UserRole + 3

    // The tree's image list: pictures by key (BRISA, TX12, CORVEX, LM45, TOLEX, EXTENSIONUNIT).
    // Kept with the tree; nodes whose image key it lacks get no icon.
    static void SetImageList(QTreeWidget* tree, const QMap<QString, QIcon>& images);
    static QString NodeKey(const QTreeWidgetItem* node);
    static QString NodeTag(const QTreeWidgetItem* node);

    // Empties `trvOutputTreeView` and fills it for the target system and the channel's link
    // connector keyword. `lngExtConType`: -1 main panels, 1-4 extension units for a connector on
    // that side (top, right, bottom, left), 10 extension options of the main panel file
    // `strMainPanelHWCFileName` (a file of the hardware library). XRes/YRes and FilterResolution
    // filter by the project's display resolution; ShowCV4 false leaves out display panels with
    // extension connectors; ShowDisplaysWithoutButtons also shows files without keys. Invalid
    // files are reported as lines in `DebugTextBox` (may be null). Always 0; a failure of the
    // scan itself is shown in a message box and the nodes added so far stay.
    std::int32_t HardwareLibCheckHWCFiles(
        QTreeWidget* trvOutputTreeView, const QString& strTargetSystem,
        const QString& strLinkConnector, std::int32_t lngExtConType, std::int32_t XRes,
        std::int32_t YRes, bool FilterResolution, QPlainTextEdit* DebugTextBox, bool ShowCV4,
        bool ShowDisplaysWithoutButtons, const QString& strMainPanelHWCFileName) const;

    // Selects the first node captioned `strPreselectOrderNumber` (when not empty), then shows the
    // selected file node's order number, description (German when the installation's language
    // is GERMAN), preview picture (else its bitmap) and enables the check box exactly when the
    // file has a default key configuration. 0 when a file node is shown; -1 for a family node,
    // no selection or a failure, with the picture box hidden.
    std::int32_t SelectItem(QTreeWidget* trvInputTreeView, QLabel* labOutputOrderNumber,
                            QLabel* labOutputDescription, clsPictureBox* imgOutputPreview,
                            QCheckBox* chkImpDefKeyConfig,
                            const QString& strPreselectOrderNumber) const;
};

} // namespace tav::model

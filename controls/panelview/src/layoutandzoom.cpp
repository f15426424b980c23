// The panel view's geometry apart from loading: the context menus of a new control, the extension
// connector images on the unit's edges, and rescaling a loaded unit to a new zoom.
#include "panelview/ctltavpanelviewer.h"

#include "numbertext.h"
#include "surfacegeometry.h"

#include "common/inireader.h"
#include "element/ctltavbaseelement.h"
#include "element/elementgeometry.h"
#include "element/helpscale.h"
#include "model/clslanguage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStyleHints>

namespace tav::panelview {

namespace {

// Zoom accepts both limits themselves, in percent; for a factor outside them it returns 1 and
// changes nothing.
constexpr int kLowestZoom = 10;
constexpr int kHighestZoom = 200;

// The picture key of a connector type (edge); "" for a type that places no picture.
QString pictureKey(std::int32_t type) {
    // The result is appended to ":/panelview/" to form a resource path, so type 2 loads
    // ":/panelview/EXTCONRIGHT". An empty result tells PlaceConnectorImage to keep the current
    // picture and size.
    switch (type) {
    case 1:
        return QStringLiteral("EXTCONTOP");
    case 2:
        return QStringLiteral("EXTCONRIGHT");
    case 3:
        return QStringLiteral("EXTCONBOTTOM");
    case 4:
        return QStringLiteral("EXTCONLEFT");
    default:
        return {};
    }
}

// Captions of the menu items.
constexpr std::int32_t kTextCut = 161;
constexpr std::int32_t kTextCopy = 159;
constexpr std::int32_t kTextPaste = 160;
constexpr std::int32_t kTextDeleteKey = 10758;
constexpr std::int32_t kTextProperties = 2201;
constexpr std::int32_t kTextDeleteUnit = 139;
constexpr std::int32_t kTextLockedDevices = 10776;
constexpr std::int32_t kTextLegendStrips = 10777;
constexpr std::int32_t kTextAddExtensionUnit = 10765;

// One menu entry; its name becomes the object name of the action. Text number 0 is reserved as the
// mark of a separator and so cannot serve as a caption.
struct MenuItem {
    const char* name;
    std::int32_t text; // 0: a separator
};

// Adds the entries in list order, which is the order the user sees. Separators get their names
// too, and the menu owns all the actions.
void fill(QMenu& menu, const model::clsLanguage& language, std::initializer_list<MenuItem> items) {
    for (const MenuItem& item : items) {
        QAction* action = item.text == 0 ? menu.addSeparator()
                                         : menu.addAction(language.LoadLanguageStringX(item.text));
        action->setObjectName(QString::fromLatin1(item.name));
    }
}

} // namespace

// Each menu is a child of the view and is deleted with it. The captions are loaded here once, in
// the language current at that time.
void ctlTAVPanelViewer::createMenus() {
    const model::clsLanguage language;
    m_ButtonMenu = new QMenu(this);
    m_ButtonMenu->setObjectName(QStringLiteral("MNU_POPUP_BUTTON"));
    fill(*m_ButtonMenu, language,
         {{"MNU_POPUP_BUTTON_CUTBUTTON", kTextCut},
          {"MNU_POPUP_BUTTON_COPYBUTTON", kTextCopy},
          {"MNU_POPUP_BUTTON_PASTEBUTTON", kTextPaste},
          {"DUMMY2", 0},
          {"MNU_BUTTON_DELETE", kTextDeleteKey},
          {"MNU_BUTTON_DUMMY2", 0},
          {"MNU_PROPERTIES", kTextProperties}});
    m_PanelMenu = new QMenu(this);
    m_PanelMenu->setObjectName(QStringLiteral("MNU_POPUP_PANEL"));
    fill(*m_PanelMenu, language,
         {{"MNU_POPUP_PANEL_CUTPANEL", kTextCut},
          {"MNU_POPUP_PANEL_COPYPANEL", kTextCopy},
          {"MNU_DUMMYX", 0},
          {"MNU_POPUP_PANEL_DELETEPANEL", kTextDeleteUnit},
          {"DUMMY", 0},
          {"MNU_POPUP_PANEL_LOCKEDPANELS", kTextLockedDevices},
          {"DUMMY5", 0},
          {"MNU_POPUP_PANEL_LEGENDSTRIPS", kTextLegendStrips},
          {"MNU_POPUP_PANEL_DUMMY4", 0},
          {"MNU_POPUP_PANEL_PROPERTIES", kTextProperties}});
    m_ExtensionConnectorMenu = new QMenu(this);
    m_ExtensionConnectorMenu->setObjectName(QStringLiteral("MNU_POPUP_EXTENSIONCONNECTOR"));
    fill(*m_ExtensionConnectorMenu, language,
         {{"MNU_POPUP_EXTENSIONCONNECTOR_ADD", kTextAddExtensionUnit}});
    // Comes after the three menus are filled, so that all actions and their names exist by then.
    connectMenuItems();
    // The platform's double-click interval in milliseconds.
    m_DoubleClickTime = QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

// Gives connector image k its picture and puts it on the edge that lngType names. k counts from 1
// to 4 while the array counts from 0, and it is not checked here, so callers must keep to that
// range.
void ctlTAVPanelViewer::PlaceConnectorImage(int k, std::int32_t lngType, std::int32_t lngOffset,
                                            std::int32_t lngZoom) {
    ChildImage& image = m_ConnectorImages[static_cast<std::size_t>(k - 1)];
    const double tppX = element::TwipsPerPixelX();
    const double tppY = element::TwipsPerPixelY();
    // The distance along the edge in twips: offset 100 at 15 twips per pixel, zoom 50 and font
    // scale 1 gives 750. Starting the product with the double keeps offset times zoom from
    // overflowing as integers.
    const auto along = [&](double tpp) {
        return static_cast<float>(
            element::RoundHalfEven(tpp * lngOffset * lngZoom / 100.0 * m_DPIFontScaleFactor));
    };
    const QString key = pictureKey(lngType);
    if (!key.isEmpty()) {
        const QPixmap picture(QStringLiteral(":/panelview/") + key);
        if (picture.isNull()) {
            return; // the image stays as it was
        }
        image.widget->setPixmap(picture);
        image.PictureKey = key;
        // The size comes from the picture alone, converted to twips without the zoom: connector
        // images stay equally large while their offset along the edge scales.
        image.Width = static_cast<float>(picture.width() * tppX);
        image.Height = static_cast<float>(picture.height() * tppY);
    }
    float left = 0;
    float top = 0;
    // Types 1 and 3 run along the horizontal edges, 2 and 4 along the vertical ones. The
    // coordinate across the edge stays 0 for top and left; for right and bottom it is the unit's
    // extent less the picture's, so a width of 6000 and a picture of 300 give 5700. That needs
    // m_Width and m_Height to hold the size at the current zoom.
    switch (lngType) {
    case 1:
        left = along(tppX);
        break;
    case 2:
        left =
            static_cast<float>(element::RoundHalfEven(static_cast<double>(m_Width) - image.Width));
        top = along(tppY);
        break;
    case 3:
        left = along(tppX);
        top = static_cast<float>(
            element::RoundHalfEven(static_cast<double>(m_Height) - image.Height));
        break;
    case 4:
        top = along(tppY);
        break;
    default:
        break;
    }
    image.Left = left;
    image.Top = top;
    placeChild(image.widget, image.Left, image.Top, image.Width, image.Height);
}

// For device type 2, images are placed just for connectors with something attached; the others are
// left untouched. For other types a connector count from 0 to 4 places all four images, and a
// count outside that range places none. The result is 0 in each case.
std::int32_t ctlTAVPanelViewer::SetExtensionConnectors(std::int32_t Zoom) {
    if (m_DeviceType == 2) {
        for (int k = 1; k <= 4; ++k) {
            if (ExtensionConnectorConnectedPanel(k) != 0) {
                PlaceConnectorImage(k, ExtensionConnectorType(k), ExtensionConnectorOffset(k),
                                    Zoom);
            }
        }
        return 0;
    }
    if (m_nExtensionConnectors >= 0 && m_nExtensionConnectors <= 4) {
        for (int k = 1; k <= 4; ++k) {
            PlaceConnectorImage(k, ExtensionConnectorType(k), ExtensionConnectorOffset(k), Zoom);
        }
    }
    return 0;
}

// Rescales the loaded unit to a percentage. All checks come before the first change, so a result
// of 1 leaves the size and positions as they were. With no file loaded there is nothing to scale,
// which counts as success.
std::int32_t ctlTAVPanelViewer::Zoom(std::int16_t intZoomFactor) {
    if (m_LoadedFile.isEmpty()) {
        return 0;
    }
    if (intZoomFactor < kLowestZoom || intZoomFactor > kHighestZoom) {
        return 1;
    }
    const common::clsIniReader reader;
    QString bmpSize;
    // The bitmap size is read from the file again, so the new size is derived from the unscaled
    // one and not from the previous zoom.
    if (reader.ReadKey(m_LoadedFile, QStringLiteral("PANEL"), QStringLiteral("bmpsize"), bmpSize,
                       1) != common::clsIniReader::ReadKeyFound) {
        return 1;
    }
    // A value of "800,600" gives width 800 and height 600; if either part does not convert, the
    // zoom is refused.
    const auto width = detail::ParseDecimal(reader.ParseCommaSeparatedValues(1, bmpSize));
    const auto height = detail::ParseDecimal(reader.ParseCommaSeparatedValues(2, bmpSize));
    if (!width || !height) {
        return 1;
    }
    const double scale = m_DPIFontScaleFactor;
    // Pixels become twips and are then scaled: a height of 600 at 15 twips per pixel, zoom 50 and
    // font scale 1 gives 4500.
    m_Height = static_cast<float>(element::RoundHalfEven(*height * element::TwipsPerPixelY() /
                                                         100.0 * intZoomFactor * scale));
    m_Width = static_cast<float>(
        element::RoundHalfEven(*width * element::TwipsPerPixelX() / 100.0 * intZoomFactor * scale));
    applyGeometry();
    for (int index = 0; index < BaseElementCount(); ++index) {
        ElementSlot& slot = m_Elements[static_cast<std::size_t>(index)];
        // The element gets its factor and its slot the new position before placeElement is called
        // for that index.
        slot.widget->setZoomFactor(intZoomFactor);
        // From the position at 100 %, so that zooming never accumulates rounding.
        slot.Left = static_cast<float>(slot.widget->OriginalPosX() / 100.0 * intZoomFactor);
        slot.Top = static_cast<float>(slot.widget->OriginalPosY() / 100.0 * intZoomFactor);
        placeElement(index);
    }
    // Must follow the new m_Width and m_Height, from which the images on the right and bottom
    // edges take their position.
    SetExtensionConnectors(intZoomFactor);
    return 0;
}

} // namespace tav::panelview

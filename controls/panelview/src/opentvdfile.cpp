// Building a display unit from its hardware description file: the control's size, the unit
// bitmap (with an extension option's bitmap drawn in), and one key element per listed key.
#include "panelview/ctltavpanelviewer.h"

#include "defaultkeyconfiguration.h"
#include "keydefinition.h"
#include "numbertext.h"
#include "panelview/clsorvhwcfileparser.h"

#include "common/file.h"
#include "common/inireader.h"
#include "element/ctltavbaseelement.h"
#include "element/helpscale.h"
#include "model/clsgdiplus.h"
#include "model/clshwcfileparser.h"
#include "model/clsregistry.h"
#include "platform/paths.h"

#include <QFile>
#include <QPainter>

#include <cmath>
#include <limits>
#include <optional>

namespace tav::panelview {

namespace {

// Both zoom limits are inclusive percentages; 100 leaves the file's sizes unscaled.
constexpr int kLowestZoom = 10;
constexpr int kHighestZoom = 200;
// Twips per pixel of the hardware file's bitmap size (the control's size at load).
constexpr double kFileTwipsPerPixel = 15.0;
// Key numbers are written with at least three digits; the counter is 16 bits.
constexpr std::int16_t kLastKeyNumber = std::numeric_limits<std::int16_t>::max();

// The width is a minimum, not a limit: 7 gives "key007" and 1234 gives "key1234".
QString keyName(std::int16_t number) {
    return QStringLiteral("key%1").arg(number, 3, 10, QLatin1Char('0'));
}

// The bitmap a [PANEL] "bitmap" value names: the name cut to its last component, looked up in the
// project's temporary folder first, then in the library's Bitmap folder; "" when the value is not
// a plain name.
QString findBitmap(const QString& hwcFile) {
    const common::clsIniReader reader;
    QString value;
    if (reader.ReadKey(hwcFile, QStringLiteral("PANEL"), QStringLiteral("bitmap"), value, 1) !=
        common::clsIniReader::ReadKeyFound) {
        return {};
    }
    const auto name = paths::safeName(QFile::encodeName(value).toStdString());
    if (!name) {
        return {};
    }
    const common::File file;
    const QString temp = file.GetTempDirectory();
    // A bitmap found in the temporary folder wins over one of the same name in the library. The
    // folder name is appended without a separator, so the code relies on the temporary directory's
    // path ending in one.
    if (!temp.isEmpty()) {
        if (const auto found = paths::findInFolder(
                QFile::encodeName(temp + QStringLiteral("TavoraTemp")).toStdString(), *name,
                paths::EntryKind::Files)) {
            return QFile::decodeName(found->c_str());
        }
    }
    const QString library = model::clsHWCFileParser::BitmapFolder();
    if (library.isEmpty()) {
        return {};
    }
    if (const auto found = paths::findInFolder(QFile::encodeName(library).toStdString(), *name,
                                               paths::EntryKind::Files)) {
        return QFile::decodeName(found->c_str());
    }
    // A name found in neither folder still gives a path. MergeBitmaps depends on the difference:
    // "" means that no option bitmap is named and the unit is shown alone, while a path that
    // cannot be loaded gives an empty picture.
    return library + QFile::decodeName(name->c_str());
}

// An empty path, a null image and an exception from the loader all end as nullopt, so callers have
// one failure case to handle and a bad bitmap does not abort the load of the keys.
std::optional<QImage> loadPicture(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    try {
        auto picture = model::clsGdiPlus().LoadPic(path, true);
        if (!picture || picture->isNull()) {
            return std::nullopt;
        }
        return picture;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The display settings every loaded element gets, read once per load. A setting that does not
// convert is left out (the element keeps its own value) and named in `failures`.
struct ElementSettings {
    bool ShowDefined = false;
    bool WizardOn = false;
    std::optional<std::int32_t> KeyDefinedColor;
    std::optional<std::int32_t> XElementSize;
    std::optional<std::uint8_t> FocusWidth;
    std::optional<std::int32_t> FocusColor;
};

// Runs once for each hardware file, so with an extension option the same unusable setting is
// reported twice, each time under the name of the file being loaded.
ElementSettings readSettings(const QString& fileName, QStringList& failures) {
    const model::clsRegistry registry;
    ElementSettings settings;
    settings.ShowDefined = registry.LoadTavoraUserSpecificOption(model::enumShowDefined);
    settings.WizardOn = registry.LoadTavoraUserSpecificOption(model::enumButtonWizard);
    // A blank value converts to no number, as in the element's own refresh.
    const auto parameter = [&](model::enumZukParameters index, std::int64_t lowest,
                               std::int64_t highest) -> std::optional<std::int32_t> {
        const QString text = registry.LoadTavoraUserSpecificParameters(index).trimmed();
        const auto value = detail::ParseWholeNumber(text);
        // The bounds are 64-bit so that one check serves both the full 32-bit range of the colours
        // and the narrower range of the focus width.
        if (!value || *value < lowest || *value > highest) {
            failures << QStringLiteral("%1: setting %2: \"%3\" is not a usable number")
                            .arg(fileName, model::clsRegistry::ParameterValueName(index), text);
            return std::nullopt;
        }
        return value;
    };
    constexpr std::int64_t lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t highest = std::numeric_limits<std::int32_t>::max();
    settings.KeyDefinedColor = parameter(model::enumKeyDefinedColor, lowest, highest);
    settings.XElementSize = parameter(model::enumXElementSize, lowest, highest);
    // The limits 0 to 255 make the cast to 8 bits lossless; 256 is reported as a failure instead
    // of wrapping to 0.
    if (const auto width = parameter(model::enumFocusWidth, 0, 255)) {
        settings.FocusWidth = static_cast<std::uint8_t>(*width);
    }
    settings.FocusColor = parameter(model::enumFoucsColor, lowest, highest);
    return settings;
}

// The element type the key definition gives.
element::enumZukBaseElementType elementTypeOf(const detail::KeyDefinition& key) {
    using namespace element;
    // A key number decides first, whatever the button and LED numbers are. With Form 0 and
    // KeyNumber 4 the result is OvalKeySwitch; any other form gives Key.
    if (key.KeyNumber != -1) {
        return key.Form == 0 ? OvalKeySwitch : Key;
    }
    // Without a key and a button the element is a plain Led, and neither Form nor the LED number
    // is looked at. Below this point a button exists, and the LED number only chooses between the
    // variants with and without an LED.
    if (key.ButtonNumber == -1) {
        return Led;
    }
    if (key.Form == 0) {
        return key.LedNumber != -1 ? OvalLed : Oval;
    }
    return key.LedNumber != -1 ? RectLed : Rect;
}

} // namespace

// Returns 0 after a load and 1 when the zoom is out of range or the bitmap size is missing or not
// numeric. Unusable settings and malformed keys do not change the result; they are collected in
// m_LoadFailures. The bitmap size is settled before any key element is created, and the unit's own
// keys come before those of the extension option.
std::int32_t ctlTAVPanelViewer::OpenTVDFile(const QString& strHWCFileName,
                                            std::int16_t intZoomFactor,
                                            std::int32_t lngImportStandardKeyConfiguration,
                                            const QString& strExtOptHWCFile) {
    // Every size below divides by the zoom.
    if (intZoomFactor < kLowestZoom || intZoomFactor > kHighestZoom) {
        return 1;
    }
    m_LoadFailures.clear();
    m_LoadedFile = strHWCFileName;

    const common::clsIniReader reader;
    const QString bitmap = findBitmap(strHWCFileName);
    QString extBitmap;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    if (!strExtOptHWCFile.isEmpty()) {
        extBitmap = findBitmap(strExtOptHWCFile);
        std::int32_t x = 0;
        std::int32_t y = 0;
        // The offset is read from the unit's file, not the option's, and stays 0, 0 when the call
        // does not succeed. The same pair later shifts both the option's bitmap and its keys,
        // which keeps them aligned.
        if (model::clsHWCFileParser().Get_ExtOptOffset(strHWCFileName, 1, x, y) == 0) {
            offsetX = x;
            offsetY = y;
        }
    }

    QString bmpSize;
    if (reader.ReadKey(strHWCFileName, QStringLiteral("PANEL"), QStringLiteral("bmpsize"), bmpSize,
                       1) != common::clsIniReader::ReadKeyFound) {
        return 1;
    }
    // The value holds the width first and the height second. With "800,600" at zoom 50 the height
    // becomes 600 * 15 / 100 * 50 = 4500 twips and the width 6000.
    const auto height = detail::ParseDecimal(reader.ParseCommaSeparatedValues(2, bmpSize));
    if (!height) {
        return 1;
    }
    m_Height = static_cast<float>(*height * kFileTwipsPerPixel / 100.0 * intZoomFactor);
    applyGeometry();
    const auto width = detail::ParseDecimal(reader.ParseCommaSeparatedValues(1, bmpSize));
    if (!width) {
        return 1;
    }
    m_Width = static_cast<float>(*width * kFileTwipsPerPixel / 100.0 * intZoomFactor);
    applyGeometry();

    m_PanelPicture = MergeBitmaps(bitmap, extBitmap, offsetX, offsetY);
    update();

    // One counter runs through both files. If the unit lists key001 to key040, it stands at 41
    // afterwards, so the option's list is read from key041 on and must be numbered that way.
    std::int16_t counter = 1;
    // Set to true first so that a result from an earlier load does not survive; only the exact
    // text "0" takes the permission away, and an absent entry leaves it granted.
    setFurtherPanelAllowed(true);
    QString further;
    if (reader.ReadKey(strHWCFileName, QStringLiteral("PANEL"),
                       QStringLiteral("FurtherPanelAllowed"), further,
                       1) == common::clsIniReader::ReadKeyFound &&
        further == u"0") {
        setFurtherPanelAllowed(false);
    }

    loadPanelKeys(strHWCFileName, counter, intZoomFactor, lngImportStandardKeyConfiguration, 0, 0);
    if (!strExtOptHWCFile.isEmpty()) {
        loadPanelKeys(strExtOptHWCFile, counter, intZoomFactor, lngImportStandardKeyConfiguration,
                      offsetX, offsetY);
    }
    // The counter stands on the first number that was not found, hence the minus one: 41 means 40
    // elements. Malformed keys are included, since they use up their number too.
    m_nButtonsOnPanel = counter - 1;
    update();
    return 0;
}

// Creates elements from intCounter upwards until a number is absent from the file, so a gap in the
// numbering ends the list. The caller gets the next free number back through intCounter. The
// offsets are in the file's position units and are added before scaling.
void ctlTAVPanelViewer::loadPanelKeys(const QString& strFile, std::int16_t& intCounter,
                                      std::int16_t intZoomFactor, std::int32_t lngImport,
                                      std::int32_t lngOffsetX, std::int32_t lngOffsetY) {
    const common::clsIniReader reader;
    const QString fileName = common::File().Path2Name(strFile);
    const ElementSettings settings = readSettings(fileName, m_LoadFailures);
    const double tppX = element::TwipsPerPixelX();
    const double tppY = element::TwipsPerPixelY();
    const double scale = m_DPIFontScaleFactor;

    while (intCounter > 0) {
        QString definition;
        if (reader.ReadKey(strFile, QStringLiteral("PANELKEYS"), keyName(intCounter), definition,
                           1) != common::clsIniReader::ReadKeyFound) {
            return; // the normal end of the list
        }
        detail::KeyDefinition key;
        QString reason;
        const bool wellFormed =
            ReadKeyDefinition(strFile, definition, intCounter, key, reason) == 0;

        element::ctlTAVBaseElement* created = createElement();
        // createElement has put the new element's slot at the end of m_Elements. The reference
        // serves this pass only; the next pass fetches its own after creating another element.
        ElementSlot& slot = m_Elements.back();
        created->InitProperties();
        created->setDPIFontScaleFactor(scale);
        created->setZoomFactor(intZoomFactor);
        created->setTargetSystem(m_TargetSystem);
        created->setDeviceType(m_DeviceType);
        created->setParentWindow(m_ParentWindow);
        if (!wellFormed) {
            // The number stays taken, so later keys, their defaults and the project's key
            // records keep their numbers; the element is empty, hidden and has no size.
            m_LoadFailures
                << QStringLiteral("%1: %2: %3").arg(fileName, keyName(intCounter), reason);
            // All three numbers are -1, the value that elementTypeOf treats as absent, so the
            // placeholder stands for no button, LED or key.
            created->setHardwareNumberButton(-1);
            created->setHardwareNumberLed(-1);
            created->setHardwareNumberKey(-1);
            created->setElementType(element::Led);
            created->setFocusPolicy(Qt::NoFocus);
            created->hide();
        } else {
            created->setHardwareNumberButton(key.ButtonNumber);
            created->setHardwareNumberLed(key.LedNumber);
            created->setHardwareNumberKey(key.KeyNumber);
            // The setter counts the seven additional key numbers from 1, the array from 0.
            for (int n = 1; n <= 7; ++n) {
                created->setHardwareNumberKeyN(n, key.KeyNumbers[static_cast<std::size_t>(n - 1)]);
            }
            // The sum is formed in double, so a large offset cannot overflow 32 bits. An X of 200
            // without offset, at 15 twips per pixel, zoom 50 and scale 1, gives 200 * 15 / 100 *
            // 50 = 1500.
            slot.Left = static_cast<float>((static_cast<double>(key.X) + lngOffsetX) * tppX /
                                           100.0 * intZoomFactor * scale);
            slot.Top = static_cast<float>((static_cast<double>(key.Y) + lngOffsetY) * tppY / 100.0 *
                                          intZoomFactor * scale);
            // The slot's position must be set before this call, which takes only the index of the
            // element just added.
            placeElement(BaseElementCount() - 1);
            created->setShowDefined(settings.ShowDefined);
            if (settings.KeyDefinedColor) {
                created->setKeyDefinedColor(*settings.KeyDefinedColor);
            }
            if (settings.XElementSize) {
                created->setXElementSize(*settings.XElementSize);
            }
            // Dividing by the zoom gives the position at 100 percent: 1500 at zoom 50 becomes
            // 3000. The DPI scale factor remains part of it.
            created->setOriginalPosX(element::RoundHalfEven(slot.Left * 100.0 / intZoomFactor));
            created->setOriginalPosY(element::RoundHalfEven(slot.Top * 100.0 / intZoomFactor));
            created->setLEDTypeLayer1(element::LedNotEnabled);
            created->setElementType(elementTypeOf(key));
            if (settings.FocusWidth) {
                created->setFocusWidth(*settings.FocusWidth);
            }
            if (settings.FocusColor) {
                created->setFocusColor(*settings.FocusColor);
            }
            // The casts to 16 bits lose nothing because ReadKeyDefinition has already rejected
            // sizes outside 0 to 32767.
            created->setSizeX(static_cast<std::int16_t>(key.SizeX));
            created->setSizeY(static_cast<std::int16_t>(key.SizeY));
            created->setFocusPolicy(Qt::TabFocus);
            created->show();
            created->setWizardOn(settings.WizardOn);
            created->setWizardOptions(element::ManuallyDefined);
            created->setShowX(m_ShowLabX);
            created->setShowXPermanent(m_ShowLabXPermanent);
            // The default definition depends on the element's type, so this step has to follow
            // setElementType.
            if (lngImport == 1) {
                if (const auto defaults =
                        detail::DefaultDefinition(key, created->ElementType(), m_TargetSystem)) {
                    created->SetZukBaseElementDefinition(*defaults);
                }
            }
        }
        // Incrementing past 32767 would leave the 16-bit range, so the loop ends here instead of
        // going on with a negative key number.
        if (intCounter == kLastKeyNumber) {
            return;
        }
        ++intCounter;
    }
}

// Returns 0 for a usable definition, otherwise 1 with the cause in `reason`. The record may be
// partly filled after a failure, so callers must check the result before using it. Checks run in
// the order syntax, size, position, and the first that fails supplies the reason.
std::int32_t ctlTAVPanelViewer::ReadKeyDefinition(const QString& strFile,
                                                  const QString& strKeyDefinition,
                                                  std::int16_t intKeyNumber,
                                                  detail::KeyDefinition& record,
                                                  QString& reason) const {
    record = detail::KeyDefinition{};
    // Hardware numbers count from 0 and key names from 1: key005 starts with 4 as button, LED and
    // key number before the parser receives them.
    record.ButtonNumber = intKeyNumber - 1;
    record.LedNumber = intKeyNumber - 1;
    record.KeyNumber = intKeyNumber - 1;
    auto& k = record.KeyNumbers;
    const std::int32_t parsed = clsOrvHWCFileParser().GetHWCKeyDefinitionString(
        strKeyDefinition, record.X, record.Y, record.ButtonNumber, record.LedNumber,
        record.KeyNumber, record.Form, record.SizeX, record.SizeY, k[0], k[1], k[2], k[3], k[4],
        k[5], k[6]);

    const common::clsIniReader reader;
    QString defaults;
    if (reader.ReadKey(strFile, QStringLiteral("KEYDEFAULTCONFIG"), keyName(intKeyNumber), defaults,
                       1) == common::clsIniReader::ReadKeyFound) {
        record.PCKeyName = reader.ParseCommaSeparatedValues(1, defaults);
        record.LedName = reader.ParseCommaSeparatedValues(2, defaults);
        // An entry that gives only the PC key name is treated as having no default LED, the same
        // as when the whole entry is absent.
        if (record.LedName.isEmpty()) {
            record.LedName = QString::fromLatin1(detail::kNoDefaultConfiguration);
        }
    } else {
        record.PCKeyName = QString::fromLatin1(detail::kNoDefaultConfiguration);
        record.LedName = QString::fromLatin1(detail::kNoDefaultConfiguration);
    }

    constexpr std::int32_t kLowestPosition = std::numeric_limits<std::int16_t>::min();
    constexpr std::int32_t kHighestPosition = std::numeric_limits<std::int16_t>::max();
    if (parsed != 0) {
        reason = QStringLiteral("the definition \"%1\" stops at a bad token").arg(strKeyDefinition);
        return 1;
    }
    // The parser delivers wider values than the element's 16-bit sizes hold. Zero is accepted;
    // negative sizes are not.
    if (record.SizeX < 0 || record.SizeX > kHighestPosition || record.SizeY < 0 ||
        record.SizeY > kHighestPosition) {
        reason =
            QStringLiteral("size %1 x %2 is outside 0-32767").arg(record.SizeX).arg(record.SizeY);
        return 1;
    }
    if (record.X < kLowestPosition || record.X > kHighestPosition || record.Y < kLowestPosition ||
        record.Y > kHighestPosition) {
        reason =
            QStringLiteral("position %1, %2 is outside -32768-32767").arg(record.X).arg(record.Y);
        return 1;
    }
    return 0;
}

// Gives a null image when the unit's bitmap cannot be loaded, and also when an option bitmap is
// named but cannot be loaded: a unit is not shown without the option it is meant to include.
QImage ctlTAVPanelViewer::MergeBitmaps(const QString& strBitmap, const QString& strExtBitmap,
                                       std::int32_t lngX, std::int32_t lngY) const {
    const std::optional<QImage> unit = loadPicture(strBitmap);
    if (!unit) {
        return {};
    }
    if (strExtBitmap.isEmpty()) {
        return *unit;
    }
    const std::optional<QImage> option = loadPicture(strExtBitmap);
    if (!option) {
        return {};
    }
    // The option's bitmap at its own size with its corner at (X, Y), clipped to the unit bitmap.
    QImage merged = unit->convertToFormat(QImage::Format_RGB32);
    QPainter painter(&merged);
    painter.drawImage(QPoint(lngX, lngY), *option);
    // Painting has to end before the image is handed out, because the painter still refers to it.
    painter.end();
    return merged;
}

} // namespace tav::panelview

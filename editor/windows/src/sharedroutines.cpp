/*
 * Small helpers shared by the editor's windows: bit access on signed 32-bit masks, forwarders for
 * screen scale and LED names, and the pictures for target systems. FillTargetSystemImageCombo
 * drives the picture part: it asks the model for the names and each name's device family,
 * TargetSystemPictureKey turns the family into a key, and TargetSystemPicture paints an icon from
 * that key. The bit helpers share one numbering, in which bit 31 can be read but not set.
 */
#include "editorwindows/sharedroutines.h"

#include <element/codetables.h>
#include <element/helpscale.h>
#include <model/clslanguage.h>
#include <model/clstargetsystem.h>
#include <platform/dialogs.h>
#include <systemview/ctltavsystemcreator.h>

#include <QComboBox>
#include <QPainter>
#include <QPixmap>
#include <QStringList>

#include <array>
#include <exception>
#include <utility>

namespace tav::editor {

namespace {

constexpr std::int32_t TextFamilyNotOffered = 162;
constexpr std::int32_t TextTitle = 6002;

// The lock masks' bit rules are the system view's; its routine clears, this module's sets.
constexpr std::uint32_t bitMask(std::int32_t bit) {
    return std::uint32_t{1} << static_cast<std::uint32_t>(bit);
}

} // namespace

std::int32_t SetBit(std::int32_t& value, std::int32_t bit) {
    // Bit 31 is refused because setting it would turn the value negative. A refused bit returns 1
    // and leaves the value as it was; bit 3 on a value of 0 gives 8 and returns 0.
    if (bit < 0 || bit > 30) {
        return 1;
    }
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) | bitMask(bit));
    return 0;
}

bool IsBitSet(std::int32_t value, std::int32_t bit) {
    // Bit 31 is the sign, so the comparison answers for it without a mask.
    if (bit == 31) {
        return value < 0;
    }
    // Shifting a 32-bit one by a negative count or by 32 and more is undefined, so these bits read
    // as clear before bitMask is reached.
    if (bit < 0 || bit > 31) {
        return false;
    }
    return (static_cast<std::uint32_t>(value) & bitMask(bit)) != 0;
}

void ClearBit(std::int32_t& value, std::int32_t bit) {
    value = tav::systemview::ctlTAVSystemCreator::ClearLockBit(value, bit);
}

std::int32_t GetFontDPI() {
    return tav::element::GetScreenDpi();
}

double GetFontDPIScaleFactor() {
    return tav::element::GetDpiScaleFactor();
}

QString LedType2DescrStr(std::int32_t ledType) {
    return tav::element::LedTypeToName(ledType);
}

QString TargetSystemPictureKey(std::int32_t deviceFamily) {
    // Several families share a key: 6 and 12 give VD30, 21 and 25 give VD60, 22 and 26 give TX22.
    // A family that is not listed, such as 8, gives an empty key, which the combo filler takes as
    // not offered.
    static const std::array<std::pair<std::int32_t, const char*>, 19> pictures = {{
        {6, "VD30"},  {7, "TX14"},  {9, "BS1214"}, {10, "LM45"}, {11, "TX12"},
        {12, "VD30"}, {13, "TX16"}, {15, "VD42"},  {16, "BS16"}, {17, "VD20"},
        {18, "VD21"}, {19, "VD50"}, {20, "TX18"},  {21, "VD60"}, {22, "TX22"},
        {23, "VD70"}, {24, "TX32"}, {25, "VD60"},  {26, "TX22"},
    }};
    for (const auto& [family, key] : pictures) {
        if (family == deviceFamily) {
            return QLatin1String(key);
        }
    }
    return {};
}

QIcon TargetSystemPicture(const QString& pictureKey) {
    if (pictureKey.isEmpty()) {
        return {};
    }
    // A panel front: a dark frame around the display, its kind's colour, and two letters.
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor kind(40, 110, 190); // display units
    // Only the key's first two letters choose the colour; VD keys match no branch and keep the
    // default.
    if (pictureKey.startsWith(QLatin1String("TX"))) {
        kind = QColor(30, 140, 90);
    } else if (pictureKey.startsWith(QLatin1String("BS")) ||
               pictureKey.startsWith(QLatin1String("LM"))) {
        kind = QColor(190, 110, 30);
    }
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawRoundedRect(QRectF(1.5, 3.5, 29, 25), 3, 3);
    painter.setBrush(kind);
    painter.drawRect(QRectF(4.5, 6.5, 23, 13));
    painter.setBrush(QColor(220, 220, 220));
    for (int i = 0; i < 4; ++i) {
        painter.drawRect(QRectF(5.5 + i * 6, 22.5, 3, 3));
    }
    QFont font = painter.font();
    font.setPixelSize(9);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(4, 6, 24, 14), Qt::AlignCenter, pictureKey.left(2));
    // The painter is still alive here, so it has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(picture);
}

void FillTargetSystemImageCombo(QComboBox& box, QWidget* parent) {
    try {
        const tav::model::clsTargetSystem targetSystems;
        const tav::model::clsLanguage language;
        QStringList names;
        const std::int32_t count = targetSystems.EnumTargetSystems(names);
        // Names are read from index 1, so entry 0 is skipped. The second bound keeps the index
        // inside the list if the count is larger than the list allows.
        for (std::int32_t i = 1; i <= count && i < names.size(); ++i) {
            const QString& name = names[i];
            const QString key = TargetSystemPictureKey(targetSystems.DeviceFamilySupport(name));
            if (key.isEmpty()) {
                tav::dialogs::information(parent, language.LoadLanguageStringX(TextTitle),
                                          language.LoadLanguageStringX(TextFamilyNotOffered) +
                                              name);
                continue;
            }
            // The item data keeps the position in the model's list, not in the box: if name 2 is
            // skipped, the data run TARGETSYSTEM1, TARGETSYSTEM3.
            box.addItem(TargetSystemPicture(key), name, QStringLiteral("TARGETSYSTEM%1").arg(i));
        }
        // The box is not cleared first, so entries it already had stay in front and the selected
        // one may be among them.
        if (box.count() > 0) {
            box.setCurrentIndex(0);
        }
    } catch (const std::exception&) {
        // The box keeps the entries added so far.
    }
}

} // namespace tav::editor

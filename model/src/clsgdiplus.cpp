#include "model/clsgdiplus.h"

#include <QFileInfo>
#include <QImageReader>

namespace tav::model {

namespace {

// A file of this many bytes or fewer is never handed to a decoder.
constexpr qint64 MinPictureFileSize = 10;
// Names of this many characters or fewer name no picture.
constexpr qsizetype MinPictureNameLength = 5;

// Decodes by content, whatever the extension says: files from Windows installations often carry
// an extension that does not match what is inside.
QImage decode(const QString& path, QString* error) {
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

} // namespace

std::optional<QImage> clsGdiPlus::LoadPic(const QString& FileName, bool UseGdiForBitmap) const {
    const QString path = FileName.trimmed();

    if (UseGdiForBitmap && path.right(4).toLower() == QLatin1String(".bmp")) {
        QString error;
        const QFileInfo info(path);
        if (!info.isFile())
            throw PictureLoadError("File not found: " + path.toStdString());
        QImage image = decode(path, &error);
        if (image.isNull())
            throw PictureLoadError("Invalid picture: " + path.toStdString() + " (" +
                                   error.toStdString() + ")");
        return image;
    }

    if (path.isEmpty())
        return QImage();

    const QFileInfo info(path);
    if (path.size() < MinPictureNameLength || !info.isFile() || info.size() < MinPictureFileSize)
        return std::nullopt;

    QImage image = decode(path, nullptr);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace tav::model

// Picture loading for the suite's forms and controls: a file becomes an image that can be shown
// and drawn. Every format Qt's image readers know is accepted (BMP, PNG, JPEG, GIF, ICO and those
// of installed image-format plugins); the reader's allocation limit stays in force, because
// pictures come with project files from outside.
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <stdexcept>

namespace tav::model {

// Thrown only by the bitmap loader path of LoadPic (a ".bmp" name with UseGdiForBitmap true) when
// the file is missing or cannot be read as a bitmap.
class PictureLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class clsGdiPlus {
public:
    // Loads a picture. The name is trimmed first; then:
    //  - a name ending in ".bmp" (any case) with UseGdiForBitmap true is read as a Windows bitmap;
    //    a missing or unreadable file throws PictureLoadError;
    //  - an empty (or blank-only) name gives the empty picture: a null QImage inside the optional;
    //  - a name longer than 4 characters of an existing file larger than 9 bytes is decoded by
    //    whatever reader its content fits; a file no reader decodes gives nullopt;
    //  - anything else gives nullopt ("no object").
    // The returned image belongs to the caller.
    std::optional<QImage> LoadPic(const QString& FileName, bool UseGdiForBitmap = false) const;
};

} // namespace tav::model

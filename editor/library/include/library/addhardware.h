// Adding a display unit of the user's own to the hardware library: the picture size check of the
// add dialog and the copy of the description file with the pictures and legend strips it names.
#pragma once

#include <QString>

#include <cstdint>

namespace tav::library {

// Results of SizeBMP.
inline constexpr std::int32_t kSizeRead = 0;
inline constexpr std::int32_t kNotAPicture = 1;
inline constexpr std::int32_t kReadError = 2;
inline constexpr std::int32_t kNoSuchFile = 3;

// The size of a picture from its header: a path containing ".png" (any case) is read as PNG
// (signature "PNG" at bytes 2-4, "IHDR" at 13-16, width and height most significant byte first
// after it), any other as BMP ("BM", width and height least significant byte first at bytes
// 19-26). 0 the size was read; 1 not a picture of that kind; 2 the file could not be read (also
// a file too short for its header); 3 it does not exist. Width and height are 0 unless read.
std::int32_t SizeBMP(const QString& path, std::int32_t& width, std::int32_t& height);

// The preview picture's required size in pixels.
inline constexpr std::int32_t kPreviewWidth = 118;
inline constexpr std::int32_t kPreviewHeight = 226;

// What goes into the library: the source paths ("" for a picture not given) and the names the
// description file gives the pictures (bare names).
struct HardwareFiles {
    QString tvd;
    QString preview;
    QString previewName;
    QString bitmap;
    QString bitmapName;
    QString legendStrips;
    QString legendStripsName;
};

struct AddHardwareResult {
    bool ok = false;
    bool permissionDenied = false; // the failure was a refused access
    QString error;
};

// Copies the pictures and the legend strips (each only when given and present) into the
// library's Preview, Bitmap and LegendStrips folders under the names the description file gives,
// then the description file into Tvd under its own name, each atomically and writable. The
// description file comes last, so a failed add never leaves a unit whose pictures are missing.
// A name that is not a bare file name is refused before anything is copied.
AddHardwareResult AddHardwareFiles(const HardwareFiles& files);

} // namespace tav::library

/*
 * Reads picture dimensions straight from the header bytes and installs a hardware description
 * together with its companion files. SizeBMP needs at most 26 bytes and decodes no pixels.
 * AddHardwareFiles builds one table of four copies and walks it twice, first to check the names
 * and then to pass each present source to CopyFileAtomic, stopping at the first failure. The two
 * functions share no state.
 */
#include "library/addhardware.h"

#include "library/libraryfiles.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>

namespace tav::library {

namespace {

// The header lengths end where the sizes begin, the size lengths after the last byte of the
// height: PNG sizes fill offsets 16 to 23, BMP sizes 18 to 25.
constexpr qint64 kPngHeader = 16;
constexpr qint64 kPngSizes = 24;
constexpr qint64 kBmpHeader = 18;
constexpr qint64 kBmpSizes = 26;

// The cast to uint8 has to come before the widening because char may be signed: 00 00 00 E2 gives
// 226, while a sign-extended E2 would give -30.
std::int32_t BigEndian(const QByteArray& bytes, qsizetype at) {
    const auto b = [&](qsizetype i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i]));
    };
    return static_cast<std::int32_t>((b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3));
}
std::int32_t LittleEndian(const QByteArray& bytes, qsizetype at) {
    const auto b = [&](qsizetype i) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i]));
    };
    return static_cast<std::int32_t>(b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24));
}

// The name is later appended to a library folder, so "a/b.bmp" is refused: BareName cuts it to
// "b.bmp", which differs.
bool IsBareName(const QString& name) {
    return !name.isEmpty() && name == BareName(name) && name != QLatin1String(".") &&
           name != QLatin1String("..") && !name.contains(QChar(0));
}

} // namespace

std::int32_t SizeBMP(const QString& path, std::int32_t& width, std::int32_t& height) {
    width = 0;
    height = 0;
    const QFileInfo info(path);
    if (!info.exists()) {
        return kNoSuchFile;
    }
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        return kReadError;
    }
    const bool png = path.contains(QLatin1String(".png"), Qt::CaseInsensitive);
    const QByteArray bytes = file.read(png ? kPngSizes : kBmpSizes);
    if (png) {
        if (bytes.size() < kPngHeader) {
            return kReadError;
        }
        if (bytes.mid(1, 3) != "PNG" || bytes.mid(12, 4) != "IHDR") {
            return kNotAPicture;
        }
        if (bytes.size() < kPngSizes) {
            return kReadError;
        }
        width = BigEndian(bytes, 16);
        height = BigEndian(bytes, 20);
        return kSizeRead;
    }
    if (bytes.size() < kBmpHeader) {
        return kReadError;
    }
    if (!bytes.startsWith("BM")) {
        return kNotAPicture;
    }
    if (bytes.size() < kBmpSizes) {
        return kReadError;
    }
    // A BMP stored top-down has a negative height, which is passed on with its sign.
    width = LittleEndian(bytes, 18);
    height = LittleEndian(bytes, 22);
    return kSizeRead;
}

AddHardwareResult AddHardwareFiles(const HardwareFiles& files) {
    AddHardwareResult result;
    struct Copy {
        QString source;
        QString name;
        QString folder;
    };
    const std::array<Copy, 4> copies{{
        {files.preview, files.previewName, LibraryFolder(QStringLiteral("Hardware/Preview"))},
        {files.bitmap, files.bitmapName, LibraryFolder(QStringLiteral("Hardware/Bitmap"))},
        {files.legendStrips, files.legendStripsName,
         LibraryFolder(QStringLiteral("Hardware/LegendStrips"))},
        {files.tvd, BareName(files.tvd), LibraryFolder(QStringLiteral("Hardware/Tvd"))},
    }};
    for (const Copy& copy : copies) {
        // An entry without a source is never copied, so its name may be empty.
        if (!copy.source.isEmpty() && !IsBareName(copy.name)) {
            result.error = copy.name + QStringLiteral(": not a plain file name");
            return result;
        }
    }
    for (const Copy& copy : copies) {
        if (copy.source.isEmpty() || !QFileInfo::exists(copy.source)) {
            continue;
        }
        QString error;
        int code = 0;
        // A library file of the same name in another case is the one replaced.
        const QString existing = FindInFolder(copy.folder, copy.name);
        const QString target = existing.isEmpty() ? copy.folder + copy.name : existing;
        if (!CopyFileAtomic(copy.source, target, true, &error, &code)) {
            result.error = error;
            // Access refused by mode, by privilege or by a read-only file system all count as
            // permission denied.
            result.permissionDenied = code == EACCES || code == EPERM || code == EROFS;
            return result;
        }
    }
    result.ok = true;
    return result;
}

} // namespace tav::library

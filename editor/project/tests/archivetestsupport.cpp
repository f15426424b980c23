/*
 * Writes ZIP archives byte by byte from a list of entries, so that sizes, checksums, flags and
 * modes can be false on purpose, and reads files, folders and archives back for comparison.
 * BuildZip appends each entry with its local header to the output and collects the directory
 * records in a second buffer, which follows after the last entry. The reading functions return
 * names paired with bytes, so a test can compare a whole folder or archive at once.
 */
#include "archivetestsupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <zip.h>
#include <zlib.h>

namespace tav::project::test {

namespace {

// ZIP numbers are little-endian: 0x5921 is written as the bytes 21 59.
void put16(QByteArray& b, std::uint32_t v) {
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}

void put32(QByteArray& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

QByteArray rawDeflate(const QByteArray& data) {
    z_stream z{};
    // Window bits of -15 ask for raw deflate without the zlib header and checksum, as ZIP stores
    // it. deflateBound sizes the output so that one call with Z_FINISH completes.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

std::uint32_t Crc32(const QByteArray& data) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(data.constData()), static_cast<uInt>(data.size())));
}

QByteArray BuildZip(const std::vector<RawEntry>& entries) {
    QByteArray out;
    QByteArray central;
    for (const RawEntry& e : entries) {
        const QByteArray payload = e.deflate ? rawDeflate(e.data) : e.data;
        // Checksum and size describe the uncompressed data unless the entry overrides them; the
        // compressed size written below is the real one.
        const std::uint32_t crc = e.crc.value_or(Crc32(e.data));
        const std::uint32_t size =
            e.declaredSize.value_or(static_cast<std::uint32_t>(e.data.size()));
        const std::uint16_t method = e.deflate ? 8 : 0;
        // Taken before the local header is appended, since the directory record must point at the
        // header's first byte.
        const auto offset = static_cast<std::uint32_t>(out.size());

        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, e.flags);
        put16(out, method);
        put16(out, 0);      // time
        put16(out, 0x5921); // date 2024-09-01
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(payload.size()));
        put32(out, size);
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, 0);
        out.append(e.name);
        out.append(payload);

        put32(central, 0x02014b50);
        // The high byte 3 stands for Unix, which makes the upper 16 bits of the external
        // attributes the file mode.
        put16(central, (3u << 8) | 20u); // made by Unix
        put16(central, 20);
        put16(central, e.flags);
        put16(central, method);
        put16(central, 0);
        put16(central, 0x5921);
        put32(central, crc);
        put32(central, static_cast<std::uint32_t>(payload.size()));
        put32(central, size);
        put16(central, static_cast<std::uint32_t>(e.name.size()));
        put16(central, 0); // extra
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, e.unixMode << 16);
        put32(central, offset);
        central.append(e.name);
    }
    const auto cdOffset = static_cast<std::uint32_t>(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, cdOffset);
    put16(out, 0);
    return out;
}

// Hidden files are included, so leftovers starting with a dot are seen too. Keys are relative to
// the folder, such as "sub/c.bmp".
std::map<QString, QByteArray> Snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[QDir(folder).relativeFilePath(path)] = ReadFile(path);
    }
    return files;
}

std::vector<std::pair<QString, QByteArray>> ReadArchive(const QString& path) {
    std::vector<std::pair<QString, QByteArray>> entries;
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (za == nullptr) {
        return entries;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        // An entry that cannot be opened stays as zero bytes of its stated size.
        QByteArray data(static_cast<qsizetype>(st.size), '\0');
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        if (f != nullptr) {
            zip_fread(f, data.data(), st.size);
            zip_fclose(f);
        }
        entries.emplace_back(QString::fromUtf8(st.name), data);
    }
    zip_discard(za);
    return entries;
}

// Gives the entries in the form ReadArchive returns, so the two lists can be compared directly.
std::vector<std::pair<QString, QByteArray>> Contents(const std::vector<RawEntry>& entries) {
    std::vector<std::pair<QString, QByteArray>> out;
    for (const RawEntry& e : entries) {
        out.emplace_back(QString::fromUtf8(e.name), e.data);
    }
    return out;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads the same as an empty one.
QByteArray ReadFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace tav::project::test

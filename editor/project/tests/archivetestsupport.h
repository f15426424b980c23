// Test support: ZIP archives written byte by byte, so that a test can build entries no archive
// library would write (names with "..", NUL or a folder, false sizes and CRCs, the encryption
// flag), and a folder snapshot to show that nothing outside the target changed.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace tav::project::test {

struct RawEntry {
    RawEntry(QByteArray entryName, QByteArray bytes, bool deflated = false)
        : name(std::move(entryName)), data(std::move(bytes)), deflate(deflated) {}

    QByteArray name;
    QByteArray data;
    bool deflate = false;                      // deflate the data (else stored)
    std::optional<std::uint32_t> declaredSize; // uncompressed size to state; default the real one
    std::optional<std::uint32_t> crc;          // CRC to state; default the real one
    std::uint16_t flags = 0;                   // general purpose flags (bit 0: encrypted)
    std::uint32_t unixMode = 0100644;          // file type and permission bits
};

// The bytes of an archive holding the entries in order.
QByteArray BuildZip(const std::vector<RawEntry>& entries);

std::uint32_t Crc32(const QByteArray& data);

// Every file below the folder (relative path -> content).
std::map<QString, QByteArray> Snapshot(const QString& folder);

bool WriteFile(const QString& path, const QByteArray& bytes);

// The entries of an archive (name and content) in order, read through libzip; empty when it
// cannot be read.
std::vector<std::pair<QString, QByteArray>> ReadArchive(const QString& path);
// The entries as RawEntry lists give them.
std::vector<std::pair<QString, QByteArray>> Contents(const std::vector<RawEntry>& entries);
QByteArray ReadFile(const QString& path);

} // namespace tav::project::test

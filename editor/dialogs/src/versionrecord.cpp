#include "editordialogs/versionrecord.h"

#include <QByteArray>
#include <QFile>

#include <array>

namespace tav::editor {

namespace {

// Files larger than this are not searched: none of the suite's files comes near it.
constexpr qint64 MaxFileSize = 512LL * 1024 * 1024;
constexpr qsizetype MaxTextLength = 255;

// The record's marker, put together here so that this program's own copy of it is not a
// record (a marker is taken only when a valid record follows it).
QByteArray marker() {
    return QByteArray("TAVVERSION") + QByteArray("RECORD1") + QByteArray(1, '\0');
}

using Field = QString udtFileVersionRecord::*;
constexpr std::array<std::pair<const char*, Field>, 8> kFields = {{
    {"CompanyName", &udtFileVersionRecord::CompanyName},
    {"FileDescription", &udtFileVersionRecord::FileDescription},
    {"FileVersion", &udtFileVersionRecord::FileVersion},
    {"InternalName", &udtFileVersionRecord::InternalName},
    {"LegalCopyright", &udtFileVersionRecord::LegalCopyright},
    {"OriginalFileName", &udtFileVersionRecord::OriginalFileName},
    {"ProductName", &udtFileVersionRecord::ProductName},
    {"ProductVersion", &udtFileVersionRecord::ProductVersion},
}};

// Reads the name/value pairs after a marker up to the empty name; false when they are not a
// record (a name that is no field, a pair running off the end, no pair at all).
bool parseRecord(const QByteArray& bytes, qsizetype at, udtFileVersionRecord& record) {
    record = udtFileVersionRecord{};
    for (const auto& field : kFields) {
        record.*field.second = QStringLiteral("?");
    }
    int pairs = 0;
    while (true) {
        const qsizetype nameEnd = bytes.indexOf('\0', at);
        if (nameEnd < 0) {
            return false;
        }
        if (nameEnd == at) {
            return pairs > 0;
        }
        const QByteArray name = bytes.mid(at, nameEnd - at);
        const qsizetype valueEnd = bytes.indexOf('\0', nameEnd + 1);
        if (valueEnd < 0) {
            return false;
        }
        const Field* target = nullptr;
        for (const auto& field : kFields) {
            if (name == field.first) {
                target = &field.second;
            }
        }
        if (!target) {
            return false;
        }
        record.*(*target) =
            QString::fromUtf8(bytes.mid(nameEnd + 1, valueEnd - nameEnd - 1)).left(MaxTextLength);
        ++pairs;
        at = valueEnd + 1;
    }
}

udtFileVersionRecord readRecord(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxFileSize) {
        return {};
    }
    const QByteArray bytes = file.readAll();
    const QByteArray mark = marker();
    udtFileVersionRecord record;
    for (qsizetype at = bytes.indexOf(mark); at >= 0; at = bytes.indexOf(mark, at + 1)) {
        if (parseRecord(bytes, at + mark.size(), record)) {
            return record;
        }
    }
    return {};
}

} // namespace

udtFileVersionRecord GetFileVersionRecord(const QString& path) {
    static udtFileVersionRecord previous;
    if (path.isEmpty()) {
        return previous;
    }
    previous = readRecord(path);
    return previous;
}

} // namespace tav::editor

// Reading of the installation's INI-style files (target systems, hardware descriptions) for the
// members that look up many keys of one file. A file is read and split into lines once, and its
// lines are reused for every lookup:
// - inside a ReadScope (one member's call), always: the call reads each file at most once;
// - across calls, while the file's identity (device, inode, size, modification and change time)
//   stays the same and it was older than the file system's time granularity when it was read,
//   so a change is always seen by the next call.
// Lookups give exactly what clsIniReader gives for the same file (the reader's matching rules:
// lines end at CR or CR LF, names match the start of a line without regard to ASCII case, the
// first key line of a section counts), but a numbered key is found without walking the section
// again, so counting n keys takes time linear in the file's size.
#pragma once

#include <QString>

#include <cstdint>

namespace tav::model::detail {

// While alive on this thread, every file read through this header is read at most once; nested
// scopes share the outermost one. Readers that write a file do not read it inside a scope.
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};

// clsIniReader::ReadKey(path, section, key, result, 1) with the separator `separator`: the same
// result code and the same text (left unchanged for ReadKeyNotAFile).
std::int32_t ReadKey(const QString& path, const QString& section, const QString& key,
                     char separator, QString& result);

// clsIniReader::IsSectionAvailable(path, section).
std::int32_t IsSectionAvailable(const QString& path, const QString& section);

// Drops every reading kept across calls (for tests and benchmarks).
void ForgetReadings();

} // namespace tav::model::detail

// The archive adapters of the project files over libzip: cZip packs a list of files into a flat
// ZIP archive (bare entry names, no folder entries, no comment, default compression), cUnzip
// unpacks one into a folder. Neither asks anything: no passwords, comments or overwrite prompts.
//
// Unpacking treats the archive as outside input. An entry whose name is empty, a folder, absolute
// or holds a ".." component or a control character, an encrypted or non-regular entry, more than
// kMaxEntries entries, more than kMaxUnpackedBytes in all (declared sizes first, then the bytes
// really unpacked), a CRC or length error: each refuses the whole archive; the files this call
// had written are removed again and LastError() names the entry and the reason. Other names
// land as their last component; of two names equal but for case the later one wins.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

namespace tav::project {

inline constexpr std::int64_t kMaxEntries = 4096;
inline constexpr std::int64_t kMaxUnpackedBytes = std::int64_t(1) << 30;

// What went wrong in an archive operation.
struct ArchiveError {
    QString entry;       // the entry concerned; "" when the archive as a whole
    QString reason;      // a short description
    int systemError = 0; // errno of a file-system failure (ENOSPC for a full disk), else 0

    bool isDiskFull() const;
    // "reason" or "entry: reason".
    QString Description() const;
};

class cZip {
public:
    // The archive to write.
    QString ZipFile;
    // Called while packing with the share done (0 to 1).
    std::function<void(double)> Progress;

    void ClearFileSpecs() { m_files.clear(); }
    // 0 appended; 1 not appended because a listed file has the same name (the part after the last
    // '/' or '\', compared without regard to case); 2 not appended because no such regular file
    // exists.
    std::int32_t AddFileSpec(const QString& sSpec);
    std::int32_t FileSpecCount() const { return static_cast<std::int32_t>(m_files.size()); }
    // File n of the list (1-based); "" for any other n.
    QString FileSpec(std::int32_t nIndex) const;

    // Packs the list, in its order, into ZipFile, replacing a file there. True when the archive
    // was written; false (see LastError) on any failure, also for an empty list, and then a
    // former file at ZipFile is left as it was.
    bool Zip();
    // Reopens ZipFile and checks it against the list: the same names in the same order, each
    // entry as long as its file and every entry read back whole with a matching CRC. True when
    // it holds; false (see LastError) otherwise.
    bool Check();
    // Removes the entries named like the listed files from ZipFile. True when done.
    bool Delete();

    const ArchiveError& LastError() const { return m_error; }

private:
    bool fail(QString entry, QString reason, int systemError = 0);

    std::vector<QString> m_files;
    ArchiveError m_error;
};

// One entry of cUnzip's file list.
struct udtUnzipFileEntry {
    QString FileName;      // the part after the last separator
    QString FileDirectory; // the folder part with '\' separators; "" for none
    std::int64_t FileSize = 0;
    std::int64_t FilePackedSize = 0;
    std::int32_t FileCompressionRatio = 0; // percent saved
    QDateTime FileDate;
    std::uint32_t FileCRC = 0;
    QString FileCompressionMethod;
    bool FileEncrypted = false;
    bool FileSelected = true;
};

class cUnzip {
public:
    // The archive to read; setting it empties the file list.
    QString ZipFile() const { return m_zipFile; }
    void setZipFile(const QString& path);
    // The folder to unpack into; it must exist.
    QString UnzipFolder;
    // True: an existing file of the same name (any case) is replaced; false: it is kept.
    bool OverwriteExisting = false;
    // Kept for callers that set it; nothing is ever asked.
    bool PromptToOverwrite = false;
    // Called once per entry unpacked.
    std::function<void()> Progress;

    // Unpacks ZipFile into UnzipFolder: only the selected entries once Directory() has filled the
    // list, else all. False when done, and also when ZipFile is empty (nothing is unpacked);
    // true on any failure (see LastError).
    bool Unzip();
    // Lists the archive into the file list without unpacking. False when done, true on failure.
    bool Directory();

    std::int32_t FileCount() const { return static_cast<std::int32_t>(m_list.size()); }
    // Entry n (1-based); nullptr for any other n.
    udtUnzipFileEntry* File(std::int32_t n);

    // The archive library's version.
    static void GetVersion(std::int32_t& lMajor, std::int32_t& lMinor, std::int32_t& lRevision,
                           QDateTime& dDate, QString& sExtraInfo);

    const ArchiveError& LastError() const { return m_error; }

private:
    bool fail(QString entry, QString reason, int systemError = 0);

    QString m_zipFile;
    std::vector<udtUnzipFileEntry> m_list;
    ArchiveError m_error;
};

namespace testing {
// While set, packing asks the hook with the share done; a nonzero answer fails the packing with
// that errno as a file-system failure would (a full disk, say). Tests only.
void SetPackingFault(std::function<int(double)> hook);
} // namespace testing

} // namespace tav::project

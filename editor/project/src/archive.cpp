/*
 * Turns libzip calls into the all-or-nothing results of cZip and cUnzip. Packing queues the listed
 * files and has libzip write them in one closing step; Check and Delete then reopen the finished
 * archive by its path. Unpacking runs in two passes: the first validates every entry and builds a
 * plan, the second writes the planned files and remembers their paths so that a failure can remove
 * them. Handles close themselves on each early return, and every operation clears m_error first
 * and leaves through fail() when something goes wrong. The two fail() methods answer opposite
 * values, false for cZip and true for cUnzip, because their success values differ.
 */
#include "project/archive.h"

#include "projecttext.h"

#include <platform/paths.h>

#include <QFileInfo>

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::project {

namespace {

// A function-local static, so the hook exists from its first use, whatever the order of static
// initialization. It is empty unless a test sets it, and an empty hook changes nothing in the
// packing.
std::function<int(double)>& packingFault() {
    static std::function<int(double)> hook;
    return hook;
}

// Discards instead of closing: zip_close would write the pending changes, so an early return must
// not end in it. After a successful zip_close libzip has already freed the archive, which is why
// Zip and Delete release the handle at that point; otherwise it would be freed twice.
struct ZipCloser {
    void operator()(zip_t* za) const {
        if (za != nullptr) {
            zip_discard(za);
        }
    }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// Closes an opened entry. Its holders are declared after the archive handle, so the entry goes
// first on every way out.
struct ZipFileCloser {
    void operator()(zip_file_t* f) const {
        if (f != nullptr) {
            zip_fclose(f);
        }
    }
};

// The text of a libzip error, and its errno when it is a file-system failure.
std::pair<QString, int> describe(zip_error_t* error) {
    // The system code of a libzip error can also be a zlib code. Only errors of the system type
    // carry an errno, so the number is dropped for all others and isDiskFull() cannot mistake a
    // zlib code for one.
    const int sys = zip_error_code_system(error);
    const bool isErrno = zip_error_system_type(error) == ZIP_ET_SYS;
    return {QString::fromUtf8(zip_error_strerror(error)), isErrno ? sys : 0};
}

// Has to run while the archive handle is still open, since the error lives inside it. The text is
// copied into the QString, so the result outlives the handle.
std::pair<QString, int> describeArchive(zip_t* za) {
    return describe(zip_get_error(za));
}

// For a failed zip_open, which leaves no archive to ask and gives only a code. Call it directly
// after zip_open: for open and read failures it takes the current errno, which calls in between
// could overwrite.
std::pair<QString, int> describeOpen(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    auto d = describe(&error);
    if (code == ZIP_ER_OPEN || code == ZIP_ER_READ) {
        d.second = errno;
    }
    // Frees what the error object holds, so it comes after describe() has copied the text.
    zip_error_fini(&error);
    return d;
}

// Takes whichever separator comes last: "a/b\c.bin" has them at 1 and 3 and gives "c.bin". Without
// a separator both searches give -1 and the whole name is returned; a name ending in a separator
// gives "".
QString lastPart(const QString& name) {
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return cut < 0 ? name : name.mid(cut + 1);
}

// Why an entry name may not be unpacked; "" when its last component may.
QString refusedName(const QString& name) {
    // The tests look at the whole stored name, although only its last component is used for the
    // target. So "a/../b.bin" is refused even though "b.bin" alone would do, while "sub/b.bin"
    // passes and lands as "b.bin".
    if (name.isEmpty()) {
        return QStringLiteral("empty name");
    }
    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\'))) {
        return QStringLiteral("folder entry");
    }
    // Besides a leading separator this catches a drive letter, with or without a separator after
    // it: both "C:\x.bin" and "C:x.bin" are refused.
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\')) ||
        (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter())) {
        return QStringLiteral("absolute name");
    }
    for (QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            return QStringLiteral("control character in the name");
        }
    }
    // Backslashes become slashes in a copy, so that one split finds ".." between either kind of
    // separator. Only a component equal to ".." counts; "a..b" passes.
    const QStringList parts =
        QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QStringLiteral("..")) {
            return QStringLiteral("\"..\" in the name");
        }
    }
    if (!BareName(lastPart(name))) {
        return QStringLiteral("no plain file name");
    }
    return {};
}

// Why an entry's attributes refuse it; "" when it is a plain file.
QString refusedKind(zip_t* za, zip_uint64_t index) {
    // An entry whose attributes cannot be read is not refused here; the name, encryption and size
    // checks of Unzip still apply to it.
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(za, index, 0, &opsys, &attributes) != 0) {
        return {};
    }
    if (opsys == ZIP_OPSYS_UNIX) {
        // Unix archives keep the file mode in the upper 16 bits. Attributes of 0xA1FF0000 give the
        // mode 0xA1FF and the type 0xA000, a symbolic link, which is refused. A type of 0 means
        // that the packer recorded none, and the entry counts as a plain file.
        const auto type = (attributes >> 16) & S_IFMT;
        if (type != 0 && type != S_IFREG) {
            return type == S_IFDIR ? QStringLiteral("folder entry")
                                   : QStringLiteral("not a regular file");
        }
    }
    if (opsys == ZIP_OPSYS_DOS && (attributes & 0x10u) != 0) {
        return QStringLiteral("folder entry");
    }
    return {};
}

QString methodName(zip_uint16_t method) {
    switch (method) {
    case ZIP_CM_STORE:
        return QStringLiteral("Stored");
    case ZIP_CM_DEFLATE:
        return QStringLiteral("Deflated");
    default:
        return QStringLiteral("Method %1").arg(method);
    }
}

} // namespace

bool ArchiveError::isDiskFull() const {
    // A used-up disk quota counts as a full disk too, as the user has to free space in both cases.
    return systemError == ENOSPC || systemError == EDQUOT;
}

QString ArchiveError::Description() const {
    return entry.isEmpty() ? reason : entry + QStringLiteral(": ") + reason;
}

namespace testing {
void SetPackingFault(std::function<int(double)> hook) {
    packingFault() = std::move(hook);
}
} // namespace testing

// --- cZip ------------------------------------------------------------------------------------

std::int32_t cZip::AddFileSpec(const QString& sSpec) {
    // Existence is tested before duplicates, so a missing file answers 2 even when its name is
    // already listed. Entries carry no folders, so two files of the same name from different
    // folders would collide: after "/a/Panel001.bin", "/b/PANEL001.BIN" answers 1.
    const QFileInfo info(sSpec);
    if (sSpec.isEmpty() || !info.isFile()) {
        return 2;
    }
    const QString name = lastPart(sSpec);
    for (const QString& listed : m_files) {
        if (lastPart(listed).compare(name, Qt::CaseInsensitive) == 0) {
            return 1;
        }
    }
    m_files.push_back(sSpec);
    return 0;
}

QString cZip::FileSpec(std::int32_t nIndex) const {
    if (nIndex < 1 || nIndex > FileSpecCount()) {
        return {};
    }
    return m_files[static_cast<std::size_t>(nIndex - 1)];
}

bool cZip::fail(QString entry, QString reason, int systemError) {
    m_error = ArchiveError{std::move(entry), std::move(reason), systemError};
    return false;
}

bool cZip::Zip() {
    m_error = {};
    if (ZipFile.isEmpty()) {
        return fail({}, QStringLiteral("no archive name"));
    }
    if (m_files.empty()) {
        return fail({}, QStringLiteral("no files to pack"));
    }
    int code = 0;
    // Truncating only makes libzip start from an empty archive; the file on disk is replaced when
    // zip_close succeeds. A failure before that leaves the former file alone.
    ZipHandle za(zip_open(LocalName(ZipFile).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!za) {
        const auto [text, sys] = describeOpen(code);
        return fail(ZipFile, text, sys);
    }
    for (const QString& file : m_files) {
        const QByteArray local = LocalName(file);
        // The source only refers to the file; its bytes are read during zip_close, so the listed
        // files must stay in place and unchanged until then.
        zip_source_t* src = zip_source_file(za.get(), local.constData(), 0, 0);
        if (src == nullptr) {
            const auto [text, sys] = describeArchive(za.get());
            return fail(file, text, sys);
        }
        const QByteArray entryName = lastPart(file).toUtf8();
        const zip_int64_t index =
            zip_file_add(za.get(), entryName.constData(), src, ZIP_FL_ENC_GUESS);
        if (index < 0) {
            // A successful zip_file_add hands the source over to the archive. Only after a failed
            // one does it still belong to this method, which must then free it.
            zip_source_free(src);
            const auto [text, sys] = describeArchive(za.get());
            return fail(file, text, sys);
        }
        zip_set_file_compression(za.get(), static_cast<zip_uint64_t>(index), ZIP_CM_DEFAULT, 0);
    }

    // Shared by both callbacks: the progress callback stores the share done, the cancel callback
    // passes it to the fault hook. libzip keeps the pointer to it, so it must live until zip_close
    // has returned.
    struct State {
        cZip* self;
        double done = 0;
        int injected = 0;
    } state{this};
    // The precision of 0.01 limits the reports to steps of about one percent. They come from
    // inside zip_close, on the calling thread, where the real packing happens.
    zip_register_progress_callback_with_state(
        za.get(), 0.01,
        [](zip_t*, double done, void* ud) {
            auto* s = static_cast<State*>(ud);
            s->done = done;
            if (s->self->Progress) {
                s->self->Progress(done);
            }
        },
        nullptr, &state);
    zip_register_cancel_callback_with_state(
        za.get(),
        [](zip_t*, void* ud) -> int {
            auto* s = static_cast<State*>(ud);
            // Once the hook has given an errno it is not asked again; the stored value keeps
            // cancelling, and zip_close fails.
            if (packingFault() && s->injected == 0) {
                s->injected = packingFault()(s->done);
            }
            return s->injected != 0 ? 1 : 0;
        },
        nullptr, &state);

    if (zip_close(za.get()) != 0) {
        // Tested first, because libzip knows the injected failure only as a cancelled close,
        // without an errno. With ENOSPC from the hook, isDiskFull() then answers as for a really
        // full disk.
        if (state.injected != 0) {
            return fail(ZipFile, QString::fromLocal8Bit(std::strerror(state.injected)),
                        state.injected);
        }
        const auto [text, sys] = describeArchive(za.get());
        return fail(ZipFile, text, sys);
    }
    (void)za.release();
    return true;
}

bool cZip::Check() {
    m_error = {};
    int code = 0;
    ZipHandle za(zip_open(LocalName(ZipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!za) {
        const auto [text, sys] = describeOpen(code);
        return fail(ZipFile, text, sys);
    }
    if (zip_get_num_entries(za.get(), 0) != static_cast<zip_int64_t>(m_files.size())) {
        return fail(ZipFile, QStringLiteral("the archive does not hold every file"));
    }
    std::vector<char> buffer(std::size_t(1) << 16);
    for (std::size_t i = 0; i < m_files.size(); ++i) {
        const QString& file = m_files[i];
        zip_stat_t st;
        // Entry i must belong to file i, as Zip adds them in list order. Names are compared with
        // regard to case here, unlike in AddFileSpec.
        if (zip_stat_index(za.get(), i, ZIP_FL_ENC_GUESS, &st) != 0 ||
            QString::fromUtf8(st.name) != lastPart(file) ||
            static_cast<qint64>(st.size) != QFileInfo(file).size()) {
            return fail(lastPart(file), QStringLiteral("entry differs from its file"));
        }
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(za.get(), i, 0));
        if (!in) {
            const auto [text, sys] = describeArchive(za.get());
            return fail(lastPart(file), text, sys);
        }
        zip_int64_t got = 0;
        // The data is thrown away, but the reading is needed: libzip compares the CRC when it
        // reaches the end of the entry and reports a mismatch as a negative result.
        while ((got = zip_fread(in.get(), buffer.data(), buffer.size())) > 0) {
        }
        if (got < 0) {
            const auto [text, sys] = describe(zip_file_get_error(in.get()));
            return fail(lastPart(file), text, sys);
        }
    }
    return true;
}

bool cZip::Delete() {
    m_error = {};
    int code = 0;
    ZipHandle za(zip_open(LocalName(ZipFile).constData(), 0, &code));
    if (!za) {
        const auto [text, sys] = describeOpen(code);
        return fail(ZipFile, text, sys);
    }
    for (const QString& file : m_files) {
        const QByteArray name = lastPart(file).toUtf8();
        // A listed file without an entry in the archive is passed over and is no failure.
        // Deletions are only noted here and take effect in zip_close.
        const zip_int64_t index = zip_name_locate(za.get(), name.constData(), ZIP_FL_NOCASE);
        if (index >= 0) {
            zip_delete(za.get(), static_cast<zip_uint64_t>(index));
        }
    }
    if (zip_close(za.get()) != 0) {
        const auto [text, sys] = describeArchive(za.get());
        return fail(ZipFile, text, sys);
    }
    (void)za.release();
    return true;
}

// --- cUnzip ----------------------------------------------------------------------------------

void cUnzip::setZipFile(const QString& path) {
    m_zipFile = path;
    // The selection belongs to the former archive; kept, it could be applied by position to the
    // entries of the new one.
    m_list.clear();
}

udtUnzipFileEntry* cUnzip::File(std::int32_t n) {
    if (n < 1 || n > FileCount()) {
        return nullptr;
    }
    // Points into the list itself, so that callers can change FileSelected. Directory() and
    // setZipFile() rebuild or empty the list and make the pointer invalid.
    return &m_list[static_cast<std::size_t>(n - 1)];
}

void cUnzip::GetVersion(std::int32_t& lMajor, std::int32_t& lMinor, std::int32_t& lRevision,
                        QDateTime& dDate, QString& sExtraInfo) {
    // A part that is missing reads as an empty text and so as 0: "1.10" gives 1, 10 and 0.
    const QStringList parts = QString::fromLatin1(zip_libzip_version()).split(QLatin1Char('.'));
    lMajor = parts.value(0).toInt();
    lMinor = parts.value(1).toInt();
    lRevision = parts.value(2).toInt();
    dDate = QDateTime();
    sExtraInfo = QStringLiteral("libzip ") + QString::fromLatin1(zip_libzip_version());
}

bool cUnzip::fail(QString entry, QString reason, int systemError) {
    m_error = ArchiveError{std::move(entry), std::move(reason), systemError};
    // True means failure in cUnzip, so callers of Unzip() and Directory() must not test the result
    // as they would that of cZip.
    return true;
}

bool cUnzip::Directory() {
    m_error = {};
    m_list.clear();
    int code = 0;
    ZipHandle za(zip_open(LocalName(m_zipFile).constData(), ZIP_RDONLY, &code));
    if (!za) {
        const auto [text, sys] = describeOpen(code);
        return fail({}, text, sys);
    }
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    if (n > kMaxEntries) {
        return fail({}, QStringLiteral("more than %1 entries").arg(kMaxEntries));
    }
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS, &st) != 0) {
            const auto [text, sys] = describeArchive(za.get());
            return fail({}, text, sys);
        }
        udtUnzipFileEntry e;
        // With one kind of separator a single search splits the name: "sub/Panel001.bin" gives the
        // folder "sub" and the name "Panel001.bin". Names are listed as they are; the refusal
        // rules apply only in Unzip.
        QString name = QString::fromUtf8(st.name).replace(QLatin1Char('/'), QLatin1Char('\\'));
        const qsizetype cut = name.lastIndexOf(QLatin1Char('\\'));
        e.FileName = cut < 0 ? name : name.mid(cut + 1);
        e.FileDirectory = cut < 0 ? QString() : name.left(cut);
        e.FileSize = static_cast<std::int64_t>(st.size);
        e.FilePackedSize = static_cast<std::int64_t>(st.comp_size);
        // An empty entry gives 0 and avoids a division by zero. 1000 bytes packed to 250 give 100
        // - 25 = 75; an entry that grew to 1200 gives -20.
        e.FileCompressionRatio =
            st.size == 0 ? 0 : static_cast<std::int32_t>(100 - (st.comp_size * 100) / st.size);
        e.FileDate = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(st.mtime));
        e.FileCRC = st.crc;
        e.FileCompressionMethod = methodName(st.comp_method);
        e.FileEncrypted = st.encryption_method != ZIP_EM_NONE;
        m_list.push_back(e);
    }
    return false;
}

bool cUnzip::Unzip() {
    m_error = {};
    if (m_zipFile.isEmpty()) {
        return false;
    }
    if (!QFileInfo(UnzipFolder).isDir()) {
        return fail({}, QStringLiteral("the folder to unpack into does not exist"));
    }
    int code = 0;
    ZipHandle za(zip_open(LocalName(m_zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!za) {
        const auto [text, sys] = describeOpen(code);
        return fail({}, text, sys);
    }
    const zip_int64_t n = zip_get_num_entries(za.get(), 0);
    if (n > kMaxEntries) {
        return fail({}, QStringLiteral("more than %1 entries").arg(kMaxEntries));
    }
    // A filled list selects; without one every entry is unpacked.
    const bool selecting = static_cast<zip_int64_t>(m_list.size()) == n;

    // Every entry is checked before the first byte is written.
    struct Planned {
        zip_uint64_t index;
        QString name;
        QString bare;
        std::int64_t size;
    };
    std::vector<Planned> plan;
    std::int64_t declared = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        if (zip_stat_index(za.get(), index, ZIP_FL_ENC_GUESS, &st) != 0 ||
            (st.valid & (ZIP_STAT_NAME | ZIP_STAT_SIZE)) != (ZIP_STAT_NAME | ZIP_STAT_SIZE)) {
            const auto [text, sys] = describeArchive(za.get());
            return fail(QStringLiteral("#%1").arg(i + 1), text, sys);
        }
        const QString name = QString::fromUtf8(st.name);
        // The guessed encoding turns control bytes into CP437 pictures, so the stored bytes are
        // checked as well.
        const char* raw = zip_get_name(za.get(), index, ZIP_FL_ENC_RAW);
        // Either form of the name is enough to refuse the entry; the reason of the first one that
        // fails is reported.
        for (QString why :
             {refusedName(name), refusedName(QString::fromLatin1(raw != nullptr ? raw : ""))}) {
            if (!why.isEmpty()) {
                return fail(name, why);
            }
        }
        if (QString why = refusedKind(za.get(), index); !why.isEmpty()) {
            return fail(name, why);
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE) {
            return fail(name, QStringLiteral("encrypted entry"));
        }
        // The first test keeps a huge unsigned size from turning negative in the cast or
        // overflowing the sum, so it must stay in front. With two entries of 600 MiB the first
        // passes, and the second is refused as the total would be 1200 MiB.
        if (st.size > static_cast<zip_uint64_t>(kMaxUnpackedBytes) ||
            declared + static_cast<std::int64_t>(st.size) > kMaxUnpackedBytes) {
            return fail(name, QStringLiteral("more than 1 GiB unpacked"));
        }
        declared += static_cast<std::int64_t>(st.size);
        // Skipped only after all checks, so an unselected entry can still refuse the archive, and
        // its size counts towards the limit.
        if (selecting && !m_list[static_cast<std::size_t>(i)].FileSelected) {
            continue;
        }
        plan.push_back(Planned{index, name, lastPart(name), static_cast<std::int64_t>(st.size)});
    }

    const std::string folder = LocalName(UnzipFolder).toStdString();
    std::vector<std::string> written;
    // A path can be listed twice when a later entry replaced an earlier one; the second unlink
    // then finds nothing and its result is ignored.
    auto undo = [&]() {
        for (const std::string& path : written) {
            ::unlink(path.c_str());
        }
    };
    std::vector<char> buffer(std::size_t(1) << 16);
    std::int64_t unpacked = 0;
    for (const Planned& p : plan) {
        const QByteArray bare = LocalName(p.bare);
        const std::string_view bareView(bare.constData(), static_cast<std::size_t>(bare.size()));
        // A file of this name in any case is replaced; the later of two such entries wins.
        if (const auto existing = paths::findInFolder(folder, bareView, paths::EntryKind::Any)) {
            // The file stays and Progress is not called for this entry. This also holds for a file
            // that an earlier entry of the same archive has just written.
            if (!OverwriteExisting) {
                continue;
            }
            if (::unlink(existing->c_str()) != 0 && errno != ENOENT) {
                // Saved before undo(), whose unlink calls may change errno. The other failure
                // paths below do the same.
                const int e = errno;
                undo();
                return fail(p.name, QString::fromLocal8Bit(std::strerror(e)), e);
            }
        }
        const std::string target = paths::join(folder, bareView);
        std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(za.get(), p.index, 0));
        if (!in) {
            const auto [text, sys] = describeArchive(za.get());
            undo();
            return fail(p.name, text, sys);
        }
        // O_EXCL creates a new file or fails, so nothing that appeared since the lookup is written
        // into or followed as a link. This is why an existing file has to be unlinked first.
        const int fd =
            ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            const int e = errno;
            undo();
            return fail(p.name, QString::fromLocal8Bit(std::strerror(e)), e);
        }
        // Noted before the first byte is written, so that a half-written file is removed as well.
        written.push_back(target);
        std::int64_t count = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
            if (got < 0) {
                const auto [text, sys] = describe(zip_file_get_error(in.get()));
                ::close(fd);
                undo();
                return fail(p.name, text, sys);
            }
            if (got == 0) {
                break;
            }
            count += got;
            unpacked += got;
            // Tested before the block is written, so the file never grows beyond its declared
            // size, even when the entry's data would go on.
            if (count > p.size || unpacked > kMaxUnpackedBytes) {
                ::close(fd);
                undo();
                return fail(p.name, QStringLiteral("more bytes than the entry declares"));
            }
            const char* at = buffer.data();
            auto left = static_cast<std::size_t>(got);
            // write() may take only part of the block: of 65536 bytes it might accept 40000, and
            // the next round writes the remaining 25536. An interrupted call is simply repeated.
            while (left > 0) {
                const ssize_t w = ::write(fd, at, left);
                if (w < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    const int e = errno;
                    ::close(fd);
                    undo();
                    return fail(p.name, QString::fromLocal8Bit(std::strerror(e)), e);
                }
                at += w;
                left -= static_cast<std::size_t>(w);
            }
        }
        // Some file systems report a failed write only at close, so its result decides as well.
        if (::close(fd) != 0) {
            const int e = errno;
            undo();
            return fail(p.name, QString::fromLocal8Bit(std::strerror(e)), e);
        }
        // Too many bytes were caught in the loop, so a difference here means that the entry ended
        // early.
        if (count != p.size) {
            undo();
            return fail(p.name, QStringLiteral("fewer bytes than the entry declares"));
        }
        if (Progress) {
            Progress();
        }
    }
    return false;
}

} // namespace tav::project

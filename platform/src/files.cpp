/*
 * Reads whole files with a size limit and replaces files in one step, on POSIX calls. atomicWrite
 * puts the content in a temporary file beside the target, gives it the target's mode, flushes it
 * and renames it over the target, so a reader sees the old content or the new, not a mixture.
 * Failures come back as errno values in the caller's error_code, which is cleared at the start of
 * each call.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tav::files {
namespace {

// Closes its descriptor on every way out of a scope; -1 means there is nothing to close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

std::error_code errnoCode(int err) {
    return {err, std::generic_category()};
}

// write may take only part of the data, so the rest is offered again. On false, errno still holds
// the cause for the caller.
bool writeAllTo(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The umask can only be read by setting it, so it is put back at once.
mode_t currentUmask() {
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

} // namespace

// An empty file gives an empty string; nullopt is kept for failures, with ec set.
std::optional<std::string> readAll(const fs::path& file, std::error_code& ec,
                                   std::size_t maxBytes) {
    ec.clear();
    Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        ec = errnoCode(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        ec = errnoCode(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        ec = errnoCode(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return std::nullopt;
    }
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ec = errnoCode(errno);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        // Counts the bytes really read, so a file that grows meanwhile is caught too. With
        // maxBytes 10, ten bytes pass and eleven give EFBIG.
        if (out.size() + static_cast<std::size_t>(n) > maxBytes) {
            ec = errnoCode(EFBIG);
            return std::nullopt;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

// Looks at the mode bits, not at the caller's rights, so root too is told that a 0444 file is
// read-only. A file that can't be examined counts as not read-only.
bool isReadOnly(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return false;
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return true;
    }
    struct statvfs vfs {};
    return ::statvfs(file.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

bool atomicWrite(const fs::path& target, std::string_view content, std::error_code& ec) {
    ec.clear();
    // The temporary file must share the target's folder, as rename does not work across file
    // systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    struct stat st {};
    // For a new file: umask 022 gives 0644.
    mode_t mode = 0666 & ~currentUmask();
    bool keepOwner = false;
    if (::stat(target.c_str(), &st) == 0) {
        keepOwner = true;
        if (!S_ISREG(st.st_mode)) {
            ec = errnoCode(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
            return false;
        }
        if (isReadOnly(target)) {
            ec = errnoCode(EACCES);
            return false;
        }
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        ec = errnoCode(errno);
        return false;
    }

    // The temporary name stays within the file system's name limit however long the target's is.
    const std::string base = target.filename().string();
    // A 250-byte name gives 1 + 200 + 7 = 208 bytes.
    std::string tmpl =
        (folder / ("." + (base.size() > 200 ? base.substr(0, 200) : base) + ".XXXXXX")).string();
    Fd tmp{::mkostemp(tmpl.data(), O_CLOEXEC)};
    if (tmp.fd < 0) {
        ec = errnoCode(errno);
        return false;
    }
    auto fail = [&](int err) {
        ::unlink(tmpl.c_str());
        ec = errnoCode(err);
        return false;
    };
    if (!writeAllTo(tmp.fd, content)) {
        return fail(errno);
    }
    // mkostemp creates the file as 0600, so the mode is set here. The flush comes before the
    // rename, so that a crash can't leave the target's name on unwritten data.
    if (::fchmod(tmp.fd, mode) != 0 || ::fsync(tmp.fd) != 0) {
        return fail(errno);
    }
    // A replaced file keeps its owner where we may give it (root saving someone else's file).
    if (keepOwner && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(tmp.fd, st.st_uid, st.st_gid) != 0 && ::geteuid() == 0) {
        // Only root gets here; for others a refused fchown is passed over.
        return fail(errno);
    }
    const int fd = tmp.fd;
    // Cleared first so that the destructor does not close it again; close is called by hand
    // because it can report a late write error.
    tmp.fd = -1;
    if (::close(fd) != 0) {
        return fail(errno);
    }
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        return fail(errno);
    }
    // Make the rename itself durable; a failure here does not undo the replace.
    Fd dir{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) {
        ::fsync(dir.fd);
    }
    return true;
}

} // namespace tav::files

#include "session.h"

#include "platform/files.h"
#include "platform/lasterror.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace tav::lyt {

using namespace tav::win;
using namespace layout;

namespace {

// Closes the descriptor unless it was handed on.
struct FdGuard {
    int fd;
    ~FdGuard() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    int release() noexcept { return std::exchange(fd, -1); }
};

// Reads up to `size` bytes; the number read, or -1 with `err` set.
ssize_t readFully(int fd, std::uint8_t* dst, std::size_t size, int& err) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, dst + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            err = errno;
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

std::string today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char buf[32];
    if (::localtime_r(&now, &local) == nullptr) {
        return {};
    }
    return std::string(buf, std::strftime(buf, sizeof buf, "%Y-%m-%d", &local));
}

// Only regular files are key configuration files; a folder or a pipe is refused as the
// original system refuses a folder.
std::uint32_t requireRegularFile(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return errorFromErrno(errno);
    }
    return S_ISREG(st.st_mode) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// "Without sharing": no other process may hold the file while it is open here.
std::uint32_t lockExclusive(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return ERROR_SUCCESS;
    }
    return errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : errorFromErrno(errno);
}

// Where the save goes: the real file behind any link, so that the replace does not turn a
// link into a file of its own.
fs::path savePath(const fs::path& path) {
    std::error_code ec;
    fs::path real = fs::canonical(path, ec);
    if (!ec) {
        return real;
    }
    real = fs::absolute(path, ec);
    return ec ? path : real;
}

} // namespace

Session& Session::instance() {
    static Session session;
    return session;
}

Session::~Session() {
    // The process is ending with a file open: save it, as closing it would. A forked child that
    // ends holds only a copy of the state; the file belongs to the process that opened it.
    if (handle_ != LYT_INVALID_HANDLE && openerPid_ == ::getpid()) {
        try {
            close(handle_, true);
        } catch (...) {
            // Nobody is left to tell; the old file is unchanged.
        }
    }
}

std::uint32_t Session::open(const fs::path& path, LytFileHandle& handle) {
    if (handle_ != LYT_INVALID_HANDLE) {
        return ERROR_TOO_MANY_OPEN_FILES;
    }
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // A file without a write bit is read-only even for root.
    bool readOnly = files::isReadOnly(path);
    int fd = readOnly ? -1 : ::open(path.c_str(), O_RDWR | kFlags);
    if (fd < 0) {
        fd = ::open(path.c_str(), O_RDONLY | kFlags);
        if (fd < 0) {
            return errorFromErrno(errno);
        }
        readOnly = true;
    }
    FdGuard guard{fd};
    if (const std::uint32_t e = requireRegularFile(fd)) {
        return e;
    }
    if (const std::uint32_t e = lockExclusive(fd)) {
        return e;
    }
    if (const std::uint32_t e = readImage(fd)) {
        return e;
    }
    readOnly_ = readOnly;
    modified_ = !readOnly && image_.upgradeRevision();
    return adopt(guard.release(), path, handle);
}

std::uint32_t Session::readImage(int fd) {
    int err = 0;
    ssize_t n = readFully(fd, image_.header.data(), kHeaderSize, err);
    if (n < 0) {
        return errorFromErrno(err);
    }
    if (static_cast<std::size_t>(n) < kHeaderSize || !image_.headerLabelsOk()) {
        return ERROR_INVALID_DATA;
    }
    const std::size_t count = image_.panelCount();
    if (count > kMaxPanels) {
        return ERROR_INVALID_DATA;
    }
    for (std::size_t p = 0; p < kMaxPanels; ++p) {
        if (p >= count) {
            image_.blocks[p].fill(0);
            continue;
        }
        n = readFully(fd, image_.blocks[p].data(), kBlockSize, err);
        if (n < 0) {
            return errorFromErrno(err);
        }
        if (static_cast<std::size_t>(n) < kBlockSize) {
            return ERROR_INVALID_DATA;
        }
    }
    n = readFully(fd, image_.trailer.data(), kTrailerSize, err);
    if (n < 0) {
        return errorFromErrno(err);
    }
    if (static_cast<std::size_t>(n) < kTrailerSize || !image_.trailerLabelOk()) {
        return ERROR_INVALID_DATA;
    }
    // Bytes after the trailer are neither read nor tested.
    return image_.checksum() == image_.trailer[kChecksumByte] ? ERROR_SUCCESS : ERROR_CRC;
}

std::uint32_t Session::create(const fs::path& path, LytFileHandle& handle) {
    if (handle_ != LYT_INVALID_HANDLE) {
        return ERROR_TOO_MANY_OPEN_FILES;
    }
    if (files::isReadOnly(path)) {
        return ERROR_ACCESS_DENIED;
    }
    FdGuard guard{::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666)};
    if (guard.fd < 0) {
        return errorFromErrno(errno);
    }
    if (const std::uint32_t e = requireRegularFile(guard.fd)) {
        return e;
    }
    // Emptied only once it is ours: a file another process holds stays as it is.
    if (const std::uint32_t e = lockExclusive(guard.fd)) {
        return e;
    }
    if (::ftruncate(guard.fd, 0) != 0) {
        return errorFromErrno(errno);
    }
    image_.makeNew(today());
    readOnly_ = false;
    modified_ = true;
    return adopt(guard.release(), path, handle);
}

std::uint32_t Session::adopt(int fd, const fs::path& path, LytFileHandle& handle) {
    path_ = savePath(path);
    fd_ = fd;
    openerPid_ = ::getpid();
    // A fresh value for every open, never 0 or -1, so that a handle kept from an earlier open
    // is refused.
    std::uint32_t next = static_cast<std::uint32_t>(lastHandle_) + 1;
    if (next < 0x1000 || next > 0x7FFFFFFFu) {
        next = 0x1000;
    }
    lastHandle_ = static_cast<LytFileHandle>(next);
    handle_ = lastHandle_;
    lockGroupPosition = -1;
    handle = handle_;
    return ERROR_SUCCESS;
}

std::uint32_t Session::close(LytFileHandle handle, bool save) {
    if (!owns(handle)) {
        return ERROR_INVALID_HANDLE;
    }
    FdGuard guard{std::exchange(fd_, -1)};
    handle_ = LYT_INVALID_HANDLE;
    const fs::path path = std::move(path_);
    path_.clear();
    std::uint32_t result = ERROR_SUCCESS;
    if (modified_ && save) {
        modified_ = false;
        // Through a temporary file and a rename: a failed save leaves the old file as it was.
        std::error_code ec;
        if (!files::atomicWrite(path, image_.serializeForSave(), ec)) {
            result = ec.value() != 0 ? errorFromErrno(ec.value()) : ERROR_WRITE_FAULT;
        }
    }
    modified_ = false;
    const int fd = guard.release();
    if (::close(fd) != 0 && result == ERROR_SUCCESS) {
        result = errorFromErrno(errno);
    }
    return result;
}

} // namespace tav::lyt

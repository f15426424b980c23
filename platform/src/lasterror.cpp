/*
 * Keeps a Windows-style last error code and fills it from errno values. GetLastError and
 * SetLastError have C linkage and default visibility, and share a thread-local variable, so one
 * thread's failure does not overwrite another's.
 */
#include "platform/lasterror.h"

#include <cerrno>

namespace {
thread_local std::uint32_t t_lastError = 0;
}

extern "C" {
__attribute__((visibility("default"))) std::uint32_t GetLastError(void) {
    return t_lastError;
}
__attribute__((visibility("default"))) void SetLastError(std::uint32_t dwErrCode) {
    t_lastError = dwErrCode;
}
}

namespace tav::win {

// Several errno values can share one code, so the way back is not unique. A value not listed gives
// ERROR_INVALID_PARAMETER.
std::uint32_t errorFromErrno(int err) noexcept {
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case EACCES:
    case EPERM:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EROFS:
        return ERROR_WRITE_PROTECT;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EFBIG:
        return ERROR_FILE_TOO_LARGE;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EBUSY:
    case ETXTBSY:
        return ERROR_SHARING_VIOLATION;
    case EIO:
        return ERROR_WRITE_FAULT;
    case ENOSYS:
    case EOPNOTSUPP:
        return ERROR_NOT_SUPPORTED;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

// Call it straight after the failing call, before anything else can change errno.
void setLastErrorFromErrno() noexcept {
    SetLastError(errorFromErrno(errno));
}

void setLastErrorFromErrno(int err) noexcept {
    SetLastError(errorFromErrno(err));
}

} // namespace tav::win

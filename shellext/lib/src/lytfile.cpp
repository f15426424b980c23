/*
 * Opens one key configuration file through the LYT library, reads its header fields and closes it,
 * saving only on request. The constructor takes a process-wide mutex and the object keeps it until
 * destruction, even after close(), so a thread that still has a LytFile must not create a second
 * one. Failures come back as nullopt or as an error number that is never zero.
 */
#include "shellext/lytfile.h"

#include "platform/lasterror.h"

#include <utility>

namespace tav::shellext {
namespace {

std::mutex& sequenceLock() {
    static std::mutex lock;
    return lock;
}

// The A readers end their copy with a zero; 256 bytes hold any header text.
using ReadTextA = std::int32_t (*)(LytFileHandle, char*, std::int32_t);

// A zero return from the reader means failure. The copy ends at the first zero byte.
std::optional<QByteArray> readText(LytFileHandle h, ReadTextA read) {
    char buffer[256] = {};
    if (read(h, buffer, sizeof buffer) == 0) {
        return std::nullopt;
    }
    return QByteArray(buffer);
}

// T must be the exact type the reader writes through its pointer.
template <typename T, typename Fn> std::optional<T> readNumber(LytFileHandle h, Fn read) {
    T value{};
    if (read(h, &value) == 0) {
        return std::nullopt;
    }
    return value;
}

} // namespace

LytFile::LytFile(const QString& path) : lock_(sequenceLock()) {
    handle_ = LytOpenFileW(reinterpret_cast<const char16_t*>(path.utf16()));
    if (handle_ == LYT_INVALID_HANDLE) {
        openError_ = GetLastError();
        // A failed open without an error number still gets one, so callers can show a message.
        if (openError_ == 0) {
            openError_ = tav::win::ERROR_INVALID_PARAMETER;
        }
    }
}

// Changes not saved by an earlier close(true) are dropped here.
LytFile::~LytFile() {
    close(false);
}

std::optional<QByteArray> LytFile::version() {
    return readText(handle_, &LytReadFileVersionA);
}

std::optional<QByteArray> LytFile::buildDate() {
    return readText(handle_, &LytReadFileBuildDateA);
}

std::optional<QByteArray> LytFile::userInfo() {
    return readText(handle_, &LytReadUserInfoA);
}

std::optional<std::uint8_t> LytFile::panelCount() {
    return readNumber<std::uint8_t>(handle_, &LytReadPanelCount);
}

std::optional<std::uint32_t> LytFile::lockTime() {
    return readNumber<std::uint32_t>(handle_, &LytReadPanelLockTime);
}

std::optional<std::uint8_t> LytFile::layerMode() {
    return readNumber<std::uint8_t>(handle_, &LytReadKeyLayerMode);
}

std::optional<bool> LytFile::readOnly() {
    std::int32_t value = 0;
    if (LytFileIsReadOnly(handle_, &value) == 0) {
        return std::nullopt;
    }
    return value != 0;
}

std::uint32_t LytFile::close(bool save) {
    if (handle_ == LYT_INVALID_HANDLE) {
        return 0;
    }
    // The handle is cleared before the call, so a second close, such as the destructor's, does
    // nothing even when this one fails.
    const LytFileHandle h = std::exchange(handle_, LYT_INVALID_HANDLE);
    std::uint32_t result = 0;
    if (LytCloseFileEx(h, save ? 1 : 0) == 0) {
        result = GetLastError();
        if (result == 0) {
            result = tav::win::ERROR_WRITE_FAULT;
        }
    }
    return result;
}

} // namespace tav::shellext

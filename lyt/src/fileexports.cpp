// Opening, creating and closing: the exports that move the library between closed and open.
#include "exportsupport.h"
#include "textcodec.h"

#include <filesystem>
#include <string>

using namespace tav::lyt;
using namespace tav::win;

namespace {

using Operation = std::uint32_t (Session::*)(const std::filesystem::path&, LytFileHandle&);

// Runs one Session operation for both wide exports. The operations return an error code, while
// callers here get LYT_INVALID_HANDLE and read the code from the last error.
LytFileHandle openWide(const char16_t* path, Operation op) noexcept {
    try {
        Session& session = Session::instance();
        // Tested before the path is converted, so while a file is open even a bad path reports
        // ERROR_TOO_MANY_OPEN_FILES.
        if (session.isOpen()) {
            SetLastError(ERROR_TOO_MANY_OPEN_FILES);
            return LYT_INVALID_HANDLE;
        }
        std::filesystem::path fsPath;
        std::uint32_t error = fsPathFromWide(path, fsPath);
        LytFileHandle handle = LYT_INVALID_HANDLE;
        if (error == ERROR_SUCCESS) {
            error = (session.*op)(fsPath, handle);
        }
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return LYT_INVALID_HANDLE;
        }
        return handle;
    } catch (...) {
        // An exception leaving this noexcept function would end the process, so whatever is thrown
        // becomes one error code.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return LYT_INVALID_HANDLE;
    }
}

// The ANSI forms convert first, into the wide form's fixed buffer, and then call it.
LytFileHandle openAnsi(const char* path, LytFileHandle (*wideForm)(const char16_t*)) noexcept {
    try {
        std::u16string wide;
        if (const std::uint32_t error = widePathFromAnsi(path, wide)) {
            SetLastError(error);
            return LYT_INVALID_HANDLE;
        }
        // The converted string lives until the wide form returns, so the pointer stays valid for
        // the whole call.
        return wideForm(wide.c_str());
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return LYT_INVALID_HANDLE;
    }
}

} // namespace

extern "C" {

LytFileHandle LytOpenFileW(const char16_t* path) {
    return openWide(path, &Session::open);
}

LytFileHandle LytOpenFileA(const char* path) {
    return openAnsi(path, &LytOpenFileW);
}

LytFileHandle LytCreateFileW(const char16_t* path) {
    return openWide(path, &Session::create);
}

LytFileHandle LytCreateFileA(const char* path) {
    return openAnsi(path, &LytCreateFileW);
}

// A failed save still closes the file: Session::close drops the handle before it writes, so a
// second try with the same handle gets ERROR_INVALID_HANDLE.
std::int32_t LytCloseFileEx(LytFileHandle file, std::int32_t save) {
    try {
        return result(Session::instance().close(file, save != 0));
    } catch (...) {
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    }
}

// Saving still depends on the session: an unmodified file is closed without being written.
std::int32_t LytCloseFile(LytFileHandle file) {
    return LytCloseFileEx(file, 1);
}

} // extern "C"

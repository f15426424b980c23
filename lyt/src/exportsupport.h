// What every export shares: the handle check first, then the body; results as the C interface
// gives them (1, or 0 with the thread's last-error value).
#pragma once

#include "session.h"

#include "platform/lasterror.h"

#include <cstdint>
#include <new>

namespace tav::lyt {

inline std::int32_t fail(std::uint32_t error) noexcept {
    SetLastError(error);
    return 0;
}

inline std::int32_t result(std::uint32_t error) noexcept {
    return error == win::ERROR_SUCCESS ? 1 : fail(error);
}

// Runs `body(session)` (which returns a Windows error number, 0 for success) when `handle` is
// the open file's handle. No exception leaves the C interface; the only one the bodies can
// raise is an allocation failure.
template <class Body> std::int32_t onOpenFile(LytFileHandle handle, Body&& body) noexcept {
    try {
        Session& session = Session::instance();
        if (!session.owns(handle)) {
            return fail(win::ERROR_INVALID_HANDLE);
        }
        return result(body(session));
    } catch (...) {
        return fail(win::ERROR_NOT_ENOUGH_MEMORY);
    }
}

} // namespace tav::lyt

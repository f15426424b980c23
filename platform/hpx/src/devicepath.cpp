/*
 * Turns a backslash path of a simulated device into a host path below a root folder. The text is
 * converted to UTF-8 and split into parts, the parts are all checked, and then the path is walked
 * down from the root, taking the entry found for each part. The finished path is given back only
 * if it is not a symbolic link and still lies inside the root once links are resolved. Otherwise
 * the result is empty and a Win32 error code goes to the caller that asked for one.
 */
#include "hpx/devicepath.h"

#include "hpx/utf16.h"
#include "platform/lasterror.h"
#include "platform/paths.h"

#include <sys/stat.h>

#include <vector>

namespace fs = std::filesystem;

namespace tav::hpx {

namespace {

std::optional<fs::path> fail(std::uint32_t* winError, std::uint32_t code) {
    if (winError != nullptr) {
        *winError = code;
    }
    return std::nullopt;
}

bool isLink(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

} // namespace

bool staysInside(const fs::path& root, const fs::path& path) {
    std::error_code ec;
    const fs::path r = fs::canonical(root, ec);
    if (ec) {
        return false;
    }
    // The weak form accepts a path whose tail does not exist yet, as for a file about to be
    // created; the root itself must exist.
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    auto ri = r.begin();
    auto pi = p.begin();
    // Whole components are compared, so /a/Files2 does not pass as lying inside /a/Files.
    for (; ri != r.end(); ++ri, ++pi) {
        if (pi == p.end() || *ri != *pi) {
            return false;
        }
    }
    return true;
}

std::optional<fs::path> resolveDevicePath(const fs::path& root, std::u16string_view path,
                                          std::uint32_t* winError, bool allowRoot) {
    if (path.empty() || path.front() != u'\\') {
        return fail(winError, win::ERROR_INVALID_NAME);
    }
    const auto utf8 = utf16ToUtf8(path.substr(1));
    if (!utf8) {
        return fail(winError, win::ERROR_INVALID_NAME);
    }
    if (utf8->empty()) {
        if (!allowRoot) {
            return fail(winError, win::ERROR_INVALID_NAME);
        }
        return root;
    }
    // Every part is checked before any is looked up, so a malformed path reads as malformed
    // whatever exists on the device.
    std::vector<std::string_view> parts;
    for (std::string_view rest = *utf8;;) {
        const std::size_t cut = rest.find('\\');
        parts.push_back(rest.substr(0, cut));
        if (!paths::isBareName(parts.back())) {
            return fail(winError, win::ERROR_INVALID_NAME);
        }
        if (cut == std::string_view::npos) {
            break;
        }
        rest = rest.substr(cut + 1);
    }
    fs::path result = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (auto found = paths::findInFolder(result, parts[i])) {
            result = *found;
        } else if (i + 1 == parts.size()) {
            // Only the last part may be missing; it keeps the caller's spelling, so the caller can
            // create it.
            result /= std::string(parts[i]);
        } else {
            return fail(winError, win::ERROR_PATH_NOT_FOUND);
        }
    }
    if (isLink(result) || !staysInside(root, result)) {
        return fail(winError, win::ERROR_ACCESS_DENIED);
    }
    return result;
}

} // namespace tav::hpx

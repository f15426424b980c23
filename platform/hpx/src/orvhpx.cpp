// The simulated keyboard controller behind the device interface routines. Every call reads the
// controller's folder anew (see hpx/orvhpx.h for its files), so a test or a user changes the
// device by editing files while a program runs.
#include "hpx/orvhpx.h"

#include "hpx/descriptor.h"
#include "hpx/devicepath.h"
#include "hpx/utf16.h"
#include "lyt/orvlyt.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/lasterror.h"
#include "platform/paths.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace tav;
using namespace tav::win;

namespace {

constexpr std::uint32_t ERROR_REQUEST_REFUSED = ERROR_NOT_SUPPORTED;
// 64 shifted left by 20 is 67,108,864 bytes, the largest file a transfer reads into memory.
constexpr std::size_t kMaxTransferBytes = std::size_t(64) << 20;

// One call at a time: a transfer on a worker thread and a text request on another see the same
// controller state, as a real controller serves one request at a time. Recursive, because a
// progress callback may ask the controller something.
std::recursive_mutex& controllerMutex() {
    static std::recursive_mutex m;
    return m;
}

// Where the controller lives, and the root of the device's file system when this copy of the
// library serves a simulated CE device.
struct Location {
    fs::path folder;
    std::optional<fs::path> deviceFiles;
};

// An address inside this copy of the library: an exported routine's address could resolve to
// another copy loaded earlier into the same process.
void anchor() {}

// Tries three places in order. A library stored as CE/Windows/<CE library name> serves
// CE/Controller and CE/Files, and this wins over the environment variable. Next comes the folder
// named by the variable, and last the Panel folder under the user's application data. Only the
// first case sets deviceFiles, so only there can device paths be mapped.
Location location() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&anchor), &info) != 0 && info.dli_fname != nullptr) {
        // The loader may report the name as it was given, even relative; without an absolute path
        // the parent folders compared below could be absent.
        const fs::path self = fs::absolute(info.dli_fname);
        const fs::path windows = self.parent_path();
        if (paths::equalsNoCase(self.filename().string(), HPX_CE_LIBRARY_FILE) &&
            paths::equalsNoCase(windows.filename().string(), "Windows")) {
            const fs::path device = windows.parent_path();
            return {device / "Controller", device / "Files"};
        }
    }
    const char* env = std::getenv(HPX_PANEL_DEVICE_VARIABLE);
    // A variable that is set but empty counts as unset.
    if (env != nullptr && *env != '\0') {
        return {fs::path(env), std::nullopt};
    }
    return {fs::path(folders::userAppDataFolder()) / "Devices" / "Panel", std::nullopt};
}

// The descriptor's settings, every number checked when the device is opened.
struct Device {
    Location where;
    hpx::Descriptor descriptor;
    std::int32_t type = 0;
    // What HpxEnableKeys returns when asked to enable; disabling always returns 0 once the device
    // opens.
    std::int32_t enableKeysResult = 0;
    // Number of progress calls in a transfer. openDevice keeps it between 1 and 100, so
    // runProgress can divide by it.
    std::int32_t steps = 10;
    std::int32_t stepDelayMs = 0;
    bool keysStay = false;
    // Percentage from which a transfer stops with transferError. -1 turns this off, while 0 stops
    // it at the first step.
    std::int32_t transferFailAt = -1;
    std::int32_t transferError = HPX_ERROR_GEN_FAILURE;
};

// One routine's call: its log line and its result.
class Call {
public:
    // The location is worked out once here, so the device read and the log line of one call use
    // the same folder even if the environment changes meanwhile.
    Call(const char* routine, std::string arguments)
        : routine_(routine), arguments_(std::move(arguments)), where_(location()) {}

    const char* routine() const { return routine_; }
    const Location& where() const { return where_; }

    // Success leaves the last error as it was; a caller must look at the result first. Each call
    // should end in one ok() or fail(), because these write its log line.
    std::int32_t ok(std::int32_t result) {
        log(result, 0);
        return result;
    }
    // The error is set after the log is written, so nothing done while logging can replace the
    // code the caller reads. The result is a parameter because HpxEnableKeys reports failure as 1,
    // not 0.
    std::int32_t fail(std::uint32_t error, std::int32_t result = 0) {
        log(result, error);
        SetLastError(error);
        return result;
    }

private:
    void log(std::int32_t result, std::uint32_t error) const {
        std::error_code ec;
        // A call to a device without a folder leaves no log; the folder is not created just to
        // hold one.
        if (!fs::is_directory(where_.folder, ec)) {
            return;
        }
        // Gives lines such as "HpxEnableKeys 1 -> 0", or "HpxGetDeviceType -> 0 error 1167" for a
        // call without arguments that failed.
        std::string line = routine_;
        if (!arguments_.empty()) {
            line += ' ';
            line += arguments_;
        }
        line += " -> " + std::to_string(result);
        if (error != 0) {
            line += " error " + std::to_string(error);
        }
        line += '\n';
        const fs::path file = where_.folder / HPX_FILE_CALL_LOG;
        // Append mode puts each line at the current end even when several processes log to the
        // same file. A log that is itself a symbolic link is not opened, so the line is dropped.
        const int fd =
            ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd >= 0) {
            // A log line that cannot be written does not fail the call it records.
            [[maybe_unused]] const ssize_t n = ::write(fd, line.data(), line.size());
            ::close(fd);
        }
    }

    const char* routine_;
    std::string arguments_;
    Location where_;
};

// The device, or the reason there is none: 1167 without folder, descriptor or device type, 13
// for a damaged descriptor, or the error the descriptor injects into this routine.
std::optional<Device> openDevice(const Call& call, std::uint32_t& error) {
    Device d;
    d.where = call.where();
    std::uint32_t loadError = 0;
    auto descriptor = hpx::Descriptor::load(d.where.folder / HPX_FILE_DESCRIPTOR, &loadError);
    if (!descriptor) {
        // Only a missing file or folder means that no device is connected; other load errors reach
        // the caller unchanged.
        error = loadError == ERROR_FILE_NOT_FOUND || loadError == ERROR_PATH_NOT_FOUND
                    ? HPX_ERROR_DEVICE_NOT_CONNECTED
                    : loadError;
        return std::nullopt;
    }
    d.descriptor = std::move(*descriptor);
    const hpx::Descriptor& s = d.descriptor;
    // Asked before the numbers are read, because the default 0 below would otherwise pass for a
    // real type.
    if (!s.has("Device", "Type")) {
        error = HPX_ERROR_DEVICE_NOT_CONNECTED;
        return std::nullopt;
    }
    // Each number comes back empty if its text is no decimal or lies outside the given limits, and
    // as the default if the key is missing or empty. All of them are checked together further
    // down.
    const auto type = s.number("Device", "Type", 0);
    const auto enable = s.number("Behaviour", "EnableKeysResult", 0);
    const auto steps = s.number("Behaviour", "Steps", 10, 1, 100);
    const auto delay = s.number("Behaviour", "StepDelayMs", 0, 0, 1000);
    const auto stay = s.number("Behaviour", "KeysStay", 0, 0, 1);
    // The default -1 lies outside the limits 0 to 100 on purpose: it can come only from an absent
    // or empty setting, never from a number written in the file.
    const auto failAt = s.number("Failures", "TransferFailAt", -1, 0, 100);
    const auto failError = s.number("Failures", "TransferError", HPX_ERROR_GEN_FAILURE, 1);
    // The key is the routine's own name, so "HpxSetPanelNumber=5" under Failures makes just that
    // routine fail with error 5. The limit of 1 keeps a written 0 from meaning success; 0 stands
    // for no injected error.
    const auto injected = s.number("Failures", call.routine(), 0, 1);
    // This comes before the injected error is applied, so a damaged descriptor is reported as
    // damaged even for a routine that is set to fail.
    if (!type || !enable || !steps || !delay || !stay || !failAt || !failError || !injected) {
        error = ERROR_INVALID_DATA;
        return std::nullopt;
    }
    if (*injected != 0) {
        error = static_cast<std::uint32_t>(*injected);
        return std::nullopt;
    }
    d.type = *type;
    d.enableKeysResult = *enable;
    d.steps = *steps;
    d.stepDelayMs = *delay;
    d.keysStay = *stay == 1;
    d.transferFailAt = *failAt;
    d.transferError = *failError;
    return d;
}

// A path handed in as text: a wide path that starts with '\' names a file of the CE device this
// library serves (refused elsewhere), any other path is a host path.
std::optional<fs::path> hostPath(const Device& d, std::u16string_view wide, std::uint32_t& error) {
    if (!wide.empty() && wide.front() == u'\\') {
        // Only a library serving a CE device has a file system for such paths. Without this check
        // a path like \LYT.LYT would become an odd file name on the host.
        if (!d.where.deviceFiles) {
            error = ERROR_PATH_NOT_FOUND;
            return std::nullopt;
        }
        // The root alone is not allowed here, so a single backslash is refused as an invalid name.
        return hpx::resolveDevicePath(*d.where.deviceFiles, wide, &error);
    }
    const auto utf8 = hpx::utf16ToUtf8(wide);
    // Empty text converts without error to an empty string, so it needs its own check.
    if (!utf8 || wide.empty()) {
        error = ERROR_INVALID_NAME;
        return std::nullopt;
    }
    return fs::path(*utf8);
}

// Makes the log's form of a path argument. Null and unconvertible text get marks without quotes,
// which keeps them apart from a path that happens to read "(null)".
std::string describe(const char16_t* wide) {
    if (wide == nullptr) {
        return "(null)";
    }
    const auto text = hpx::wideText(wide);
    const auto utf8 = text ? hpx::utf16ToUtf8(*text) : std::nullopt;
    return utf8 ? "\"" + *utf8 + "\"" : "(invalid)";
}

std::string describe(const char* ansi) {
    return ansi == nullptr ? "(null)" : "\"" + cp1252::toUtf8(ansi) + "\"";
}

// Checks that OrvLyt opens the bytes as a key configuration file without complaint; 0, else
// OrvLyt's reason (13, 23, ...). The check runs on a private copy opened read-only, so the
// library never upgrades or locks the caller's file.
std::uint32_t checkKeyConfiguration(const Device& d, const std::string& bytes) {
    // The process id keeps programs sharing one device folder from using the same probe file.
    // Inside one process controllerMutex does that, so callers must hold it.
    const fs::path probe = d.where.folder / ("incoming-" + std::to_string(::getpid()) + ".lyt");
    std::error_code ec;
    // Clears a probe left behind by an earlier process that had the same id.
    fs::remove(probe, ec);
    if (!files::atomicWrite(probe, bytes, ec)) {
        return errorFromErrno(ec.value());
    }
    ::chmod(probe.c_str(), 0444);
    std::uint32_t error = 0;
    const auto wide = hpx::utf8ToUtf16(probe.string());
    if (!wide) {
        error = ERROR_INVALID_NAME;
    } else {
        const LytFileHandle h = LytOpenFileW(wide->c_str());
        if (h == LYT_INVALID_HANDLE) {
            // Taken at once, before the clean-up below can change the last error.
            error = GetLastError();
        } else {
            LytCloseFileEx(h, 0);
        }
    }
    // Reached whether or not the file opened, so neither outcome leaves a probe behind. A failed
    // removal does not change the verdict.
    fs::remove(probe, ec);
    return error;
}

// The transfer's progress calls; 0 when they all went on, else the error that stops it.
std::uint32_t runProgress(const Device& d, HpxProgressCallback callback, intptr_t context) {
    for (std::int32_t k = 1; k <= d.steps; ++k) {
        // Whole-number division rounds down, so 3 steps report 33, 66 and 100. The last step is
        // always exactly 100.
        const std::int32_t percent = k * 100 / d.steps;
        // The wait runs with controllerMutex held, so calls from other threads wait for the whole
        // transfer.
        if (d.stepDelayMs > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(d.stepDelayMs));
        }
        // Tested before the callback, so the failing step is not announced. With 10 steps and a
        // limit of 35 the callback sees 10, 20 and 30, and the transfer stops at 40.
        if (d.transferFailAt >= 0 && percent >= d.transferFailAt) {
            return static_cast<std::uint32_t>(d.transferError);
        }
        // A zero from the callback cancels the transfer, even at 100 percent, because the file is
        // written only after this loop. Without a callback the steps and delays still run.
        if (callback != nullptr && callback(percent, context) == 0) {
            return ERROR_CANCELLED;
        }
    }
    return 0;
}

// Shared by the download routines, which must already hold controllerMutex. The order decides
// which error wins: device, path, reading, contents, progress, writing. The controller's file is
// touched only in the last step, so a refused or cancelled download leaves the previous
// configuration in place.
std::int32_t download(Call& call, const std::optional<fs::path>& source, std::uint32_t pathError,
                      HpxProgressCallback callback, intptr_t context) {
    std::uint32_t error = 0;
    const auto d = openDevice(call, error);
    if (!d) {
        return call.fail(error);
    }
    // An empty source means the caller found no usable path; its reason is reported only now that
    // a device is known to exist.
    if (!source) {
        return call.fail(pathError);
    }
    std::error_code ec;
    const auto bytes = files::readAll(*source, ec, kMaxTransferBytes);
    if (!bytes) {
        // EFBIG marks a file over the size limit, which is reported as bad data, not as a file
        // system error.
        return call.fail(ec.value() == EFBIG ? ERROR_INVALID_DATA : errorFromErrno(ec.value()));
    }
    // The bytes already in memory are checked and later written, so a change to the source file
    // during the transfer cannot slip in unchecked.
    if ((error = checkKeyConfiguration(*d, *bytes)) != 0) {
        return call.fail(error);
    }
    if ((error = runProgress(*d, callback, context)) != 0) {
        return call.fail(error);
    }
    if (!files::atomicWrite(d->where.folder / HPX_FILE_CONTROLLER, *bytes, ec)) {
        return call.fail(errorFromErrno(ec.value()));
    }
    return call.ok(1);
}

// Serves both text routines, each with its own item number and descriptor key. It takes the lock
// itself, so its callers do not.
std::int32_t readText(const char* routine, std::int32_t item, std::int32_t wantedItem,
                      const char* key, char16_t* buffer, std::int32_t size) {
    std::lock_guard lock(controllerMutex());
    Call call(routine, std::to_string(item) + " " + std::to_string(size));
    // The size is in bytes. Below 2 not even the terminator fits.
    if (item != wantedItem || buffer == nullptr || size < 2) {
        return call.fail(ERROR_INVALID_PARAMETER);
    }
    std::uint32_t error = 0;
    const auto d = openDevice(call, error);
    if (!d) {
        return call.fail(error);
    }
    const auto text = d->descriptor.text("Device", key);
    // A text that is absent and one that is present but empty are both reported as not found, so
    // success always delivers at least one character.
    if (!text || text->empty()) {
        return call.fail(ERROR_NOT_FOUND);
    }
    const auto wide = hpx::utf8ToUtf16(*text);
    if (!wide) {
        return call.fail(ERROR_INVALID_DATA);
    }
    // The terminator counts too: a text of 3 units needs (3 + 1) * 2 = 8 bytes. A smaller buffer
    // is left untouched, and the text is never cut short.
    if ((wide->size() + 1) * sizeof(char16_t) > static_cast<std::size_t>(size)) {
        return call.fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::memcpy(buffer, wide->data(), wide->size() * sizeof(char16_t));
    buffer[wide->size()] = u'\0';
    return call.ok(1);
}

// The two type routines differ only in the name passed here, which sets both their log entry and
// the Failures key that can make one fail without the other.
std::int32_t readDeviceType(const char* routine, std::int32_t* type) {
    std::lock_guard lock(controllerMutex());
    Call call(routine, "");
    if (type == nullptr) {
        return call.fail(ERROR_INVALID_PARAMETER);
    }
    std::uint32_t error = 0;
    const auto d = openDevice(call, error);
    if (!d) {
        return call.fail(error);
    }
    *type = d->type;
    return call.ok(1);
}

// Keeps C++ exceptions from crossing the C interface. Whatever was thrown, the caller sees 0 and
// the out-of-memory error. A routine whose failure value is not 0 cannot use this.
template <class F> std::int32_t guarded(F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
}

} // namespace

extern "C" {

HPX_API std::int32_t HpxGetDeviceType(std::int32_t* deviceType) {
    return guarded([&] { return readDeviceType("HpxGetDeviceType", deviceType); });
}

HPX_API std::int32_t HpxReadDeviceType(std::int32_t* deviceType) {
    return guarded([&] { return readDeviceType("HpxReadDeviceType", deviceType); });
}

// Here a failed call returns 1, so the exception handling is written out instead of using
// guarded(), whose 0 would read as success.
HPX_API std::int32_t HpxEnableKeys(std::int32_t enable) {
    try {
        std::lock_guard lock(controllerMutex());
        Call call("HpxEnableKeys", std::to_string(enable));
        std::uint32_t error = 0;
        const auto d = openDevice(call, error);
        if (!d) {
            return call.fail(error, 1);
        }
        // A nonzero result set in the descriptor is returned through ok(), so it is logged without
        // an error and the last error stays unchanged.
        return call.ok(enable != 0 ? d->enableKeysResult : 0);
    } catch (...) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 1;
    }
}

// The number is only logged. The device is opened just to report a missing device, a damaged
// descriptor or an injected failure.
HPX_API std::int32_t HpxSetPanelNumber(std::int32_t panelNumber) {
    return guarded([&] {
        std::lock_guard lock(controllerMutex());
        Call call("HpxSetPanelNumber", std::to_string(panelNumber));
        std::uint32_t error = 0;
        if (!openDevice(call, error)) {
            return call.fail(error);
        }
        return call.ok(1);
    });
}

HPX_API std::int32_t HpxGetKeyMatrix(std::uint8_t* matrix, std::int32_t size) {
    return guarded([&] {
        std::lock_guard lock(controllerMutex());
        Call call("HpxGetKeyMatrix", std::to_string(size));
        // The size must match exactly; a larger buffer is refused as well.
        if (matrix == nullptr || size != HPX_KEY_MATRIX_SIZE) {
            return call.fail(ERROR_INVALID_PARAMETER);
        }
        std::uint32_t error = 0;
        const auto d = openDevice(call, error);
        if (!d) {
            return call.fail(error);
        }
        const fs::path file = d->where.folder / HPX_FILE_KEY_MATRIX;
        // Starts zeroed, so a missing matrix file gives a successful read of an all-zero matrix.
        std::array<std::uint8_t, HPX_KEY_MATRIX_SIZE> keys{};
        std::error_code ec;
        // The status of the entry itself is asked for, so a link to nowhere goes on to the read
        // and fails there instead of passing for a missing file.
        if (fs::exists(fs::symlink_status(file, ec))) {
            // The limit is one byte above the wanted size, so a file that is one byte too long is
            // caught by the size check below and a longer one by EFBIG. Both end as bad data.
            const auto bytes = files::readAll(file, ec, HPX_KEY_MATRIX_SIZE + 1);
            if (!bytes) {
                return call.fail(ec.value() == EFBIG ? ERROR_INVALID_DATA
                                                     : errorFromErrno(ec.value()));
            }
            if (bytes->size() != HPX_KEY_MATRIX_SIZE) {
                return call.fail(ERROR_INVALID_DATA);
            }
            std::memcpy(keys.data(), bytes->data(), keys.size());
            // Reading normally uses up the keys: the file is removed and the next call sees zeros
            // until a new one is written. With KeysStay=1 the same keys are read again each time.
            if (!d->keysStay) {
                fs::remove(file, ec);
            }
        }
        // The caller's buffer is filled only here, so a failed call leaves it as it was.
        std::memcpy(matrix, keys.data(), keys.size());
        return call.ok(1);
    });
}

HPX_API std::int32_t HpxDownloadKeyCfgFile(const char* path, HpxProgressCallback callback,
                                           intptr_t context) {
    return guarded([&] {
        std::lock_guard lock(controllerMutex());
        Call call("HpxDownloadKeyCfgFile", describe(path));
        std::optional<fs::path> source;
        if (path != nullptr && *path != '\0') {
            // The narrow path is taken as code page 1252 and always names a host file. A leading
            // backslash has no special meaning here, unlike in the wide routines.
            source = fs::path(cp1252::toUtf8(path));
        }
        return download(call, source, ERROR_INVALID_PARAMETER, callback, context);
    });
}

// Works like HpxDownloadKeyCfgFile; the flags are written to the log and have no other effect.
HPX_API std::int32_t HpxDownloadFileA(const char* path, std::uint32_t flags,
                                      HpxProgressCallback callback, intptr_t context) {
    return guarded([&] {
        std::lock_guard lock(controllerMutex());
        Call call("HpxDownloadFileA", describe(path) + " " + std::to_string(flags));
        std::optional<fs::path> source;
        if (path != nullptr && *path != '\0') {
            source = fs::path(cp1252::toUtf8(path));
        }
        return download(call, source, ERROR_INVALID_PARAMETER, callback, context);
    });
}

HPX_API std::int32_t HpxReadVersionText(std::int32_t item, char16_t* buffer, std::int32_t size) {
    return guarded([&] {
        return readText("HpxReadVersionText", item, HPX_ITEM_VERSION_TEXT, "Firmware", buffer,
                        size);
    });
}

HPX_API std::int32_t HpxReadInfoText(std::int32_t item, char16_t* buffer, std::int32_t size) {
    return guarded([&] {
        return readText("HpxReadInfoText", item, HPX_ITEM_INFO_TEXT, "InfoText", buffer, size);
    });
}

HPX_API std::int32_t HpxDownloadToDevice(const char16_t* path, HpxProgressCallback callback,
                                         intptr_t context) {
    return guarded([&] {
        std::lock_guard lock(controllerMutex());
        Call call("HpxDownloadToDevice", describe(path));
        // Stands for a path that is null or too long. If the text can be read but not mapped,
        // hostPath() replaces it with its own reason.
        std::uint32_t pathError = ERROR_INVALID_PARAMETER;
        std::optional<fs::path> source;
        const auto wide = hpx::wideText(path);
        if (wide) {
            // The device is needed to map a device path; download() opens it again and reports
            // a missing device first.
            std::uint32_t ignored = 0;
            if (const auto d = openDevice(call, ignored)) {
                source = hostPath(*d, *wide, pathError);
            }
        }
        return download(call, source, pathError, callback, context);
    });
}

// The reverse of a download: the controller's file goes to the caller's path. The target is
// resolved before anything is read, so a bad path is reported ahead of an empty controller.
HPX_API std::int32_t HpxUploadFromDevice(const char16_t* path, HpxProgressCallback callback,
                                         intptr_t context) {
    return guarded([&] {
        std::lock_guard lock(controllerMutex());
        Call call("HpxUploadFromDevice", describe(path));
        std::uint32_t error = 0;
        const auto d = openDevice(call, error);
        if (!d) {
            return call.fail(error);
        }
        const auto wide = hpx::wideText(path);
        if (!wide) {
            return call.fail(ERROR_INVALID_PARAMETER);
        }
        const auto target = hostPath(*d, *wide, error);
        if (!target) {
            return call.fail(error);
        }
        const fs::path controller = d->where.folder / HPX_FILE_CONTROLLER;
        std::error_code ec;
        const auto bytes = files::readAll(controller, ec, kMaxTransferBytes);
        if (!bytes) {
            // No controller file means that nothing has been stored there yet, which gets its own
            // error.
            return call.fail(ec.value() == ENOENT ? ERROR_NOT_FOUND : errorFromErrno(ec.value()));
        }
        // The controller's file can be edited from outside, so it is checked again before it is
        // handed out.
        if ((error = checkKeyConfiguration(*d, *bytes)) != 0) {
            return call.fail(error);
        }
        // The target is written only after this, so a cancelled or failed upload leaves an
        // existing file there unchanged.
        if ((error = runProgress(*d, callback, context)) != 0) {
            return call.fail(error);
        }
        if (!files::atomicWrite(*target, *bytes, ec)) {
            return call.fail(errorFromErrno(ec.value()));
        }
        return call.ok(1);
    });
}

// Never succeeds. A missing device, a damaged descriptor or an injected failure is reported first;
// otherwise the restart is refused as not supported.
HPX_API std::int32_t HpxRestartSystem(void) {
    return guarded([&] {
        std::lock_guard lock(controllerMutex());
        Call call("HpxRestartSystem", "");
        std::uint32_t error = 0;
        if (!openDevice(call, error)) {
            return call.fail(error);
        }
        return call.fail(ERROR_REQUEST_REFUSED);
    });
}

} // extern "C"

// The remote API over the simulated CE device folder. One connection per process, as on the
// desktop; every call reads the device's files anew.
#include "remote/rapi.h"

#include "hpx/devicepath.h"
#include "hpx/utf16.h"
#include "platform/files.h"
#include "platform/lasterror.h"
#include "platform/paths.h"
#include "remote/cedevice.h"
#include "remote/deviceregistry.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using namespace tav;
using namespace tav::rapi;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int32_t kMaxConnectDelayMs = 10000;
// 256 MiB, the read limit sha256Of applies. A program that cannot be read within it is not
// started.
constexpr std::size_t kMaxStartedFileBytes = std::size_t(256) << 20;

// The connection event of CeRapiInitEx. It has no state to set: it counts as signalled once the
// clock reaches signalAt.
struct Event {
    std::optional<Clock::time_point> signalAt; // nullopt: never
};

// An upload in progress. Data goes to temp and reaches target only when the handle is closed; hash
// follows each completed write. Once failed is set it stays set, and closing then discards the
// upload. There is no destructor that closes fd, so every owner must end in CeCloseHandle or
// discard.
struct OpenFile {
    fs::path target;
    fs::path temp;
    int fd = -1;
    std::unique_ptr<QCryptographicHash> hash;
    bool failed = false;
};

// Just a place in the registry, with no data, because each query loads the registry file again.
struct OpenKey {
    remote::RegRoot root;
    std::string path;
};

// All state of the API in this process. The exported functions take mutex before touching it, and
// the helpers that receive a Session expect it to be held already.
struct Session {
    std::mutex mutex;
    bool initialized = false;
    fs::path device;
    std::optional<Clock::time_point> connectedAt;
    std::uintptr_t nextHandle = 0x1000;
    std::map<std::uintptr_t, Event> events;
    std::map<std::uintptr_t, OpenFile> files;
    std::map<std::uintptr_t, OpenKey> keys;
    // What this process wrote to the device: canonical path -> SHA-256 of the content.
    std::map<std::string, QByteArray> written;

    // Events, files and keys share one counter, so a number belongs to one map at most and
    // CeCloseHandle can search them in turn. The first handle is 0x1004. CeRapiUninit does not
    // reset the counter, so a handle from an earlier connection does not match a new one.
    std::uintptr_t newHandle() {
        nextHandle += 4;
        return nextHandle;
    }
};

Session& session() {
    static Session s;
    return s;
}

template <class T> T failWith(std::uint32_t error, T result) {
    SetLastError(error);
    return result;
}

// Gives up an upload. It copes with a descriptor that is already closed and set to -1, as
// CeCloseHandle leaves it, and then only removes the temporary file.
void discard(OpenFile& f) {
    if (f.fd >= 0) {
        ::close(f.fd);
        f.fd = -1;
    }
    if (!f.temp.empty()) {
        ::unlink(f.temp.c_str());
    }
}

// The device's descriptor while the connection is up; nullopt (last error 1167) otherwise.
std::optional<hpx::Descriptor> connectedDevice(Session& s) {
    // connectedAt may lie in the future while the connect delay runs, and until then calls fail
    // just as without a device.
    if (!s.initialized || !s.connectedAt || Clock::now() < *s.connectedAt) {
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);
        return std::nullopt;
    }
    // Reading the descriptor on each call means that setting Connected to 0 in the file cuts the
    // connection at the next call, without CeRapiUninit.
    auto d = remote::readCeDescriptor(s.device);
    if (!d || d->number("Device", "Connected", 0) != 1) {
        SetLastError(ERROR_DEVICE_NOT_CONNECTED);
        return std::nullopt;
    }
    return d;
}

// A device path's host file; nullopt with the last error set.
std::optional<fs::path> devicePath(const Session& s, const char16_t* name) {
    const auto wide = hpx::wideText(name);
    if (!wide) {
        SetLastError(win::ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    // The device's root must be a folder of the device itself, not a link to somewhere else.
    const fs::path root = s.device / remote::kFilesFolder;
    struct stat st {};
    if (::lstat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || !remote::isPrivateToUser(root)) {
        SetLastError(win::ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    std::uint32_t error = 0;
    auto path = hpx::resolveDevicePath(root, *wide, &error);
    if (!path) {
        SetLastError(error);
    }
    return path;
}

QByteArray sha256Of(const fs::path& file, bool& ok) {
    std::error_code ec;
    const auto bytes = files::readAll(file, ec, kMaxStartedFileBytes);
    ok = bytes.has_value();
    if (!ok) {
        return {};
    }
    return QCryptographicHash::hash(QByteArrayView(bytes->data(), qsizetype(bytes->size())),
                                    QCryptographicHash::Sha256);
}

// Resolves links and dots so that one file has one key in Session::written, however it was named.
// The file must exist, so CeCloseHandle calls this after the rename and CeDeleteFile before the
// unlink.
std::string canonicalKey(const fs::path& p) {
    std::error_code ec;
    const fs::path c = fs::canonical(p, ec);
    return ec ? std::string() : c.string();
}

bool isRegularNoLink(const fs::path& p) {
    struct stat st {};
    // lstat looks at the entry itself, so a link to a regular file is refused.
    return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The root and path a key handle stands for.
std::optional<OpenKey> keyOf(const Session& s, HKEY key) {
    // The two predefined roots work without being opened and map to an empty path.
    if (key == HKEY_LOCAL_MACHINE) {
        return OpenKey{remote::RegRoot::LocalMachine, ""};
    }
    if (key == HKEY_CURRENT_USER) {
        return OpenKey{remote::RegRoot::CurrentUser, ""};
    }
    const auto it = s.keys.find(key);
    if (it == s.keys.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace

namespace tav::remote {

// True when the descriptor can be read, whether or not the device is connected. Exceptions become
// false because one leaving a noexcept function would end the process.
bool activeSyncInstalled() noexcept {
    try {
        return readCeDescriptor(ceDeviceFolder()).has_value();
    } catch (...) {
        return false;
    }
}

} // namespace tav::remote

namespace tav::rapi {

extern "C" {

// Starts a connection and returns at once; the caller then waits on heRapiInit. Success means only
// that the descriptor was usable: with Connected at 0 the result is still S_OK, but the event
// never signals. With a ConnectDelayMs of 500, other device calls fail until 500 ms have passed.
HRESULT CeRapiInitEx(RAPIINIT* init) {
    if (init == nullptr || init->cbSize != sizeof(RAPIINIT)) {
        return failWith(win::ERROR_INVALID_PARAMETER, E_FAIL);
    }
    Session& s = session();
    std::lock_guard lock(s.mutex);
    const fs::path device = remote::ceDeviceFolder();
    const auto d = remote::readCeDescriptor(device);
    if (!d) {
        return failWith(ERROR_DEVICE_NOT_CONNECTED, E_FAIL);
    }
    const auto connected = d->number("Device", "Connected", 0, 0, 1);
    const auto delay = d->number("Device", "ConnectDelayMs", 0, 0, kMaxConnectDelayMs);
    // Checked before the session is changed, so a bad descriptor leaves an earlier connection as
    // it was.
    if (!connected || !delay) {
        return failWith(win::ERROR_INVALID_DATA, E_FAIL);
    }
    s.initialized = true;
    s.device = device;
    Event event;
    if (*connected == 1) {
        event.signalAt = Clock::now() + std::chrono::milliseconds(*delay);
    }
    // The event and the connection use the same moment, so a successful wait means the delay check
    // in connectedDevice passes.
    s.connectedAt = event.signalAt;
    const std::uintptr_t handle = s.newHandle();
    s.events[handle] = event;
    init->heRapiInit = reinterpret_cast<HANDLE>(handle);
    init->hrRapiInit = S_OK;
    return S_OK;
}

HRESULT CeRapiUninit() {
    Session& s = session();
    std::lock_guard lock(s.mutex);
    // Uploads still open are dropped and their temporary files removed. This must precede the
    // clear, which would lose the descriptors without closing them.
    for (auto& [handle, file] : s.files) {
        discard(file);
    }
    s.files.clear();
    s.keys.clear();
    s.events.clear();
    // Uninitialising twice, or without a prior init, returns E_FAIL but does no harm. The record
    // in written is kept, so programs uploaded before can still be started after a reconnect.
    const bool was = s.initialized;
    s.initialized = false;
    s.connectedAt.reset();
    return was ? S_OK : E_FAIL;
}

std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t milliseconds) {
    Session& s = session();
    // The time is copied under the lock and the sleep happens outside it, so a long wait does not
    // block other threads' calls.
    std::optional<Clock::time_point> signalAt;
    {
        std::lock_guard lock(s.mutex);
        const auto it = s.events.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == s.events.end()) {
            return failWith(win::ERROR_INVALID_HANDLE, WAIT_FAILED);
        }
        signalAt = it->second.signalAt;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    // If the signal is due in 500 ms, a timeout of 1000 sleeps 500 and succeeds, while one of 200
    // sleeps 200 and times out. A moment already past returns at once, and waiting does not use
    // the event up.
    if (signalAt && *signalAt <= deadline) {
        std::this_thread::sleep_until(*signalAt);
        return WAIT_OBJECT_0;
    }
    std::this_thread::sleep_until(deadline);
    return WAIT_TIMEOUT;
}

BOOL CeGetVersionEx(CEOSVERSIONINFO* info) {
    Session& s = session();
    std::lock_guard lock(s.mutex);
    if (info == nullptr) {
        return failWith(win::ERROR_INVALID_PARAMETER, 0);
    }
    const auto d = connectedDevice(s);
    if (!d) {
        return 0;
    }
    // Read from the descriptor with 0xFFFF as the upper limit; the caller's structure is filled
    // only once the number is accepted.
    const auto major = d->number("Device", "CEMajorVersion", 0, 0, 0xFFFF);
    if (!major) {
        return failWith(win::ERROR_INVALID_DATA, 0);
    }
    info->dwMajorVersion = static_cast<std::uint32_t>(*major);
    info->dwMinorVersion = 0;
    return 1;
}

// With no return value, failure shows only in the last error, and info is then left unchanged.
// Callers should clear it first to tell the cases apart.
void CeGetSystemInfo(SYSTEM_INFO* info) {
    Session& s = session();
    std::lock_guard lock(s.mutex);
    if (info == nullptr) {
        SetLastError(win::ERROR_INVALID_PARAMETER);
        return;
    }
    const auto d = connectedDevice(s);
    if (!d) {
        return;
    }
    const auto arch = d->number("Device", "ProcessorArchitecture", 0, 0, 0xFFFF);
    if (!arch) {
        SetLastError(win::ERROR_INVALID_DATA);
        return;
    }
    info->wProcessorArchitecture = static_cast<std::uint16_t>(*arch);
    info->dwNumberOfProcessors = 1;
    info->dwPageSize = 4096;
}

HANDLE CeCreateFile(const char16_t* fileName, std::uint32_t desiredAccess, std::uint32_t, void*,
                    std::uint32_t creationDisposition, std::uint32_t, HANDLE) {
    try {
        Session& s = session();
        std::lock_guard lock(s.mutex);
        if (!connectedDevice(s)) {
            return INVALID_HANDLE_VALUE;
        }
        // Only a plain upload is supported: write access that replaces whatever is there. Reading,
        // appending and other creation modes are refused.
        if (desiredAccess != GENERIC_WRITE || creationDisposition != CREATE_ALWAYS) {
            return failWith(win::ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
        }
        const auto target = devicePath(s, fileName);
        if (!target) {
            return INVALID_HANDLE_VALUE;
        }
        std::error_code ec;
        // Refused now because the rename at close could not replace a folder with a file, and the
        // caller would learn it only after sending all the data.
        if (fs::is_directory(fs::symlink_status(*target, ec))) {
            return failWith(win::ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
        }
        // The temporary file sits beside the target so that the later rename stays within one file
        // system. mkostemp writes the chosen name into tmpl, which is why temp is set from it only
        // afterwards.
        std::string tmpl = (target->parent_path() / ".rapi-XXXXXX").string();
        const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
        if (fd < 0) {
            win::setLastErrorFromErrno();
            return INVALID_HANDLE_VALUE;
        }
        OpenFile file;
        file.target = *target;
        file.temp = tmpl;
        file.fd = fd;
        file.hash = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
        const std::uintptr_t handle = s.newHandle();
        s.files.emplace(handle, std::move(file));
        return reinterpret_cast<HANDLE>(handle);
    } catch (...) {
        return failWith(win::ERROR_NOT_ENOUGH_MEMORY, INVALID_HANDLE_VALUE);
    }
}

BOOL CeWriteFile(HANDLE file, const void* buffer, std::uint32_t bytesToWrite,
                 std::uint32_t* bytesWritten, void*) {
    Session& s = session();
    std::lock_guard lock(s.mutex);
    if (bytesWritten != nullptr) {
        *bytesWritten = 0;
    }
    const auto it = s.files.find(reinterpret_cast<std::uintptr_t>(file));
    if (it == s.files.end()) {
        return failWith(win::ERROR_INVALID_HANDLE, 0);
    }
    if (!connectedDevice(s)) {
        // Losing the connection during an upload spoils it for good: even if the device returns,
        // closing the handle discards the file instead of publishing one with a gap.
        it->second.failed = true;
        return 0;
    }
    if (buffer == nullptr && bytesToWrite != 0) {
        return failWith(win::ERROR_INVALID_PARAMETER, 0);
    }
    OpenFile& f = it->second;
    const auto* bytes = static_cast<const char*>(buffer);
    std::uint32_t done = 0;
    // write may take fewer bytes than asked, so it is repeated from where it stopped. An
    // interrupted call is retried and does not count as a failure.
    while (done < bytesToWrite) {
        const ssize_t n = ::write(f.fd, bytes + done, bytesToWrite - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            f.failed = true;
            win::setLastErrorFromErrno();
            return 0;
        }
        done += static_cast<std::uint32_t>(n);
    }
    // Hashed only after the whole block is written, so the digest covers the same bytes as the
    // file. A block that fails midway marks the upload failed, and its digest is never used.
    f.hash->addData(QByteArrayView(bytes, qsizetype(bytesToWrite)));
    if (bytesWritten != nullptr) {
        *bytesWritten = done;
    }
    return 1;
}

BOOL CeCloseHandle(HANDLE handle) {
    Session& s = session();
    std::lock_guard lock(s.mutex);
    const auto id = reinterpret_cast<std::uintptr_t>(handle);
    // Registry handles are accepted here as well as in CeRegCloseKey.
    if (s.keys.erase(id) != 0) {
        return 1;
    }
    const auto it = s.files.find(id);
    if (it == s.files.end()) {
        return failWith(win::ERROR_INVALID_HANDLE, 0);
    }
    // Taken out of the map first, so the handle is invalid afterwards even when finishing the file
    // fails and a second close cannot reach it.
    OpenFile f = std::move(it->second);
    s.files.erase(it);
    if (f.failed) {
        discard(f);
        return failWith(win::ERROR_WRITE_FAULT, 0);
    }
    const int fd = f.fd;
    // The descriptor is closed below, so discard must not close it again: the number could by then
    // belong to another file.
    f.fd = -1;
    // mkostemp creates the file for its owner only, so the mode is widened. fsync comes before the
    // rename so that the target name does not appear before its content is on disk.
    const bool synced = ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const int closeResult = ::close(fd);
    // The conditions are tested in order, so the rename happens only after sync and close have
    // succeeded. Until then an existing target keeps its old content.
    if (!synced || closeResult != 0 || ::rename(f.temp.c_str(), f.target.c_str()) != 0) {
        win::setLastErrorFromErrno();
        discard(f);
        return 0;
    }
    // This record is what later permits CeCreateProcess to start the file. Uploading again to the
    // same path replaces the digest.
    s.written[canonicalKey(f.target)] = f.hash->result();
    return 1;
}

BOOL CeCreateProcess(const char16_t* applicationName, const char16_t* commandLine, void*, void*,
                     BOOL, std::uint32_t, void*, const char16_t*, void*,
                     PROCESS_INFORMATION* processInformation) {
    try {
        Session& s = session();
        std::lock_guard lock(s.mutex);
        if (!connectedDevice(s)) {
            return 0;
        }
        auto name = hpx::wideText(applicationName);
        if (!name) {
            return failWith(win::ERROR_INVALID_PARAMETER, 0);
        }
        // As on CE: a program named without extension is the .exe of that name.
        const std::size_t lastPart = name->rfind(u'\\');
        // The search starts at the last backslash, so a dot in a folder name does not count:
        // \My.App\setup becomes \My.App\setup.exe, while \My.App\setup.bin stays as it is.
        if (name->find(u'.', lastPart == std::u16string::npos ? 0 : lastPart) ==
            std::u16string::npos) {
            *name += u".exe";
        }
        const auto program = devicePath(s, name->c_str());
        if (!program) {
            return 0;
        }
        if (!isRegularNoLink(*program)) {
            return failWith(win::ERROR_FILE_NOT_FOUND, 0);
        }
        // The digest stored at close is compared with one taken from the file now. The record
        // lives in this process's memory, so a program uploaded by an earlier run has to be
        // uploaded again before it can start.
        const auto record = s.written.find(canonicalKey(*program));
        bool readable = false;
        const QByteArray now = sha256Of(*program, readable);
        if (record == s.written.end() || !readable || record->second != now) {
            // Only what this process put there, unchanged, ever runs.
            return failWith(win::ERROR_ACCESS_DENIED, 0);
        }
        // No command line is treated as an empty one; text that cannot be converted is an error.
        const auto args = commandLine != nullptr ? hpx::wideText(commandLine)
                                                 : std::optional<std::u16string>(u"");
        if (!args) {
            return failWith(win::ERROR_INVALID_PARAMETER, 0);
        }
        // Uploads are stored as 0644, without execute permission, so it is added here. The mode is
        // not part of the digest, so the same program can be started again.
        if (::chmod(program->c_str(), 0700) != 0) {
            win::setLastErrorFromErrno();
            return 0;
        }
        QProcess process;
        process.setProgram(QString::fromStdString(program->string()));
        // The command line is passed as one argument and is not split at spaces; the program must
        // take it apart itself.
        process.setArguments(
            {QString::fromUtf16(args->data(), static_cast<qsizetype>(args->size()))});
        process.setWorkingDirectory(
            QString::fromStdString((s.device / remote::kFilesFolder).string()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Makes ceDeviceFolder in the started program return this same device, even if this
        // process found it through the default folder.
        env.insert(QString::fromLatin1(remote::kCeDeviceVariable),
                   QString::fromStdString(s.device.string()));
        process.setProcessEnvironment(env);
        process.setStandardInputFile(QProcess::nullDevice());
        qint64 pid = 0;
        // The program is detached: it runs on after this process ends, and this call does not wait
        // for it or learn its exit code.
        if (!process.startDetached(&pid)) {
            return failWith(win::ERROR_ACCESS_DENIED, 0);
        }
        if (processInformation != nullptr) {
            *processInformation = PROCESS_INFORMATION{};
            // The process id is the only field filled in; the others keep their zero values.
            processInformation->dwProcessId = static_cast<std::uint32_t>(pid);
        }
        return 1;
    } catch (...) {
        return failWith(win::ERROR_NOT_ENOUGH_MEMORY, 0);
    }
}

BOOL CeDeleteFile(const char16_t* fileName) {
    Session& s = session();
    std::lock_guard lock(s.mutex);
    if (!connectedDevice(s)) {
        return 0;
    }
    const auto path = devicePath(s, fileName);
    if (!path) {
        return 0;
    }
    struct stat st {};
    // lstat makes a link count as itself, so it is the link that gets deleted, not the file it
    // points to.
    if (::lstat(path->c_str(), &st) != 0) {
        win::setLastErrorFromErrno();
        return 0;
    }
    if (S_ISDIR(st.st_mode)) {
        return failWith(win::ERROR_ACCESS_DENIED, 0);
    }
    const std::string key = canonicalKey(*path);
    if (::unlink(path->c_str()) != 0) {
        win::setLastErrorFromErrno();
        return 0;
    }
    // Without the record, a file that appears at this path later cannot be started, even with
    // identical content, until this process uploads it.
    s.written.erase(key);
    return 1;
}

// Like the other registry calls, this returns its error code directly, so callers need not ask
// CeGetLastError. The handle is written to result only on success.
LONG CeRegOpenKeyEx(HKEY key, const char16_t* subKey, std::uint32_t, std::uint32_t, HKEY* result) {
    try {
        Session& s = session();
        std::lock_guard lock(s.mutex);
        if (result == nullptr) {
            return static_cast<LONG>(win::ERROR_INVALID_PARAMETER);
        }
        if (!connectedDevice(s)) {
            return static_cast<LONG>(ERROR_DEVICE_NOT_CONNECTED);
        }
        const auto base = keyOf(s, key);
        // A null subKey opens the base key again under a new handle.
        const auto wide = subKey != nullptr ? hpx::wideText(subKey) : std::u16string();
        const auto utf8 = wide ? hpx::utf16ToUtf8(*wide) : std::nullopt;
        if (!base) {
            return static_cast<LONG>(win::ERROR_INVALID_HANDLE);
        }
        const auto sub = utf8 ? remote::normalKeyPath(*utf8) : std::nullopt;
        if (!sub) {
            return static_cast<LONG>(win::ERROR_INVALID_PARAMETER);
        }
        std::uint32_t error = 0;
        const auto registry = remote::loadRegistry(s.device / remote::kRegistryFile, &error);
        if (!registry) {
            return static_cast<LONG>(error);
        }
        // Base Software with sub Apps\Demo gives Software\Apps\Demo. The separator is left out
        // when either side is empty, since normalKeyPath refuses a path with a backslash at its
        // end.
        const std::string path =
            base->path.empty() ? *sub : (sub->empty() ? base->path : base->path + "\\" + *sub);
        // keyExists also accepts parents of stored keys, so a key without an entry of its own can
        // be opened and walked through.
        if (!registry->keyExists(base->root, path)) {
            return static_cast<LONG>(win::ERROR_FILE_NOT_FOUND);
        }
        const std::uintptr_t handle = s.newHandle();
        s.keys[handle] = OpenKey{base->root, path};
        *result = handle;
        return 0;
    } catch (...) {
        return static_cast<LONG>(win::ERROR_NOT_ENOUGH_MEMORY);
    }
}

LONG CeRegQueryValueEx(HKEY key, const char16_t* valueName, std::uint32_t*, std::uint32_t* type,
                       std::uint8_t* data, std::uint32_t* dataSize) {
    try {
        Session& s = session();
        std::lock_guard lock(s.mutex);
        if (!connectedDevice(s)) {
            return static_cast<LONG>(ERROR_DEVICE_NOT_CONNECTED);
        }
        const auto k = keyOf(s, key);
        if (!k) {
            return static_cast<LONG>(win::ERROR_INVALID_HANDLE);
        }
        if (data != nullptr && dataSize == nullptr) {
            return static_cast<LONG>(win::ERROR_INVALID_PARAMETER);
        }
        // A null name asks for the default value, which has an empty name.
        const auto wide = valueName != nullptr ? hpx::wideText(valueName) : std::u16string();
        const auto name = wide ? hpx::utf16ToUtf8(*wide) : std::nullopt;
        if (!name) {
            return static_cast<LONG>(win::ERROR_INVALID_PARAMETER);
        }
        std::uint32_t error = 0;
        const auto registry = remote::loadRegistry(s.device / remote::kRegistryFile, &error);
        if (!registry) {
            return static_cast<LONG>(error);
        }
        const remote::RegValue* v = registry->value(k->root, k->path, *name);
        if (v == nullptr) {
            return static_cast<LONG>(win::ERROR_FILE_NOT_FOUND);
        }
        // The value is first put into the form the caller receives, so that its size is known
        // before any buffer is touched.
        std::string bytes;
        if (v->type == remote::REG_DWORD) {
            // Four bytes in the byte order of this machine.
            bytes.resize(4);
            std::memcpy(bytes.data(), &v->dword, 4);
        } else {
            // Text is returned as UTF-16 with its terminator, and the size counts both: CE takes 3
            // units, 6 bytes.
            auto text = hpx::utf8ToUtf16(v->text);
            if (!text) {
                return static_cast<LONG>(win::ERROR_INVALID_DATA);
            }
            *text += u'\0';
            bytes.assign(reinterpret_cast<const char*>(text->data()),
                         text->size() * sizeof(char16_t));
        }
        if (type != nullptr) {
            *type = v->type;
        }
        const auto needed = static_cast<std::uint32_t>(bytes.size());
        // Without a buffer this is a size query: it succeeds and reports the bytes needed, so
        // callers can allocate and call again.
        if (data == nullptr) {
            if (dataSize != nullptr) {
                *dataSize = needed;
            }
            return 0;
        }
        // Nothing is copied in part. With room for 4 bytes and the text CE, dataSize becomes 6 and
        // the caller can retry; type has already been set by then.
        if (*dataSize < needed) {
            *dataSize = needed;
            return static_cast<LONG>(ERROR_MORE_DATA);
        }
        std::memcpy(data, bytes.data(), needed);
        *dataSize = needed;
        return 0;
    } catch (...) {
        return static_cast<LONG>(win::ERROR_NOT_ENOUGH_MEMORY);
    }
}

LONG CeRegCloseKey(HKEY key) {
    Session& s = session();
    std::lock_guard lock(s.mutex);
    // Needs no connection, so keys can still be closed after the device has gone. After
    // CeRapiUninit the handle is unknown and gives an error.
    return s.keys.erase(key) != 0 ? 0 : static_cast<LONG>(win::ERROR_INVALID_HANDLE);
}

// Meant for the calls that report failure by their return value alone, such as CeCreateFile or
// CeDeleteFile. Read it right after the failure, before another call replaces it.
std::uint32_t CeGetLastError() {
    return GetLastError();
}

} // extern "C"

} // namespace tav::rapi

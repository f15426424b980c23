// The remote API to a connected Windows CE device, as the editor uses it, over the simulated
// device of remote/cedevice.h (library librapi.so). Wide texts are UTF-16. As on the desktop,
// the calls work between CeRapiInitEx (once its event is signalled) and CeRapiUninit, and only
// while the descriptor says the device is connected; otherwise they fail with 1167. Failures
// set the thread's last-error value (GetLastError; CeGetLastError reads the same).
//
// Device paths ("\Name", "\Folder\Name") name files under <device>/Files/ and are checked part
// by part (hpx/devicepath.h): an empty part, ".", "..", NUL or a link out of the root is refused.
//
// Starting programs: CeCreateProcess starts only a file this process wrote through
// CeCreateFile/CeWriteFile/CeCloseHandle, unchanged since (path and SHA-256 of the content),
// as a host program with exactly one argument (the command line, not split, never through a
// shell), its working folder the device's root folder and TAVORA_CE_DEVICE naming the device.
// A name without extension gets ".exe", as on CE. The program is not waited for.
#pragma once

#include <cstdint>

namespace tav::rapi {

using HANDLE = void*;
using HKEY = std::uintptr_t;
using HRESULT = std::int32_t;
using BOOL = std::int32_t;
using LONG = std::int32_t;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~std::uintptr_t(0));
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr std::uint32_t GENERIC_READ = 0x80000000u;
inline constexpr std::uint32_t GENERIC_WRITE = 0x40000000u;
inline constexpr std::uint32_t FILE_SHARE_READ = 1;
inline constexpr std::uint32_t CREATE_ALWAYS = 2;
inline constexpr std::uint32_t FILE_ATTRIBUTE_NORMAL = 0x80;
inline constexpr std::uint32_t KEY_QUERY_VALUE = 1;
inline constexpr std::uint32_t WAIT_OBJECT_0 = 0;
inline constexpr std::uint32_t WAIT_TIMEOUT = 258;
inline constexpr std::uint32_t WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr std::uint16_t PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr std::uint16_t PROCESSOR_ARCHITECTURE_ARM = 5;
inline constexpr std::uint32_t ERROR_DEVICE_NOT_CONNECTED = 1167;
inline constexpr std::uint32_t ERROR_MORE_DATA = 234;

// Start-up record: cbSize must be sizeof(RAPIINIT). The event is signalled once the device is
// connected; hrRapiInit then holds the connection's result.
struct RAPIINIT {
    std::uint32_t cbSize = 0;
    HANDLE heRapiInit = nullptr;
    HRESULT hrRapiInit = 0;
};

struct CEOSVERSIONINFO {
    std::uint32_t dwOSVersionInfoSize = 0;
    std::uint32_t dwMajorVersion = 0;
    std::uint32_t dwMinorVersion = 0;
    std::uint32_t dwBuildNumber = 0;
    std::uint32_t dwPlatformId = 0;
    char16_t szCSDVersion[128] = {};
};

struct SYSTEM_INFO {
    std::uint16_t wProcessorArchitecture = 0;
    std::uint16_t wReserved = 0;
    std::uint32_t dwPageSize = 0;
    std::uint32_t dwNumberOfProcessors = 0;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess = nullptr;
    HANDLE hThread = nullptr;
    std::uint32_t dwProcessId = 0;
    std::uint32_t dwThreadId = 0;
};

extern "C" {

// Starts connecting: S_OK with the record's event, E_FAIL when no device is present (see
// remote/cedevice.h) or the record's size is wrong.
HRESULT CeRapiInitEx(RAPIINIT* init);
// Ends the connection; open file handles are closed without their files being kept.
HRESULT CeRapiUninit();
// WAIT_OBJECT_0 when the event is signalled within `milliseconds`, else WAIT_TIMEOUT;
// WAIT_FAILED for a handle that is no event of this library.
std::uint32_t WaitForSingleObject(HANDLE handle, std::uint32_t milliseconds);

// The CE version from the descriptor; the record's size field must be set.
BOOL CeGetVersionEx(CEOSVERSIONINFO* info);
// The processor from the descriptor; on failure the record is left as it is.
void CeGetSystemInfo(SYSTEM_INFO* info);

// Only GENERIC_WRITE with CREATE_ALWAYS is served: the content is written to a temporary file
// beside the target and replaces the target at CeCloseHandle. INVALID_HANDLE_VALUE on failure.
HANDLE CeCreateFile(const char16_t* fileName, std::uint32_t desiredAccess, std::uint32_t shareMode,
                    void* securityAttributes, std::uint32_t creationDisposition,
                    std::uint32_t flagsAndAttributes, HANDLE templateFile);
BOOL CeWriteFile(HANDLE file, const void* buffer, std::uint32_t bytesToWrite,
                 std::uint32_t* bytesWritten, void* overlapped);
// Closes a file handle (putting the file in place; FALSE when that failed) or a key handle.
BOOL CeCloseHandle(HANDLE handle);

// See above; TRUE when started, with the process id in `processInformation`.
BOOL CeCreateProcess(const char16_t* applicationName, const char16_t* commandLine,
                     void* processAttributes, void* threadAttributes, BOOL inheritHandles,
                     std::uint32_t creationFlags, void* environment,
                     const char16_t* currentDirectory, void* startupInfo,
                     PROCESS_INFORMATION* processInformation);
BOOL CeDeleteFile(const char16_t* fileName);

// Registry of the device (remote/deviceregistry.h): 0 (ERROR_SUCCESS) or a Windows error.
LONG CeRegOpenKeyEx(HKEY key, const char16_t* subKey, std::uint32_t options, std::uint32_t sam,
                    HKEY* result);
// Without `data` only type and size are given. REG_SZ data is UTF-16 with its NUL, sizes in
// bytes; ERROR_MORE_DATA when `*dataSize` is too small (it then holds the size needed).
LONG CeRegQueryValueEx(HKEY key, const char16_t* valueName, std::uint32_t* reserved,
                       std::uint32_t* type, std::uint8_t* data, std::uint32_t* dataSize);
LONG CeRegCloseKey(HKEY key);

std::uint32_t CeGetLastError();

} // extern "C"

} // namespace tav::rapi

namespace tav::remote {

// ActiveSync is "installed" when the device folder has a readable descriptor and folder and
// descriptor are private to the user (remote/cedevice.h); never throws.
bool activeSyncInstalled() noexcept;

} // namespace tav::remote

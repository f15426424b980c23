/*
 * Wraps the remote API calls to a connected CE device so that callers get plain result codes and
 * strings instead of handles and API errors. Init has to succeed before the device calls are of
 * use, and DeInit ends what it started. GetPlatform and GetPersistentStorageMedia both read
 * through ReadDeviceRegistryValue, which turns string and number values into text;
 * CopyFileToPocketPC loads its source through ReadLocalFile. The platform text then goes through
 * DeviceFamilyOfPlatform and is matched against the installed target systems. Handles are opened
 * and closed within one call, so nothing is carried over between members.
 */
#include "devices/clsactivesync.h"

#include "model/clstargetsystem.h"
#include "remote/rapi.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <utility>

namespace tav::editor {

namespace {

using namespace tav::rapi;

constexpr std::int16_t kArmArchitecture = 5;
constexpr const char* kPlatformKey = "SOFTWARE";
constexpr const char* kPlatformValue = "Platform";
constexpr const char* kStorageKey = "System\\StorageManager\\Profiles\\HDProfile";
constexpr const char* kStorageValue = "Folder";
constexpr std::uint32_t kRegSz = 1;
constexpr std::uint32_t kRegDword = 4;

// Points into the string's own storage without a copy, so the result may be used only while `text`
// lives and is unchanged. Passing it straight to a call, as the members here do, keeps to that.
const char16_t* wide(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

clsActiveSync::clsActiveSync(std::chrono::milliseconds initTimeout) : m_initTimeout(initTimeout) {}

bool clsActiveSync::IsActiveSyncInstalled() const {
    return tav::remote::activeSyncInstalled();
}

std::int32_t clsActiveSync::Init() const {
    try {
        RAPIINIT init;
        // The structure's size has to be filled in before the call, as the API uses it to
        // recognise the layout.
        init.cbSize = sizeof init;
        if (CeRapiInitEx(&init) != S_OK) {
            CeRapiUninit();
            return 1;
        }
        const auto ms = static_cast<std::uint32_t>(m_initTimeout.count());
        // CeRapiInitEx only begins the connection; the event in heRapiInit is signalled when it is
        // up. A timeout or a failed wait both count as not connected.
        if (WaitForSingleObject(init.heRapiInit, ms) != WAIT_OBJECT_0) {
            // Releases the started attempt, so a caller that gets 1 does not have to call DeInit.
            CeRapiUninit();
            return 1;
        }
        return 0;
    } catch (...) {
        return 1;
    }
}

void clsActiveSync::DeInit() const {
    CeRapiUninit();
}

std::int16_t clsActiveSync::GetVersionInfo() const {
    CEOSVERSIONINFO info{};
    if (CeGetVersionEx(&info) == 0) {
        return 0;
    }
    return static_cast<std::int16_t>(info.dwMajorVersion);
}

std::int16_t clsActiveSync::GetProcessorArchitecture() const {
    SYSTEM_INFO info{};
    // Left as it is when the call fails, which reads as -1.
    info.wProcessorArchitecture = 0xFFFF;
    CeGetSystemInfo(&info);
    // 0xFFFF becomes -1 in 16 signed bits, which no caller can mistake for the ARM value 5.
    return static_cast<std::int16_t>(info.wProcessorArchitecture);
}

std::int32_t clsActiveSync::CopyFileToPocketPC(const QString& strDesktopSourceFileName,
                                               const QString& strWindowsCETargetFileName) const {
    try {
        // Checked before the device is touched, so a missing source leaves an existing device file
        // as it was.
        if (!QFileInfo(strDesktopSourceFileName).isFile()) {
            return 3;
        }
        // CREATE_ALWAYS replaces a file of the same name, so a copy left by an earlier run does
        // not block this one.
        HANDLE file = CeCreateFile(wide(strWindowsCETargetFileName), GENERIC_WRITE, FILE_SHARE_READ,
                                   nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return 1;
        }
        std::int64_t length = 0;
        QByteArray bytes;
        std::uint32_t written = 0;
        // The conditions run left to right: nothing is written unless the source was read whole,
        // and the length is checked before it is narrowed to the 32-bit count the write call
        // takes.
        if (ReadLocalFile(strDesktopSourceFileName, length, bytes) == 0 && length <= 0xFFFFFFFFll &&
            CeWriteFile(file, bytes.constData(), static_cast<std::uint32_t>(length), &written,
                        nullptr) != 0) {
            // The file is put in place when it is closed: a failed close is a failed copy.
            return CeCloseHandle(file) != 0 ? 0 : 2;
        }
        CeCloseHandle(file);
        return 2;
    } catch (...) {
        return 2;
    }
}

std::int32_t clsActiveSync::StartApp(const QString& strAppName,
                                     const QString& strCommandLine) const {
    PROCESS_INFORMATION info{};
    return CeCreateProcess(wide(strAppName), wide(strCommandLine), nullptr, nullptr, 0, 0, nullptr,
                           nullptr, nullptr, &info);
}

std::int32_t clsActiveSync::DeleteFile(const QString& strFileName) const {
    return CeDeleteFile(wide(strFileName)) != 0 ? 1 : 0;
}

QString clsActiveSync::GetPersistentStorageMedia(std::int16_t ProcessorArchitecture) const {
    // Answered without asking the device, so no connection is needed for ARM.
    if (ProcessorArchitecture == kArmArchitecture) {
        return QStringLiteral("IPSM");
    }
    QString folder;
    if (ReadDeviceRegistryValue(QLatin1String(kStorageKey), QLatin1String(kStorageValue), folder) !=
        0) {
        return {};
    }
    return folder;
}

std::int32_t clsActiveSync::DeviceFamilyOfPlatform(std::int32_t platform) {
    // Pairs of platform number and device family. Several platforms may share a family (1 and 2
    // both give 4), so a family cannot be turned back into one platform.
    static constexpr std::array<std::pair<std::int32_t, std::int32_t>, 13> table = {{
        {1, 4},
        {2, 4},
        {3, 5},
        {4, 5},
        {5, 7},
        {6, 6},
        {7, 9},
        {8, 10},
        {9, 11},
        {10, 14},
        {11, 12},
        {12, 15},
        {13, 13},
    }};
    for (const auto& [number, family] : table) {
        if (number == platform) {
            return family;
        }
    }
    return 0;
}

QString clsActiveSync::GetPlatform(const tav::model::clsTargetSystem& targetSystems) const {
    try {
        QString text;
        if (ReadDeviceRegistryValue(QLatin1String(kPlatformKey), QLatin1String(kPlatformValue),
                                    text) != 0) {
            return {};
        }
        bool ok = false;
        // An unreadable string arrives here as empty text, fails the conversion and ends as "no
        // platform". A text of " 5 " gives 5, and with it family 7.
        const int platform = text.trimmed().toInt(&ok);
        if (!ok) {
            return {};
        }
        const std::int32_t family = DeviceFamilyOfPlatform(platform);
        if (family == 0) {
            return {};
        }
        QStringList systems;
        const std::int32_t count = targetSystems.EnumTargetSystems(systems);
        // Names are taken from index 1 on; entry 0 is skipped. The size check guards against a
        // count larger than the list, and an empty name ends the search.
        for (std::int32_t i = 1; i <= count && i < systems.size(); ++i) {
            if (systems[i].isEmpty()) {
                break;
            }
            if (targetSystems.DeviceFamilySupport(systems[i]) == family) {
                return systems[i];
            }
        }
        return {};
    } catch (...) {
        return {};
    }
}

std::int32_t clsActiveSync::ReadDeviceRegistryValue(const QString& key, const QString& name,
                                                    QString& text) const {
    std::int32_t result = 1;
    HKEY handle = 0;
    try {
        if (CeRegOpenKeyEx(HKEY_LOCAL_MACHINE, wide(key), 0, 0, &handle) != 0) {
            return 1;
        }
        // The key is open from here on, so failures now answer 2 instead of 1, and each way out
        // has to close the handle.
        result = 2;
        std::uint32_t type = 0;
        std::uint32_t size = 0;
        // Called without a buffer to learn the value's type and size first; these decide how it is
        // read.
        if (CeRegQueryValueEx(handle, wide(name), nullptr, &type, nullptr, &size) != 0) {
            CeRegCloseKey(handle);
            return result;
        }
        if (type == kRegSz) {
            // A buffer of `size` characters (the size is in bytes, so it is ample), NUL-filled.
            std::u16string buffer(size, u'\0');
            std::uint32_t bytes = size;
            if (CeRegQueryValueEx(handle, wide(name), nullptr, &type,
                                  reinterpret_cast<std::uint8_t*>(buffer.data()), &bytes) != 0) {
                text.clear();
            } else {
                // The buffer has one character per byte, twice what is needed. For "7" with its
                // NUL the size is 4: three characters are taken, '7' and two NULs, and the cut at
                // the first NUL leaves "7".
                const QString all =
                    QString::fromUtf16(buffer.data(), size > 0 ? qsizetype(size) - 1 : 0);
                const qsizetype nul = all.indexOf(QChar(u'\0'));
                text = nul < 0 ? all : all.left(nul);
            }
            result = 0;
        } else if (type == kRegDword) {
            std::uint32_t value = 0;
            std::uint32_t bytes = sizeof value;
            if (CeRegQueryValueEx(handle, wide(name), nullptr, &type,
                                  reinterpret_cast<std::uint8_t*>(&value), &bytes) == 0) {
                // Shown as a signed number, so a stored 0xFFFFFFFF reads as "-1".
                text = QString::number(static_cast<std::int32_t>(value));
                result = 0;
            }
        }
        CeRegCloseKey(handle);
        return result;
    } catch (...) {
        if (handle != 0) {
            CeRegCloseKey(handle);
        }
        return result;
    }
}

std::int32_t clsActiveSync::ReadLocalFile(const QString& path, std::int64_t& length,
                                          QByteArray& bytes) const {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return 1;
    }
    QByteArray all = file.readAll();
    // readAll can return part of a file when reading fails, so the error is checked before the
    // outputs are touched; on failure `length` and `bytes` keep their old values.
    if (file.error() != QFileDevice::NoError) {
        return 1;
    }
    length = all.size();
    bytes = std::move(all);
    return 0;
}

} // namespace tav::editor

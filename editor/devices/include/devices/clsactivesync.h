// clsActiveSync: the editor's thin class over the remote API to a connected Windows CE device
// (remote/rapi.h): starting and ending the connection, the device's CE version and processor,
// copying a desktop file to the device, starting and deleting programs there, reading the
// device's registry, and the target system that belongs to the platform number the platform
// probe left there. One object per use; it keeps no state between calls. Every member catches
// its own failures and answers its failure value; nothing is shown. User-interface thread only
// (every call blocks it).
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>

namespace tav::model {
class clsTargetSystem;
}

namespace tav::editor {

class clsActiveSync {
public:
    // `initTimeout`: how long Init waits for the connection.
    explicit clsActiveSync(std::chrono::milliseconds initTimeout = std::chrono::milliseconds(2000));

    // True when a CE device is set up for this user (remote::activeSyncInstalled); false
    // otherwise or after a failure.
    bool IsActiveSyncInstalled() const;

    // Starts the connection and waits for it: 0 connected; 1 when it did not start or did not
    // come up in time (the connection is then released again).
    std::int32_t Init() const;
    // Ends the connection; a failure is ignored.
    void DeInit() const;

    // The device's CE major version; 0 after a failure.
    std::int16_t GetVersionInfo() const;
    // The device's processor architecture (5 ARM); -1 after a failure.
    std::int16_t GetProcessorArchitecture() const;

    // Copies a desktop file to a device path ("\Name"): 0 copied; 1 the device file was not
    // created; 2 reading the source or writing the device file failed; 3 no such source file.
    std::int32_t CopyFileToPocketPC(const QString& strDesktopSourceFileName,
                                    const QString& strWindowsCETargetFileName) const;

    // Starts a program on the device with a command line; not 0 when started, 0 otherwise (also
    // for a file this process did not copy there, see remote/rapi.h). Not waited for.
    std::int32_t StartApp(const QString& strAppName, const QString& strCommandLine) const;

    // Deletes a device file; not 0 when deleted, 0 when not (also after a failure).
    std::int32_t DeleteFile(const QString& strFileName) const;

    // "IPSM" for ARM (5); else the device's "Folder" of
    // HKLM\System\StorageManager\Profiles\HDProfile, "" when it cannot be read.
    QString GetPersistentStorageMedia(std::int16_t ProcessorArchitecture) const;

    // The first target system of the installation whose device family belongs to the device's
    // platform number (HKLM\SOFTWARE "Platform"); "" when none, for platform 0 or any number the
    // table does not know, and after a failure.
    QString GetPlatform(const tav::model::clsTargetSystem& targetSystems) const;

    // The device family of a platform number (the table of the platform probe's numbers); 0 for
    // a number without family.
    static std::int32_t DeviceFamilyOfPlatform(std::int32_t platform);

    // Helpers of the members above. ReadDeviceRegistryValue: a value of the device's
    // HKEY_LOCAL_MACHINE as text (REG_SZ as stored, REG_DWORD in decimal): 0 read; 1 the key
    // does not open; 2 another type or a failure (`text` is "" for an unreadable string).
    // ReadLocalFile: the whole desktop file; 0 read, 1 not.
    std::int32_t ReadDeviceRegistryValue(const QString& key, const QString& name,
                                         QString& text) const;
    std::int32_t ReadLocalFile(const QString& path, std::int64_t& length, QByteArray& bytes) const;

private:
    std::chrono::milliseconds m_initTimeout;
};

} // namespace tav::editor

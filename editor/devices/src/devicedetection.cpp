/*
 * Fills the connection record with the panels that can be reached, first the local one and then a
 * Windows CE one. The local search asks the library for a device type and looks for an installed
 * system with the same id. The CE search connects, copies a small probe program to the device,
 * starts it, waits, and then reads the platform number from the device's registry through
 * clsActiveSync. The order matters: the number is worth reading only after this run's probe has
 * started, and the probe must be deleted while the connection is still up.
 */
#include "devices/devicedetection.h"

#include "devices/clsactivesync.h"
#include "hpx/binding.h"
#include "model/clslanguage.h"
#include "model/clsregistry.h"
#include "model/clstargetsystem.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/registry.h"

#include <QStringList>
#include <QThread>

namespace tav::editor {

namespace {

constexpr const char* kOptionValue = "WindowsCESupport";
constexpr std::int16_t kArmArchitecture = 5;
constexpr const char* kProbeArm = "PlatformProbe_ARM.exe";
constexpr const char* kProbeX86 = "PlatformProbe_X86.exe";
constexpr int kTextNoActiveSync = 10652;
constexpr int kTextTitle = 6001;

// The option read straight from the user's registry value, as a number; 0 (off) when it is
// missing or not a number.
std::int32_t windowsCeSupportOption() {
    const auto raw = tav::registry::readValue(tav::registry::Hive::User,
                                              tav::model::clsRegistry::KeyOptions, kOptionValue);
    if (!raw) {
        return 0;
    }
    // The raw bytes may include a terminating NUL, which would spoil the number conversion;
    // TrimAtNul removes it.
    QString text = QString::fromLatin1(raw->data(), qsizetype(raw->size()));
    return tav::model::ParseDataNumber(TrimAtNul(text)).value_or(0);
}

} // namespace

QString TrimAtNul(QString& text) {
    text = text.trimmed();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0) {
        text.truncate(nul);
    }
    // Trimmed again because the cut can expose blanks that stood before the NUL: "1 ", NUL, "x"
    // becomes "1 " after the cut and "1" here.
    text = text.trimmed();
    return text;
}

bool DetectHPXDevice(udtConnectionInfo& connection, tav::hpx::HpxLibrary& library,
                     const tav::model::clsTargetSystem& targetSystems) {
    try {
        std::int32_t type = 0;
        if (library.GetDeviceType(&type) != 1) {
            return false;
        }
        // Set before the search, so a device that matches no installed system still counts as
        // connected, with strHPXSystem unchanged.
        connection.blnHPXConnection = kTrue;
        QStringList systems;
        const std::int32_t count = targetSystems.EnumTargetSystems(systems);
        for (std::int32_t i = 1; i <= count && i < systems.size(); ++i) {
            const QString& name = systems[i];
            if (name.isEmpty()) {
                break;
            }
            const std::int32_t support = targetSystems.HPXSupport(name);
            // Both conditions must hold for the same system, and the first match in list order
            // wins.
            if ((support == 2 || support == 3) && targetSystems.HPXDeviceID(name) == type) {
                connection.strHPXSystem = name;
                break;
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

QString DefaultCeToolsFolder() {
    return QString::fromStdString(tav::folders::systemFolder()) + QStringLiteral("CETools/");
}

std::int32_t DetectWindowsCESystem(udtConnectionInfo& connection,
                                   const tav::model::clsTargetSystem& targetSystems,
                                   const CeDetectionOptions& options) {
    try {
        // Read before anything else, so with the option off no connection is tried and no message
        // appears.
        if (windowsCeSupportOption() == 0) {
            return 1;
        }
        const clsActiveSync activeSync(options.initTimeout);
        if (!activeSync.IsActiveSyncInstalled()) {
            const tav::model::clsLanguage language;
            tav::dialogs::information(options.parent, language.LoadLanguageStringX(kTextTitle),
                                      language.LoadLanguageStringX(kTextNoActiveSync));
            // Stored as text, which windowsCeSupportOption reads back as 0; the next call
            // therefore returns 1 without the message.
            tav::registry::writeValue(tav::registry::Hive::User,
                                      tav::model::clsRegistry::KeyOptions, kOptionValue, "0");
            return 2;
        }
        // Init releases a failed attempt itself, so this way out needs no DeInit; there is no
        // probe on the device to delete yet either.
        if (activeSync.Init() != 0) {
            connection.strCESystem.clear();
            connection.blnCEConnection = kFalse;
            return 3;
        }
        // Provisional: it is taken back below when no target system is found.
        connection.blnCEConnection = kTrue;
        // Any answer other than ARM selects the X86 build, including the -1 of a failed query.
        const QString probe = QLatin1String(
            activeSync.GetProcessorArchitecture() == kArmArchitecture ? kProbeArm : kProbeX86);
        const QString folder =
            options.ceToolsFolder.isEmpty() ? DefaultCeToolsFolder() : options.ceToolsFolder;
        const QString onDevice = QStringLiteral("\\") + probe;
        // The number is read only when this run's probe was copied and started: the device
        // keeps whatever an earlier run left there.
        bool probeRan = activeSync.CopyFileToPocketPC(folder + probe, onDevice) == 0;
        // The && keeps StartApp from running after a failed copy, when a probe of the same name
        // from an earlier run might still be there.
        probeRan = probeRan && activeSync.StartApp(onDevice, QString()) != 0;
        if (probeRan) {
            // StartApp does not wait for the program, so the probe gets this time to write its
            // number. The calling thread is blocked meanwhile.
            QThread::msleep(static_cast<unsigned long>(options.probeWait.count()));
        }
        const QString system = probeRan ? activeSync.GetPlatform(targetSystems) : QString();
        std::int32_t result = 0;
        if (!system.isEmpty()) {
            connection.strCESystem = system;
        } else {
            connection.strCESystem.clear();
            connection.blnCEConnection = kFalse;
            result = 4;
        }
        // Reached with or without a platform, so the probe is removed in both cases; DeInit comes
        // second because deleting needs the connection.
        activeSync.DeleteFile(onDevice);
        activeSync.DeInit();
        return result;
    } catch (...) {
        return 4;
    }
}

void DetectConnectedSystems(udtConnectionInfo& connection, QWidget* parent,
                            CeDetectionOptions options) {
    const tav::model::clsTargetSystem targetSystems;
    // Both return values are dropped, since callers read the outcome from `connection`. The CE
    // search runs whether or not a local device was found, so both can end up set.
    DetectHPXDevice(connection, tav::hpx::programLibrary(), targetSystems);
    options.parent = parent;
    DetectWindowsCESystem(connection, targetSystems, options);
}

} // namespace tav::editor

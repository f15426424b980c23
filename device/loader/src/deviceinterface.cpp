/*
 * Loads the device's interface library and resolves the loader's routines from it, giving either a
 * complete DeviceInterface or none. Each ordinal is first turned into a name, and the library is
 * then searched by that name. The first failure ends the binding and supplies the message, so a
 * caller never sees a partly filled set.
 */
#include "deviceinterface.h"

#include "loadertexts.h"

#include "hpx/binding.h"

namespace tav::loader {

namespace {

// F is deduced from the field passed in, so the field's declaration decides the signature. The
// cast checks nothing: the declaration has to match the library's routine exactly. An ordinal
// without a name skips the lookup and appears as "?" in the message.
template <class F>
bool bindOrdinal(const remote::DeviceLibrary& library, int ordinal, F*& routine, QString* why) {
    const char* name = hpx::routineOfOrdinal(ordinal);
    void* address = name != nullptr ? library.routine(name) : nullptr;
    if (address == nullptr) {
        if (why != nullptr) {
            *why =
                QString::fromUtf8(kTextNoRoutine)
                    .arg(QString::fromUtf8(HPX_CE_LIBRARY_FILE),
                         QString::fromUtf8(name != nullptr ? name : "?"), QString::number(ordinal));
        }
        return false;
    }
    routine = reinterpret_cast<F*>(address);
    return true;
}

} // namespace

std::optional<DeviceInterface> DeviceInterface::bind(const std::filesystem::path& device,
                                                     QString* why) {
    std::string reason;
    auto library = remote::DeviceLibrary::load(device, HPX_CE_LIBRARY_FILE, &reason);
    if (!library) {
        if (why != nullptr) {
            *why = QString::fromUtf8(kTextNoLibrary)
                       .arg(QString::fromUtf8(HPX_CE_LIBRARY_FILE), QString::fromStdString(reason));
        }
        return std::nullopt;
    }
    HpxRoutines r;
    // The || chain stops at the first routine that fails, so a later one cannot overwrite its
    // message.
    if (!bindOrdinal(*library, HPX_ORDINAL_HpxReadDeviceType, r.ReadDeviceType, why) ||
        !bindOrdinal(*library, HPX_ORDINAL_HpxRestartSystem, r.RestartSystem, why) ||
        !bindOrdinal(*library, HPX_ORDINAL_HpxDownloadToDevice, r.DownloadToDevice, why) ||
        !bindOrdinal(*library, HPX_ORDINAL_HpxUploadFromDevice, r.UploadFromDevice, why) ||
        !bindOrdinal(*library, HPX_ORDINAL_HpxReadVersionText, r.ReadVersionText, why) ||
        !bindOrdinal(*library, HPX_ORDINAL_HpxReadInfoText, r.ReadInfoText, why)) {
        return std::nullopt;
    }
    return DeviceInterface(std::move(*library), r);
}

} // namespace tav::loader

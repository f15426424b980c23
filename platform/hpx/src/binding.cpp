/*
 * Looks up the device routines by exported name and turns a failed lookup into a BindError whose
 * text names the file or routine. Each wrapper passes its routine's name to bind, which casts the
 * address from routine() to the function type declared in orvhpx.h and calls through it. Ordinals
 * are first translated to names, so both ways of asking end in routine(). Callers that share one
 * library go through programLibrary().
 */
#include "hpx/binding.h"

#include "platform/folders.h"

#include <array>
#include <utility>

namespace fs = std::filesystem;

namespace tav::hpx {

// The path operator adds a separator only where the folder lacks one, so "/opt/x" and "/opt/x/"
// both give "/opt/x/libOrvHpx.so".
fs::path programLibraryPath() {
    return fs::path(folders::systemFolder()) / HPX_LIBRARY_FILE;
}

const char* routineOfOrdinal(int ordinal) noexcept {
    // The ordinals have gaps, so the table is searched instead of indexed: 3 finds the second row,
    // 2 finds none and gives nullptr. The names are string literals, so the returned pointer stays
    // valid.
    static constexpr std::array<std::pair<int, const char*>, 6> table = {{
        {HPX_ORDINAL_HpxReadDeviceType, "HpxReadDeviceType"},
        {HPX_ORDINAL_HpxRestartSystem, "HpxRestartSystem"},
        {HPX_ORDINAL_HpxDownloadToDevice, "HpxDownloadToDevice"},
        {HPX_ORDINAL_HpxUploadFromDevice, "HpxUploadFromDevice"},
        {HPX_ORDINAL_HpxReadVersionText, "HpxReadVersionText"},
        {HPX_ORDINAL_HpxReadInfoText, "HpxReadInfoText"},
    }};
    for (const auto& [number, name] : table) {
        if (number == ordinal) {
            return name;
        }
    }
    return nullptr;
}

HpxLibrary::HpxLibrary(fs::path file) : library_(std::move(file)) {}

void* HpxLibrary::routine(const char* name) {
    BoundLibrary::Lookup found = library_.routine(name);
    // There is no default case: a Failure value added later needs its own case, or it would reach
    // the return below as if the lookup had succeeded.
    switch (found.failure) {
    case BoundLibrary::Failure::None:
        break;
    case BoundLibrary::Failure::NotAbsolute:
    case BoundLibrary::Failure::CannotOpen:
        throw BindError("File not found: " + file().string() + " (" +
                        (found.reason.empty() ? "cannot be opened" : found.reason) + ")");
    case BoundLibrary::Failure::NoRoutine:
        throw BindError(std::string("Routine not found: ") + name + " in " + file().string());
    }
    return found.address;
}

void* HpxLibrary::routineByOrdinal(int ordinal) {
    // The name is settled before the library is touched, so an unknown ordinal throws without
    // opening anything.
    const char* name = routineOfOrdinal(ordinal);
    if (name == nullptr) {
        throw BindError("Routine not found: ordinal " + std::to_string(ordinal) + " in " +
                        file().string());
    }
    return routine(name);
}

bool HpxLibrary::has(const char* name) noexcept {
    // An exception leaving a noexcept function would end the program, so everything is caught
    // here, including a failed allocation while the error text is built.
    try {
        return routine(name) != nullptr;
    } catch (...) {
        return false;
    }
}

std::int32_t HpxLibrary::GetDeviceType(std::int32_t* deviceType) {
    // decltype takes only the type of the declared routine, so no link-time reference to the
    // library arises. The compiler checks the arguments against that type but not the string: both
    // names must match, or the call runs through a wrong signature.
    return bind<decltype(::HpxGetDeviceType)>("HpxGetDeviceType")(deviceType);
}
std::int32_t HpxLibrary::EnableKeys(std::int32_t enable) {
    return bind<decltype(::HpxEnableKeys)>("HpxEnableKeys")(enable);
}
std::int32_t HpxLibrary::SetPanelNumber(std::int32_t panelNumber) {
    return bind<decltype(::HpxSetPanelNumber)>("HpxSetPanelNumber")(panelNumber);
}
std::int32_t HpxLibrary::GetKeyMatrix(std::uint8_t* matrix, std::int32_t size) {
    return bind<decltype(::HpxGetKeyMatrix)>("HpxGetKeyMatrix")(matrix, size);
}
std::int32_t HpxLibrary::DownloadKeyCfgFile(const char* path, HpxProgressCallback callback,
                                            intptr_t context) {
    return bind<decltype(::HpxDownloadKeyCfgFile)>("HpxDownloadKeyCfgFile")(path, callback,
                                                                            context);
}
std::int32_t HpxLibrary::DownloadFileA(const char* path, std::uint32_t flags,
                                       HpxProgressCallback callback, intptr_t context) {
    return bind<decltype(::HpxDownloadFileA)>("HpxDownloadFileA")(path, flags, callback, context);
}
std::int32_t HpxLibrary::ReadDeviceType(std::int32_t* deviceType) {
    return bind<decltype(::HpxReadDeviceType)>("HpxReadDeviceType")(deviceType);
}
std::int32_t HpxLibrary::ReadVersionText(std::int32_t item, char16_t* buffer, std::int32_t size) {
    return bind<decltype(::HpxReadVersionText)>("HpxReadVersionText")(item, buffer, size);
}
std::int32_t HpxLibrary::ReadInfoText(std::int32_t item, char16_t* buffer, std::int32_t size) {
    return bind<decltype(::HpxReadInfoText)>("HpxReadInfoText")(item, buffer, size);
}
std::int32_t HpxLibrary::DownloadToDevice(const char16_t* path, HpxProgressCallback callback,
                                          intptr_t context) {
    return bind<decltype(::HpxDownloadToDevice)>("HpxDownloadToDevice")(path, callback, context);
}
std::int32_t HpxLibrary::UploadFromDevice(const char16_t* path, HpxProgressCallback callback,
                                          intptr_t context) {
    return bind<decltype(::HpxUploadFromDevice)>("HpxUploadFromDevice")(path, callback, context);
}
std::int32_t HpxLibrary::RestartSystem() {
    return bind<decltype(::HpxRestartSystem)>("HpxRestartSystem")();
}

HpxLibrary& programLibrary() {
    // Built on the first call, which also fixes the path; the language makes this initialization
    // safe when several threads arrive at once.
    static HpxLibrary library;
    return library;
}

} // namespace tav::hpx

/*
 * Gives the compiler a typed way to call the layout library's routines, which are looked up by
 * name at run time. Each wrapper passes a routine's name and function type to Bind and calls the
 * result with its own arguments unchanged. Resolve turns a name into an address, or throws a
 * LytBindingError that tells a library that did not load from a routine it lacks. Shared offers
 * one process-wide binding, while a caller may construct another on a path of its own.
 */
#include "compiler/orvlytbinding.h"

#include "platform/folders.h"

namespace tav::compiler {

// An empty routine name selects the load message: library "a.so" with reason "x" reads "cannot
// load a.so: x". The base class is initialised before the members, so the message is built while
// the three strings still hold their text; the moves come after.
LytBindingError::LytBindingError(QString libraryName, QString routineName, QString why)
    : std::runtime_error(
          (routineName.isEmpty()
               ? QStringLiteral("cannot load %1: %2").arg(libraryName, why)
               : QStringLiteral("cannot find %1 in %2: %3").arg(routineName, libraryName, why))
              .toStdString()),
      library(std::move(libraryName)), routine(std::move(routineName)), reason(std::move(why)) {}

// m_library is constructed from m_path, not from the parameter, which has already been moved from.
// m_path must therefore stay declared ahead of m_library in the class.
OrvLytBinding::OrvLytBinding(std::string libraryPath)
    : m_path(std::move(libraryPath)), m_library(m_path, BoundLibrary::AtEnd::KeepLoaded) {}

// The file name is appended directly, so systemFolder() has to end with a separator.
std::string OrvLytBinding::DefaultLibraryPath() {
    return folders::systemFolder() + "libOrvLyt.so";
}

OrvLytBinding& OrvLytBinding::Shared() {
    // Constructed on the first call; C++ guarantees that this happens once even if several threads
    // arrive together.
    static OrvLytBinding binding;
    return binding;
}

void* OrvLytBinding::Resolve(const char* name) {
    BoundLibrary::Lookup found = m_library.routine(name);
    if (found.failure == BoundLibrary::Failure::None) {
        return found.address;
    }
    // The routine name goes into the error just for NoRoutine. Any other failure leaves it empty,
    // which makes the exception read as a library that cannot be loaded.
    throw LytBindingError(
        QString::fromStdString(m_path),
        found.failure == BoundLibrary::Failure::NoRoutine ? QString::fromLatin1(name) : QString(),
        QString::fromLocal8Bit(found.reason.c_str()));
}

// The leading :: reaches the global declaration instead of this method of the same name, so the
// pointer type follows the library's header. The string is not checked by the compiler and must be
// kept equal to the routine's name by hand.
LytFileHandle OrvLytBinding::LytCreateFileA(const char* path) {
    return Bind<decltype(&::LytCreateFileA)>("LytCreateFileA")(path);
}

std::int32_t OrvLytBinding::LytCloseFile(LytFileHandle file) {
    return Bind<decltype(&::LytCloseFile)>("LytCloseFile")(file);
}

std::int32_t OrvLytBinding::LytCloseFileEx(LytFileHandle file, std::int32_t save) {
    return Bind<decltype(&::LytCloseFileEx)>("LytCloseFileEx")(file, save);
}

std::int32_t OrvLytBinding::LytWriteUserInfoA(LytFileHandle file, const char* text,
                                              std::int32_t length) {
    return Bind<decltype(&::LytWriteUserInfoA)>("LytWriteUserInfoA")(file, text, length);
}

std::int32_t OrvLytBinding::LytWriteFileVersionA(LytFileHandle file, const char* text,
                                                 std::int32_t length) {
    return Bind<decltype(&::LytWriteFileVersionA)>("LytWriteFileVersionA")(file, text, length);
}

std::int32_t OrvLytBinding::LytWritePanelLockTime(LytFileHandle file, std::uint32_t ms) {
    return Bind<decltype(&::LytWritePanelLockTime)>("LytWritePanelLockTime")(file, ms);
}

std::int32_t OrvLytBinding::LytWritePanelCount(LytFileHandle file, std::uint8_t count) {
    return Bind<decltype(&::LytWritePanelCount)>("LytWritePanelCount")(file, count);
}

std::int32_t OrvLytBinding::LytWriteKeyLayerMode(LytFileHandle file, std::uint8_t mode) {
    return Bind<decltype(&::LytWriteKeyLayerMode)>("LytWriteKeyLayerMode")(file, mode);
}

std::int32_t OrvLytBinding::LytWritePanelLockGroupEx(LytFileHandle file, std::uint8_t panel,
                                                     const std::int32_t* entries,
                                                     std::uint8_t count) {
    return Bind<decltype(&::LytWritePanelLockGroupEx)>("LytWritePanelLockGroupEx")(file, panel,
                                                                                   entries, count);
}

// Panel, layer and number are single bytes here, so callers must check the range first: an int of
// 300 would arrive as 44 without any error.
std::int32_t OrvLytBinding::LytWriteSpecialLedNumber(LytFileHandle file, std::uint8_t panel,
                                                     std::uint8_t layer, std::int32_t ledType,
                                                     std::uint8_t number) {
    return Bind<decltype(&::LytWriteSpecialLedNumber)>("LytWriteSpecialLedNumber")(
        file, panel, layer, ledType, number);
}

std::int32_t OrvLytBinding::LytWriteKeySwitchNumber(LytFileHandle file, std::uint8_t panel,
                                                    std::uint8_t layer, std::uint8_t index,
                                                    std::uint8_t number) {
    return Bind<decltype(&::LytWriteKeySwitchNumber)>("LytWriteKeySwitchNumber")(file, panel, layer,
                                                                                 index, number);
}

std::int32_t OrvLytBinding::LytWriteKeyScanCodes(LytFileHandle file, std::uint8_t panel,
                                                 std::uint8_t layer, std::uint8_t key,
                                                 const std::uint8_t* codes, std::uint8_t pressCount,
                                                 std::uint8_t releaseCount) {
    return Bind<decltype(&::LytWriteKeyScanCodes)>("LytWriteKeyScanCodes")(
        file, panel, layer, key, codes, pressCount, releaseCount);
}

} // namespace tav::compiler

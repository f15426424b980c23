#include "compiler/orvlytbinding.h"

#include "platform/folders.h"

#include <dlfcn.h>

namespace tav::compiler {

namespace {

QString loaderMessage() {
    const char* message = ::dlerror();
    return message != nullptr ? QString::fromLocal8Bit(message) : QString();
}

} // namespace

LytBindingError::LytBindingError(QString libraryName, QString routineName, QString why)
    : std::runtime_error(
          (routineName.isEmpty()
               ? QStringLiteral("cannot load %1: %2").arg(libraryName, why)
               : QStringLiteral("cannot find %1 in %2: %3").arg(routineName, libraryName, why))
              .toStdString()),
      library(std::move(libraryName)), routine(std::move(routineName)), reason(std::move(why)) {}

OrvLytBinding::OrvLytBinding(std::string libraryPath) : m_path(std::move(libraryPath)) {}

std::string OrvLytBinding::DefaultLibraryPath() {
    return folders::systemFolder() + "libOrvLyt.so";
}

OrvLytBinding& OrvLytBinding::Shared() {
    static OrvLytBinding binding;
    return binding;
}

void* OrvLytBinding::Resolve(const char* name, void*& slot) {
    std::lock_guard lock(m_mutex);
    if (slot != nullptr) {
        return slot;
    }
    const QString library = QString::fromStdString(m_path);
    if (m_library == nullptr) {
        // Only an absolute path: a bare name would let the loader's search pick the library.
        if (m_path.empty() || m_path.front() != '/') {
            throw LytBindingError(library, {}, QStringLiteral("not an absolute path"));
        }
        ::dlerror();
        m_library = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_library == nullptr) {
            throw LytBindingError(library, {}, loaderMessage());
        }
    }
    ::dlerror();
    void* address = ::dlsym(m_library, name);
    if (address == nullptr) {
        throw LytBindingError(library, QString::fromLatin1(name), loaderMessage());
    }
    slot = address;
    return address;
}

LytFileHandle OrvLytBinding::LytCreateFileA(const char* path) {
    return Bind<decltype(&::LytCreateFileA)>("LytCreateFileA", m_slots.create)(path);
}

std::int32_t OrvLytBinding::LytCloseFile(LytFileHandle file) {
    return Bind<decltype(&::LytCloseFile)>("LytCloseFile", m_slots.close)(file);
}

std::int32_t OrvLytBinding::LytCloseFileEx(LytFileHandle file, std::int32_t save) {
    return Bind<decltype(&::LytCloseFileEx)>("LytCloseFileEx", m_slots.closeEx)(file, save);
}

std::int32_t OrvLytBinding::LytWriteUserInfoA(LytFileHandle file, const char* text,
                                              std::int32_t length) {
    return Bind<decltype(&::LytWriteUserInfoA)>("LytWriteUserInfoA", m_slots.userInfo)(file, text,
                                                                                       length);
}

std::int32_t OrvLytBinding::LytWriteFileVersionA(LytFileHandle file, const char* text,
                                                 std::int32_t length) {
    return Bind<decltype(&::LytWriteFileVersionA)>("LytWriteFileVersionA",
                                                   m_slots.version)(file, text, length);
}

std::int32_t OrvLytBinding::LytWritePanelLockTime(LytFileHandle file, std::uint32_t ms) {
    return Bind<decltype(&::LytWritePanelLockTime)>("LytWritePanelLockTime", m_slots.lockTime)(file,
                                                                                               ms);
}

std::int32_t OrvLytBinding::LytWritePanelCount(LytFileHandle file, std::uint8_t count) {
    return Bind<decltype(&::LytWritePanelCount)>("LytWritePanelCount", m_slots.panelCount)(file,
                                                                                           count);
}

std::int32_t OrvLytBinding::LytWriteKeyLayerMode(LytFileHandle file, std::uint8_t mode) {
    return Bind<decltype(&::LytWriteKeyLayerMode)>("LytWriteKeyLayerMode", m_slots.layerMode)(file,
                                                                                              mode);
}

std::int32_t OrvLytBinding::LytWritePanelLockGroupEx(LytFileHandle file, std::uint8_t panel,
                                                     const std::int32_t* entries,
                                                     std::uint8_t count) {
    return Bind<decltype(&::LytWritePanelLockGroupEx)>(
        "LytWritePanelLockGroupEx", m_slots.lockGroup)(file, panel, entries, count);
}

std::int32_t OrvLytBinding::LytWriteSpecialLedNumber(LytFileHandle file, std::uint8_t panel,
                                                     std::uint8_t layer, std::int32_t ledType,
                                                     std::uint8_t number) {
    return Bind<decltype(&::LytWriteSpecialLedNumber)>("LytWriteSpecialLedNumber", m_slots.led)(
        file, panel, layer, ledType, number);
}

std::int32_t OrvLytBinding::LytWriteKeySwitchNumber(LytFileHandle file, std::uint8_t panel,
                                                    std::uint8_t layer, std::uint8_t index,
                                                    std::uint8_t number) {
    return Bind<decltype(&::LytWriteKeySwitchNumber)>("LytWriteKeySwitchNumber", m_slots.keySwitch)(
        file, panel, layer, index, number);
}

std::int32_t OrvLytBinding::LytWriteKeyScanCodes(LytFileHandle file, std::uint8_t panel,
                                                 std::uint8_t layer, std::uint8_t key,
                                                 const std::uint8_t* codes, std::uint8_t pressCount,
                                                 std::uint8_t releaseCount) {
    return Bind<decltype(&::LytWriteKeyScanCodes)>("LytWriteKeyScanCodes", m_slots.scanCodes)(
        file, panel, layer, key, codes, pressCount, releaseCount);
}

} // namespace tav::compiler

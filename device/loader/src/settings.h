// The loader's one setting, CloseAtEnd: a REG_DWORD under kSettingsKey of the device's current
// user, in the device's registry file; close the transfer dialog after a successful transfer.
// Missing means 1.
#pragma once

#include <filesystem>

namespace tav::loader {

class LoaderSettings {
public:
    explicit LoaderSettings(std::filesystem::path device) : device_(std::move(device)) {}

    // The stored value; true when missing, unreadable or not a DWORD.
    bool closeAtEnd() const;
    // Stores the value (the registry file replaced atomically); false when the registry file is
    // damaged or cannot be written (the file then stays as it was).
    bool setCloseAtEnd(bool close) const;

private:
    std::filesystem::path device_;
};

inline constexpr const char* kSettingsKey = "Software\\ORVEL\\Orvel LYT Loader\\Parameters";
inline constexpr const char* kCloseAtEndValue = "CloseAtEnd";

} // namespace tav::loader

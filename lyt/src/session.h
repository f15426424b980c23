// The process-wide open-file state: at most one key configuration file open per process, held
// wholly in memory. Unguarded by design: the library serves one caller at a time.
#pragma once

#include "image.h"
#include "lyt/orvlyt.h"

#include <cstdint>
#include <filesystem>

namespace tav::lyt {

class Session {
public:
    // The one instance; at process exit it closes a still open file with saving.
    static Session& instance();

    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // Windows error numbers; 0 on success, with `handle` set.
    std::uint32_t open(const std::filesystem::path& path, LytFileHandle& handle);
    std::uint32_t create(const std::filesystem::path& path, LytFileHandle& handle);
    // Checks the handle first; after that the library is closed whatever the outcome.
    std::uint32_t close(LytFileHandle handle, bool save);

    bool isOpen() const noexcept { return handle_ != LYT_INVALID_HANDLE; }
    // True for the open file's handle only.
    bool owns(LytFileHandle handle) const noexcept {
        return handle_ != LYT_INVALID_HANDLE && handle == handle_;
    }

    Image& image() noexcept { return image_; }
    bool readOnly() const noexcept { return readOnly_; }
    bool modified() const noexcept { return modified_; }
    void markModified() noexcept { modified_ = true; }

    // Lock group enumeration position; -1 restarts it.
    int lockGroupPosition = -1;

private:
    std::uint32_t adopt(int fd, const std::filesystem::path& path, LytFileHandle& handle);
    std::uint32_t readImage(int fd);

    int fd_ = -1;
    LytFileHandle handle_ = LYT_INVALID_HANDLE;
    LytFileHandle lastHandle_ = 0;
    int openerPid_ = 0;
    std::filesystem::path path_;
    bool readOnly_ = false;
    bool modified_ = false;
    Image image_;
};

} // namespace tav::lyt

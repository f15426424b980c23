// One open-to-close sequence on a key configuration file through OrvLyt. The library keeps one
// open file per process and has no lock of its own, so every sequence of the extensions holds one
// process-wide lock from open to close; a sequence never closes a file it did not open.
#pragma once

#include "lyt/orvlyt.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <mutex>
#include <optional>

namespace tav::shellext {

class LytFile {
public:
    // Opens `path` (handed to the library as UTF-16). The process-wide lock is held for the
    // object's whole life.
    explicit LytFile(const QString& path);
    // Closes without saving when close() was not called.
    ~LytFile();
    LytFile(const LytFile&) = delete;
    LytFile& operator=(const LytFile&) = delete;

    bool isOpen() const { return handle_ != LYT_INVALID_HANDLE; }
    // The last-error value of the failed open; 0 when it opened.
    std::uint32_t openError() const { return openError_; }
    LytFileHandle handle() const { return handle_; }

    // Header texts through the ANSI forms (Windows-1252 bytes, up to the field's end); nullopt
    // with the last-error value kept for lastError() when the read fails.
    std::optional<QByteArray> version();
    std::optional<QByteArray> buildDate();
    std::optional<QByteArray> userInfo();
    std::optional<std::uint8_t> panelCount();
    std::optional<std::uint32_t> lockTime();
    std::optional<std::uint8_t> layerMode();
    std::optional<bool> readOnly();

    // Ends the sequence; saves only when `save` is true and the library holds changes. Returns 0
    // or the last-error value of the failed save. Nothing happens on a second call.
    std::uint32_t close(bool save);

private:
    std::unique_lock<std::mutex> lock_;
    LytFileHandle handle_ = LYT_INVALID_HANDLE;
    std::uint32_t openError_ = 0;
};

} // namespace tav::shellext

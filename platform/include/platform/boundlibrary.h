// A shared library bound by name at run time: opened from an absolute path only (never through a
// search that the current folder or the environment could steer) at the first lookup, and each
// routine looked up once and kept. A library or routine that cannot be bound fails only that
// lookup; a failed open is tried again at the next one. Thread-safe.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tav {

class BoundLibrary {
public:
    enum class Failure { None, NotAbsolute, CannotOpen, NoRoutine };

    struct Lookup {
        void* address = nullptr;
        Failure failure = Failure::None;
        // The loader's message for a failure ("not an absolute path" for NotAbsolute); may be
        // empty when the loader gives none.
        std::string reason;
    };

    // Whether the destructor unloads an opened library: a library that keeps state of its own
    // for the process stays loaded.
    enum class AtEnd { Unload, KeepLoaded };

    // Nothing is opened here.
    explicit BoundLibrary(std::filesystem::path file, AtEnd atEnd = AtEnd::Unload);
    ~BoundLibrary();
    BoundLibrary(const BoundLibrary&) = delete;
    BoundLibrary& operator=(const BoundLibrary&) = delete;

    const std::filesystem::path& file() const noexcept { return file_; }

    // The routine's address, opening the library first when needed; never throws.
    Lookup routine(const char* name);

private:
    std::filesystem::path file_;
    AtEnd atEnd_;
    std::mutex mutex_;
    void* handle_ = nullptr;
    std::unordered_map<std::string, void*> routines_;
};

} // namespace tav

/*
 * Opens a shared library at the first request for a routine and remembers each address found, all
 * under one mutex. Failures are not remembered, so a later call tries again. With AtEnd::Unload
 * the destructor closes the library, and addresses handed out must not be used after that.
 */
#include "platform/boundlibrary.h"

#include <dlfcn.h>

#include <utility>

namespace tav {

namespace {

std::string loaderMessage() {
    const char* message = ::dlerror();
    return message != nullptr ? std::string(message) : std::string();
}

} // namespace

BoundLibrary::BoundLibrary(std::filesystem::path file, AtEnd atEnd)
    : file_(std::move(file)), atEnd_(atEnd) {}

BoundLibrary::~BoundLibrary() {
    if (handle_ != nullptr && atEnd_ == AtEnd::Unload) {
        ::dlclose(handle_);
    }
}

BoundLibrary::Lookup BoundLibrary::routine(const char* name) {
    std::lock_guard lock(mutex_);
    if (const auto known = routines_.find(name); known != routines_.end()) {
        return {known->second, Failure::None, {}};
    }
    if (handle_ == nullptr) {
        // Only an absolute path: a bare name would let the loader's search pick the library.
        if (!file_.is_absolute()) {
            return {nullptr, Failure::NotAbsolute, "not an absolute path"};
        }
        ::dlerror();
        // RTLD_NOW makes unresolved symbols fail here instead of in a later call; RTLD_LOCAL keeps
        // the library's symbols from serving others.
        handle_ = ::dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            return {nullptr, Failure::CannotOpen, loaderMessage()};
        }
    }
    ::dlerror();
    void* address = ::dlsym(handle_, name);
    if (address == nullptr) {
        return {nullptr, Failure::NoRoutine, loaderMessage()};
    }
    routines_.emplace(name, address);
    return {address, Failure::None, {}};
}

} // namespace tav

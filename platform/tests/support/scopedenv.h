// Test support: an environment variable set (or, with nullptr, removed) for the life of the
// object, with the old value put back afterwards, so that a test can point the installation root
// or the XDG folders at its own scratch folders.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#ifdef QT_CORE_LIB
#include <QFile>
#include <QString>
#endif

namespace tav::testing {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ScopedEnv(const char* name, const std::filesystem::path& value)
        : ScopedEnv(name, value.c_str()) {}
#ifdef QT_CORE_LIB
    ScopedEnv(const char* name, const QString& value)
        : ScopedEnv(name, QFile::encodeName(value).toStdString()) {}
#endif
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace tav::testing

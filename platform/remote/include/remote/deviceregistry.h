// The registry of a simulated CE device: one text file, <device>/registry.reg, in the form the
// desktop registry editor exports (string and dword values only):
//
//     REGEDIT4
//
//     [HKEY_LOCAL_MACHINE\SOFTWARE]
//     "Platform"=dword:00000009
//
//     [HKEY_LOCAL_MACHINE\System\StorageManager\Profiles\HDProfile]
//     "Folder"="Hard Disk"
//
// Text is UTF-8; inside quotes \\ and \" stand for a backslash and a quote. Roots are
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER. Key paths and value names are compared without
// regard to case; keys and values keep their order. Blank lines and lines starting with ';' are
// ignored; the first line may be the REGEDIT4 header. Anything else makes the file damaged: it
// is then neither read nor rewritten.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::remote {

enum class RegRoot { LocalMachine, CurrentUser };

inline constexpr std::uint32_t REG_SZ = 1;
inline constexpr std::uint32_t REG_DWORD = 4;

struct RegValue {
    std::string name; // "" is the key's default value, written @
    std::uint32_t type = REG_SZ;
    std::string text;        // REG_SZ, UTF-8
    std::uint32_t dword = 0; // REG_DWORD
    bool operator==(const RegValue&) const = default;
};

class DeviceRegistry {
public:
    // Longest file accepted.
    static constexpr std::size_t kMaxBytes = 1024 * 1024;

    // nullopt with "line N: why" in `error` when the text is damaged.
    static std::optional<DeviceRegistry> parse(std::string_view text, std::string* error = nullptr);
    // The file's text (CR LF line ends), which parse() reads back to the same registry.
    std::string serialize() const;

    // A key exists when it is stored or is the parent of a stored key; the root always exists.
    // A key path may start with '\'; an empty part ("a\\b") names no key.
    bool keyExists(RegRoot root, std::string_view key) const;
    // nullptr when the key or value is missing.
    const RegValue* value(RegRoot root, std::string_view key, std::string_view name) const;

    // Creates the key with its parents; false for a path that names no key.
    bool createKey(RegRoot root, std::string_view key);
    // Sets a value of an existing key (an existing name keeps its place); false when the key is
    // missing or the path names no key.
    bool setValue(RegRoot root, std::string_view key, RegValue value);

private:
    struct Key {
        RegRoot root;
        std::string path; // without leading or trailing '\'
        std::vector<RegValue> values;
    };
    Key* find(RegRoot root, std::string_view path);
    const Key* find(RegRoot root, std::string_view path) const;

    std::vector<Key> keys_;
};

// A key path without its leading '\'; nullopt when a part is empty or it holds NUL.
std::optional<std::string> normalKeyPath(std::string_view key);

// Reads <file>; nullopt with a Windows error number: 2 missing, 13 damaged, else the file
// system's.
std::optional<DeviceRegistry> loadRegistry(const std::filesystem::path& file,
                                           std::uint32_t* winError = nullptr);
// Replaces <file> atomically; false with a Windows error number (5 for a read-only file).
bool saveRegistry(const std::filesystem::path& file, const DeviceRegistry& registry,
                  std::uint32_t* winError = nullptr);

} // namespace tav::remote

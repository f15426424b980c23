// The settings hives: the machine hive (read-only defaults that belong to the installation, at
// <installation root>Registry/HKLM.reg) and the user hive ($XDG_CONFIG_HOME/Tavora/HKCU.reg).
// Each is a text file of keys and string values. Key paths are written with '\'
// ("SOFTWARE\ORVEL\TAVORA\OPTIONS"); key and value names are compared without regard to case;
// values are Windows-1252 byte strings kept exactly as written (a stored " 100" keeps its blank);
// keys and values keep their order. Every call reads the hive file anew and every change replaces
// it atomically. A hive file that cannot be parsed fails every call with its path and line, and
// is never rewritten; one that is not a regular file (a folder, a FIFO, a device) fails every
// call at once, as keys that cannot be opened, and is never replaced.
//
// The file: a first line REGEDIT4, then for each key a line [KEY\PATH] followed by its values as
// lines "Name"="data" (@="data" for the key's default value, whose name is ""). Inside the
// quotes \\ \" \r \n and \xHH stand for a backslash, a quote, CR, LF and any byte; other bytes
// stand for themselves. Blank lines and lines starting with ';' are ignored. A key that appears
// twice is one key; a later value of the same name replaces the earlier one's data. Lines end
// with CR LF (a lone LF is accepted when reading).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::registry {

enum class Hive {
    Machine, // HKEY_LOCAL_MACHINE: read-only
    User,    // HKEY_CURRENT_USER
};

// Why a call failed. `code` is a Windows error number (tav::win): ERROR_FILE_NOT_FOUND for a
// missing key or value, ERROR_ACCESS_DENIED for a write to the machine hive or a read-only file,
// ERROR_INVALID_DATA for a hive file that cannot be parsed, ERROR_INVALID_PARAMETER for a bad key
// path or name, otherwise the error of the file system. `message` is a readable text naming the
// hive file (and, for a broken file, the line).
struct Error {
    std::uint32_t code = 0;
    std::string message;
};

// One value of a key: its name as stored ("" is the key's default value) and its bytes.
struct Value {
    std::string name;
    std::string data;
    bool operator==(const Value&) const = default;
};

// The file that holds the hive; the user hive's file need not exist yet (it then reads as empty).
std::filesystem::path hiveFile(Hive hive);

// A hive over one file, for callers (and tests) that name the file themselves; `kind` Machine
// makes it read-only and expands "%INSTALLROOT%". The free functions below use
// HiveStore(hiveFile(hive), hive). Every member takes an optional `err` that receives the reason
// on failure; nothing throws.
class HiveStore {
public:
    HiveStore(std::filesystem::path file, Hive kind);

    const std::filesystem::path& file() const noexcept { return file_; }
    Hive kind() const noexcept { return kind_; }

    // True when the key exists (a key exists when it is stored or is the parent of a stored key;
    // "" is the hive's root and always exists in a readable hive). False on any failure.
    bool keyExists(std::string_view key, Error* err = nullptr) const;

    // The value's bytes; nullopt when the key or value is missing or the hive cannot be read.
    // In the machine hive a leading "%INSTALLROOT%" reads as the installation root without its
    // trailing '/', so "%INSTALLROOT%" is the folder and "%INSTALLROOT%/Help" a folder in it.
    std::optional<std::string> readValue(std::string_view key, std::string_view name,
                                         Error* err = nullptr) const;

    // The key's values in stored order (machine hive: "%INSTALLROOT%" replaced as above);
    // nullopt when the key is missing or the hive cannot be read.
    std::optional<std::vector<Value>> values(std::string_view key, Error* err = nullptr) const;

    // The names of the key's direct subkeys in stored order; nullopt as for values().
    std::optional<std::vector<std::string>> subkeys(std::string_view key,
                                                    Error* err = nullptr) const;

    // Creates the key (and its missing parents); true when it exists afterwards.
    bool createKey(std::string_view key, Error* err = nullptr) const;

    // Sets a value of an existing key (a new name is appended, an existing one keeps its place and
    // its stored spelling). Fails with ERROR_FILE_NOT_FOUND when the key is missing, since keys
    // are opened, not created, for writing.
    bool writeValue(std::string_view key, std::string_view name, std::string_view data,
                    Error* err = nullptr) const;

    // Creates the key when missing (with its missing parents) and sets every one of `values` in
    // it as writeValue does, in order, in one atomic replace of the hive: either all of it is
    // stored or, on failure, the hive is left as it was.
    bool createKeyWithValues(std::string_view key, const std::vector<Value>& values,
                             Error* err = nullptr) const;

    // Removes one value; fails with ERROR_FILE_NOT_FOUND when the key or value is missing.
    bool deleteValue(std::string_view key, std::string_view name, Error* err = nullptr) const;

    // Removes the key with all its subkeys and values; fails with ERROR_FILE_NOT_FOUND when the
    // key is missing. The root "" cannot be deleted.
    bool deleteKey(std::string_view key, Error* err = nullptr) const;

private:
    std::filesystem::path file_;
    Hive kind_;
};

// The same operations on the hive of the running user and installation.
bool keyExists(Hive hive, std::string_view key, Error* err = nullptr);
std::optional<std::string> readValue(Hive hive, std::string_view key, std::string_view name,
                                     Error* err = nullptr);
std::optional<std::vector<Value>> values(Hive hive, std::string_view key, Error* err = nullptr);
std::optional<std::vector<std::string>> subkeys(Hive hive, std::string_view key,
                                                Error* err = nullptr);
bool createKey(Hive hive, std::string_view key, Error* err = nullptr);
bool writeValue(Hive hive, std::string_view key, std::string_view name, std::string_view data,
                Error* err = nullptr);
bool createKeyWithValues(Hive hive, std::string_view key, const std::vector<Value>& values,
                         Error* err = nullptr);
bool deleteValue(Hive hive, std::string_view key, std::string_view name, Error* err = nullptr);
bool deleteKey(Hive hive, std::string_view key, Error* err = nullptr);

} // namespace tav::registry

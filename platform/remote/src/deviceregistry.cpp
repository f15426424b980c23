/*
 * Holds a device's registry in memory as a flat list of keys and converts it from and to registry
 * text. Parsing feeds each line through the same createKey and setValue that other callers use, so
 * both follow one set of path rules. Key and value names are compared without regard to case, and
 * paths pass through normalKeyPath first. loadRegistry and saveRegistry connect this to a file and
 * turn failures into Windows error codes.
 */
#include "remote/deviceregistry.h"

#include "platform/files.h"
#include "platform/lasterror.h"
#include "platform/paths.h"

#include <charconv>
#include <cstdio>

namespace tav::remote {

namespace {

constexpr std::string_view kLocalMachine = "HKEY_LOCAL_MACHINE";
constexpr std::string_view kCurrentUser = "HKEY_CURRENT_USER";

std::string_view trimLine(std::string_view s) {
    // Lines are split at the newline alone, so the carriage return of a CRLF file is dropped here.
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    return s;
}

// A quoted text at the start of `s`; the rest of `s` after the closing quote.
std::optional<std::string> readQuoted(std::string_view& s) {
    if (s.empty() || s.front() != '"') {
        return std::nullopt;
    }
    // With "a\"b"=1 as input the result is a"b and s is left as =1. On failure s stays as it was,
    // because only the closing quote moves it.
    std::string out;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            s.remove_prefix(i + 1);
            return out;
        }
        if (c == '\\') {
            // A backslash may escape only a backslash or a quote, the two characters quotedText
            // escapes. Anything else, or a backslash at the end, fails the whole text.
            if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != '"')) {
                return std::nullopt;
            }
            out += s[++i];
            continue;
        }
        out += c;
    }
    return std::nullopt;
}

std::string quotedText(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

bool isPrefixKey(std::string_view parent, std::string_view child) {
    // The backslash after the parent's length matters: Software is a parent of Software\Apps but
    // not of SoftwareOld. An empty parent is the root and matches everything.
    return parent.empty() || (child.size() > parent.size() && child[parent.size()] == '\\' &&
                              paths::equalsNoCase(child.substr(0, parent.size()), parent));
}

} // namespace

std::optional<std::string> normalKeyPath(std::string_view key) {
    if (!key.empty() && key.front() == '\\') {
        key.remove_prefix(1);
    }
    if (key.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    if (key.empty()) {
        return std::string();
    }
    if (key.back() == '\\' || key.find("\\\\") != std::string_view::npos || key.front() == '\\') {
        return std::nullopt;
    }
    return std::string(key);
}

std::optional<DeviceRegistry> DeviceRegistry::parse(std::string_view text, std::string* error) {
    std::size_t lineNo = 0;
    const auto fail = [&](const char* why) -> std::optional<DeviceRegistry> {
        if (error != nullptr) {
            *error = "line " + std::to_string(lineNo) + ": " + why;
        }
        return std::nullopt;
    };
    if (text.size() > kMaxBytes) {
        return fail("the file is too long");
    }
    // The byte order mark has to go before the first line is compared with the headers, or neither
    // would match.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    DeviceRegistry reg;
    // Points into keys_, so it is looked up again after each createKey, which may move the
    // elements. setValue adds no key here, since the current one is already stored.
    Key* current = nullptr;
    while (!text.empty()) {
        ++lineNo;
        const std::size_t nl = text.find('\n');
        std::string_view line = trimLine(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (line.find('\0') != std::string_view::npos) {
            return fail("NUL character");
        }
        if (line.empty() || line.front() == ';') {
            continue;
        }
        // The header is optional and is accepted on the first line only; further down it is parsed
        // as a value line and fails.
        if (lineNo == 1 && (line == "REGEDIT4" || line == "Windows Registry Editor Version 5.00")) {
            continue;
        }
        if (line.front() == '[') {
            // A lone [ fails here too, so the size is at least 2 when 2 is subtracted below.
            if (line.back() != ']') {
                return fail("a key line must read [ROOT\\path]");
            }
            std::string_view name = line.substr(1, line.size() - 2);
            const std::size_t cut = name.find('\\');
            const std::string_view rootName = name.substr(0, cut);
            RegRoot root;
            if (paths::equalsNoCase(rootName, kLocalMachine)) {
                root = RegRoot::LocalMachine;
            } else if (paths::equalsNoCase(rootName, kCurrentUser)) {
                root = RegRoot::CurrentUser;
            } else {
                return fail("unknown root key");
            }
            // A line with just the root name, such as [HKEY_CURRENT_USER], gives an empty path and
            // selects the root key.
            const auto path = normalKeyPath(cut == std::string_view::npos ? std::string_view()
                                                                          : name.substr(cut + 1));
            if (!path) {
                return fail("empty part in the key path");
            }
            reg.createKey(root, *path);
            current = reg.find(root, *path);
            continue;
        }
        if (current == nullptr) {
            return fail("a value before the first key");
        }
        RegValue value;
        std::string_view rest = line;
        // The @ sign stands for the key's default value, which is stored with an empty name.
        if (rest.front() == '@') {
            rest.remove_prefix(1);
        } else {
            auto name = readQuoted(rest);
            if (!name) {
                return fail("a value name must be quoted");
            }
            value.name = std::move(*name);
        }
        if (rest.empty() || rest.front() != '=') {
            return fail("expected = after the value name");
        }
        rest.remove_prefix(1);
        if (rest.starts_with("dword:")) {
            rest.remove_prefix(6);
            std::uint32_t n = 0;
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n, 16);
            // from_chars stops at the first character that is not a digit, so the end must be
            // checked as well: 0x10 stops at the x and fails. Eight digits fill 32 bits exactly,
            // and dword:0000000a gives 10.
            if (rest.empty() || rest.size() > 8 || ec != std::errc() ||
                end != rest.data() + rest.size()) {
                return fail("a dword value has 1 to 8 hexadecimal digits");
            }
            value.type = REG_DWORD;
            value.dword = n;
        } else {
            auto data = readQuoted(rest);
            // Nothing may follow the closing quote, not even a comment.
            if (!data || !rest.empty()) {
                return fail("a string value must be one quoted text");
            }
            value.type = REG_SZ;
            value.text = std::move(*data);
        }
        // A name repeated under one key replaces the earlier value, so the last line wins.
        reg.setValue(current->root, current->path, std::move(value));
    }
    return reg;
}

std::string DeviceRegistry::serialize() const {
    std::string out = "REGEDIT4\r\n";
    for (const Key& key : keys_) {
        out += "\r\n[";
        // Keys are written in stored order under their full root names, and a root key gets no
        // backslash, which is the form parse reads back.
        out += key.root == RegRoot::LocalMachine ? kLocalMachine : kCurrentUser;
        if (!key.path.empty()) {
            out += '\\';
            out += key.path;
        }
        out += "]\r\n";
        for (const RegValue& v : key.values) {
            out += v.name.empty() ? std::string("@") : quotedText(v.name);
            out += '=';
            if (v.type == REG_DWORD) {
                // The text is 6 characters plus 8 digits and the terminator, 15 bytes in all.
                char hex[16];
                std::snprintf(hex, sizeof hex, "dword:%08x", v.dword);
                out += hex;
            } else {
                out += quotedText(v.text);
            }
            out += "\r\n";
        }
    }
    return out;
}

DeviceRegistry::Key* DeviceRegistry::find(RegRoot root, std::string_view path) {
    for (Key& k : keys_) {
        if (k.root == root && paths::equalsNoCase(k.path, path)) {
            return &k;
        }
    }
    return nullptr;
}

const DeviceRegistry::Key* DeviceRegistry::find(RegRoot root, std::string_view path) const {
    return const_cast<DeviceRegistry*>(this)->find(root, path);
}

// Parents exist implicitly: if only Software\Apps\Demo is stored, Software\Apps exists too. Both
// roots exist even in an empty registry, while a malformed path does not.
bool DeviceRegistry::keyExists(RegRoot root, std::string_view key) const {
    const auto path = normalKeyPath(key);
    if (!path) {
        return false;
    }
    if (path->empty()) {
        return true;
    }
    for (const Key& k : keys_) {
        if (k.root == root && (paths::equalsNoCase(k.path, *path) || isPrefixKey(*path, k.path))) {
            return true;
        }
    }
    return false;
}

const RegValue* DeviceRegistry::value(RegRoot root, std::string_view key,
                                      std::string_view name) const {
    const auto path = normalKeyPath(key);
    // Only a stored key can have values, so a parent that keyExists accepts merely through its
    // children gives null here. The pointer returned refers into this object and must not be kept
    // across changes to it.
    const Key* k = path ? find(root, *path) : nullptr;
    if (k == nullptr) {
        return nullptr;
    }
    for (const RegValue& v : k->values) {
        if (paths::equalsNoCase(v.name, name)) {
            return &v;
        }
    }
    return nullptr;
}

bool DeviceRegistry::createKey(RegRoot root, std::string_view key) {
    const auto path = normalKeyPath(key);
    if (!path) {
        return false;
    }
    // An existing key keeps its values and the spelling it was first created with, and the call
    // still succeeds.
    if (find(root, *path) == nullptr) {
        keys_.push_back({root, *path, {}});
    }
    return true;
}

bool DeviceRegistry::setValue(RegRoot root, std::string_view key, RegValue value) {
    const auto path = normalKeyPath(key);
    // The key must exist already, if only as a parent of a stored one. createKey then gives such a
    // parent its own entry, so the find below cannot return null.
    if (!path || !keyExists(root, *path)) {
        return false;
    }
    createKey(root, *path);
    Key* k = find(root, *path);
    for (RegValue& v : k->values) {
        if (paths::equalsNoCase(v.name, value.name)) {
            // The value keeps the spelling of its first name; only type and data change.
            value.name = v.name;
            v = std::move(value);
            return true;
        }
    }
    k->values.push_back(std::move(value));
    return true;
}

std::optional<DeviceRegistry> loadRegistry(const std::filesystem::path& file,
                                           std::uint32_t* winError) {
    std::error_code ec;
    const auto bytes = files::readAll(file, ec, DeviceRegistry::kMaxBytes + 1);
    if (!bytes) {
        if (winError != nullptr) {
            *winError =
                ec.value() == EFBIG ? win::ERROR_INVALID_DATA : win::errorFromErrno(ec.value());
        }
        return std::nullopt;
    }
    auto reg = DeviceRegistry::parse(*bytes);
    if (!reg && winError != nullptr) {
        *winError = win::ERROR_INVALID_DATA;
    }
    return reg;
}

bool saveRegistry(const std::filesystem::path& file, const DeviceRegistry& registry,
                  std::uint32_t* winError) {
    std::error_code ec;
    // On success winError is left untouched, so callers must go by the return value.
    if (!files::atomicWrite(file, registry.serialize(), ec)) {
        if (winError != nullptr) {
            *winError = win::errorFromErrno(ec.value());
        }
        return false;
    }
    return true;
}

} // namespace tav::remote

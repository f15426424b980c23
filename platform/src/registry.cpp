/*
 * Keeps keys and named text values in two text files, one per hive. A HiveStore holds just a path
 * and a hive kind, so each call that gets as far as the file reads it afresh through load and
 * parse. Readers then search the HiveData in memory, while changes go through modify, which stores
 * the whole hive again when the change reports that it altered something. The machine hive can be
 * read but not changed, and a leading install root token in its data is expanded on reading.
 * Failures come back as false or nullopt, with the reason in Error.
 */
#include "platform/registry.h"

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/lasterror.h"
#include "platform/paths.h"

#include <cerrno>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace tav::registry {
namespace {

// The layout of a hive file, in one place.
constexpr std::string_view kSignature = "REGEDIT4";
// serialize ends its lines with CR LF, while parse also takes a bare LF.
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kInstallRootToken = "%INSTALLROOT%";
constexpr char kKeySeparator = '\\';
// Stands unquoted in place of a name for the value whose name is empty.
constexpr char kDefaultValueName = '@';
// Comment lines have no place in HiveData, so the next store drops them from the file.
constexpr char kCommentStart = ';';

// A key with its own entry and its full path from the root. The path is never empty, as the root
// has no entry, and value names are distinct without regard to case.
struct Key {
    std::string path;
    std::vector<Value> values;
};

// Paths are distinct without regard to case, because each place that adds a Key looks with findKey
// first. If just A\B is stored, A exists too, with no values of its own.
struct HiveData {
    std::vector<Key> keys; // in stored order; a parent that is not stored exists only implied
};

// err may be null when the caller does not want the reason. It is written on failure only, so the
// returned result has to be looked at first.
void setError(Error* err, std::uint32_t code, std::string message) {
    if (err != nullptr) {
        err->code = code;
        err->message = std::move(message);
    }
}

std::string describe(const fs::path& file, std::string_view what) {
    return file.string() + ": " + std::string(what);
}

// A key path: components split at '\', none of them empty, no CR, LF or NUL (they could not be
// written to the key's line). "" is the root.
bool validKeyPath(std::string_view key) {
    if (key.empty()) {
        return true;
    }
    // The explicit length 3 is needed because the literal contains a NUL, at which a plain
    // conversion would stop.
    if (key.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        return false;
    }
    if (key.front() == kKeySeparator || key.back() == kKeySeparator) {
        return false;
    }
    return key.find("\\\\") == std::string_view::npos;
}

// True when `path` is `key` itself or lies below it (without regard to case).
bool isAtOrBelow(std::string_view path, std::string_view key) {
    if (key.empty()) {
        return true;
    }
    if (path.size() < key.size() || !paths::equalsNoCase(path.substr(0, key.size()), key)) {
        return false;
    }
    // A shared prefix is not enough. For the key A\B, the path A\B\C has a backslash at index 3
    // and lies below it, while A\BC has a C there and does not.
    return path.size() == key.size() || path[key.size()] == kKeySeparator;
}

// Makes the lookup key for the name maps in parse. Only A to Z are folded, and the result has to
// agree with paths::equalsNoCase, by which findValue compares the same names.
std::string folded(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Returns a narrower view of the same characters, so the text behind s must outlive the result.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Gives 0 to 15, or -1 for any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads a quoted string at the start of `s`, advancing past its closing quote. nullopt (with the
// reason) for a missing quote or an unknown escape.
std::optional<std::string> readQuoted(std::string_view& s, std::string& why) {
    if (s.empty() || s.front() != '"') {
        why = "a quoted text was expected";
        return std::nullopt;
    }
    std::string out;
    std::size_t i = 1;
    for (;;) {
        if (i >= s.size()) {
            why = "the quoted text has no closing quote";
            return std::nullopt;
        }
        const char c = s[i++];
        // Escaped quotes are consumed in the switch below, so a quote seen here closes the text.
        if (c == '"') {
            break;
        }
        if (c != '\\') {
            out.push_back(c);
            continue;
        }
        if (i >= s.size()) {
            why = "the quoted text ends in a backslash";
            return std::nullopt;
        }
        const char e = s[i++];
        switch (e) {
        case '\\':
        case '"':
            out.push_back(e);
            break;
        case 'r':
            out.push_back('\r');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 'x': {
            // A position past the end counts as a bad digit, so one test covers both cases and
            // nothing is read beyond s.
            const int hi = i < s.size() ? hexDigit(s[i]) : -1;
            const int lo = i + 1 < s.size() ? hexDigit(s[i + 1]) : -1;
            if (hi < 0 || lo < 0) {
                why = "\\x must be followed by two hexadecimal digits";
                return std::nullopt;
            }
            // For \x1F this is 1 * 16 + 15 = 31.
            out.push_back(static_cast<char>(hi * 16 + lo));
            i += 2;
            break;
        }
        default:
            why = std::string("unknown escape \\") + e;
            return std::nullopt;
        }
    }
    // s moves on success only, so that parse can look at what follows the closing quote.
    s.remove_prefix(i);
    return out;
}

// Counterpart of readQuoted, which turns the result back into the same bytes. Bytes from 0x80 up
// go out unchanged.
void writeQuoted(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out.push_back('"');
    for (const char c : text) {
        // Plain char may be signed. Without the cast a byte such as 0xE4 could be negative, pass
        // the test for control bytes and give a bad index into kHex.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\r') {
            out.append("\\r");
        } else if (c == '\n') {
            out.append("\\n");
        } else if (u < 0x20 || u == 0x7F) {
            // Control bytes are escaped so that the file stays a plain line-oriented text.
            out.append("\\x");
            // The high half comes first: 0x1B gives 1 and B, a tab gives 0 and 9.
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// Finds a key that has its own entry. Null is also the answer for a key that is merely implied, so
// callers ask keyExistsIn to tell the cases apart. The pointer holds until hive.keys gains or
// loses an entry.
Key* findKey(HiveData& hive, std::string_view path) {
    for (auto& k : hive.keys) {
        if (paths::equalsNoCase(k.path, path)) {
            return &k;
        }
    }
    return nullptr;
}

Value* findValue(Key& key, std::string_view name) {
    for (auto& v : key.values) {
        if (paths::equalsNoCase(v.name, name)) {
            return &v;
        }
    }
    return nullptr;
}

// A stored key proves that its parents exist: with A\B\C as the sole entry, A and A\B are found
// here although findKey gives null for them.
bool keyExistsIn(const HiveData& hive, std::string_view key) {
    if (key.empty()) {
        return true;
    }
    for (const auto& k : hive.keys) {
        if (isAtOrBelow(k.path, key)) {
            return true;
        }
    }
    return false;
}

// Reads line by line and stops at the first line it cannot take, giving its number in the message.
// Empty text makes an empty hive, as the signature is asked for when the first line is read.
std::optional<HiveData> parse(std::string_view text, const fs::path& file, Error* err) {
    HiveData hive;
    // Points into hive.keys and is set again at each key line, because adding a key may move the
    // entries.
    Key* current = nullptr;
    // The value names of each key, folded, so that a large key parses in linear time.
    std::vector<std::unordered_map<std::string, std::size_t>> names;
    std::unordered_map<std::string, std::size_t>* currentNames = nullptr;
    std::size_t lineNo = 0;
    bool signatureSeen = false;
    auto fail = [&](std::string_view why) {
        setError(err, win::ERROR_INVALID_DATA,
                 describe(file, "line " + std::to_string(lineNo) + ": " + std::string(why)));
        return std::nullopt;
    };
    while (!text.empty()) {
        ++lineNo;
        const auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        // The last line may lack its LF; then all that is left is consumed and the loop ends.
        text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
        // One CR is taken off, so a line ending in CR CR LF still fails the next test.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find('\r') != std::string_view::npos) {
            return fail("a carriage return inside a line");
        }
        line = trimBlanks(line);
        if (!signatureSeen) {
            if (line != kSignature) {
                return fail("the file does not start with " + std::string(kSignature));
            }
            signatureSeen = true;
            continue;
        }
        if (line.empty() || line.front() == kCommentStart) {
            continue;
        }
        if (line.front() == '[') {
            // A lone [ fails here, so the line has at least two characters and size() - 2 cannot
            // wrap around.
            if (line.back() != ']') {
                return fail("a key line must end with ]");
            }
            const std::string_view path = line.substr(1, line.size() - 2);
            // validKeyPath accepts the empty path as the root, but the root has no entry, so []
            // needs its own test.
            if (path.empty() || !validKeyPath(path)) {
                return fail("a key path must be names separated by single backslashes");
            }
            // A path that occurs again continues its first entry, and the spelling met first
            // stays.
            current = findKey(hive, path);
            if (current == nullptr) {
                hive.keys.push_back(Key{std::string(path), {}});
                names.emplace_back();
                current = &hive.keys.back();
            }
            // names and hive.keys grow together, so the distance from the first key is the index
            // in both.
            currentNames = &names[static_cast<std::size_t>(current - hive.keys.data())];
            continue;
        }
        if (current == nullptr) {
            return fail("a value must follow a key line");
        }
        std::string name;
        std::string why;
        // name stays empty for the default value. A quoted empty name means the same value and is
        // written back as @.
        if (line.front() == kDefaultValueName) {
            line.remove_prefix(1);
        } else {
            auto quoted = readQuoted(line, why);
            if (!quoted) {
                return fail(why);
            }
            name = std::move(*quoted);
        }
        line = trimBlanks(line);
        if (line.empty() || line.front() != '=') {
            return fail("= must follow the value's name");
        }
        line = trimBlanks(line.substr(1));
        auto data = readQuoted(line, why);
        if (!data) {
            return fail(why);
        }
        // A comment behind the value is refused as well; it needs a line of its own.
        if (!trimBlanks(line).empty()) {
            return fail("text after the value's closing quote");
        }
        // The second argument is the index that a new value would get. With the names a, b and A,
        // the third finds index 0, so its data replaces that of a and there are still two values.
        // The folded copy is made before name is moved away.
        const auto [at, added] = currentNames->try_emplace(folded(name), current->values.size());
        if (added) {
            current->values.push_back(Value{std::move(name), std::move(*data)});
        } else {
            current->values[at->second].data = std::move(*data);
        }
    }
    return hive;
}

// Builds the complete file text in stored order, with a blank line before each key. An empty hive
// gives the signature line alone.
std::string serialize(const HiveData& hive) {
    std::string out;
    out.append(kSignature).append(kLineEnd);
    for (const auto& k : hive.keys) {
        out.append(kLineEnd);
        out.append("[").append(k.path).append("]").append(kLineEnd);
        for (const auto& v : k.values) {
            if (v.name.empty()) {
                out.push_back(kDefaultValueName);
            } else {
                writeQuoted(out, v.name);
            }
            out.push_back('=');
            writeQuoted(out, v.data);
            out.append(kLineEnd);
        }
    }
    return out;
}

// The hive's content; a missing file is an empty hive. nullopt when the file cannot be read or
// parsed (and then it must not be rewritten either).
std::optional<HiveData> load(const fs::path& file, Error* err) {
    std::error_code ec;
    // The type first: opening a FIFO would wait for a writer, and a hive that is not a regular
    // file is one that cannot be opened (and so is never replaced either).
    const fs::file_status status = fs::status(file, ec);
    // An error from status is not reported here, since readAll then tries the file itself and
    // supplies the reason.
    if (!ec && status.type() != fs::file_type::not_found && !fs::is_regular_file(status)) {
        setError(err, win::ERROR_ACCESS_DENIED, describe(file, "is not a regular file"));
        return std::nullopt;
    }
    auto text = files::readAll(file, ec);
    if (!text) {
        // Treating a missing file as empty lets the first createKey start from nothing, after
        // which store creates the file.
        if (ec == std::errc::no_such_file_or_directory) {
            return HiveData{};
        }
        setError(err, win::errorFromErrno(ec.value()),
                 describe(file, "cannot be read: " + ec.message()));
        return std::nullopt;
    }
    return parse(*text, file, err);
}

bool store(const fs::path& file, const HiveData& hive, Error* err) {
    std::error_code ec;
    // A bare file name has no folder to create.
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            setError(err, win::errorFromErrno(ec.value()),
                     describe(file.parent_path(), "cannot be created: " + ec.message()));
            return false;
        }
    }
    if (!files::atomicWrite(file, serialize(hive), ec)) {
        setError(err, win::errorFromErrno(ec.value()),
                 describe(file, "cannot be written: " + ec.message()));
        return false;
    }
    return true;
}

// Replaces the token once, and only at the very start of the data. With the root /opt/app/ the
// data %INSTALLROOT%/bin becomes /opt/app/bin.
std::string expandInstallRoot(std::string data) {
    if (data.starts_with(kInstallRootToken)) {
        std::string root = folders::installationRoot();
        // Dropping the slash keeps the data's own separator from being doubled. A root of / alone
        // stays, as nothing would be left of it.
        if (root.size() > 1 && root.back() == '/') {
            root.pop_back();
        }
        data.replace(0, kInstallRootToken.size(), root);
    }
    return data;
}

// Runs before load, so a malformed key is reported without touching the file. The empty key passes
// as the root.
bool checkKeyPath(std::string_view key, const fs::path& file, Error* err) {
    if (!validKeyPath(key)) {
        setError(err, win::ERROR_INVALID_PARAMETER,
                 describe(file, "invalid key path \"" + std::string(key) + "\""));
        return false;
    }
    return true;
}

void keyNotFound(std::string_view key, const fs::path& file, Error* err) {
    setError(err, win::ERROR_FILE_NOT_FOUND, describe(file, "no key \"" + std::string(key) + "\""));
}

} // namespace

// Anything other than Machine leads to the user's file.
fs::path hiveFile(Hive hive) {
    if (hive == Hive::Machine) {
        return fs::path(folders::installationRoot()) / "Registry" / "HKLM.reg";
    }
    return fs::path(folders::userConfigFolder()) / "HKCU.reg";
}

// Opens nothing; a broken file shows up at the first call that loads it.
HiveStore::HiveStore(fs::path file, Hive kind) : file_(std::move(file)), kind_(kind) {}

// False stands for a missing key as well as for a failed load; err tells them apart.
bool HiveStore::keyExists(std::string_view key, Error* err) const {
    if (!checkKeyPath(key, file_, err)) {
        return false;
    }
    const auto hive = load(file_, err);
    if (!hive) {
        return false;
    }
    if (!keyExistsIn(*hive, key)) {
        keyNotFound(key, file_, err);
        return false;
    }
    return true;
}

// Searches for the value first and works out the reason on a miss: the key exists without that
// value, or there is no such key. The root holds no values, so an empty key gets the first
// message.
std::optional<std::string> HiveStore::readValue(std::string_view key, std::string_view name,
                                                Error* err) const {
    if (!checkKeyPath(key, file_, err)) {
        return std::nullopt;
    }
    auto hive = load(file_, err);
    if (!hive) {
        return std::nullopt;
    }
    Key* k = findKey(*hive, key);
    Value* v = k != nullptr ? findValue(*k, name) : nullptr;
    if (v == nullptr) {
        if (keyExistsIn(*hive, key)) {
            setError(err, win::ERROR_FILE_NOT_FOUND,
                     describe(file_, "no value \"" + std::string(name) + "\" in key \"" +
                                         std::string(key) + "\""));
        } else {
            keyNotFound(key, file_, err);
        }
        return std::nullopt;
    }
    // The data can be moved out because hive belongs to this call alone. User data comes back as
    // stored, with a token left in place.
    return kind_ == Hive::Machine ? expandInstallRoot(std::move(v->data)) : std::move(v->data);
}

std::optional<std::vector<Value>> HiveStore::values(std::string_view key, Error* err) const {
    if (!checkKeyPath(key, file_, err)) {
        return std::nullopt;
    }
    auto hive = load(file_, err);
    if (!hive) {
        return std::nullopt;
    }
    if (!keyExistsIn(*hive, key)) {
        keyNotFound(key, file_, err);
        return std::nullopt;
    }
    Key* k = findKey(*hive, key);
    // The key is the root or merely implied by a key below it, so it exists with an empty list of
    // values, which is no error.
    if (k == nullptr) {
        return std::vector<Value>{};
    }
    if (kind_ == Hive::Machine) {
        for (auto& v : k->values) {
            v.data = expandInstallRoot(std::move(v.data));
        }
    }
    return std::move(k->values);
}

// Gives the names one level below key, each once, in the order and spelling of their first
// appearance. Implied keys are among them.
std::optional<std::vector<std::string>> HiveStore::subkeys(std::string_view key, Error* err) const {
    if (!checkKeyPath(key, file_, err)) {
        return std::nullopt;
    }
    const auto hive = load(file_, err);
    if (!hive) {
        return std::nullopt;
    }
    if (!keyExistsIn(*hive, key)) {
        keyNotFound(key, file_, err);
        return std::nullopt;
    }
    // Length of the key and its backslash. For A\B it is 4, so A\B\C\D leaves C\D, and the cut at
    // the next backslash gives C. At the root nothing is skipped.
    const std::size_t skip = key.empty() ? 0 : key.size() + 1;
    std::vector<std::string> names;
    for (const auto& k : hive->keys) {
        // The length test leaves out the key itself, whose path is shorter than skip, and keeps
        // the substr below inside the path.
        if (k.path.size() <= skip || !isAtOrBelow(k.path, key)) {
            continue;
        }
        std::string_view rest = std::string_view(k.path).substr(skip);
        rest = rest.substr(0, rest.find(kKeySeparator));
        bool known = false;
        for (const auto& n : names) {
            known = known || paths::equalsNoCase(n, rest);
        }
        if (!known) {
            names.emplace_back(rest);
        }
    }
    return names;
}

// Every change goes the same way: refuse the machine hive, load (a file that cannot be read or
// parsed stops here, so it is never overwritten), change, replace atomically.
namespace {

// change edits the loaded hive and sets changed when the file must be rewritten. When it returns
// false it has set err itself, and nothing is written, whatever it altered in memory. The key it
// works on is well formed but may be empty, so each change decides what the root means.
template <typename Change>
bool modify(const HiveStore& store_, std::string_view key, Error* err, Change change) {
    if (store_.kind() == Hive::Machine) {
        setError(err, win::ERROR_ACCESS_DENIED,
                 describe(store_.file(), "the machine hive is read-only"));
        return false;
    }
    if (!checkKeyPath(key, store_.file(), err)) {
        return false;
    }
    auto hive = load(store_.file(), err);
    if (!hive) {
        return false;
    }
    bool changed = false;
    if (!change(*hive, changed)) {
        return false;
    }
    // Success without a change leaves the file alone and does not create a missing one.
    return !changed || store(store_.file(), *hive, err);
}

} // namespace

// Succeeds without writing for the root and for a key that already has an entry. Missing parents
// get none, as the new path implies them.
bool HiveStore::createKey(std::string_view key, Error* err) const {
    return modify(*this, key, err, [&](HiveData& hive, bool& changed) {
        if (key.empty()) {
            return true;
        }
        // findKey is used rather than keyExistsIn, so an implied key gets its own entry and stays
        // when the last key below it is deleted.
        if (findKey(hive, key) == nullptr) {
            hive.keys.push_back(Key{std::string(key), {}});
            changed = true;
        }
        return true;
    });
}

namespace {

// Sets one value of an existing key in the loaded hive (a new name is appended, an existing one
// keeps its place and its stored spelling).
bool setValueIn(HiveData& hive, const fs::path& file, std::string_view key, std::string_view name,
                std::string_view data, Error* err) {
    // An entry for the root would be written as [], which parse refuses.
    if (key.empty()) {
        setError(err, win::ERROR_INVALID_PARAMETER,
                 describe(file, "values cannot be stored in the hive's root"));
        return false;
    }
    if (!keyExistsIn(hive, key)) {
        keyNotFound(key, file, err);
        return false;
    }
    Key* k = findKey(hive, key);
    if (k == nullptr) {
        // The key exists only as the parent of another key; now it gets its own entry.
        hive.keys.push_back(Key{std::string(key), {}});
        // Taken after push_back, which may move the entries.
        k = &hive.keys.back();
    }
    if (Value* v = findValue(*k, name)) {
        v->data.assign(data);
    } else {
        k->values.push_back(Value{std::string(name), std::string(data)});
    }
    return true;
}

} // namespace

// The key must exist already; createKeyWithValues also makes it. Data equal to the stored data
// still counts as a change and rewrites the file.
bool HiveStore::writeValue(std::string_view key, std::string_view name, std::string_view data,
                           Error* err) const {
    return modify(*this, key, err, [&](HiveData& hive, bool& changed) {
        changed = setValueIn(hive, file_, key, name, data, err);
        return changed;
    });
}

// Does all its work in one load and at most one store, so if a value is refused, neither the key
// nor the values before it reach the file. When a name occurs twice, the later data stays.
bool HiveStore::createKeyWithValues(std::string_view key, const std::vector<Value>& values,
                                    Error* err) const {
    return modify(*this, key, err, [&](HiveData& hive, bool& changed) {
        // The entry has to come first, as setValueIn refuses a key that does not exist.
        if (!key.empty() && findKey(hive, key) == nullptr) {
            hive.keys.push_back(Key{std::string(key), {}});
            changed = true;
        }
        for (const Value& v : values) {
            if (!setValueIn(hive, file_, key, v.name, v.data, err)) {
                return false;
            }
            changed = true;
        }
        return true;
    });
}

// Removes one value and keeps the key, even without any values left. A name that is not there is
// an error.
bool HiveStore::deleteValue(std::string_view key, std::string_view name, Error* err) const {
    return modify(*this, key, err, [&](HiveData& hive, bool& changed) {
        Key* k = findKey(hive, key);
        if (k == nullptr) {
            if (keyExistsIn(hive, key)) {
                setError(err, win::ERROR_FILE_NOT_FOUND,
                         describe(file_, "no value \"" + std::string(name) + "\""));
            } else {
                keyNotFound(key, file_, err);
            }
            return false;
        }
        for (auto it = k->values.begin(); it != k->values.end(); ++it) {
            if (paths::equalsNoCase(it->name, name)) {
                // erase invalidates the iterator, so the loop is left at once; names are distinct,
                // so no second match is missed.
                k->values.erase(it);
                changed = true;
                return true;
            }
        }
        setError(err, win::ERROR_FILE_NOT_FOUND,
                 describe(file_, "no value \"" + std::string(name) + "\""));
        return false;
    });
}

// Deletes the key and all keys below it. Parents without their own entry go too once no stored
// path implies them: if A\B\C is the sole entry, deleting it also ends A and A\B.
bool HiveStore::deleteKey(std::string_view key, Error* err) const {
    return modify(*this, key, err, [&](HiveData& hive, bool& changed) {
        // isAtOrBelow places each path below the empty key, so without this test the whole hive
        // would be emptied.
        if (key.empty()) {
            setError(err, win::ERROR_ACCESS_DENIED,
                     describe(file_, "the hive's root cannot be deleted"));
            return false;
        }
        // erase_if would simply remove nothing, so a missing key has to be noticed here.
        if (!keyExistsIn(hive, key)) {
            keyNotFound(key, file_, err);
            return false;
        }
        std::erase_if(hive.keys, [&](const Key& k) { return isAtOrBelow(k.path, key); });
        changed = true;
        return true;
    });
}

// The free functions build a store on the hive's usual file for a single call and keep nothing
// between calls.
bool keyExists(Hive hive, std::string_view key, Error* err) {
    return HiveStore(hiveFile(hive), hive).keyExists(key, err);
}

std::optional<std::string> readValue(Hive hive, std::string_view key, std::string_view name,
                                     Error* err) {
    return HiveStore(hiveFile(hive), hive).readValue(key, name, err);
}

std::optional<std::vector<Value>> values(Hive hive, std::string_view key, Error* err) {
    return HiveStore(hiveFile(hive), hive).values(key, err);
}

std::optional<std::vector<std::string>> subkeys(Hive hive, std::string_view key, Error* err) {
    return HiveStore(hiveFile(hive), hive).subkeys(key, err);
}

// For Hive::Machine, modify refuses this and the changing calls below before it looks at the key.
bool createKey(Hive hive, std::string_view key, Error* err) {
    return HiveStore(hiveFile(hive), hive).createKey(key, err);
}

bool writeValue(Hive hive, std::string_view key, std::string_view name, std::string_view data,
                Error* err) {
    return HiveStore(hiveFile(hive), hive).writeValue(key, name, data, err);
}

bool createKeyWithValues(Hive hive, std::string_view key, const std::vector<Value>& values,
                         Error* err) {
    return HiveStore(hiveFile(hive), hive).createKeyWithValues(key, values, err);
}

bool deleteValue(Hive hive, std::string_view key, std::string_view name, Error* err) {
    return HiveStore(hiveFile(hive), hive).deleteValue(key, name, err);
}

bool deleteKey(Hive hive, std::string_view key, Error* err) {
    return HiveStore(hiveFile(hive), hive).deleteKey(key, err);
}

} // namespace tav::registry

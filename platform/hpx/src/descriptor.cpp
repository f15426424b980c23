/*
 * Turns INI text into a flat list of section, key and value entries and answers queries by
 * scanning that list. load() reads a file and hands its bytes to parse(), which gives either a
 * complete Descriptor or none. text() does the lookup that has() and number() build on. Because
 * parse() keeps one entry per section and key, a scan may stop at its first match.
 */
#include "hpx/descriptor.h"

#include "platform/files.h"
#include "platform/lasterror.h"
#include "platform/paths.h"

#include <charconv>

namespace tav::hpx {

namespace {

std::string_view trim(std::string_view s) {
    // The '\r' matters for files with CRLF line ends, since parse() splits at '\n' only. The
    // result is a view into the caller's text, not a copy.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    // from_chars accepts a leading '-' but no '+', so the plus is cut by hand. Without the check
    // that follows, "+-5" would pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" yields 12 with `end` before
    // the 'x' and is refused here. "3000000000" sets `ec` because it exceeds int32.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Descriptor> Descriptor::parse(std::string_view text, std::string* error) {
    const auto fail = [&](std::size_t line, const char* why) -> std::optional<Descriptor> {
        if (error != nullptr) {
            *error = "line " + std::to_string(line) + ": " + why;
        }
        return std::nullopt;
    };
    if (text.size() > kMaxBytes) {
        return fail(0, "the file is too long");
    }
    // A UTF-8 byte order mark, as editors on other systems write it.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    Descriptor result;
    std::string section;
    std::size_t lineNo = 0;
    while (!text.empty() || lineNo == 0) {
        ++lineNo;
        const std::size_t nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // A last line without '\n' must empty the text explicitly: npos + 1 wraps to 0, so substr
        // would return the same text again and the loop would not end.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        // Tested before comments are skipped, so a NUL inside a comment line damages the text too.
        if (line.find('\0') != std::string_view::npos) {
            return fail(lineNo, "NUL character");
        }
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // The size test refuses "[]"; "[ ]" passes it and is caught below, once the blanks are
            // cut.
            if (line.back() != ']' || line.size() < 3) {
                return fail(lineNo, "a section line must read [Name]");
            }
            section = std::string(trim(line.substr(1, line.size() - 2)));
            if (section.empty()) {
                return fail(lineNo, "empty section name");
            }
            continue;
        }
        // The first '=' splits the line, so "Path=a=b" gives the key "Path" and the value "a=b". A
        // ';' after the key likewise stays part of the value.
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            return fail(lineNo, "expected Key=Value");
        }
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) {
            return fail(lineNo, "empty key name");
        }
        if (section.empty()) {
            return fail(lineNo, "a key before the first section");
        }
        const std::string_view value = trim(line.substr(eq + 1));
        bool replaced = false;
        // The search covers all earlier entries, so a section that appears twice is merged. A
        // replaced entry keeps its place and the first spelling of its names.
        for (Entry& e : result.entries_) {
            if (paths::equalsNoCase(e.section, section) && paths::equalsNoCase(e.key, key)) {
                e.value = std::string(value);
                replaced = true;
                break;
            }
        }
        if (!replaced) {
            result.entries_.push_back({section, std::string(key), std::string(value)});
        }
    }
    return result;
}

std::optional<Descriptor> Descriptor::load(const std::filesystem::path& file,
                                           std::uint32_t* winError, std::string* error) {
    std::error_code ec;
    const auto bytes = files::readAll(file, ec, kMaxBytes + 1);
    if (!bytes) {
        if (winError != nullptr) {
            *winError =
                ec.value() == EFBIG ? win::ERROR_INVALID_DATA : win::errorFromErrno(ec.value());
        }
        if (error != nullptr) {
            *error = file.string() + ": " + ec.message();
        }
        return std::nullopt;
    }
    // The reason goes into a local string first so that the file name can be put before it.
    std::string why;
    auto parsed = parse(*bytes, &why);
    if (!parsed) {
        if (winError != nullptr) {
            *winError = win::ERROR_INVALID_DATA;
        }
        if (error != nullptr) {
            *error = file.string() + ": " + why;
        }
    }
    return parsed;
}

std::optional<std::string> Descriptor::text(std::string_view section, std::string_view key) const {
    for (const Entry& e : entries_) {
        if (paths::equalsNoCase(e.section, section) && paths::equalsNoCase(e.key, key)) {
            return e.value;
        }
    }
    return std::nullopt;
}

bool Descriptor::has(std::string_view section, std::string_view key) const {
    const auto value = text(section, key);
    return value && !value->empty();
}

std::optional<std::int32_t> Descriptor::number(std::string_view section, std::string_view key,
                                               std::int32_t fallback, std::int32_t min,
                                               std::int32_t max) const {
    const auto value = text(section, key);
    // An empty value counts as missing here, and the fallback is returned without a range check.
    // With fallback 10 and range 1 to 100, "Steps=" gives 10, "Steps=20" gives 20 and "Steps=0"
    // gives nullopt.
    if (!value || value->empty()) {
        return fallback;
    }
    const auto n = parseDecimal(*value);
    if (!n || *n < min || *n > max) {
        return std::nullopt;
    }
    return n;
}

} // namespace tav::hpx

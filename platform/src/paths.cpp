/*
 * Handles names and paths as text and finds folder entries without regard to case. findInFolder
 * accepts only a bare name, tries it exactly, then walks listFolder's sorted names with
 * equalsNoCase.
 */
#include "platform/paths.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace tav::paths {
namespace {

// Folds ASCII letters only; bytes of other UTF-8 characters must match exactly.
char fold(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool kindMatches(const fs::directory_entry& e, EntryKind kind) {
    std::error_code ec;
    switch (kind) {
    case EntryKind::Files:
        return e.is_regular_file(ec);
    case EntryKind::Folders:
        return e.is_directory(ec);
    case EntryKind::Any:
        return true;
    }
    return false;
}

} // namespace

std::string_view lastComponent(std::string_view path) noexcept {
    const auto pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

bool isBareName(std::string_view name) noexcept {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    // The length 3 is given because the zero byte would otherwise end the literal.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// "a\b/c.txt" gives "c.txt"; "a/" has an empty last part and gives nullopt.
std::optional<std::string> safeName(std::string_view fromData) {
    const auto last = lastComponent(fromData);
    if (!isBareName(last)) {
        return std::nullopt;
    }
    return std::string(last);
}

// Leaves one slash between the parts: "/a//" and "/b" give "/a/b", "/" and "b" give "/b". An empty
// folder adds none, so the result is relative.
std::string join(std::string_view folder, std::string_view name) {
    std::string out(folder);
    while (!out.empty() && out.back() == '/' && out.size() > 1) {
        out.pop_back();
    }
    while (!name.empty() && name.front() == '/') {
        name.remove_prefix(1);
    }
    if (!out.empty() && out.back() != '/') {
        out.push_back('/');
    }
    out.append(name);
    return out;
}

std::string withTrailingSlash(std::string_view folder) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') {
        out.push_back('/');
    }
    return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

// Compares as unsigned bytes, so non-ASCII bytes sort after ASCII. On a common start the shorter
// comes first: "ab" against "ABC" gives -1.
int compareNoCase(std::string_view a, std::string_view b) noexcept {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(fold(a[i]));
        const auto cb = static_cast<unsigned char>(fold(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An unreadable folder gives an empty list, and an error on the way ends it early.
std::vector<std::string> listFolder(const fs::path& folder, EntryKind kind) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return names;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            break;
        }
        if (kindMatches(*it, kind)) {
            names.push_back(it->path().filename().string());
        }
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = compareNoCase(a, b);
        // Names equal but for case are ordered by their bytes, so "A" comes before "a" and
        // findInFolder's pick does not depend on directory order.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

std::optional<fs::path> findInFolder(const fs::path& folder, std::string_view name,
                                     EntryKind kind) {
    if (!isBareName(name)) {
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path exact = folder / std::string(name);
    const fs::directory_entry entry(exact, ec);
    if (!ec && entry.exists(ec) && kindMatches(entry, kind)) {
        return exact;
    }
    for (const auto& candidate : listFolder(folder, kind)) {
        if (equalsNoCase(candidate, name)) {
            return folder / candidate;
        }
    }
    return std::nullopt;
}

} // namespace tav::paths

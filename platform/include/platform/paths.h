// Path helpers for names that come from data files, project files and archives: such a name
// never steers a path (it is cut to its last component and checked before it meets a folder),
// and lookups give the same "first match" on every machine.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::paths {

// The text after the last '/' or '\'; the whole text when it holds neither.
std::string_view lastComponent(std::string_view path) noexcept;

// True for a plain file name: not empty, not "." or "..", no '/', '\' or NUL.
bool isBareName(std::string_view name) noexcept;

// The last component of a name read from outside input, when it is a bare name; nullopt otherwise.
std::optional<std::string> safeName(std::string_view fromData);

// `folder` and `name` joined with exactly one '/'.
std::string join(std::string_view folder, std::string_view name);

// `folder` with one trailing '/' (an empty folder stays empty).
std::string withTrailingSlash(std::string_view folder);

// ASCII case folding, for names compared without regard to case.
bool equalsNoCase(std::string_view a, std::string_view b) noexcept;
int compareNoCase(std::string_view a, std::string_view b) noexcept;

enum class EntryKind { Files, Folders, Any };

// The names in `folder` of the given kind, sorted without regard to case (ties by bytes);
// empty when the folder cannot be read. Symbolic links count as what they point to.
std::vector<std::string> listFolder(const std::filesystem::path& folder,
                                    EntryKind kind = EntryKind::Files);

// The entry of `folder` named `name`: the exact name when it exists, else the first entry of the
// sorted listing equal to it without regard to case; nullopt when `name` is not a bare name or
// nothing matches.
std::optional<std::filesystem::path> findInFolder(const std::filesystem::path& folder,
                                                  std::string_view name,
                                                  EntryKind kind = EntryKind::Any);

} // namespace tav::paths

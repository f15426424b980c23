// The project temp folder TavoraTemp/: where a project is unpacked while it is open and where a
// save assembles its files. It lies inside the user's private temporary folder
// (tav::folders::privateTempFolder), so no other user can place files or links in it.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tav::editor {

// The folder's path with a trailing '/'; nullopt (with the reason in `error`) when the private
// temporary folder is refused. The folder itself need not exist.
std::optional<QString> ProjectTempFolder(QString* error = nullptr);

// Creates the folder (mode 0700) when it is missing. False (with the reason) when the private
// folder is refused, or when what stands at the path is not a folder of ours (a link, a file).
bool CreateProjectTempFolder(QString* error = nullptr);

// Deletes the regular files directly inside the folder; links, folders and anything else are
// left alone and no link is followed. 0 when every regular file is gone (also when the folder
// does not exist), 1 when the folder is refused or a file could not be deleted.
std::int32_t EmptyTempFolder(QString* error = nullptr);

} // namespace tav::editor

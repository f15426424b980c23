// What the open and the save share: the texts they show, the file lookups in the temp folder
// and the library, and the project record's reset.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace tav::project {

inline constexpr std::int32_t kTextTitleMain = 6001;
inline constexpr std::int32_t kTextTitleMessage = 6002;

// The file named `name` (a bare name after cutting) in `folder`: the exact name, else the first
// match without regard to case; "" when there is none or the name is no plain file name.
QString FindInFolder(const QString& folder, const QString& name);

// `folder` and `name` joined with one "/".
QString JoinPath(const QString& folder, const QString& name);

// The project temp folder with a trailing "/", created when missing; nullopt (with the reason)
// when it is refused.
std::optional<QString> PreparedTempFolder(QString* error);

// Resets the project record as closing does: notes, device interface mode 1, link interfaces,
// device, target system, the open, compiled and built-in-unit flags and the paths and name.
void ResetProjectRecord();

// The user's DefaultProjectPath, and storing a chosen file's folder there unless the option
// FixProjectFolder is on.
QString DefaultProjectFolder();
void RememberProjectFolder(const QString& chosenFile);

// A message box with the error icon; a Help button opens the application's help file at the
// topic when `helpContext` is not 0.
void ShowError(QWidget* owner, std::int32_t titleText, const QString& text,
               std::int32_t helpContext = 0);

} // namespace tav::project

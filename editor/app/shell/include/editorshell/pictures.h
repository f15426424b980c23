// The pictures of the main window's commands and status panels, drawn in code so that the editor
// needs no picture files of the desktop.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tav::editor {

// The picture of a command (by command key); a null icon for commands shown without one.
QIcon CommandPicture(const QString& commandKey);

// A status panel picture by its key ("Targetsystem Connected 16x16 16 TrueColor",
// "Targetsystem Not Connected 16x16 TrueColor"); a null pixmap for any other key.
QPixmap StatusPicture(const QString& pictureKey);

// A command picture by its key ("Edit Locked On 16x16 TrueColor", "Edit Locked Off 16x16
// TrueColor") or a status panel picture; a null icon for any other key.
QIcon PictureByKey(const QString& pictureKey);

inline constexpr const char* kPictureLockedOn = "Edit Locked On 16x16 TrueColor";
inline constexpr const char* kPictureLockedOff = "Edit Locked Off 16x16 TrueColor";
inline constexpr const char* kPictureConnected = "Targetsystem Connected 16x16 16 TrueColor";
inline constexpr const char* kPictureNotConnected = "Targetsystem Not Connected 16x16 TrueColor";

} // namespace tav::editor

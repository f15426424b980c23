// Small helpers the project files share: Windows-1252 text, bare names from outside input, the
// language texts and the message boxes the open and save show.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace tav::project {

// Windows-1252 bytes of a text; characters without a byte become "?".
QByteArray ToAnsi(const QString& text);
QString FromAnsi(QByteArrayView bytes);

// The last component of a name read from a project (cut at "/" and "\"), when it is a plain
// file name; nullopt for "", ".", "..", NUL or a control character.
std::optional<QString> BareName(const QString& fromData);

// The local file name of a path (as the file system takes it).
QByteArray LocalName(const QString& path);

// The language text of that number.
QString Text(std::int32_t id);

} // namespace tav::project

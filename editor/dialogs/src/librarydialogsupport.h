// Shared pieces of the library dialogs (add hardware, import target system): the white heading
// band, a file group with its read-only path box and "..." button, and texts by number.
#pragma once

#include <QString>

#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tav::editordialogs::librarydialogs {

QString Caption(std::int32_t id);
QString Text(std::int32_t id);

// A white band with a bold heading and a text below.
QWidget* HeadingBand(QWidget* parent, std::int32_t heading, std::int32_t text);

// A group with two label lines, a read-only path box and a "..." button.
struct FileGroup {
    QGroupBox* frame = nullptr;
    QLabel* label1 = nullptr;
    QLabel* label2 = nullptr;
    QLineEdit* path = nullptr;
    QPushButton* browse = nullptr;
};
FileGroup MakeFileGroup(QWidget* parent, std::int32_t caption, const QString& label1,
                        const QString& label2, const char* pathName, const char* buttonName);

// The OK, Cancel and Help buttons in a row at the right, added to `layout`.
struct ButtonRow {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
};
ButtonRow AddButtonRow(QWidget* parent, QVBoxLayout* layout);

} // namespace tav::editordialogs::librarydialogs

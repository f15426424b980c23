/*
 * Builds the widgets that the library dialogs share and hands them back as plain pointers or small
 * structs of pointers. The widgets get a Qt parent when they are created, so the structs own
 * nothing and must not be used once that parent is gone. Labels and buttons built from a number
 * carry an "@" caption, while Text fetches the string at once. No signal is connected here, so the
 * returned buttons do nothing until the caller connects them.
 */
#include "librarydialogsupport.h"

#include <model/clslanguage.h>

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav::editordialogs::librarydialogs {

// Only formats the number, so 100 becomes "@100"; no language lookup happens here.
QString Caption(std::int32_t id) {
    return QStringLiteral("@%1").arg(id);
}

QString Text(std::int32_t id) {
    return model::clsLanguage().LoadLanguageStringX(id);
}

QWidget* HeadingBand(QWidget* parent, std::int32_t heading, std::int32_t text) {
    auto* band = new QWidget(parent);
    // A plain child widget does not paint its own background by default, so without this the white
    // set below would not show.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    // Set together with the white, so the text stays readable when the desktop palette uses light
    // text.
    palette.setColor(QPalette::WindowText, Qt::black);
    band->setPalette(palette);
    auto* layout = new QVBoxLayout(band);
    auto* title = new QLabel(Caption(heading), band);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* line = new QLabel(Caption(text), band);
    line->setWordWrap(true);
    line->setIndent(12);
    layout->addWidget(title);
    layout->addWidget(line);
    return band;
}

// The group caption is a number, but both labels arrive as finished strings and are shown
// unchanged.
FileGroup MakeFileGroup(QWidget* parent, std::int32_t caption, const QString& label1,
                        const QString& label2, const char* pathName, const char* buttonName) {
    FileGroup group;
    group.frame = new QGroupBox(Caption(caption), parent);
    auto* layout = new QGridLayout(group.frame);
    group.label1 = new QLabel(label1, group.frame);
    group.label2 = new QLabel(label2, group.frame);
    group.label2->setWordWrap(true);
    group.path = new QLineEdit(group.frame);
    group.path->setObjectName(QLatin1String(pathName));
    group.path->setReadOnly(true);
    group.path->setMinimumWidth(360);
    group.browse = new QPushButton(QStringLiteral("..."), group.frame);
    group.browse->setObjectName(QLatin1String(buttonName));
    group.browse->setFixedWidth(32);
    layout->addWidget(group.label1, 0, 0, 1, 2);
    layout->addWidget(group.label2, 1, 0, 1, 2);
    layout->addWidget(group.path, 2, 0);
    layout->addWidget(group.browse, 2, 1);
    // Column 0 takes the spare width, so the path box grows while the button keeps its 32 pixels.
    layout->setColumnStretch(0, 1);
    return group;
}

ButtonRow AddButtonRow(QWidget* parent, QVBoxLayout* layout) {
    ButtonRow row;
    row.ok = new QPushButton(Caption(100), parent);
    row.ok->setObjectName(QStringLiteral("cmdOK"));
    row.ok->setDefault(true);
    row.cancel = new QPushButton(Caption(101), parent);
    row.cancel->setObjectName(QStringLiteral("cmdCancel"));
    row.help = new QPushButton(Caption(103), parent);
    row.help->setObjectName(QStringLiteral("cmdHelp"));
    // Created without a parent; addLayout below passes its ownership to the given layout.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->addStretch(1);
    buttons->addWidget(row.ok);
    buttons->addWidget(row.cancel);
    buttons->addWidget(row.help);
    layout->addLayout(buttons);
    return row;
}

} // namespace tav::editordialogs::librarydialogs

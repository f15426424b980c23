// The loader's command line: "lytloader [/b] [/c] [<file>]", scanned as the panel's program
// scans it. Options are the two characters at the scan position ("/?", "/h", "/b", "/c", lower
// case only); after one the scan skips two characters and then every white-space character. The
// first text that is not an option starts the file path, which is the whole rest of the line,
// quotes and trailing blanks kept.
#pragma once

#include <QString>
#include <QStringList>

namespace tav::loader {

struct CommandLine {
    bool usage = false;          // "/?" or "/h": show the usage text, nothing else
    bool batch = false;          // "/b"
    bool cancelDisabled = false; // "/c"
    QString path;                // "" when none
};

CommandLine parseCommandLine(const QString& line);

// The device's one command line from the program's arguments (without the program's name):
// joined with single blanks, so that the one argument the device passes arrives unchanged.
QString joinArguments(const QStringList& arguments);

} // namespace tav::loader

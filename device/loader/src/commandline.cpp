/*
 * Turns the command line into a CommandLine in one pass from left to right: "/b /c x" matches
 * options at positions 0 and 3, and the path starts at 6.
 */
#include "commandline.h"

namespace tav::loader {

CommandLine parseCommandLine(const QString& line) {
    CommandLine result;
    qsizetype pos = 0;
    while (pos < line.size()) {
        const QStringView option = QStringView(line).mid(pos, 2);
        if (option == u"/?" || option == u"/h") {
            // A fresh result, so options already read before the usage request are dropped.
            CommandLine usage;
            usage.usage = true;
            return usage;
        }
        if (option == u"/b") {
            result.batch = true;
        } else if (option == u"/c") {
            result.cancelDisabled = true;
        } else {
            result.path = line.mid(pos);
            break;
        }
        pos += 2;
        while (pos < line.size() && line[pos].isSpace()) {
            ++pos;
        }
    }
    return result;
}

QString joinArguments(const QStringList& arguments) {
    return arguments.join(u' ');
}

} // namespace tav::loader

/*
 * Looks up the program's texts by number and fills in their placeholders. Callers usually chain
 * the two steps: loaderText fetches a format such as a time text, and formatText puts the numbers
 * in. Neither step reports an error: an unknown number gives an empty text, and a placeholder
 * without an argument gives nothing. The table is constant and nothing else is shared, so the
 * order of calls does not matter.
 */
#include "loadertexts.h"

#include <array>
#include <utility>

namespace tav::loader {
namespace {

// The array takes its size from the entries, so a text is added by adding a line. A text that goes
// through formatText must have as many placeholders, in the same order, as its callers pass
// arguments.
constexpr auto kTexts = std::to_array<std::pair<int, const char*>>({
    {1016, "You must restart your system before the new key configuration will take effect.\n\n"
           "Do you want to restart now?"},
    {1017, "Key Configuration Files (*.lyt)|*.lyt|All Files (*.*)|*.*||"},
    {1034, "The handle is invalid."},
    {1052, "Cannot restart system."},
    {1060, "The parameter is incorrect."},
    {1061, "The request could not be performed because of an I/O device error."},
    {1062, "Not enough storage is available to process this command."},
    {1063, "Error: "},
    {1065, "The system cannot find the file specified."},
    {1069, "This operation returned because the timeout period expired."},
    {1070, "The request is not supported."},
    {1074, "The device is not ready for use."},
    {1078, "The data is invalid."},
    {1079, "The data area passed to a system call is too small."},
    {1080, "A device attached to the system is not functioning."},
    {1081, "Data error (cyclic redundancy check)."},
    {1082, "Incorrect function."},
    {1083, "Access is denied."},
    {1087, "The operation was canceled by the user."},
    {1088, "Download"},
    {1089, "Upload"},
    {1090, "LYT Loader loads a key configuration created with Orvel Tavora via HPX to or from the "
           "device.\n\nCall \"lytloader [/b] [/c] [<file>]\" to load a LYT file automatically to "
           "the device. Only the transfer dialog is shown then.\n\n/b stands for \"batch\" mode: "
           "the transfer dialog is closed automatically after successful download and no system "
           "restart is performed. The cancel of the transfer can be disabled with /c.\n\nOn VD30 "
           "and TX14 you must restart the system after the download, if QNTR VK9 version 1.21 or "
           "lower is installed."},
    {1091, "Thread cannot be started."},
    {1092, "You must restart the system to take over the new key configuration."},
    {1098, "Close"},
    {1099, "Download aborted"},
    {1100, "Upload aborted"},
    {1113, "Remaining time: %u hours %u min. %u sec."},
    {1114, "Remaining time: %u min. %u sec."},
    {1115, "Remaining time: %u sec."},
    {1123, "The download may pause during erase of the Flash memory. Do NOT switch off the PC!"},
    {1124, "Required time: %u hours %u min. %u sec."},
    {1125, "Required time: %u min. %u sec."},
    {1126, "Required time: %u sec."},
    {1127, "The upload may pause during some Flash memory operations. Please wait!"},
    {1128, "Download finished"},
    {1130, "Upload finished"},
    {1135, "Timer cannot be started."},
    {1147, "The device does not recognize the command."},
    {1148, "The requested resource is in use."},
    {1149, "The device is not ready."},
    {1150, "The supplied user buffer is not valid for the requested operation."},
    {1151, "The process cannot access the file because another process has locked a portion of "
           "the file."},
    {1152, "Two revision levels are incompatible."},
    {1153, "Element or data not found."},
    {1154, "A function is not supported on this system"},
    {1155, "The device is not connected."},
    {1156, "The specified network resource or device is no longer available."},
});

} // namespace

// Searches from the front, so the first entry would win if a number occurred twice; the order of
// the table is not relied on.
QString loaderText(int number) {
    for (const auto& [n, text] : kTexts) {
        if (n == number) {
            return QString::fromUtf8(text);
        }
    }
    return {};
}

// Walks the format once, with a separate position in each argument list, so numbers and texts may
// be mixed freely. "%u%% - %s" with 42 and "Download" gives "42% - Download". Inserted text is not
// scanned again: a "%u" inside an argument stays as it is.
QString formatText(const QString& format, std::initializer_list<unsigned> numbers,
                   std::initializer_list<QString> texts) {
    QString out;
    auto number = numbers.begin();
    auto text = texts.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A "%" at the very end has no character after it to read, so it is copied like ordinary
        // text.
        if (c != u'%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        // Takes the second character too, so the loop goes on behind the pair: "%%u" gives "%u"
        // and uses up no number.
        const QChar kind = format[++i];
        if (kind == u'%') {
            out += u'%';
        } else if (kind == u'u') {
            // The check must come before the iterator is read: "%u of %u" with the single number 5
            // gives "5 of ". Surplus arguments are ignored.
            if (number != numbers.end()) {
                out += QString::number(*number++);
            }
        } else if (kind == u's') {
            if (text != texts.end()) {
                out += *text++;
            }
        } else {
            // Unknown pairs such as "%d" are kept whole.
            out += c;
            out += kind;
        }
    }
    return out;
}

} // namespace tav::loader

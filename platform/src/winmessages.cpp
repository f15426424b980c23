/*
 * Finds the English or German text for a numeric system error code in a fixed table built into the
 * program. systemMessageText goes through kMessages from the top until a row has the code, then
 * picks one of its two texts by the language asked for. A code without a row gives a null pointer,
 * so callers need their own wording for that case. Nothing is allocated or changed, and the texts
 * live as long as the program.
 */
#include "platform/winmessages.h"

#include <array>

namespace tav::win {
namespace {

// Pairs a code with its text in both languages. The pointers refer to string literals, so a row
// owns nothing. Both must be set, because the lookup hands them out without a test.
struct Message {
    std::uint32_t code;
    const char* english;
    const char* german;
};

// The number of rows is deduced from the list, so a new row needs no count to be adjusted. The
// rows stand in ascending order of code, though the search does not rely on it. A second row for
// the same code would never be reached. The German texts contain umlauts, so their bytes depend on
// the character set used for compiling.
constexpr std::array kMessages{
    Message{0, "The operation completed successfully.", "Der Vorgang wurde erfolgreich beendet."},
    Message{2, "The system cannot find the file specified.",
            "Das System kann die angegebene Datei nicht finden."},
    Message{3, "The system cannot find the path specified.",
            "Das System kann den angegebenen Pfad nicht finden."},
    Message{4, "The system cannot open the file.", "Das System kann die Datei nicht öffnen."},
    Message{5, "Access is denied.", "Zugriff verweigert"},
    Message{6, "The handle is invalid.", "Das Handle ist ungültig."},
    Message{8, "Not enough memory resources are available to process this command.",
            "Nicht genügend Speicher verfügbar, um diesen Befehl zu verarbeiten."},
    Message{13, "The data is invalid.", "Die Daten sind unzulässig."},
    Message{14, "Not enough memory resources are available to complete this operation.",
            "Nicht genügend Speicher verfügbar, um diesen Vorgang abzuschließen."},
    Message{19, "The media is write protected.", "Das Medium ist schreibgeschützt."},
    Message{23, "Data error (cyclic redundancy check).", "Datenfehler (CRC-Prüfung)."},
    Message{29, "The system cannot write to the specified device.",
            "Das System kann nicht auf das angegebene Gerät schreiben."},
    Message{30, "The system cannot read from the specified device.",
            "Das System kann nicht von dem angegebenen Gerät lesen."},
    Message{31, "A device attached to the system is not functioning.",
            "Ein an das System angeschlossenes Gerät funktioniert nicht."},
    Message{32, "The process cannot access the file because it is being used by another process.",
            "Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess "
            "verwendet wird."},
    Message{38, "Reached the end of the file.", "Das Ende der Datei wurde erreicht."},
    Message{50, "The request is not supported.", "Die Anforderung wird nicht unterstützt."},
    Message{80, "The file exists.", "Die Datei ist vorhanden."},
    Message{87, "The parameter is incorrect.", "Falscher Parameter."},
    Message{111, "The file name is too long.", "Der Dateiname ist zu lang."},
    Message{112, "There is not enough space on the disk.",
            "Nicht genügend Speicherplatz auf dem Datenträger."},
    Message{122, "The data area passed to a system call is too small.",
            "Der an einen Systemaufruf übergebene Datenbereich ist zu klein."},
    Message{123, "The filename, directory name, or volume label syntax is incorrect.",
            "Die Syntax für den Dateinamen, Verzeichnisnamen oder die Datenträgerbezeichnung "
            "ist falsch."},
    Message{126, "The specified module could not be found.",
            "Das angegebene Modul wurde nicht gefunden."},
    Message{127, "The specified procedure could not be found.",
            "Die angegebene Prozedur wurde nicht gefunden."},
    Message{145, "The directory is not empty.", "Das Verzeichnis ist nicht leer."},
    Message{183, "Cannot create a file when that file already exists.",
            "Eine Datei kann nicht erstellt werden, wenn sie bereits vorhanden ist."},
    Message{206, "The filename or extension is too long.",
            "Der Dateiname oder die Erweiterung ist zu lang."},
    Message{223, "The file size exceeds the limit allowed and cannot be saved.",
            "Die Dateigröße überschreitet die zulässige Grenze und kann nicht gespeichert "
            "werden."},
    Message{1113, "No mapping for the Unicode character exists in the target multi-byte code page.",
            "Für das Unicode-Zeichen ist keine Zuordnung in der Mehrbyte-Zielcodepage "
            "vorhanden."},
    Message{1167, "The device is not connected.", "Das Gerät ist nicht angeschlossen."},
    Message{1168, "Element not found.", "Element nicht gefunden."},
    Message{1223, "The operation was canceled by the user.",
            "Der Vorgang wurde vom Benutzer abgebrochen."},
    Message{4319, "The device is not ready for use.", "Das Gerät ist nicht bereit."},
};

} // namespace

// The caller must test the result for null and must not free it. Code 5 in German gives "Zugriff
// verweigert" without a full stop, so the end of a text cannot be counted on when it is joined to
// others.
const char* systemMessageText(std::uint32_t code, MessageLanguage language) noexcept {
    for (const Message& m : kMessages) {
        // Code 0 has a row too, so success yields a text and not null.
        if (m.code == code) {
            // Any language other than German gets the English text.
            return language == MessageLanguage::German ? m.german : m.english;
        }
    }
    // Code 1, for example, has no row, so the search passes the whole table and ends here.
    return nullptr;
}

} // namespace tav::win

/*
 * Keeps the texts shown to the user in English and German, in three constant tables, and finds
 * them by number. A caller takes a table from one of the accessors at the end, asks it for a
 * number in a given language, and passes the result through formatText if it holds places such as
 * %1. The lookup does not consult the system locale itself; systemLanguage answers that question
 * separately, so tests and callers can ask for either language.
 */
#include "shellext/texts.h"

#include <QLocale>
#include <QStringList>

#include <array>

namespace tav::shellext {

// Only the language of the system locale counts, not the country, so Austrian German also gives
// German. Every other language falls back to English.
Language systemLanguage() {
    return QLocale::system().language() == QLocale::German ? Language::German : Language::English;
}

// The literals are decoded as UTF-8, so umlauts come out right only while the compiler stores
// narrow strings in that encoding.
QString Bilingual::in(Language language) const {
    return QString::fromUtf8(language == Language::German ? german : english);
}

// Searches from the front, so the entries need no order, but with a duplicate number the first one
// would win. An unknown number gives a null string and no error; use contains() to tell that from
// an entry whose text is empty.
QString TextTable::text(int number, Language language) const {
    for (const TextEntry& e : entries_) {
        if (e.number == number) {
            return e.text.in(language);
        }
    }
    return {};
}

bool TextTable::contains(int number) const {
    for (const TextEntry& e : entries_) {
        if (e.number == number) {
            return true;
        }
    }
    return false;
}

QString formatText(const QString& text, const QStringList& arguments) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bounds check lets a percent sign at the very end through as plain text. Just one
        // digit is read, so "%10" means argument 1 followed by a "0".
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1].isDigit()) {
            const int n = text[i + 1].digitValue();
            // A place without an argument, such as %0, or %3 with two arguments, stays in the
            // output as written.
            if (n >= 1 && n <= arguments.size()) {
                out += arguments[n - 1];
                // Skips the digit; the loop's own increment then moves past the place.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

namespace {

// The array size is deduced, so an entry can be added without changing a count. The ampersand in
// 1000 marks the keyboard mnemonic of a menu item, so it has to stay directly before the chosen
// letter.
constexpr std::array kMenuTexts{
    TextEntry{1000, {"&Download to Hpx Device...", "&Download auf Hpx Device..."}},
    TextEntry{1001,
              {"Downloads key configuration to the Orvel Hpx Device.",
               "Download der Tastenkonfiguration zum Orvel Hpx Device."}},
    TextEntry{57345,
              {"Cannot download file.", "Download der Datei kann nicht durchgeführt werden."}},
    TextEntry{57346, {"Download aborted", "Download abgebrochen"}},
    TextEntry{57347, {"Download finished", "Download abgeschlossen"}},
    TextEntry{57348, {"Close", "Schließen"}},
    TextEntry{57349, {"Download", "Download"}},
};

// Places are numbered in the form formatText replaces. Both languages of an entry must use the
// same numbers, since the caller passes one argument list whatever the language: 2000 and 2011
// take a file name and then a reason, 2005 takes a limit.
constexpr std::array kPropTexts{
    TextEntry{1002, {"Fail", "Fehler"}},
    TextEntry{1003, {"Shift", "Shift"}},
    TextEntry{1004, {"Toggle", "Toggle"}},
    TextEntry{1005, {"One-shot", "One-shot"}},
    TextEntry{1006, {"(unknown)", "(unbekannt)"}},
    TextEntry{2000, {"Open of %1 failed.\n%2", "Die Datei %1 kann nicht geöffnet werden.\n%2"}},
    TextEntry{2001,
              {"Cannot get key configuration version.\n%1",
               "Die Version der Tastenkonfiguration kann nicht gelesen werden.\n%1"}},
    TextEntry{2002,
              {"Enter two characters for each part of the version of the Key configuration.",
               "Geben Sie jeweils zwei Zeichen für die Version der Tastenkonfiguration an."}},
    TextEntry{2003,
              {"Cannot modify key configuration version.\n%1",
               "Die Version der Tastenkonfiguration kann nicht geändert werden.\n%1"}},
    TextEntry{2004,
              {"Cannot get user info.\n%1", "Die Anwenderinfo kann nicht gelesen werden.\n%1"}},
    TextEntry{2005,
              {"User info must be shorter than %1 characters.",
               "Die Anwenderinfo muss kürzer als %1 Zeichen sein."}},
    TextEntry{2006,
              {"Cannot modify user info.\n%1", "Die Anwenderinfo kann nicht geändert werden.\n%1"}},
    TextEntry{2007, {"Cannot get lock time.\n%1", "Die Sperrzeit kann nicht gelesen werden.\n%1"}},
    TextEntry{2008,
              {"Specify a lock time in the range of 0 to 65535 ms.",
               "Geben Sie eine Sperrzeit im Bereich von 0 bis 65535 ms an."}},
    // The line break before the system's message, as in the German text.
    TextEntry{2009,
              {"Cannot modify lock time.\n%1", "Die Sperrzeit kann nicht geändert werden.\n%1"}},
    // A key configuration file holds its texts in Windows-1252; nothing is stored as "?".
    TextEntry{2010,
              {"The version and the user info can only hold characters of the Windows-1252 "
               "character set.",
               "Die Version und die Anwenderinfo können nur Zeichen des Zeichensatzes "
               "Windows-1252 enthalten."}},
    // The changed fields were written but the file could not be saved.
    TextEntry{2011, {"Cannot save %1.\n%2", "Die Datei %1 kann nicht gespeichert werden.\n%2"}},
    TextEntry{3000,
              {"Shows the version of the key configuration. The version was specified in the "
               "Tavora when the key configuration was created. You can change the version here.",
               "Zeigt die Version der Tastenkonfiguration. Die Version wurde beim Erstellen der "
               "Tastenkonfiguration im Tavora angegeben. Sie können die Version hier ändern."}},
    TextEntry{3001,
              {"Shows the date when the key configuration was created.",
               "Zeigt das Datum, an dem die Tastenkonfiguration erstellt wurde."}},
    TextEntry{3002,
              {"Shows user information about this key configuration. The user information was "
               "specified in the Tavora when the key configuration was created. You can edit the "
               "user information here.",
               "Zeigt die Anwenderinfo dieser Tastenkonfiguration. Die Anwenderinfo wurde beim "
               "Erstellen der Tastenkonfiguration im Tavora angegeben. Sie können die "
               "Anwenderinfo hier bearbeiten."}},
    TextEntry{3003,
              {"Shows the maximum number of panels supported by this key configuration.",
               "Zeigt die größte Anzahl von Panels, die diese Tastenkonfiguration unterstützt."}},
    TextEntry{3004,
              {"Specifies the time used to lock the input (keys and touch screen) from other "
               "panels when a panel has the input focus.",
               "Gibt die Zeit an, für die die Eingabe (Tasten und Touchscreen) der anderen Panels "
               "gesperrt wird, wenn ein Panel den Eingabefokus hat."}},
    TextEntry{3005,
              {"Shows the mode for switching between key layers. There are three modes "
               "available: Shift, Toggle and One-Shot.",
               "Zeigt den Modus für das Umschalten zwischen den Tastenebenen. Es gibt drei "
               "Modi: Shift, Toggle und One-Shot."}},
    TextEntry{
        3006,
        {"No help available for this item.", "Für dieses Element ist keine Hilfe verfügbar."}},
    TextEntry{3007,
              {"You can show and change parameters of the key configuration on this tab.",
               "Auf dieser Registerkarte können Sie Parameter der Tastenkonfiguration anzeigen "
               "und ändern."}},
};

// Entries 101 to 104 start with a line break and 105 does not, so the type has to come first and
// the others can be appended in any selection without leaving a blank line. The %lu in 101 is a
// printf place: formatText leaves it alone because "l" is no digit.
constexpr std::array kInfoTexts{
    TextEntry{101, {"\nFile size: %lu bytes", "\nDateigröße: %lu Bytes"}},
    TextEntry{102, {"\nVersion: ", "\nVersion: "}},
    TextEntry{103, {"\nBuilt at: ", "\nErstellt am: "}},
    TextEntry{104, {"\nUser info: ", "\nAnwenderinfo: "}},
    TextEntry{105, {"Type: Orvel Key Configuration", "Typ: Orvel Tastenkonfiguration"}},
};

} // namespace

// The table is built on the first call, which C++ makes thread-safe, and lives until the program
// ends, so callers may keep the reference. The two accessors below work the same way.
const TextTable& menuTexts() {
    static const TextTable table{kMenuTexts};
    return table;
}

const TextTable& propTexts() {
    static const TextTable table{kPropTexts};
    return table;
}

const TextTable& infoTexts() {
    static const TextTable table{kInfoTexts};
    return table;
}

} // namespace tav::shellext
